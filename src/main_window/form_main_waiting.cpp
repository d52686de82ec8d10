#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "main_window/form_helpers.h"
#include "main_window/form_main.h"
#include "main_window/form_main_parts.h"
#include "main_window/module_waiting.h"
#include "patient_db/module_profile.h"
#include "patient_file/module_profile_pictures.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_common/launchers.h"
#include "ui_common/show_msg.h"
#include "ui_common/window_launchers.h"
#include "web_client/module_call_server.h"

using namespace Main_Parts;
using Main_Forms::Busy;
using Main_Forms::On_Click;
using Main_Forms::Plain_Label;
using Main_Forms::Set_Text_Colour;
using Module_GDI::Win_Color;
using Module_LNG::Translate;
using Module_Waiting::Waiting_Entry;

namespace {

constexpr int Row_Gap = 8;
constexpr int Top_Plain = 40;
constexpr int Top_With_Message = 80;
const QColor Message_Back = Win_Color(0xD7F4FF);

const char* const Key_Property = "lng_key";

// Runs the action on a press of any mouse button over the widget.
class Press_Filter : public QObject {
  public:
    Press_Filter(QWidget* widget, std::function<void(Qt::MouseButton)> action)
        : QObject(widget), Action(std::move(action)) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress)
            Action(static_cast<QMouseEvent*>(event)->button());
        return false;
    }

  private:
    std::function<void(Qt::MouseButton)> Action;
};

void On_Press(QWidget* widget, std::function<void(Qt::MouseButton)> action) {
    widget->installEventFilter(new Press_Filter(widget, std::move(action)));
}

bool Is_Error(const QString& answer) {
    return answer.left(5) == QLatin1String("error");
}

// The service's call with the hourglass up while it runs.
QString Busy_Call(const std::function<QString()>& call) {
    Busy(true);
    const QString answer = call();
    Busy(false);
    return answer;
}

void Show_Box(const QString& english_title, const QString& text, int icon) {
    (void)Module_Fun::Show_MSG(Translate(english_title), text, icon, QStringLiteral("Vostrika"),
                               Translate(QStringLiteral("For more information click here")),
                               QString(), QColor(0, 0, 128), 0, Translate(QStringLiteral("Ok")));
}

void Show_Failure(const QString& english_title, const QString& answer) {
    Show_Box(english_title, answer, 2);
}

QAction* Add_Item(QMenu* menu, const char* english, std::function<void()> action) {
    QAction* item = menu->addAction(Translate(QString::fromLatin1(english)));
    item->setProperty(Key_Property, QString::fromLatin1(english));
    QObject::connect(item, &QAction::triggered, menu, std::move(action));
    return item;
}

QMenu* Make_Menu(QWidget* owner, const char* name) {
    auto* menu = new QMenu(owner);
    menu->setObjectName(QLatin1String(name));
    return menu;
}

// A further element of a row array at its own top.
QLabel* Copy_Row_Element(QLabel* first, int index, int top) {
    QLabel* copy = Main_Parts::Copy_Element(first, index);
    copy->move(first->x(), top);
    return copy;
}

}  // namespace

void Form_Main::Build_Waiting() {
    QWidget* panel = Picture_Waiting;
    Label_Waiting_Title =
        Plain_Label(panel, "Label_Waiting_Title", QStringLiteral("In waiting room:"));
    QFont title_font = Label_Waiting_Title->font();
    title_font.setPointSizeF(11);
    title_font.setBold(true);
    Label_Waiting_Title->setFont(title_font);
    Label_Waiting_Title->adjustSize();
    Label_Waiting_Title->move(8, 10);
    Image_Waiting_More = Picture(panel, "Image_Waiting_More", 17, 17);
    Image_Waiting_More->move(panel->width() - 17 - 8, 12);
    Image_Waiting_More->setCursor(Qt::PointingHandCursor);
    On_Press(Image_Waiting_More, [this](Qt::MouseButton) { Waiting_Popup(MNU_Fast_Waiting_Main); });

    Picture_Waiting_MSG = Main_Forms::Panel(panel, "Picture_Waiting_MSG", Panel_Back);
    Picture_Waiting_MSG->setGeometry(0, Top_Plain, panel->width(), Top_With_Message - Top_Plain);
    Shape_Waiting_MSG = Main_Forms::Panel(Picture_Waiting_MSG, "Shape_Waiting_MSG", Message_Back);
    Shape_Waiting_MSG->setGeometry(0, 0, panel->width(), Picture_Waiting_MSG->height());
    Image_Waiting_MSG = Picture(Picture_Waiting_MSG, "Image_Waiting_MSG", 25, 25);
    Image_Waiting_MSG->move(8, (Picture_Waiting_MSG->height() - 25) / 2);
    Label_Waiting_MSG = Main_Forms::Data_Label(Picture_Waiting_MSG, "Label_Waiting_MSG");
    Label_Waiting_MSG->setGeometry(41, 0, 300, Picture_Waiting_MSG->height());
    Label_Waiting_MSG->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label_Waiting_MSG->setCursor(Qt::PointingHandCursor);
    On_Click(Label_Waiting_MSG,
             [this] { QTimer::singleShot(0, this, [this] { Waiting_Message(); }); });
    Picture_Waiting_MSG->hide();

    Picture_Waiting_Back = Main_Forms::Panel(panel, "Picture_Waiting_Back", Panel_Back);
    Picture_Waiting_Back->setGeometry(16, Top_Plain, 353, 200);
    Picture_Waiting_Frame =
        Main_Forms::Panel(Picture_Waiting_Back, "Picture_Waiting_Frame", Panel_Back);
    Picture_Waiting_Frame->setGeometry(0, 0, 353, 49);
    QLabel* picture = Picture(Picture_Waiting_Frame, "Image_Waiting_Patient", 41, 41);
    picture->move(8, 0);
    QLabel* name = Main_Forms::Data_Label(Picture_Waiting_Frame, "Label_Waiting_Patient");
    name->setGeometry(56, 0, 289, 20);
    QFont name_font = name->font();
    name_font.setBold(true);
    name->setFont(name_font);
    QLabel* since = Main_Forms::Data_Label(Picture_Waiting_Frame, "Label_Waiting_Since");
    since->setGeometry(56, 20, 289, 20);
    Set_Text_Colour(since, Grey);
    for (QLabel* l : {picture, name, since}) {
        l->setProperty("index", 0);
        l->setCursor(Qt::PointingHandCursor);
        l->hide();
    }
    Image_Waiting_Patient = {picture};
    Label_Waiting_Patient = {name};
    Label_Waiting_Since = {since};
    Watch_Row(0);

    Scroll_Waiting = new ucScrollbar(panel);
    Scroll_Waiting->setObjectName(QStringLiteral("Scroll_Waiting"));
    Scroll_Waiting->setGeometry(0, Top_Plain, 17, 200);
    Scroll_Waiting->Set_Max(0);
    const auto follow = [this] {
        if (Scroll_Waiting->isVisibleTo(Picture_Waiting))
            Picture_Waiting_Frame->move(Picture_Waiting_Frame->x(), -Scroll_Waiting->Value());
    };
    connect(Scroll_Waiting, &ucScrollbar::Change, this, follow);
    connect(Scroll_Waiting, &ucScrollbar::Scroll, this, follow);

    Image_Waiting_No = Picture(panel, "Image_Waiting_No", 81, 81);
    Image_Waiting_No->setCursor(Qt::PointingHandCursor);
    On_Press(Image_Waiting_No, [this](Qt::MouseButton) { Waiting_Popup(MNU_Fast_Waiting_No); });
    Label_Waiting_No =
        Plain_Label(panel, "Label_Waiting_No", QStringLiteral("no one in waiting room"));
    Set_Text_Colour(Label_Waiting_No, Grey);
    Label_Waiting_No->adjustSize();

    MNU_Fast_Waiting_Main = Make_Menu(this, "MNU_Fast_Waiting_Main");
    MNU_Fast_Waiting_No = Make_Menu(this, "MNU_Fast_Waiting_No");
    for (QMenu* menu : {MNU_Fast_Waiting_Main, MNU_Fast_Waiting_No}) {
        Add_Item(menu, "Refresh", [this] { Waiting_Refresh(); });
        Add_Item(menu, "Message to waiting room...", [this] { Waiting_Message(); });
        if (menu == MNU_Fast_Waiting_Main)
            Add_Item(menu, "Remove all itmes...", [this] { Waiting_Remove_All(); });
        Add_Item(menu, "Waiting room login info", [] {
            if (Launchers().Form_WaitingRoom_Login) Launchers().Form_WaitingRoom_Login();
        });
        Add_Item(menu, "Show QR-Code", [] {
            if (!Launchers().Show_QR) return;
            Launchers().Show_QR(Module_Waiting::Waiting_Room_Link(), QString(),
                                Translate(QStringLiteral(
                                    "Scan the code next to go to your waiting room web page.")));
        });
    }
    MNU_Fast_Waiting_Item = Make_Menu(this, "MNU_Fast_Waiting_Item");
    Add_Item(MNU_Fast_Waiting_Item, "Open profile...", [this] { Waiting_Open(); });
    Add_Item(MNU_Fast_Waiting_Item, "Remove from list", [this] {
        const QString id = Waiting_Pressed.id;
        Waiting_After_Send(Busy_Call([&id] { return Module_Call_Server::Waiting_Remove(id); }),
                           "Something went wrong,");
    });
    Add_Item(MNU_Fast_Waiting_Item, "Move up", [this] {
        const QString id = Waiting_Pressed.id;
        Waiting_After_Send(Busy_Call([&id] { return Module_Call_Server::Waiting_Move_Up(id); }),
                           "Something went wrong.");
    });
    Add_Item(MNU_Fast_Waiting_Item, "Move down", [this] {
        const QString id = Waiting_Pressed.id;
        Waiting_After_Send(Busy_Call([&id] { return Module_Call_Server::Waiting_Move_Down(id); }),
                           "Something went wrong.");
    });
    Add_Item(MNU_Fast_Waiting_Item, "Edit note", [this] { Waiting_Edit_Note(); });

    Picture_Waiting_Back->raise();
    Scroll_Waiting->raise();
    Waiting_Show_Empty();
}

void Form_Main::Refresh_Waiting() {
    if (Waiting_Text.isEmpty()) {
        Waiting_Clear_Rows();
        Waiting_Show_Empty();
        Form_Resize_Fun();
        return;
    }
    if (!isVisible()) return;
    Waiting_Clear_Rows();
    const Module_Waiting::Waiting_List list = Module_Waiting::Parse_Waiting_List(Waiting_Text);
    if (list.Has_Message) {
        Waiting_Set_Message(!list.Message.isEmpty(), list.Message);
        Form_Resize_Fun();
    }
    bool created = false;
    QStringList failures;
    if (State().User.Waiting_Add_New) {
        for (const Waiting_Entry& e : list.Entries) {
            if (e.kind != QLatin1String("n")) continue;
            const Module_Waiting::Creation c = Module_Waiting::Create_Waiting_Patient(e);
            created = created || c.Created;
            if (!c.Failure.isEmpty()) failures << Translate(c.Failure);
        }
    }
    Waiting_Entries = list.Entries;

    if (Waiting_Entries.isEmpty()) {
        Waiting_Show_Empty();
    } else {
        for (int i = 0; i < Waiting_Entries.size(); ++i) Waiting_Add_Row(i);
        for (QWidget* w : {Picture_Waiting_Back, Picture_Waiting_Frame,
                           static_cast<QWidget*>(Label_Waiting_Title),
                           static_cast<QWidget*>(Image_Waiting_More)})
            Show(w, true);
        Show(Image_Waiting_No, false);
        Show(Label_Waiting_No, false);
        const QLabel* last = Image_Waiting_Patient.last();
        Picture_Waiting_Frame->setGeometry(Picture_Waiting_Frame->x(), 0,
                                           Picture_Waiting_Frame->width(),
                                           last->y() + last->height() + Row_Gap);
        const int overflow = Picture_Waiting_Frame->height() - Picture_Waiting_Back->height();
        if (overflow > 0) Scroll_Waiting->Set_Max(overflow);
        Show(Scroll_Waiting, overflow > 0);
    }
    Form_Resize_Fun();

    if (!failures.isEmpty())
        Show_Failure(QStringLiteral("Something went wrong."),
                     failures.join(QStringLiteral("\r\n")));
    // New records belong in the patient list; the refresh draws this panel once more,
    // which finds the records made and makes none.
    if (created && !Waiting_Refreshing_Window) {
        Waiting_Refreshing_Window = true;
        Refresh_Main_Window();
        Waiting_Refreshing_Window = false;
    }
}

void Form_Main::Renew_Waiting_Times() {
    const QDateTime now = QDateTime::currentDateTime();
    const int rows = std::min<int>(Waiting_Entries.size(), Label_Waiting_Since.size());
    for (int i = 0; i < rows; ++i) {
        const QString text = Module_Waiting::Waiting_Time_Text(Waiting_Entries[i], now);
        if (Label_Waiting_Since[i]->text() != text) Label_Waiting_Since[i]->setText(text);
    }
}

void Form_Main::Waiting_Clear_Rows() {
    for (QList<QLabel*>* row :
         {&Image_Waiting_Patient, &Label_Waiting_Patient, &Label_Waiting_Since}) {
        while (row->size() > 1) delete row->takeLast();
        row->first()->hide();
    }
    Waiting_Entries.clear();
}

void Form_Main::Waiting_Show_Empty() {
    for (QWidget* w :
         {Picture_Waiting_Back, static_cast<QWidget*>(Scroll_Waiting),
          static_cast<QWidget*>(Label_Waiting_Title), static_cast<QWidget*>(Image_Waiting_More)})
        Show(w, false);
    Show(Image_Waiting_No, true);
    Show(Label_Waiting_No, true);
}

void Form_Main::Waiting_Add_Row(int i) {
    if (i >= Image_Waiting_Patient.size()) {
        const QLabel* above = Image_Waiting_Patient[i - 1];
        const int top = above->y() + above->height() + Row_Gap;
        Image_Waiting_Patient << Copy_Row_Element(Image_Waiting_Patient[0], i, top);
        Label_Waiting_Patient << Copy_Row_Element(Label_Waiting_Patient[0], i, top);
        Label_Waiting_Since << Copy_Row_Element(Label_Waiting_Since[0], i, top + 20);
        Watch_Row(i);
    }
    QLabel* picture = Image_Waiting_Patient[i];
    QLabel* name = Label_Waiting_Patient[i];
    QLabel* since = Label_Waiting_Since[i];
    const Waiting_Entry& e = Waiting_Entries[i];
    name->setText(e.name);
    since->setText(Module_Waiting::Waiting_Time_Text(e));
    name->setProperty("Tag", e.id);
    since->setProperty("Tag", e.id);
    const QColor back = Picture_Waiting_Frame->palette().color(QPalette::Window);
    if (e.kind == QLatin1String("p"))
        Module_Profile::Load_Patient_Picture(e.data, picture, 96, back);
    else
        Main_Forms::Load_File_Picture(picture, Module_Waiting::New_Person_Icon(e.data), back);
    for (QLabel* l : {picture, name, since}) l->show();
}

void Form_Main::Watch_Row(int i) {
    for (QLabel* l : {Image_Waiting_Patient[i], Label_Waiting_Patient[i], Label_Waiting_Since[i]})
        On_Press(l, [this, i](Qt::MouseButton button) { Waiting_Press(i, button); });
}

void Form_Main::Waiting_Set_Message(bool shown, const QString& message) {
    Picture_Waiting_Back->move(Picture_Waiting_Back->x(), shown ? Top_With_Message : Top_Plain);
    if (shown) Label_Waiting_MSG->setText(message);
    Show(Picture_Waiting_MSG, shown);
}

void Form_Main::Waiting_Press(int row, Qt::MouseButton button) {
    if (row < 0 || row >= Waiting_Entries.size()) return;
    Waiting_Selected = row;
    Waiting_Pressed = Waiting_Entries[row];
    Waiting_Pressed.id = Label_Waiting_Patient[row]->property("Tag").toString();
    if (button == Qt::RightButton) {
        Waiting_Popup(MNU_Fast_Waiting_Item);
    } else if (button == Qt::LeftButton) {
        // Later, from the event loop: the window opened may outlast this row's controls.
        QTimer::singleShot(0, this, [this] { Waiting_Open(); });
    }
}

void Form_Main::Waiting_Popup(QMenu* menu) {
    const Window_Launchers& open = Launchers();
    for (QAction* item : menu->actions()) {
        const QString key = item->property(Key_Property).toString();
        item->setText(Translate(key));
        if (key == QLatin1String("Open profile..."))
            item->setEnabled(Waiting_Pressed.kind == QLatin1String("n")
                                 ? bool(open.New_Patient)
                                 : bool(open.Open_Patient_Profile));
        else if (key == QLatin1String("Waiting room login info"))
            item->setEnabled(bool(open.Form_WaitingRoom_Login));
        else if (key == QLatin1String("Show QR-Code"))
            item->setEnabled(bool(open.Show_QR));
    }
    menu->popup(QCursor::pos());
}

void Form_Main::Waiting_Open() {
    const Waiting_Entry e = Waiting_Pressed;
    const Window_Launchers& open = Launchers();
    if (e.kind == QLatin1String("p")) {
        if (Module_Profile::Patient_Index_By_PIN(e.data).toInt() < 0) {
            Show_Box(
                QStringLiteral("Unknown patient,"),
                Translate(QStringLiteral("This patient does not exist in the current database.")) +
                    QStringLiteral("\r\n") +
                    Translate(
                        QStringLiteral("The patient file may have been deleted previously,")) +
                    QStringLiteral("\r\n") +
                    Translate(QStringLiteral("or may exist in another database.")),
                4);
            return;
        }
        if (open.Open_Patient_Profile)
            open.Open_Patient_Profile(e.data, QStringLiteral("-1"), false, false);
        return;
    }
    if (e.kind != QLatin1String("n") || !open.New_Patient) return;
    if (open.New_Patient(this, e.data) != 0) return;
    Waiting_After_Send(Busy_Call([&e] { return Module_Call_Server::Waiting_Remove(e.id); }),
                       "Something went wrong,");
}

void Form_Main::Waiting_Edit_Note() {
    const Waiting_Entry e = Waiting_Pressed;
    if (e.id.isEmpty()) return;
    const QString note = Module_Fun::Show_Input_Box(
        this, Translate(QStringLiteral("A note for patient in waiting room,")),
        Translate(QStringLiteral("Write a note about the selected patient,")) +
            QStringLiteral("\r\n") +
            Translate(QStringLiteral("this change requires an internet connection")) +
            QStringLiteral("\r\n") +
            Translate(QStringLiteral("and will appear within seconds on the connected devices.")),
        e.note, e.note);
    if (note == e.note) return;
    Waiting_After_Send(
        Busy_Call([&e, &note] { return Module_Call_Server::Waiting_Edit_Note(e.id, note); }),
        "Something went wrong.");
}

void Form_Main::Waiting_Message() {
    const QString cancelled = QStringLiteral("\n");
    const QString shown =
        Picture_Waiting_MSG->isVisibleTo(Picture_Waiting) ? Label_Waiting_MSG->text() : QString();
    const QString message = Module_Fun::Show_Input_Box(
        this, Translate(QStringLiteral("Internal message,")),
        Translate(QStringLiteral("Write a message to show to the staff in the waiting room:")),
        cancelled, shown);
    if (message == cancelled) return;
    const QString answer =
        Busy_Call([&message] { return Module_Call_Server::Waiting_Set_Msg(message); });
    if (answer != QLatin1String("0")) {
        Show_Failure(QStringLiteral("Something went wrong."), answer);
        return;
    }
    if (Waiting_Fetch()) Waiting_Redraw_From_File();
}

void Form_Main::Waiting_Refresh() {
    if (Waiting_Fetch()) Waiting_Redraw_From_File();
}

void Form_Main::Waiting_Remove_All() {
    const QString answer = Busy_Call([] { return Module_Call_Server::Waiting_Remove_All(); });
    if (Is_Error(answer)) {
        Show_Failure(QStringLiteral("Something went wrong."), answer);
        return;
    }
    Waiting_Redraw_From_File();
}

void Form_Main::Waiting_After_Send(const QString& answer, const char* first_title) {
    if (Is_Error(answer)) {
        Show_Failure(QString::fromLatin1(first_title), answer);
        return;
    }
    if (Waiting_Fetch()) Waiting_Redraw_From_File();
}

bool Form_Main::Waiting_Fetch() {
    const QString answer = Busy_Call([] { return Module_Call_Server::Waiting_Get_List(); });
    if (Is_Error(answer)) {
        Show_Failure(QStringLiteral("Something went wrong."), answer);
        return false;
    }
    return true;
}

void Form_Main::Waiting_Redraw_From_File() {
    Waiting_Text = Module_Waiting::Read_Waiting_File();
    Refresh_Waiting();
}
