#include "main_window/form_main.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "core/app_state.h"
#include "core/module_cmd.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "main_window/form_helpers.h"
#include "main_window/form_main_parts.h"
#include "main_window/main_window_state.h"
#include "main_window/module_noti.h"
#include "patient_db/module_db.h"
#include "patient_db/patient_db_state.h"
#include "ui_common/form_controls.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_common/show_msg.h"
#include "ui_common/window_launchers.h"

using namespace Main_Parts;
using Main_Forms::Busy;
using Main_Forms::Fill;
using Main_Forms::On_Click;
using Main_Forms::Plain_Label;
using Main_Forms::Set_Text_Colour;
using Module_GDI::Win_Color;
using Module_LNG::Translate;

namespace {

const char* const Tag = "tag";
// The notice's whole text, which its row fits to the list's width.
const char* const Whole = "whole_text";
// Room between the text and the list's far edge, and between one row and the next.
constexpr int Text_Margin = 8;
constexpr int Row_Gap = 30;

// A redrawn list or a new panel height starts the bar at the top; its range is the layout
// pass's (the part of the list below the panel).
void Reset_Noti_Scroll(Form_Main* w) {
    w->Scroll_Noti->Set_Value(0);
}

// The lines of a notice's line as they fit the room, broken at its blanks, each without the
// blanks that end it.
QStringList Broken_Lines(const QString& line, const QFont& font, int room) {
    QTextLayout layout(line, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        l.setLineWidth(room);
        lines << line.mid(l.textStart(), l.textLength());
    }
    layout.endLayout();
    for (QString& l : lines) {
        while (!l.isEmpty() && l.back().isSpace()) l.chop(1);
    }
    // An empty line stays a line.
    if (lines.isEmpty()) lines << QString();
    return lines;
}

// The notice's text in the room of its row, wrapped at its blanks; a line that holds a word
// wider than the room is cut with "…", and then the whole text is the row's tip. The lines
// are broken here rather than by the label, and shown without their closing blanks: a label
// draws a right-to-left line that ends in a blank, before a line break or where it wraps,
// partly past its edge.
void Fit_Noti_Text(QLabel* text, int room) {
    const QString whole = text->property(Whole).toString();
    const QFontMetrics metrics(text->font());
    QStringList shown;
    bool cut = false;
    for (const QString& line : whole.split(QLatin1Char('\n'))) {
        const QStringList words = line.split(QLatin1Char(' '));
        const bool fits = std::all_of(words.begin(), words.end(), [&](const QString& word) {
            return metrics.horizontalAdvance(word) <= room;
        });
        if (fits) {
            shown << Broken_Lines(line, text->font(), room);
            continue;
        }
        shown << Broken_Lines(metrics.elidedText(line, Qt::ElideRight, room), text->font(), room);
        cut = true;
    }
    text->setWordWrap(false);
    text->setText(shown.join(QLatin1Char('\n')));
    text->setToolTip(cut ? Module_Fun::Plain_Tool_Tip(whole) : QString());
}

// Icons at 45 and texts at 72 from the leading edge of the list, each text as wide as the
// list leaves it and as high as its lines; a row starts below the one before, whichever of
// its icon and text ends lower. True when the list's height changed.
bool Place_Noti_Rows(Form_Main* w) {
    const bool rtl = Module_LNG::LNG_Right_To_Left();
    const int list_w = w->Picture_Noti_List->width();
    const int room = std::max(1, list_w - 72 - Text_Margin);
    if (Module_Noti::Noti_Count() == 0) return false;
    int top = 0, bottom = 0;
    for (qsizetype i = 0; i < w->Label_Noti.size() && i < w->Image_Noti_Item.size(); ++i) {
        QLabel* icon = w->Image_Noti_Item[i];
        QLabel* text = w->Label_Noti[i];
        Fit_Noti_Text(text, room);
        const int height = std::max(0, text->heightForWidth(room));
        icon->move(rtl ? list_w - 45 - icon->width() : 45, top);
        text->setGeometry(rtl ? list_w - 72 - room : 72, top, room, height);
        bottom = std::max(icon->geometry().bottom(), text->geometry().bottom()) + 1;
        top = bottom + Row_Gap;
    }
    const int list_h = bottom + Text_Margin;
    if (w->Picture_Noti_List->height() == list_h) return false;
    w->Picture_Noti_List->resize(list_w, list_h);
    return true;
}

// Keeps the scroll range in step with the panel's height, and the rows with the list's
// width.
class Noti_Panel_Watch : public QObject {
  public:
    explicit Noti_Panel_Watch(Form_Main* w) : QObject(w), Window(w) {
        w->Picture_Noti->installEventFilter(this);
        w->Picture_Noti_List->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Resize) return false;
        if (watched == Window->Picture_Noti) {
            Reset_Noti_Scroll(Window);
        } else if (Place_Noti_Rows(Window)) {
            // The rows' new height changes the scroll range: the layout pass takes it.
            const QPointer<Form_Main> w(Window);
            QTimer::singleShot(0, Window, [w] {
                if (w) w->Form_Resize_Fun();
            });
        }
        return false;
    }

  private:
    Form_Main* Window;
};

// Elements of the two row arrays, named by their control names with their index.
QLabel* Noti_Icon_Element(QWidget* list, int index, const QRect& place) {
    QLabel* icon = Picture(list, "Image_Noti_Item", place.width(), place.height());
    icon->move(place.topLeft());
    icon->setProperty("index", index);
    return icon;
}

QLabel* Noti_Text_Element(QWidget* list, int index, const QRect& place,
                          const std::function<void(const QString&)>& open) {
    QLabel* text = Main_Forms::Data_Label(list, "Label_Noti");
    text->setGeometry(place);
    text->setProperty("index", index);
    On_Click(text, [list, text, open] {
        // Acted on from the event loop: the redraw that follows unloads this row.
        const QString id = text->property(Tag).toString();
        QTimer::singleShot(0, list, [open, id] { open(id); });
    });
    return text;
}

// Draws entry index (a numeric text) into its text and icon.
void Noti_Load_Icon(const QString& index, QLabel* text, QLabel* icon, const QColor& back) {
    bool numeric = false;
    const int i = index.toInt(&numeric);
    if (!numeric || i < 0 || i >= Module_Noti::Noti_Count()) return;
    const Noti_State& n = Module_Noti::Noti();
    text->setProperty(Tag, n.Noti_ID.List(i));
    QString caption = n.Noti_Text.List(i);
    text->setProperty(Whole, caption.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    text->setText(caption);
    Set_Text_Colour(text, Win_Color(n.Noti_Color.List(i).toLongLong()));
    if (n.Noti_Kind.List(i) != QLatin1String("0"))
        text->setCursor(Qt::PointingHandCursor);
    else
        text->unsetCursor();
    icon->clear();
    Module_Fun::Load_Theme_Picture(n.Noti_Icon.List(i), icon, back);
}

}  // namespace

void Form_Main::Build_Noti() {
    Scroll_Noti = new ucScrollbar(Picture_Noti);
    Scroll_Noti->setObjectName(QStringLiteral("Scroll_Noti"));
    Scroll_Noti->setGeometry(0, 0, 17, Picture_Noti->height());
    Scroll_Noti->hide();
    // The logo area lies above the scroll bar, the scroll bar above the list.
    Scroll_Noti->stackUnder(Picture_Noti_Logo_Frame);
    const auto scrolled = [this] {
        if (Scroll_Noti->isVisibleTo(Picture_Noti))
            Picture_Noti_List->move(Picture_Noti_List->x(), -Scroll_Noti->Value());
    };
    connect(Scroll_Noti, &ucScrollbar::Change, this, scrolled);
    connect(Scroll_Noti, &ucScrollbar::Scroll, this, scrolled);
    new Noti_Panel_Watch(this);

    Picture_Noti_Logo_Origin = Picture(Picture_Noti, "Picture_Noti_Logo_Origin", 0, 0);
    Fill(Picture_Noti_Logo_Origin, Side_Back);
    Picture_Noti_Logo_Origin->hide();

    QLabel* icon = Noti_Icon_Element(Picture_Noti_List, 0, QRect(45, 0, 20, 20));
    icon->hide();
    Image_Noti_Item << icon;
    QLabel* text = Noti_Text_Element(Picture_Noti_List, 0, QRect(72, 0, 0, 0),
                                     [this](const QString& id) { Open_Noti(id); });
    text->adjustSize();
    text->hide();
    Label_Noti << text;

    On_Click(Image_Noti_Refresh, [this] { Noti_Refresh_Click(); });

    // The database raises its notifications through this window's list; the analysis
    // shows itself on the loading overlay.
    Patient_DB_State& db = Module_DB::DB_State();
    db.Noti_Analyse_DB = [] { Module_Noti::Noti_Analyse_DB(); };
    db.Noti_Add_Server_Notes = [] { Module_Noti::Noti_Add_Server_Notes(); };
    Module_Noti::Noti().Show_Status = [this](const QString& english) {
        Set_Status({english});
        Busy(true);
        Form_Resize_Fun();
        repaint();
    };
    connect(this, &QObject::destroyed, [] {
        Patient_DB_State& st = Module_DB::DB_State();
        st.Noti_Analyse_DB = nullptr;
        st.Noti_Add_Server_Notes = nullptr;
        Module_Noti::Noti().Show_Status = nullptr;
    });
}

void Form_Main::Refresh_Noti() {
    while (Label_Noti.size() > 1) delete Label_Noti.takeLast();
    while (Image_Noti_Item.size() > 1) delete Image_Noti_Item.takeLast();
    QLabel* first_text = Label_Noti.first();
    QLabel* first_icon = Image_Noti_Item.first();
    first_text->clear();
    first_text->setProperty(Tag, QVariant());
    first_text->setProperty(Whole, QVariant());
    first_text->hide();
    first_icon->hide();

    const Noti_State& n = Module_Noti::Noti();
    Noti_Drawn_Change = n.Noti_Change;
    const int count = Module_Noti::Noti_Count();
    if (count == 0) {
        Picture_Noti_List->hide();
        Scroll_Noti->hide();
        Picture_Noti_Logo_Frame->show();
        // The pass loads the logo, which it skips while the logo area is hidden.
        Form_Resize_Fun();
        return;
    }

    const QColor back = Picture_Noti->palette().color(QPalette::Window);
    first_icon->move(first_icon->x(), 0);
    first_text->move(first_text->x(), 0);
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            // Rows take element 0's sizes; placing them follows once all are loaded.
            Image_Noti_Item << Noti_Icon_Element(
                Picture_Noti_List, i,
                QRect(first_icon->x(), 0, first_icon->width(), first_icon->height()));
            Label_Noti << Noti_Text_Element(Picture_Noti_List, i,
                                            QRect(first_text->x(), 0, first_text->width(), 0),
                                            [this](const QString& id) { Open_Noti(id); });
        }
        QLabel* text = Label_Noti[i];
        QLabel* icon = Image_Noti_Item[i];
        Noti_Load_Icon(QString::number(i), text, icon, back);
        text->show();
        icon->show();
    }

    Place_Noti_Rows(this);
    Picture_Noti_List->show();
    Picture_Noti_Logo_Frame->hide();
    Reset_Noti_Scroll(this);
    Form_Resize_Fun();
}

void Form_Main::Open_Noti(const QString& id) {
    const int at = Module_Noti::Noti_Index_Of(id);
    const bool link = at >= 0 && Module_Noti::Noti().Noti_Kind.List(at) == QLatin1String("6");
    if (link) Busy(true);
    const Module_Noti::Noti_Action action = Module_Noti::Noti_Open(id);
    if (link) {
        Module_Start::Start_Wait(0.7, false);
        Busy(false);
    }
    const QPointer<Form_Main> self(this);
    const Window_Launchers& open = Launchers();
    if (action == Module_Noti::Noti_Action::Server_Notes) {
        const auto launch = open.Form_Server_Note;
        if (launch) launch();
    } else if (action == Module_Noti::Noti_Action::Lab_Orders) {
        Refresh_Noti();
        const auto launch = open.Form_LAB_Info;
        if (launch) launch();
    }
    if (!self) return;
    Module_Start::Start_Wait(1, false);
    Refresh_Noti();
}

void Form_Main::Noti_Refresh_Click() {
    const QColor blue = Win_Color(0xC00000);
    const int answer = Module_Fun::Show_MSG(
        Translate(QStringLiteral("Refresh,")),
        Translate(QStringLiteral("Reload database or refresh main window only?")), 5,
        QStringLiteral("Vostrika"), Translate(QStringLiteral("For more information click here")),
        QString(), QColor(0, 0, 128), 0, Translate(QStringLiteral("Reload")), blue, White,
        Translate(QStringLiteral("Refresh only")), blue, White, QString(), blue, White, White,
        White, 0, 0);
    if (answer == -1) return;
    const QPointer<Form_Main> self(this);
    Busy(true);
    if (answer != 1) {
        Refresh_Main_Window();
        Busy(false);
        return;
    }
    // With no database open there is nothing to reload.
    const QString pin = Module_DB::Current_DB().DB_Pin;
    const int result =
        pin.isEmpty() ? int(Module_DB::DB_Not_Found) : Module_DB::Open_DB(pin, true, true);
    if (!self) return;
    if (result == Module_DB::DB_Opened) {
        if (Text_LookFor) Text_LookFor->clear();
        Timer_Resize_Force->start();
        // Asks the companion agent for a check now.
        (void)Module_IO::Write_File(State().Data_Root + QStringLiteral("server/Last_Check.KV1"),
                                    QStringLiteral("0"), false);
        Refresh_Main_Window();
    }
    Busy(false);
    if (result == Module_DB::DB_Not_Info_File)
        Module_Fun::Show_Plain_Message(Translate(QStringLiteral("Error file type")));
    else if (result == Module_DB::DB_No_Permission)
        Module_Fun::Show_Plain_Message(Translate(QStringLiteral("you don't have permission")));
}
