#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <algorithm>

#include "core/module_fun_helpers.h"
#include "core/module_lng.h"
#include "main_window/form_helpers.h"
#include "main_window/form_main.h"
#include "main_window/form_main_parts.h"
#include "main_window/main_window_state.h"
#include "main_window/module_patient_search.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "patient_file/module_profile_pictures.h"
#include "ui_common/form_controls.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_common/window_launchers.h"

using namespace Main_Parts;
using Main_Forms::Fill;
using Main_Forms::On_Click;
using Main_Forms::Plain_Label;
using Main_Forms::Set_Text_Colour;
using Module_LNG::Translate;

namespace {

constexpr int List_Width = 356;
constexpr int Search_Height = 62;
constexpr int Scroll_Width = 17;
constexpr int Row_Gap = 8;
constexpr int Row_Picture = 48;
constexpr int Picture_Left = 16;
constexpr int Name_Left = 72;
constexpr int Name_Right_Margin = 8;
constexpr int Box_Left = 56;
constexpr int More_Size = 24;
constexpr int Patient_Icon_Size = 96;

const QColor Highlight_Colour(214, 228, 245);
const QColor Box_Back = Module_GDI::Win_Color(0xFFFFFF);
const char* const Tag_Property = "Tag";

QString Count_Text(int count) {
    return Module_LNG::Translate_Count(count, QStringLiteral("%1 patient"),
                                       QStringLiteral("%1 patients"));
}

// Opens the patient's file, only while that PIN is still in the table: a row may outlive
// its patient (a server change removed it), and its PIN must never reach another record.
void Open_PIN(const QString& pin) {
    if (pin.trimmed().isEmpty()) return;
    if (Module_Profile::Patient_Index_By_PIN(pin) == QLatin1String("-1")) return;
    const auto open = Launchers().Open_Patient_Profile;
    if (open) open(pin, QStringLiteral("-1"), false, false);
}

// A click on any control of the row opens the row's patient once the click has been
// delivered: the patient window is modal, and the rows may be rebuilt while it is open.
void Connect_Row_Click(Form_Main* w, QLabel* control, int row) {
    On_Click(control, [w, row] {
        const QLabel* name = w->Label_All_Name.value(row);
        const QString pin = name ? name->property(Tag_Property).toString() : QString();
        QTimer::singleShot(0, w, [pin] { Open_PIN(pin); });
    });
}

// x of a control of that width at x in a container of that width, mirrored for a
// right-to-left language.
int Mirrored(bool rtl, int container, int x, int width) {
    return rtl ? container - x - width : x;
}

}  // namespace

// The patient list's own keeper: the search over the table, the keys of the search box,
// the search bar following the panel's width, and the "more" button.
class Form_Main::Patient_List_Part : public QObject {
  public:
    explicit Patient_List_Part(Form_Main* window) : QObject(window), W(window) {}

    void Watch(QObject* box, QObject* panel, QObject* more) {
        Box = box;
        Panel = panel;
        More = more;
        for (QObject* o : {box, panel, more}) o->installEventFilter(this);
    }

    Module_Patient_Search::Patient_Search Search;
    // How the rows were last placed: the row area's width and the direction.
    int Placed_Width = -1;
    bool Placed_Right_To_Left = false;
    bool Timer_Connected = false;

  protected:
    // The watched controls are compared with copies kept here: events still arrive while
    // the window is being taken down, when its members may no longer be read.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == Box && event->type() == QEvent::KeyPress)
            return W->Look_For_Key(static_cast<QKeyEvent*>(event)->key());
        if (watched == Panel && event->type() == QEvent::Resize) W->Fit_Patient_Panel();
        if (watched == More && event->type() == QEvent::MouseButtonPress) {
            W->MNU_Fast_Search_History->setText(Translate(QStringLiteral("Search history...")));
            W->MNU_Fast_Search->popup(QCursor::pos());
            return true;
        }
        return false;
    }

  private:
    Form_Main* W;
    QObject* Box = nullptr;
    QObject* Panel = nullptr;
    QObject* More = nullptr;
};

void Form_Main::Build_Patient_List() {
    Patient_List = new Patient_List_Part(this);
    Picture_All->resize(List_Width, Picture_All->height());

    Picture_Search = Main_Forms::Panel(Picture_All, "Picture_Search", Window_Back);
    Picture_Search->setGeometry(0, 0, List_Width, Search_Height);
    Image_Search = Picture(Picture_Search, "Image_Search", 32, 32);
    Image_Search->move(Picture_Left, 15);
    Text_LookFor = new QLineEdit(Picture_Search);
    Text_LookFor->setObjectName(QStringLiteral("Text_LookFor"));
    Text_LookFor->setFrame(false);
    Text_LookFor->setGeometry(Box_Left, 12, List_Width - Box_Left - 48, 24);
    QFont box_font = Text_LookFor->font();
    box_font.setPointSizeF(11.25);
    Text_LookFor->setFont(box_font);
    QPalette box = Text_LookFor->palette();
    box.setColor(QPalette::Base, Box_Back);
    Text_LookFor->setPalette(box);
    connect(Text_LookFor, &QLineEdit::textChanged, this, [this] { Look_For_Changed(); });

    Label_All_Count = Plain_Label(Picture_Search, "Label_All_Count");
    Label_All_Count->setText(Count_Text(0));
    Set_Text_Colour(Label_All_Count, Grey);
    Label_All_Count->move(Box_Left, 40);
    Label_All_Count->adjustSize();
    Image_Search_More = Picture(Picture_Search, "Image_Search_More", More_Size, More_Size);
    Image_Search_More->move(List_Width - More_Size - 12, 18);
    Image_Search_More->setCursor(Qt::PointingHandCursor);
    MNU_Fast_Search = new QMenu(this);
    MNU_Fast_Search->setObjectName(QStringLiteral("MNU_Fast_Search"));
    // Nothing keeps a search history yet: the item is shown, disabled.
    MNU_Fast_Search_History =
        MNU_Fast_Search->addAction(Translate(QStringLiteral("Search history...")));
    MNU_Fast_Search_History->setObjectName(QStringLiteral("MNU_Fast_Search_History"));
    MNU_Fast_Search_History->setProperty("lng_key", QStringLiteral("Search history..."));
    MNU_Fast_Search_History->setEnabled(false);
    Label_LookFor_PRG = Plain_Label(Picture_Search, "Label_LookFor_PRG");
    Fill(Label_LookFor_PRG, Progress_Colour);
    Label_LookFor_PRG->setGeometry(0, Search_Height - 4, 0, 4);
    Label_LookFor_PRG->hide();

    Picture_All_Back = Main_Forms::Panel(Picture_All, "Picture_All_Back", Window_Back);
    Picture_All_Back->setGeometry(0, Search_Height, List_Width, 500);
    Picture_All_Frame = Main_Forms::Panel(Picture_All_Back, "Picture_All_Frame", Window_Back);
    Picture_All_Frame->setGeometry(Scroll_Width, 0, List_Width - Scroll_Width, 500);
    Scroll_All = new ucScrollbar(Picture_All_Back);
    Scroll_All->setObjectName(QStringLiteral("Scroll_All"));
    Scroll_All->setGeometry(0, 0, Scroll_Width, 500);
    // The list scrolls by whole results.
    Scroll_All->SmallChange = 1;
    Scroll_All->LargeChange = 1;
    Scroll_All->WheelChange = 3;
    Scroll_All->Set_Max(0);
    Scroll_All->hide();
    Scroll_All->TrackMouseWheelOnHwnd(Picture_All_Frame);
    const auto scrolled = [this] {
        if (Scroll_All->isVisibleTo(Picture_All_Back)) Refresh_Patients_All_Info();
    };
    connect(Scroll_All, &ucScrollbar::Change, this, scrolled);
    connect(Scroll_All, &ucScrollbar::Scroll, this, scrolled);

    const int frame_width = Picture_All_Frame->width();
    Label_All_Sel = Plain_Label(Picture_All_Frame, "Label_All_Sel");
    Fill(Label_All_Sel, Highlight_Colour);
    Label_All_Sel->setGeometry(0, Row_Gap, frame_width, Row_Picture);
    Label_All_Sel->hide();
    QLabel* picture = Picture(Picture_All_Frame, "Image_All", Row_Picture, Row_Picture);
    picture->move(Picture_Left, Row_Gap);
    QLabel* name = Main_Forms::Data_Label(Picture_All_Frame, "Label_All_Name");
    QFont name_font = name->font();
    name_font.setPointSizeF(12);
    name->setFont(name_font);
    name->setGeometry(Name_Left, Row_Gap + 8, frame_width - Name_Left - Name_Right_Margin, 22);
    QLabel* desc = Main_Forms::Data_Label(Picture_All_Frame, "Label_All_Desc");
    Set_Text_Colour(desc, Grey);
    desc->setGeometry(name->x(), name->y() + name->height(), name->width(), 16);
    QLabel* over = Plain_Label(Picture_All_Frame, "Label_All_Over");
    over->setGeometry(0, Row_Gap, frame_width, Row_Picture);
    over->setCursor(Qt::PointingHandCursor);
    Module_Fun::Tips_Under_Cover(over);
    Image_All << picture;
    Label_All_Name << name;
    Label_All_Desc << desc;
    Label_All_Over << over;
    for (QLabel* l : {picture, name, desc, over}) {
        l->setProperty("index", 0);
        l->hide();
        Connect_Row_Click(this, l, 0);
    }

    Image_All_No = Picture(Picture_All, "Image_All_No", 81, 81);
    Image_All_No->move(List_Width / 2 - 40, 200);
    Image_All_No->hide();
    Label_All_No = Plain_Label(Picture_All, "Label_All_No", QStringLiteral("No patients found"));
    Set_Text_Colour(Label_All_No, Grey);
    Label_All_No->adjustSize();
    Label_All_No->move(List_Width / 2 - Label_All_No->width() / 2, 289);
    Label_All_No->hide();
    Patient_List->Watch(Text_LookFor, Picture_All, Image_Search_More);
}

// The search bar and the row area follow the panel's width (they are docked to it); the
// controls of the bar stand mirrored for a right-to-left language.
void Form_Main::Fit_Patient_Panel() {
    const int width = Picture_All->width();
    const bool rtl = Module_LNG::LNG_Right_To_Left();
    Place(Picture_Search, QRect(Picture_Search->pos(), QSize(width, Picture_Search->height())));
    Place(Picture_All_Back,
          QRect(Picture_All_Back->pos(), QSize(width, Picture_All_Back->height())));
    Place(Picture_All_Frame,
          QRect(Scroll_Width, 0, width - Scroll_Width, Picture_All_Frame->height()));
    const auto at = [rtl, width](QWidget* w, int x, int y, int w_width) {
        Place(w, QRect(Mirrored(rtl, width, x, w_width), y, w_width, w->height()));
    };
    at(Image_Search, Picture_Left, Image_Search->y(), Image_Search->width());
    at(Text_LookFor, Box_Left, Text_LookFor->y(), width - Box_Left - 48);
    at(Label_All_Count, Box_Left, Label_All_Count->y(), Label_All_Count->width());
    at(Image_Search_More, width - More_Size - 12, Image_Search_More->y(), More_Size);
    Text_LookFor->setAlignment(rtl ? Qt::AlignRight | Qt::AlignAbsolute : Qt::AlignLeft);
    Label_LookFor_PRG->move(rtl ? width - Label_LookFor_PRG->width() : 0, Label_LookFor_PRG->y());
}

void Form_Main::Refresh_Patients_All(const QString& Str_Look, bool Force_Reload) {
    const QString key = Str_Look.toLower();
    if (!Force_Reload && isVisible() && Last_Search_Text == key) return;
    Last_Search_Text = key;
    const int bar = Picture_Search->width();
    Label_LookFor_PRG->setGeometry(0, Label_LookFor_PRG->y(), 0, Label_LookFor_PRG->height());
    Label_LookFor_PRG->show();
    Label_All_Count->hide();
    Search_Res.Clear();
    const std::vector<int>& found =
        Patient_List->Search.Search(key, Force_Reload, [this, bar](int k, int total) {
            if (total > 0) Label_LookFor_PRG->resize(int(qint64(bar) * k / total), 4);
        });
    for (const int i : found) (void)Search_Res.AddItem(QString::number(i));
    Label_LookFor_PRG->hide();
    Label_All_Count->setText(Count_Text(Search_Res.ListCount()));
    Label_All_Count->adjustSize();
    Label_All_Count->show();
    Refresh_Patients_All_Number(Force_Reload);
    Refresh_Patients_All_Info();
}

void Form_Main::Refresh_Patients_All_Number(bool Force_Reload) {
    Fit_Patient_Panel();
    const int results = Search_Res.ListCount();
    int rows = Picture_All_Frame->height() / (Image_All[0]->height() + Row_Gap);
    if (rows < results) {
        Scroll_All->Set_Max(results - rows);
        Scroll_All->LargeChange = std::max(rows, 1);
        Scroll_All->show();
    } else {
        rows = results;
        Scroll_All->hide();
        Scroll_All->Set_Value(0);
    }
    // A new width or direction also places the rows again, so they follow the panel.
    const int width = Picture_All_Frame->width();
    const bool rtl = Module_LNG::LNG_Right_To_Left();
    const bool moved =
        width != Patient_List->Placed_Width || rtl != Patient_List->Placed_Right_To_Left;
    if (Image_All[0]->isVisibleTo(Picture_All_Frame) && rows == Image_All.size() && !Force_Reload &&
        !moved)
        return;
    Patient_List->Placed_Width = width;
    Patient_List->Placed_Right_To_Left = rtl;

    QList<QLabel*>* arrays[] = {&Image_All, &Label_All_Name, &Label_All_Desc, &Label_All_Over};
    for (QList<QLabel*>* a : arrays) {
        (*a)[0]->hide();
        while (a->size() > 1) delete a->takeLast();
    }
    QLabel* picture0 = Image_All[0];
    QLabel* name0 = Label_All_Name[0];
    const int name_width = width - Name_Left - Name_Right_Margin;
    Place(name0, QRect(name0->x(), name0->y(), name_width, name0->height()));
    Place(Label_All_Desc[0],
          QRect(Label_All_Desc[0]->pos(), QSize(name_width, Label_All_Desc[0]->height())));
    picture0->move(Mirrored(rtl, width, Picture_Left, picture0->width()), picture0->y());
    name0->move(Mirrored(rtl, width, Name_Left, name0->width()), name0->y());
    Label_All_Desc[0]->move(name0->x(), Label_All_Desc[0]->y());
    const Qt::Alignment align =
        Qt::AlignAbsolute | Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    name0->setAlignment(align);
    Label_All_Desc[0]->setAlignment(align);

    for (int i = 0; i < rows; ++i) {
        if (i > 0) {
            const QLabel* above = Image_All[i - 1];
            for (QList<QLabel*>* a : arrays) {
                const QLabel* first = (*a)[0];
                QLabel* copy = Plain_Label(Picture_All_Frame, qPrintable(first->objectName()));
                copy->setProperty("index", i);
                copy->setFont(first->font());
                copy->setPalette(first->palette());
                copy->setAlignment(first->alignment());
                copy->setCursor(first->cursor());
                copy->setScaledContents(first->hasScaledContents());
                copy->setGeometry(first->x(), first->y(), first->width(), first->height());
                Connect_Row_Click(this, copy, i);
                if (a == &Label_All_Over) Module_Fun::Tips_Under_Cover(copy);
                a->append(copy);
            }
            QLabel* pic = Image_All[i];
            pic->move(pic->x(), above->y() + above->height() + Row_Gap);
            QLabel* name = Label_All_Name[i];
            const bool twelve = qFuzzyCompare(name->font().pointSizeF(), 12.0);
            name->move(name->x(), twelve ? pic->y() + 8 : pic->y());
            Label_All_Desc[i]->move(name->x(), name->y() + name->height());
        }
        Place(Label_All_Over[i], QRect(0, Image_All[i]->y(), width, Image_All[i]->height()));
        for (QList<QLabel*>* a : arrays) (*a)[i]->show();
        Label_All_Over[i]->raise();
    }
    Selected_Row = std::clamp(Selected_Row, 0, std::max(0, rows - 1));
    Place_Highlight();
}

void Form_Main::Refresh_Patients_All_Info() {
    const int results = Search_Res.ListCount();
    Label_All_Count->setText(Count_Text(results));
    Label_All_Count->adjustSize();
    const int first = Scroll_All->isVisibleTo(Picture_All_Back) ? Scroll_All->Value() : 0;
    // Drawn over a clear background, the pictures look the same on the row area's colour
    // and let the keyboard highlight show through.
    const QColor back(Qt::transparent);
    for (int i = 0; i < Image_All.size(); ++i) {
        const int position = i + first;
        if (position >= results) continue;
        bool ok = false;
        const int index = Search_Res.List(position).toInt(&ok);
        const Class_Patient_Info* p = ok ? Module_Profile::Patient(index) : nullptr;
        if (!p) continue;
        const QString pin = p->Patient_PIN;
        // A long name keeps the row's width; the whole name is in the tip.
        Module_Fun::Show_Fitted_Text(Label_All_Name[i], p->Patient_ID_Complete_Name());
        Label_All_Name[i]->setProperty(Tag_Property, pin);
        QString info = p->Get_Tag_String(Module_LNG::List_Separator(), true);
        const QString next = p->Get_Visit_Next_Last_Date();
        if (!info.isEmpty() && !next.isEmpty()) info += QStringLiteral(" | ");
        info += Module_Fun::Relative_Date_Text(next, false);
        Module_Fun::Show_Fitted_Text(Label_All_Desc[i], info);
        Module_Profile::Load_Patient_Picture(pin, Image_All[i], Patient_Icon_Size, back);
    }
    Show(Image_All_No, results == 0);
    Show(Label_All_No, results == 0);
    if (results == 0) Label_All_No->adjustSize();
    Fit_Patient_Panel();
}

void Form_Main::Look_For_Changed() {
    if (Text_LookFor->text().isEmpty()) Label_All_Sel->hide();
    if (!Patient_List->Timer_Connected) {
        // The delay timer is made after the list; its first use connects it.
        connect(Timer_Text_LookFor, &QTimer::timeout, this, [this] {
            Timer_Text_LookFor->stop();
            Refresh_Patients_All(Text_LookFor->text(), false);
        });
        Patient_List->Timer_Connected = true;
    }
    Timer_Text_LookFor->stop();
    Timer_Text_LookFor->setInterval(Main_State().Look_For_Timer_Delay);
    Timer_Text_LookFor->start();
}

void Form_Main::Place_Highlight() {
    const QLabel* picture = Image_All.value(Selected_Row);
    if (!picture) return;
    Place(Label_All_Sel, QRect(0, picture->y(), Picture_All_Frame->width(), picture->height()));
    Label_All_Sel->lower();
}

bool Form_Main::Look_For_Key(int key) {
    const bool shown = Label_All_Sel->isVisibleTo(Picture_All_Frame);
    const int last = int(Image_All.size()) - 1;
    switch (key) {
        case Qt::Key_Down:
        case Qt::Key_Up: {
            const bool down = key == Qt::Key_Down;
            if (!shown) {
                Selected_Row = 0;
                Label_All_Sel->show();
            } else if (down ? Selected_Row >= last : Selected_Row <= 0) {
                // At the edge the list moves one result under the highlight.
                const int value = Scroll_All->Value();
                if (Scroll_All->isVisibleTo(Picture_All_Back)) {
                    if (down && value < Scroll_All->Max()) Scroll_All->Set_Value(value + 1);
                    if (!down && value > 0) Scroll_All->Set_Value(value - 1);
                }
            } else {
                Selected_Row += down ? 1 : -1;
            }
            Place_Highlight();
            if (Text_LookFor->text().isEmpty()) Label_All_Sel->hide();
            return true;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            const int results = Search_Res.ListCount();
            if (!shown) {
                if (results == 1) Open_Row_Patient(0);
            } else {
                const int value =
                    Scroll_All->isVisibleTo(Picture_All_Back) ? Scroll_All->Value() : 0;
                if (Selected_Row <= last && Selected_Row + value < results)
                    Open_Row_Patient(Selected_Row);
            }
            return true;
        }
        case Qt::Key_Escape:
            Text_LookFor->clear();
            return true;
        default:
            return false;
    }
}

void Form_Main::Open_Row_Patient(int row) {
    const QLabel* name = Label_All_Name.value(row);
    if (!name || !name->isVisibleTo(Picture_All_Frame)) return;
    Open_PIN(name->property(Tag_Property).toString());
}
