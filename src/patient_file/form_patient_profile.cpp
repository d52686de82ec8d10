/*
 * Runs the profile window of one patient. The constructor builds the controls under a splash, and
 * a timer starts Opening_Sequence once the window is visible. Refresh_Info is the centre: it takes
 * the PIN from the shared open values, looks up the record's slot again and hands the record to
 * the drawing methods. Those get finished texts and layouts from Profile_Panels and
 * Profile_Timeline and put them on the controls. Closing marks a window that is going away; it is
 * tested after steps that may have closed it. Positions are fixed pixels, mirrored once for
 * right-to-left languages.
 */
#include "patient_file/form_patient_profile.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <QUrl>

#include "core/app_state.h"
#include "core/module_fun_helpers.h"
#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "patient_file/form_patient_profile_views.h"
#include "patient_file/module_profile_pictures.h"
#include "patient_file/profile_actions.h"
#include "patient_file/profile_editors.h"
#include "patient_file/profile_panels.h"
#include "patient_file/profile_timeline.h"
#include "ui_common/common_dialogue.h"
#include "ui_common/form_controls.h"
#include "ui_common/launchers.h"
#include "ui_common/module_date.h"
#include "ui_common/module_gdi.h"
#include "ui_common/module_theme.h"
#include "ui_common/module_thumbs.h"
#include "ui_common/show_msg.h"
#include "ui_common/theme_run_script.h"
#include "ui_common/window_launchers.h"

using Module_GDI::Win_Color;
using Module_LNG::Translate;
using Profile_Views::Busy;
using Profile_Views::Label;
using Profile_Views::On_Click;
using Profile_Views::Panel;

// One set of values in the program's state, shared by the code that opens the window and the
// window itself. Refresh_Info reads the PIN from it at each refresh, so a PIN changed there
// switches the patient shown.
Patient_Profile_Open_Values& Profile_Open_Values() {
    return State().Slot<Patient_Profile_Open_Values>();
}

namespace {

// The numbers are in Windows order, blue-green-red: 0xC00000 is blue C0 without green or red, and
// 0x643B00 is blue 64, green 3B, red 00.
const QColor Window_Back = Win_Color(0xFAFAFA);
const QColor Band_Back = Win_Color(0x643B00);
const QColor Light_Text = Win_Color(0xE0E0E0);
const QColor Box_Back = Win_Color(0xF0F0F0);
const QColor Button_Blue = Win_Color(0xC00000);
// Name of the property that keeps a control's English text. Translate_Form translates from it and
// not from the text on screen, so a second run doesn't try to translate a translation.
const char* const English_Property = "English";

// palette() gives a read-only reference, so a copy is changed and set back; the other colour roles
// stay as they were.
void Set_Colour(QWidget* w, QPalette::ColorRole role, const QColor& c) {
    QPalette pal = w->palette();
    pal.setColor(role, c);
    w->setPalette(pal);
}

QFont Tahoma(double points, bool bold = false) {
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Leave english empty for lines that the drawing methods fill with patient data: Translate_Form
// passes over labels without an English text and so doesn't overwrite them.
QLabel* Text(QWidget* parent, const char* name, const QRect& r, double points, const QColor& colour,
             const QString& english = QString()) {
    QLabel* l = Label(parent, name, english);
    l->setGeometry(r);
    l->setFont(Tahoma(points));
    Set_Colour(l, QPalette::WindowText, colour);
    return l;
}

// Gives place and hand cursor only. Load_Theme finds the label by its name to put a picture in, so
// a name changed in Build must also change in the table there.
QLabel* Icon(QWidget* parent, const char* name, const QRect& r) {
    QLabel* l = Label(parent, name);
    l->setGeometry(r);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

// The program's message box with the window's usual look: one "Ok" button.
int Message(const QString& title, const QString& text, int icon, int auto_close = 0) {
    return Module_Fun::Show_MSG(
        title, text, icon, QStringLiteral("Vostrika"),
        Translate(QStringLiteral("For more information click here")), QString(), QColor(0, 0, 128),
        0, Translate(QStringLiteral("Ok")), Button_Blue, Qt::white, QString(), Button_Blue,
        Qt::white, QString(), Button_Blue, Qt::white, Qt::white, Qt::white, auto_close);
}

}  // namespace

// An entry turns null when its window is deleted, so whoever walks the list must test each
// pointer. Being local to the function, the list is made on first use and doesn't depend on
// start-up order.
QList<QPointer<Form_Patient_Profile>>& Form_Patient_Profile::Open_Windows() {
    static QList<QPointer<Form_Patient_Profile>> windows;
    return windows;
}

Form_Patient_Profile::Form_Patient_Profile(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Patient_Profile"));
    setProperty(English_Property, QStringLiteral("Patient profile"));
    setWindowTitle(QStringLiteral("Patient profile"));
    // Build counts its positions in pixels on this 1271 x 657 area, so the size can't change
    // without moving the controls.
    setFixedSize(1271, 657);
    setAutoFillBackground(true);
    Set_Colour(this, QPalette::Window, Window_Back);
    setFont(Tahoma(9.75));
    Build();
    Open_Windows().append(this);

    // Load: splash up, menu hidden, translated, then the opening sequence once shown.
    Picture_Splash->raise();
    Picture_Splash->show();
    Translate_Form();
    // Started last, when the controls exist. Its handler waits for isVisible(), so the caller may
    // show the window at any later moment.
    Timer_Splash->start();
}

Form_Patient_Profile::~Form_Patient_Profile() {
    // The first call drops this window's own entry, the second those of windows already deleted,
    // which read as null.
    Open_Windows().removeAll(QPointer<Form_Patient_Profile>(this));
    Open_Windows().removeAll(QPointer<Form_Patient_Profile>());
}

// Widgets lie over those made before them, and the click covers below rely on that, so keep the
// order of creation. Which editors exist is asked here once for the enabled states: a launcher
// installed later doesn't enable a control already built.
void Form_Patient_Profile::Build() {
    const Window_Launchers& L = Launchers();
    Label_PIN = Label(this, "Label_PIN");
    Label_PIN->hide();

    // ---- header band and identity ----
    QLabel* band = Label(this, "Label1");
    band->setGeometry(0, 32, 1273, 73);
    band->setAutoFillBackground(true);
    Set_Colour(band, QPalette::Window, Band_Back);
    QLabel* picture_back = Label(this, "Picture1");
    picture_back->setGeometry(31, 20, 96, 96);
    picture_back->setAutoFillBackground(true);
    Set_Colour(picture_back, QPalette::Window, Qt::white);
    Image_IMG = Icon(picture_back, "Image_IMG", QRect(0, 0, 96, 96));
    Label_ID_Complete_Name =
        Text(this, "Label_ID_Complete_Name", {140, 38, 330, 30}, 14.25, Qt::white);
    Label_ID_NickName = Text(this, "Label_ID_NickName", {140, 72, 330, 20}, 9.75, Light_Text);
    Label_ID_Mobile = Text(this, "Label_ID_Mobile", {480, 36, 310, 22}, 12, Light_Text);
    Label_ID_Telephone = Text(this, "Label_ID_Telephone", {480, 58, 310, 22}, 12, Light_Text);
    Label_ID_Adress = Text(this, "Label_ID_Adress", {480, 82, 310, 18}, 9, Light_Text);
    Label_ID_Email = Text(this, "Label_ID_Email", {800, 38, 390, 18}, 9, Light_Text);
    Label_ID_Work = Text(this, "Label_ID_Work", {800, 60, 390, 18}, 9, Light_Text);
    Label_ID_Note = Text(this, "Label_ID_Note", {800, 82, 390, 18}, 9, Light_Text);
    // A transparent label over the eight identity lines, made after them so that it lies on top
    // and takes their clicks as one area. It ends at x 1204, short of the QR icon at 1222.
    Label_ID_Over = Icon(this, "Label_ID_Over", QRect(0, 32, 1204, 76));
    // The cover also spans the picture box at x 31 to 127. Raising the box puts Image_IMG back on
    // top with its own click.
    picture_back->raise();
    QLabel* id_qr = Icon(this, "Image_ID_QR", QRect(1222, 52, 33, 33));
    On_Click(Label_ID_Over, [this] { Open_Identity(); });
    Module_Fun::Tips_Under_Cover(Label_ID_Over);
    On_Click(Image_IMG, [this] { Open_Identity(); });
    On_Click(id_qr, [this] { Create_QR(); });
    Label_ID_Over->setEnabled(Profile_Editors::Has_Identity_Editor());
    Image_IMG->setEnabled(Profile_Editors::Has_Identity_Editor());
    id_qr->setEnabled(Profile_Editors::Has_QR());

    // ---- tags ----
    for (int k = 0; k < Profile_Panels::Max_Tag_Chips; ++k) {
        // Chips run from right to left in steps of 76 pixels, 70 wide with a gap of 6: chip 0
        // stands at 1194, chip 1 at 1118. They are made once, hidden; Draw_Tags shows as many as
        // the patient needs.
        const int left = 1194 - 76 * k;
        QLabel* back = Label(this, "Image_TagBack");
        back->setGeometry(left, 6, 70, 22);
        back->hide();
        QLabel* chip = Text(this, "Label_Tag", {left, 8, 70, 17}, 9, Qt::white);
        chip->setAlignment(Qt::AlignCenter);
        chip->setCursor(Qt::PointingHandCursor);
        chip->hide();
        On_Click(chip, [this] { Open_Tags(); });
        chip->setEnabled(Profile_Editors::Has_Tag_Editor());
        Image_TagBack << back;
        Label_Tag << chip;
    }
    // With no tags the line has the room of every chip, centred as before.
    const int chips_left = 1194 - 76 * (Profile_Panels::Max_Tag_Chips - 1);
    Label_TagNo = Text(this, "Label_TagNo", {chips_left, 8, 1194 + 70 - chips_left, 17}, 9,
                       Win_Color(0x616161), QStringLiteral("No tags, click to add"));
    Label_TagNo->setAlignment(Qt::AlignCenter);
    Label_TagNo->setCursor(Qt::PointingHandCursor);
    On_Click(Label_TagNo, [this] { Open_Tags(); });
    Label_TagNo->setEnabled(Profile_Editors::Has_Tag_Editor());

    // ---- health ----
    QWidget* general = Panel(this, "Picture_Health_General", Window_Back);
    general->setGeometry(0, 128, 313, 41);
    // The two icons need no handler of their own: Label_Over_WH covers them, and Load_Theme finds
    // them by name.
    QLabel* height_icon = Icon(general, "Image_Health_Height", {12, 10, 20, 20});
    Label_Health_Height = Text(general, "Label_Health_Height", {36, 10, 110, 20}, 9.75, Qt::black);
    QLabel* weight_icon = Icon(general, "Image_Health_Weight", {160, 10, 20, 20});
    Label_Health_Weight = Text(general, "Label_Health_Weight", {184, 10, 110, 20}, 9.75, Qt::black);
    // Made after the height and weight labels and as large as their panel, so a click on either
    // opens the one editor for both.
    QLabel* over_wh = Icon(general, "Label_Over_WH", {0, 0, 313, 41});
    On_Click(over_wh, [this] { Open_Weight_Height(); });
    over_wh->setEnabled(Profile_Editors::Has_Weight_Height_Editor());
    (void)height_icon;
    (void)weight_icon;

    Picture_Health_Back = Panel(this, "Picture_Health_Back", Window_Back);
    Picture_Health_Back->setGeometry(0, 176, 369, Profile_Panels::Health_Panel_Height);
    Picture_Health_Frame = new Profile_Views::Health_View(Picture_Health_Back);
    Picture_Health_Frame->setObjectName(QStringLiteral("Picture_Health_Frame"));
    Picture_Health_Frame->setGeometry(17, 0, 352, 51);
    Picture_Health_Frame->Row_Pressed = [this](int row, Qt::MouseButton button, QPoint at) {
        // The row must be noted before the menu opens: popup() returns at once, and "Remove this"
        // is triggered later, when the row under the mouse is no longer known.
        Remember_Health_Row(row);
        if (button == Qt::RightButton) {
            MNU_Health_Fast->popup(at);
            return;
        }
        Health_Row_Press(row, button);
    };
    // Health_Bar holds the scroll position and the widgets follow it: the callback moves the rows
    // to the bar's Frame_Top. Moving the frame directly would leave the bar out of step.
    Scroll_Health_Back = new Profile_Views::Scroll_Track(Picture_Health_Back, Health_Bar,
                                                         [this] { Place_Health_Frame(); });
    Scroll_Health_Back->setObjectName(QStringLiteral("Scroll_Health_Back"));
    Scroll_Health_Back->setGeometry(0, 0, 17, Profile_Panels::Health_Panel_Height);
    Scroll_Health_Back->hide();
    Image_Health_Add = Icon(Picture_Health_Back, "Image_Health_Add", {60, 0, 17, 17});
    Label_Health_Add = Text(Picture_Health_Back, "Label_Health_Add", {82, 0, 100, 17}, 9.75,
                            Win_Color(0x808080), QStringLiteral("Add"));
    Label_Health_Add->setCursor(Qt::PointingHandCursor);
    On_Click(Image_Health_Add, [this] { Add_Health(); });
    On_Click(Label_Health_Add, [this] { Add_Health(); });
    Image_Health_Add->setEnabled(Profile_Editors::Has_Health_Editor());
    Label_Health_Add->setEnabled(Profile_Editors::Has_Health_Editor());
    MNU_Health_Fast = new QMenu(this);
    MNU_Health_Fast->setObjectName(QStringLiteral("MNU_Health_Fast"));
    QAction* remove_health = MNU_Health_Fast->addAction(QStringLiteral("Remove this"));
    remove_health->setObjectName(QStringLiteral("MNU_Remove_Health"));
    connect(remove_health, &QAction::triggered, this, [this] { Remove_Pressed_Health(); });

    // ---- visit timeline ----
    Label_VisitCount =
        Text(this, "Label_VisitCount", {250, 112, 120, 16}, 9.75, Win_Color(0x554934));
    Label_VisitCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Picture_Visits_Back = Panel(this, "Picture_Visits_Back", Window_Back);
    Picture_Visits_Back->setGeometry(376, 112, Profile_Timeline::Viewport_Width,
                                     Profile_Timeline::Viewport_Height);
    Picture_Visits_Frame = new Profile_Views::Timeline_View(Picture_Visits_Back);
    Picture_Visits_Frame->setObjectName(QStringLiteral("Picture_Visits_Frame"));
    Picture_Visits_Frame->setGeometry(0, 0, Profile_Timeline::Frame_Width, 60);
    // Copied into the handlers below. Without a visit editor the timeline still shows its rows and
    // its menu, but a click on a row or on the add picture does nothing.
    const bool visit_editor = bool(L.Open_Patient_Visit);
    Picture_Visits_Frame->Row_Pressed = [this](int row, Qt::MouseButton button, QPoint at) {
        // Both the row and the visit's IN are noted, because a row number only holds for the
        // current drawing. Refresh_Info clears the two together.
        Pressed_Visit = row;
        if (const Class_Patient_Info* p = Record()) Pressed_Visit_IN = p->Get_Visit_IN(row);
        if (button == Qt::RightButton) MNU_Visit_Fast->popup(at);
    };
    Picture_Visits_Frame->Row_Clicked = [this, visit_editor](int row) {
        if (visit_editor) Open_Visit(row);
    };
    Picture_Visits_Frame->Add_Clicked = [this, visit_editor] {
        if (visit_editor) Add_Visit_And_Reload(false);
    };
    Scroll_Visits_Back = new Profile_Views::Scroll_Track(Picture_Visits_Back, Visits_Bar,
                                                         [this] { Place_Visits_Frame(); });
    Scroll_Visits_Back->setObjectName(QStringLiteral("Scroll_Visits_Back"));
    Scroll_Visits_Back->setGeometry(Profile_Timeline::Frame_Width, 0, Profile_Timeline::Track_Width,
                                    Profile_Timeline::Viewport_Height);
    Scroll_Visits_Back->hide();
    // Lies on the same spot as the timeline rows; Draw_Timeline shows one of the two and hides the
    // other.
    Picture_Visits_No = Panel(Picture_Visits_Back, "Picture_Visits_No", Window_Back);
    Picture_Visits_No->setGeometry(0, 0, Profile_Timeline::Frame_Width,
                                   Profile_Timeline::Viewport_Height);
    QLabel* visits_no_image = Icon(Picture_Visits_No, "Image_Visits_No", {192, 150, 96, 96});
    QLabel* label2 = Text(Picture_Visits_No, "Label2", {0, 256, 480, 22}, 9.75, Qt::black,
                          QStringLiteral("No visits yet, click to add"));
    label2->setAlignment(Qt::AlignCenter);
    // The casts give the list a single element type, which the compiler can't deduce from
    // different pointer types.
    for (QWidget* w : {static_cast<QWidget*>(Picture_Visits_No),
                       static_cast<QWidget*>(visits_no_image), static_cast<QWidget*>(label2)}) {
        w->setEnabled(visit_editor);
        if (w != Picture_Visits_No) On_Click(w, [this] { Add_Visit_And_Reload(false); });
    }
    On_Click(Picture_Visits_No, [this] { Add_Visit_And_Reload(false); });
    // The wheel goes through Visits_Bar like the track does, so the thumb and the rows stay in
    // step.
    Module_MouseWheel::Wheel_Start(
        Picture_Visits_Back, [this] { Visits_UP(); }, [this] { Visits_Down(); });
    MNU_Visit_Fast = new QMenu(this);
    MNU_Visit_Fast->setObjectName(QStringLiteral("MNU_Visit_Fast"));
    QAction* remove_visit = MNU_Visit_Fast->addAction(QStringLiteral("Remove this visit"));
    remove_visit->setObjectName(QStringLiteral("MNU_RemoveVisit"));
    connect(remove_visit, &QAction::triggered, this, [this] { Remove_Pressed_Visit(); });

    // ---- agreements ----
    Text(this, "Label9", {900, 120, 120, 19}, 9.75, Qt::black, QStringLiteral("Agreements:"));
    Image_Finish = Icon(this, "Image_Finish", {1214, 122, 16, 16});
    Image_Deal_Add = Icon(this, "Image_Deal_Add", {1240, 122, 16, 16});
    On_Click(Image_Finish, [this] { Report_Finished(); });
    On_Click(Image_Deal_Add, [this] { Add_Agreement(); });
    Image_Deal_Add->setEnabled(bool(L.Form_Patient_Deal));
    Picture_Deal_Frame = new Profile_Views::Deal_View(this);
    Picture_Deal_Frame->setObjectName(QStringLiteral("Picture_Deal_Frame"));
    Picture_Deal_Frame->setGeometry(888, 148, 377, 329);
    Picture_Deal_Frame->Row_Pressed = [this](int row) { Open_Agreement(row); };
    // Takes the place of the agreement rows and the totals while there are none; Draw_Agreements
    // switches between them. Its first two lines and the panel add an agreement, while the note
    // line edits the note.
    Picture_Deal_No = Panel(this, "Picture_Deal_No", Window_Back);
    Picture_Deal_No->setGeometry(896, 168, 369, 305);
    QLabel* no1 = Text(Picture_Deal_No, "Label_Deal_No_1", {0, 90, 369, 20}, 9.75, Qt::black,
                       QStringLiteral("No agreement was recorded with this patient."));
    QLabel* no2 =
        Text(Picture_Deal_No, "Label_Deal_No_2", {0, 112, 369, 20}, 9, Win_Color(0x808080),
             QStringLiteral("To add a new agreement click the add icon at the top."));
    Label_Deal_No_Note =
        Text(Picture_Deal_No, "Label_Deal_No_Note", {0, 140, 369, 160}, 9, Win_Color(0x554934));
    for (QLabel* l : {no1, no2, Label_Deal_No_Note})
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    On_Click(Picture_Deal_No, [this] { Add_Agreement(); });
    On_Click(no1, [this] { Add_Agreement(); });
    On_Click(no2, [this] { Add_Agreement(); });
    On_Click(Label_Deal_No_Note, [this] { Edit_Total_Note(); });
    Label_Deal_No_Note->setCursor(Qt::PointingHandCursor);
    Picture_Deal_Total = Panel(this, "Picture_Deal_Total", Box_Back);
    Picture_Deal_Total->setGeometry(892, 480, 373, 104);
    Label_Deal_Total_Discount =
        Text(Picture_Deal_Total, "Label_Deal_Total_Discount", {8, 4, 357, 18}, 9, Qt::black);
    Label_Deal_Net_Rest =
        Text(Picture_Deal_Total, "Label_Deal_Net_Rest", {8, 22, 357, 18}, 9.75, Qt::black);
    Label_Deal_Payed =
        Text(Picture_Deal_Total, "Label_Deal_Payed", {8, 40, 357, 18}, 9, Win_Color(0x554934));
    Label_Deal_Fin =
        Text(Picture_Deal_Total, "Label_Deal_Fin", {8, 58, 357, 18}, 9, Win_Color(0xC00000));
    // At 200 pixels the note is taller than the space below y 76 in the 104-pixel panel, which
    // clips it. When Draw_Agreements makes the panel higher, more of the note shows without a
    // change to the label.
    Label_Deal_Total_Note = Text(Picture_Deal_Total, "Label_Deal_Total_Note", {8, 76, 357, 200}, 9,
                                 Win_Color(0x554934));
    Label_Deal_Total_Note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (QLabel* l : {Label_Deal_Total_Discount, Label_Deal_Total_Note, Label_Deal_Fin})
        l->setCursor(Qt::PointingHandCursor);
    On_Click(Label_Deal_Total_Discount, [this] { Edit_Total_Discount(); });
    On_Click(Label_Deal_Total_Note, [this] { Edit_Total_Note(); });
    On_Click(Label_Deal_Fin, [this] { Open_Fin(); });
    Label_Deal_Fin->setEnabled(bool(L.Form_Patient_Fin));

    // ---- bottom bar ----
    QWidget* down = Panel(this, "Picture_Down", Qt::white);
    down->setGeometry(0, 592, 1271, 65);
    Picture_Att = new Profile_Views::Att_Strip_View(down);
    Picture_Att->setObjectName(QStringLiteral("Picture_Att"));
    Picture_Att->setGeometry(0, 0, 1009, 65);
    Picture_Att->Clicked = [this](int item) {
        // The strip reports an item's index, or a negative number when no single item is meant;
        // then the whole attachment window opens.
        if (item >= 0)
            Open_Attachment(item);
        else
            Open_Attachments();
    };
    QLabel* fast_att = Icon(down, "Image_Fast_Att", {1024, 16, 33, 33});
    QLabel* fast_sms = Icon(down, "Image_Fast_SMS", {1074, 16, 33, 33});
    QLabel* fast_endo = Icon(down, "Image_Fast_Endo", {1124, 16, 33, 33});
    QLabel* menu_icon = Icon(down, "Image_QM", {1204, 12, 42, 42});
    On_Click(fast_att, [this] { Open_Attachments(); });
    On_Click(fast_sms, [this] { Send_Message(); });
    On_Click(fast_endo, [this] { Open_Endo(); });
    On_Click(menu_icon, [this] {
        // Raised at each opening so that the menu lies over everything else. It is as large as the
        // window and covers the profile until it is hidden.
        Picture_Over_Set->raise();
        Picture_Over_Set->show();
    });
    fast_att->setEnabled(bool(L.Form_Att));
    fast_sms->setEnabled(bool(L.Open_Message_Window));
    fast_endo->setEnabled(bool(L.Form_Patient_Endo));

    // ---- action menu ----
    Picture_Over_Set = Panel(this, "Picture_Over_Set", Window_Back);
    Picture_Over_Set->setGeometry(0, 0, 1271, 657);
    Picture_Over_Set->hide();
    struct Item {
        const char* Icon_Name;
        const char* Caption;
        std::function<void()> Action;
        bool Enabled;
    };
    // An entry whose editor isn't installed keeps its place with a disabled icon, so the grid
    // looks the same in every setup. The loop below counts to 8 and must follow the length of this
    // table.
    const Item items[] = {
        {"Image_Set_AddVisit", "Add new visit", [this] { Add_Visit_And_Reload(true); },
         visit_editor},
        {"Image_Set_AddAtt", "Add attachment", [this] { Add_Attachment(); }, bool(L.Add_Atth)},
        {"Image_Set_MSG", "Send message", [this] { Send_Message(); }, bool(L.Open_Message_Window)},
        {"Image_Set_QR", "Create QR code", [this] { Create_QR(); }, Profile_Editors::Has_QR()},
        {"Image_Set_RCT", "Endodontic chart", [this] { Open_Endo(); }, bool(L.Form_Patient_Endo)},
        {"Image_Set_Server_Note", "Notes via server", [this] { Open_Server_Note(); },
         bool(L.Form_Patient_Server_Note)},
        {"Image_Set_Recover", "Recover profile", [this] { Recover_Profile(); },
         bool(L.Form_Patient_Profile_Recover)},
        {"Image_Set_Remove", "Remove patient profile", [this] { Remove_Profile(); }, true},
    };
    for (int i = 0; i < 8; ++i) {
        // Four entries to a row, 260 pixels apart, with rows 220 apart: i = 5 gives x = 150 + 260
        // = 410 and y = 130 + 220 = 350. The icon is moved in by 62, which centres its 96 pixels
        // over the 220 of the caption.
        const int x = 150 + (i % 4) * 260, y = 130 + (i / 4) * 220;
        QLabel* icon = Icon(Picture_Over_Set, items[i].Icon_Name, {x + 62, y, 96, 96});
        QLabel* caption = Text(Picture_Over_Set, "Label_Set", {x, y + 104, 220, 22}, 11, Qt::black,
                               QString::fromLatin1(items[i].Caption));
        caption->setAlignment(Qt::AlignCenter);
        On_Click(icon, items[i].Action);
        icon->setEnabled(items[i].Enabled);
    }
    QLabel* back = Icon(Picture_Over_Set, "Image_Set_Back", {16, 16, 48, 48});
    On_Click(back, [this] { Picture_Over_Set->hide(); });

    // ---- shortcut panel ----
    Picture_CTRL = Panel(this, "Picture_CTRL", Qt::white);
    // Hidden until keyPressEvent shows it with Ctrl; keyReleaseEvent hides it again.
    Picture_CTRL->setGeometry(386, 150, 500, 300);
    Picture_CTRL->hide();
    Icon(Picture_CTRL, "Image_CTRL", {20, 20, 48, 48});
    Text(Picture_CTRL, "Label_CTRL", {80, 30, 400, 24}, 12, Qt::black,
         QStringLiteral("Keyboard shortcuts"));
    // These are only the texts on the panel. The keys themselves are handled in keyPressEvent, so
    // a shortcut has to be changed in both places.
    const char* const keys[][2] = {{"CTRL + V (Visit)", "Add new visit"},
                                   {"CTRL + A (Agreement)", "Add new agreement"},
                                   {"CTRL + H (Health)", "Add new health case"},
                                   {"CTRL + I (ID)", "Open ID window"},
                                   {"CTRL + T (Attachment)", "Add new attachment"},
                                   {"CTRL + Q (QR-Code)", "Show QR-Code for patient info"}};
    for (int i = 0; i < 6; ++i) {
        Text(Picture_CTRL, "Label_CTRL_Key", {40, 90 + i * 30, 180, 20}, 9.75, Qt::black,
             QString::fromLatin1(keys[i][0]));
        Text(Picture_CTRL, "Label_CTRL_Action", {230, 90 + i * 30, 250, 20}, 9.75,
             Win_Color(0x554934), QString::fromLatin1(keys[i][1]));
    }

    // ---- splash and timers ----
    Picture_Splash = Panel(this, "Picture_Splash", Window_Back);
    Picture_Splash->setGeometry(0, 0, width(), height());
    QLabel* splash = Label(Picture_Splash, "Image_Splash");
    splash->setGeometry((width() - 96) / 2, (height() - 96) / 2, 96, 96);
    // Loaded here and not in Load_Theme, because Load_Theme runs when the splash is already on
    // screen.
    Module_Fun::Load_Theme_Picture(QStringLiteral("96_users"), splash, Window_Back);

    Timer_Splash = new QTimer(this);
    Timer_Splash->setInterval(1);
    connect(Timer_Splash, &QTimer::timeout, this, [this] {
        // The timer repeats, so a tick that comes before the window is shown is simply skipped;
        // Opening_Sequence stops the timer itself.
        if (isVisible()) Opening_Sequence();
    });
    Timer1 = new QTimer(this);
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Tick(); });
    // Runs from the start, but Timer1_Tick does nothing until the splash is gone.
    Timer1->start();
    Timer_Refresh = new QTimer(this);
    // Created without being started. Once started it ticks every 100 ms until Timer_Refresh_Tick
    // finds the window active.
    Timer_Refresh->setInterval(100);
    connect(Timer_Refresh, &QTimer::timeout, this, [this] { Timer_Refresh_Tick(); });
}

void Form_Patient_Profile::Translate_Form() {
    // The controls were built with English texts, so English needs no work and no mirroring. The
    // method runs twice while a window opens, from the constructor and from Opening_Sequence, so
    // each step has to bear repeating.
    if (Module_LNG::LNG_Is_English()) return;
    setWindowTitle(Translate(property(English_Property).toString()));
    for (QLabel* l : findChildren<QLabel*>()) {
        const QString key = l->property(English_Property).toString();
        if (!key.isEmpty()) l->setText(Translate(key));
    }
    for (QMenu* m : {MNU_Visit_Fast, MNU_Health_Fast})
        for (QAction* a : m->actions()) {
            // The first run stores the action's text while it is still English; later runs find
            // the property and translate from that.
            if (!a->property(English_Property).isValid())
                a->setProperty(English_Property, a->text());
            a->setText(Translate(a->property(English_Property).toString()));
        }
    // The mirroring below is its own inverse: a second pass would put the controls back at their
    // left-to-right places, so Mirrored lets it happen once.
    if (!Module_LNG::LNG_Right_To_Left() || Mirrored) return;
    for (QWidget* w : findChildren<QWidget*>()) {
        // Menus are found as children too, but they are windows with screen positions, which must
        // not be reflected.
        if (w->isWindow() || !w->parentWidget()) continue;
        const int inner = w->parentWidget()->width();
        // Reflects the widget inside its parent: the health add icon at x 60, 17 wide, in a panel
        // of 369 moves to 369 - 60 - 17 = 292. Only the parent's width counts, so the order of the
        // widgets doesn't matter. Code that moves a widget later must keep its x(), as the Place
        // methods do.
        w->move(inner - w->x() - w->width(), w->y());
    }
    Mirrored = true;
    // Texts and alignments follow the reading direction through the children.
    setLayoutDirection(Qt::RightToLeft);
}

// Image_Finish gets the gray picture here whatever the agreements say. Draw_Agreements chooses the
// right one, so a refresh has to follow, as it does in Opening_Sequence.
void Form_Patient_Profile::Load_Theme() {
    Module_Theme::Theme_Run_Script(this, QStringLiteral("load"));
    const struct {
        const char* Name;
        const char* Picture;
        QColor Back;
    } pictures[] = {
        {"Image_Deal_Add", "16_add", Box_Back},
        {"Image_QM", "42_menu", Qt::white},
        {"Image_Finish", "correct_gray", Box_Back},
        {"Image_Set_AddVisit", "add_visit", Window_Back},
        {"Image_Set_Back", "back", Window_Back},
        {"Image_Set_Remove", "remove_user", Window_Back},
        {"Image_Set_QR", "qr", Window_Back},
        {"Image_Set_MSG", "send_message", Window_Back},
        {"Image_Set_RCT", "root_canal", Window_Back},
        {"Image_Set_Server_Note", "mail_network", Window_Back},
        {"Image_Set_Recover", "restore_page", Window_Back},
        {"Image_Set_AddAtt", "96_att_add", Window_Back},
        {"Image_Health_Add", "16_add", Window_Back},
        {"Image_Health_Weight", "weight", Window_Back},
        {"Image_Health_Height", "height", Window_Back},
        {"Image_Visits_No", "add_visit", Window_Back},
        {"Image_ID_QR", "qr", Qt::white},
        {"Image_Fast_Endo", "root_canal", Qt::white},
        {"Image_Fast_SMS", "send_message", Qt::white},
        {"Image_Fast_Att", "attachment", Qt::white},
        {"Image_CTRL", "key_press", Qt::white},
    };
    // findChild returns the first match and null for an unknown name, which is skipped. The tag
    // backs share one name, so they are loaded from their own list below.
    for (const auto& p : pictures)
        if (auto* l = findChild<QLabel*>(QString::fromLatin1(p.Name)))
            Module_Fun::Load_Theme_Picture(QString::fromLatin1(p.Picture), l, p.Back);
    for (QLabel* back : Image_TagBack)
        Module_Fun::Load_Theme_Picture(QStringLiteral("tag"), back, Box_Back);
    // The row views take their pictures as fields and not as child labels. They are set before the
    // first Refresh_Info, so the first drawing already has them.
    Picture_Visits_Frame->Add_Picture =
        Module_Theme::Theme_Picture(QStringLiteral("16_add"), 17, 17, Window_Back);
    Picture_Deal_Frame->OK =
        Module_Theme::Theme_Picture(QStringLiteral("16_check"), 16, 16, Box_Back);
    Picture_Deal_Frame->Removed =
        Module_Theme::Theme_Picture(QStringLiteral("16_cross"), 16, 16, Box_Back);
    Picture_Deal_Frame->Warning =
        Module_Theme::Theme_Picture(QStringLiteral("16_warning"), 16, 16, Box_Back);
}

void Form_Patient_Profile::Opening_Sequence() {
    // Stopped before anything else: a tick handled during the waits below would start the whole
    // sequence a second time.
    Timer_Splash->stop();
    Load_Theme();
    Module_Date::Wait_Seconds(0.1, true);
    Translate_Form();
    Refresh_Info();
    // Refresh_Info closes the window when the PIN has no record; nothing may then open on top of
    // it.
    if (Closing) return;
    // The record is fetched anew here because Refresh_Info has just set PIN and Slot. The hash
    // window, if one is installed, opens while the splash still covers the profile.
    if (const Class_Patient_Info* p = Record();
        p && p->Hash_Error && Launchers().Form_Patient_Profile_Hash)
        Launchers().Form_Patient_Profile_Hash(this, PIN);
    Picture_Splash->hide();
    Busy(false);
    Module_Date::Wait_Seconds(0.1, true);
    // Asked again because the window may have been closed during the wait, and no editor should
    // open for a closed profile.
    if (Closing) return;
    // A reference to the shared values and not a copy, so a change made while an earlier step runs
    // is seen by the later ones.
    const Patient_Profile_Open_Values& v = Profile_Open_Values();
    if (v.Patient_Profile_Form_Add_Deal) {
        Add_Agreement();
        Module_Date::Wait_Seconds(0.1, true);
    }
    if (v.Patient_Profile_Form_New_Visit && Launchers().Open_Patient_Visit) {
        Add_Visit_And_Reload(false);
        Module_Date::Wait_Seconds(0.2, true);
    }
    // The text "-1" means that no visit was asked for. Any other text must convert to a number, or
    // no visit is opened.
    if (v.Patient_Profile_Form_Visit != QLatin1String("-1") && !Closing &&
        Launchers().Open_Patient_Visit) {
        bool ok = false;
        const int row = v.Patient_Profile_Form_Visit.toInt(&ok);
        if (ok) Open_Visit(row);
    }
    // Set only when the sequence has run to its end; the early returns above leave it false.
    Opened = true;
}

// Gives the patient's record, or null when there is none. The slot is only a position in the
// patient list, so the PIN is compared too: if the list has changed and another patient stands
// there, the answer is null and not the wrong record. Callers fetch the pointer when they need it
// and don't keep it, since a reload may replace the record.
Class_Patient_Info* Form_Patient_Profile::Record() const {
    if (Slot == QLatin1String("-1")) return nullptr;
    Class_Patient_Info* p = Module_Profile::Patient(Slot.toInt());
    return p && p->Patient_PIN == PIN ? p : nullptr;
}

void Form_Patient_Profile::Close_Window() {
    // Set before the rest, so that a refresh or opening step still under way sees it and stops.
    // The two timers are stopped so that no tick works on a closed profile.
    Closing = true;
    Timer_Refresh->stop();
    Timer1->stop();
    Busy(false);
    // Calls done() and not reject(), because reject() is overridden below to call this method and
    // the two would call each other without end.
    done(QDialog::Rejected);
}

// Brings the whole window up to date with the record in memory; it doesn't read the file, which is
// what Reload_And_Refresh adds. It may close the window, so callers that go on afterwards must
// test Closing.
void Form_Patient_Profile::Refresh_Info() {
    if (Closing) return;
    if (Module_Profile::Patient_Count() == 0) {
        Close_Window();
        return;
    }
    // Rows may be numbered differently after the redraw, so a visit or health row noted for a menu
    // is forgotten.
    Pressed_Visit = -1;
    Pressed_Visit_IN.clear();
    Pressed_Health = -1;
    Label_Deal_No_Note->clear();
    // PIN and Slot are set before Record() is asked, because it checks the one against the other.
    // Draw_Identity also uses PIN to load the picture.
    PIN = Profile_Open_Values().Patient_Profile_Form_PIN;
    Label_PIN->setText(PIN);
    Slot = Module_Profile::Patient_Index_By_PIN(PIN);
    const Class_Patient_Info* p = Record();
    if (!p) {
        Close_Window();
        return;
    }
    Draw_Identity(*p);
    Draw_Agreements(*p);
    Draw_Timeline(*p);
    Draw_Strip(*p);
    Draw_Tags(*p);
    Draw_Health(*p);
}

void Form_Patient_Profile::Draw_Identity(const Class_Patient_Info& p) {
    Module_Profile::Load_Patient_Picture(PIN, Image_IMG, 96, Qt::white);
    // Must outlive the table below, which holds references to its strings and not copies.
    const Profile_Panels::Identity_Texts t = Profile_Panels::Identity(p);
    // Every line keeps its place on the band; a long one is cut, whole in its tip.
    const std::pair<QLabel*, const QString&> lines[] = {{Label_ID_Complete_Name, t.Complete_Name},
                                                        {Label_ID_NickName, t.Nick_Name},
                                                        {Label_ID_Mobile, t.Mobile},
                                                        {Label_ID_Telephone, t.Telephone},
                                                        {Label_ID_Email, t.Email},
                                                        {Label_ID_Work, t.Work},
                                                        {Label_ID_Adress, t.Adress},
                                                        {Label_ID_Note, t.Note}};
    for (const auto& [label, text] : lines) Module_Fun::Show_Fitted_Text(label, text);
}

void Form_Patient_Profile::Draw_Tags(const Class_Patient_Info& p) {
    const Profile_Panels::Tag_Texts t = Profile_Panels::Tags(p);
    // Goes through every chip and not only the used ones, so that chips left from a patient with
    // more tags are emptied and hidden.
    for (int k = 0; k < Profile_Panels::Max_Tag_Chips; ++k) {
        const bool shown = k < t.Chips.size();
        // A long tag keeps its chip; the whole tag is in the tip.
        Module_Fun::Show_Fitted_Text(Label_Tag[k], shown ? t.Chips[k] : QString());
        Label_Tag[k]->setVisible(shown);
        Image_TagBack[k]->setVisible(shown);
    }
    if (t.No_Tags)
        Module_Fun::Show_Fitted_Text(Label_TagNo,
                                     Translate(QStringLiteral("No tags, click to add")));
    Label_TagNo->setVisible(t.No_Tags);
}

void Form_Patient_Profile::Draw_Agreements(const Class_Patient_Info& p) {
    const Profile_Panels::Deal_Texts t = Profile_Panels::Deals(p);
    Module_Fun::Load_Theme_Picture(
        t.Finished ? QStringLiteral("correct") : QStringLiteral("correct_gray"), Image_Finish,
        Box_Back);
    Image_Finish->setProperty("Tag", t.Finished ? QStringLiteral("yes") : QStringLiteral("no"));
    Image_Finish->setToolTip(t.Finished_Tip);
    Deals = t.Count;
    // The rows go in before Rows_Height() is asked below, since the height follows from them.
    Picture_Deal_Frame->Set_Deals(t, Mirrored);
    if (t.Count > 0) {
        Picture_Deal_No->hide();
        const int frame_h = Picture_Deal_Frame->Rows_Height() + 8;
        Picture_Deal_Frame->resize(Picture_Deal_Frame->width(), frame_h);
        const int total_top = Picture_Deal_Frame->y() + frame_h + 8;
        // The totals fill the space from the rows down to 8 pixels above the bottom bar at y 592.
        // With rows of 200 pixels and the frame at y 148, frame_h is 208, total_top is 148 + 208 +
        // 8 = 364 and total_h is 584 - 364 = 220. With long lists the result turns negative, which
        // is no valid height, and the geometry is left alone.
        const int total_h = 592 - 8 - total_top;
        if (total_h >= 0)
            Picture_Deal_Total->setGeometry(Picture_Deal_Total->x(), total_top,
                                            Picture_Deal_Total->width(), total_h);
        // An amount too long for its line (a price typed with many digits) shows cut with
        // "…", the whole line in the tip.
        Module_Fun::Show_Fitted_Text(Label_Deal_Net_Rest, t.Net_Rest);
        Module_Fun::Show_Fitted_Text(Label_Deal_Payed, t.Payed);
        Module_Fun::Show_Fitted_Text(Label_Deal_Total_Discount, t.Total_Discount);
        Picture_Deal_Total->show();
        Picture_Deal_Frame->show();
    } else {
        Picture_Deal_Total->hide();
        Picture_Deal_Frame->hide();
        Picture_Deal_No->show();
    }
    // Set in both cases, so the panel that is hidden now doesn't hold an old note when it is shown
    // next.
    Label_Deal_No_Note->setText(t.No_Note);
    Label_Deal_Total_Note->setText(t.Total_Note);
    Label_Deal_Fin->setText(t.Fin);
}

void Form_Patient_Profile::Draw_Timeline(const Class_Patient_Info& p) {
    // Made once and kept for later drawings; std::cref hands it to the layout without copying it.
    static const Profile_Views::Timeline_Measure measure;
    Profile_Timeline::Layout l =
        Profile_Timeline::Build(p, Profile_Timeline::Frame_Width, Mirrored, std::cref(measure));
    Label_VisitCount->setText(l.Count_Text);
    Picture_Visits_No->setVisible(l.Empty);
    Picture_Visits_Frame->setVisible(!l.Empty);
    Picture_Visits_Frame->resize(Picture_Visits_Frame->width(), l.Frame_Height);
    // A timeline too long for the window opens scrolled to its end: the thumb goes to the lowest
    // place on the track and the frame to the matching top from the layout. A short one is put
    // back to 0, which also undoes the scrolling of an earlier, longer one.
    if (l.Scrolls) {
        Visits_Bar.Set_Max(l.Scroll_Max);
        Visits_Bar.Place_Thumb(Visits_Bar.Track_Height() - Visits_Bar.Thumb_Height());
        Visits_Bar.Place_Frame(l.Frame_Top);
        Visits_Bar.Set_Shown(true);
    } else {
        Visits_Bar.Place_Thumb(0);
        Visits_Bar.Place_Frame(0);
        Visits_Bar.Set_Shown(false);
    }
    Scroll_Visits_Back->setVisible(l.Scrolls);
    // The layout is moved into the view and must not be read after this line, so its other values
    // are used above.
    Picture_Visits_Frame->Set_Layout(std::move(l));
    Place_Visits_Frame();
}

void Form_Patient_Profile::Place_Visits_Frame() {
    // Only the vertical position comes from the bar. x() is kept because Translate_Form may have
    // mirrored it.
    Picture_Visits_Frame->move(Picture_Visits_Frame->x(), qRound(Visits_Bar.Frame_Top()));
    Scroll_Visits_Back->update();
}

void Form_Patient_Profile::Draw_Strip(const Class_Patient_Info& p) {
    // Not const, because the list is moved into the strip at the end; folder and pictures are
    // worked out from it before that.
    std::vector<Profile_Panels::Strip_Item> items = Profile_Panels::Strip(p);
    std::vector<QImage> pictures;
    const QString folder = Module_DB::Current_DB().DB_Folder;
    for (const auto& item : items) {
        // IN and extension become part of a file path, so they are checked before any path is
        // built from them.
        if (Module_Fun::Is_Plain_Name(item.IN + QLatin1Char('.') + item.Ext)) {
            const QString base = folder + QStringLiteral("att/") + item.IN;
            const QString thumb = base + QStringLiteral("_thmb.jpg");
            const QString file = base + QLatin1Char('.') + item.Ext;
            // A link's thumbnail is made from the file it points to.
            if (!QFileInfo::exists(thumb)) {
                const QString target = Profile_Editors::Resolve_Link_File(file);
                if (!target.isEmpty() && target != file) {
                    // A link may point to another link, so the target is resolved once more; an
                    // empty answer means it is the file itself.
                    const QString again = Profile_Editors::Resolve_Link_File(target);
                    Module_Fun::Make_Video_Thumb(again.isEmpty() ? target : again, thumb);
                }
            }
            pictures.push_back(
                Module_Fun::Att_Thumb_Image(folder, item.IN, item.Ext, Profile_Panels::Thumb_Width,
                                            Profile_Panels::Thumb_Height, Qt::white));
        } else {
            // An empty image keeps the two lists equally long, since pictures are matched to items
            // by position.
            pictures.emplace_back();
        }
    }
    Picture_Att->Set_Items(std::move(items), std::move(pictures));
}

void Form_Patient_Profile::Draw_Health(const Class_Patient_Info& p) {
    const Profile_Panels::Health_Layout h = Profile_Panels::Health(p, 17);
    Picture_Health_Frame->Set_Rows(h.Rows, h.Frame_Height);
    // Set whether the list scrolls or not, because Place_Health_Frame asks the bar where the "Add"
    // row goes.
    Health_Bar.Set_Frame_Height(h.Frame_Height);
    // A list that scrolls starts at its top, unlike the timeline, which opens at its end. One that
    // fits takes the top worked out by the layout.
    if (h.Scrolls) {
        Health_Bar.Set_Max(h.Scroll_Max);
        Health_Bar.Place_Frame(0);
        Health_Bar.Set_Value(0);
        Health_Bar.Set_Shown(true);
    } else {
        Health_Bar.Set_Shown(false);
        Health_Bar.Place_Frame(h.Frame_Top);
    }
    Scroll_Health_Back->setVisible(h.Scrolls);
    Place_Health_Frame();
    Label_Health_Height->setText(h.Height_Line);
    Label_Health_Weight->setText(h.Weight_Line);
}

void Form_Patient_Profile::Place_Health_Frame() {
    Picture_Health_Frame->move(Picture_Health_Frame->x(), qRound(Health_Bar.Frame_Top()));
    // The "Add" icon and text aren't part of the rows' widget, so they have to be moved along with
    // it at each scroll step.
    const int add_top = qRound(Health_Bar.Add_Row_Top());
    Image_Health_Add->move(Image_Health_Add->x(), add_top);
    Label_Health_Add->move(Label_Health_Add->x(), add_top);
    Scroll_Health_Back->update();
}

// Wheel_Step changes only the numbers in Visits_Bar; the rows move when Place_Visits_Frame reads
// them. The same holds for Visits_Down.
void Form_Patient_Profile::Visits_UP() {
    Visits_Bar.Wheel_Step(true);
    Place_Visits_Frame();
}

void Form_Patient_Profile::Visits_Down() {
    Visits_Bar.Wheel_Step(false);
    Place_Visits_Frame();
}

// ---- timers and keys ----

void Form_Patient_Profile::Timer1_Tick() {
    // The timer keeps ticking every 200 ms until the splash is gone, so the note can't come up
    // over a half-built window.
    if (!isVisible() || Picture_Splash->isVisible()) return;
    // Stopped before the note opens, so it comes up once for each window and not again at the next
    // tick. A patient without a server note ends the timer as well.
    Timer1->stop();
    const Class_Patient_Info* p = Record();
    if (p && !p->Cloud_Server_Note.isEmpty()) Open_Server_Note();
}

void Form_Patient_Profile::Timer_Refresh_Tick() {
    // Waits until this window is the active one, so the data isn't reloaded under an editor the
    // user is working in. The timer goes on ticking until then.
    if (!isVisible() || !isActiveWindow()) return;
    Timer_Refresh->stop();
    Reload_And_Refresh();
    // The reload may have found the patient gone and closed the window; the message would then
    // have no profile to speak of.
    if (Closing) return;
    Message(Translate(QStringLiteral("Updated,")),
            Translate(QStringLiteral(
                "The patient's data was updated based on the data received from the server.")),
            3, State().Settings.msg_auto_hide_delay);
}

void Form_Patient_Profile::Reload_And_Refresh() {
    // The slot is looked up anew, since the list may have changed since the last refresh. For a
    // PIN no longer in the list nothing is reloaded.
    const QString slot = Module_Profile::Patient_Index_By_PIN(PIN);
    if (slot != QLatin1String("-1")) Module_DB::Reload_Patient(slot);
    Refresh_Info();
}

void Form_Patient_Profile::keyPressEvent(QKeyEvent* e) {
    // The keypad flag is taken out so that Ctrl with a keypad key counts as plain Ctrl. Ctrl
    // together with Shift or Alt doesn't match and falls through to the keys below.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier) {
        // Pressing Ctrl alone arrives here too, as a key press with no action, so the panel of
        // shortcuts stays up while it is held.
        Picture_CTRL->raise();
        Picture_CTRL->show();
        std::function<void()> action;
        switch (e->key()) {
            case Qt::Key_V:
                // Without a visit editor no action is set, and the panel just stays up as for an
                // unknown key.
                if (Launchers().Open_Patient_Visit) action = [this] { Add_Visit_And_Reload(true); };
                break;
            case Qt::Key_A:
                action = [this] { Add_Agreement(); };
                break;
            case Qt::Key_H:
                action = [this] { Add_Health(); };
                break;
            case Qt::Key_I:
                action = [this] { Open_Identity(); };
                break;
            case Qt::Key_T:
                action = [this] { Add_Attachment(); };
                break;
            case Qt::Key_Q:
                action = [this] { Create_QR(); };
                break;
            default:
                break;
        }
        if (action) {
            // Hidden before the action runs: a window opened by the action may receive the release
            // of Ctrl, and keyReleaseEvent here would then not be called to hide the panel.
            Picture_CTRL->hide();
            action();
        }
        // Ctrl combinations end here, with or without an action, and aren't passed on to the base
        // class.
        return;
    }
    switch (e->key()) {
        case Qt::Key_F5:
            Picture_CTRL->hide();
            Busy(true);
            // Reads the patient again through Reload_Patient before drawing, so changes stored
            // outside this window show up.
            Reload_And_Refresh();
            Busy(false);
            return;
        case Qt::Key_Escape:
            Picture_CTRL->hide();
            // The first Escape leaves the action menu if it is open; only the next one closes the
            // window.
            if (Picture_Over_Set->isVisible())
                Picture_Over_Set->hide();
            else
                Close_Window();
            return;
        case Qt::Key_Plus:
            // Only the plus of the keypad adds a visit; the one on the main keys goes on to the
            // base class.
            if (e->modifiers() & Qt::KeypadModifier) {
                Picture_CTRL->hide();
                if (Launchers().Open_Patient_Visit) Add_Visit_And_Reload(true);
                return;
            }
            break;
        default:
            break;
    }
    // Skips QDialog's own handler, which would press a default button on Enter; Escape is already
    // dealt with above.
    QWidget::keyPressEvent(e);
}

void Form_Patient_Profile::keyReleaseEvent(QKeyEvent* e) {
    // Any released key hides the panel, not just Ctrl, so letting go of a letter that has no
    // shortcut closes it too.
    Picture_CTRL->hide();
    QDialog::keyReleaseEvent(e);
}

// QDialog also comes here when a visible dialog is closed from its title bar, so that way out
// stops the timers and sets Closing as well.
void Form_Patient_Profile::reject() {
    Close_Window();
}
