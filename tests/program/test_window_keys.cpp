#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDateEdit>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "core/app_state.h"
#include "keyboard.h"
#include "modal_script.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "popup_reading.h"
#include "prescriptions/form_font.h"
#include "prescriptions/form_presc_details_rows.h"
#include "qt_print.h"
#include "root_canal/form_patient_endo_editor.h"
#include "typed_dates.h"
#include "ui_common/launchers.h"
#include "ui_common/ui_state.h"
#include "ui_common/window_launchers.h"
#include "users_settings/module_users.h"
#include "users_settings/settings_launchers.h"
#include "visits/form_patient_visit.h"
#include "visits/form_sel_proc.h"
#include "visits/visits_state.h"
#include "window_walk.h"

namespace {

// How a pop-up of the window opens, as staff open it: a combo box's list by a click on the box,
// a date box's calendar by its arrow, the calendar's typing box by a date typed into the open
// calendar, Qt's menu of a text box by a right click. None: no pop-up at all.
enum class Popup { None, List, Calendar, Typing_Box, Menu };

struct Popup_Case {
    Popup Kind;
    // The combo box, the date box, or the text box whose menu opens.
    const char* Control = nullptr;
    // What staff do first so that the pop-up's choice stays (a mode that shows the list).
    std::function<void(QWidget* window)> Prepare = {};
};

struct Key_Window {
    const char* Name;
    const char* Class;
    // Opens the window modally and returns once it has closed.
    std::function<void(Form_Main* main)> Open;
    // Texts typed into the window's boxes before anything else: the first is the one checked
    // for what was typed; the others make a save possible.
    std::vector<std::pair<const char*, const char*>> Typed;
    std::vector<Popup_Case> Popups;
    // What the window's Enter stores, read from where it is stored.
    std::function<QString()> Stored;
    // The window has made itself ready (its opening's deferred work done).
    std::function<bool(QWidget* window)> Ready = [](QWidget*) { return true; };
    // What staff picked before, so that Enter can save.
    std::function<void(QWidget* window)> Picked = nullptr;
    // Enter on the window saves and closes it; a window without a rule for Enter keeps it open.
    bool Enter_Saves = true;
};

// The digest of a file, "none" when there is none.
QString Digest(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly)
               ? QString::fromLatin1(
                     QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex())
               : QStringLiteral("none");
}

QString Patient_File() {
    return Digest(Module_DB::Current_DB().DB_Folder +
                  Module_Profile::Patient(0)->Patient_PIN.Get() + QStringLiteral(".kv1"));
}

// The row the contraindication window returned when it last closed.
QString& Contra_Row() {
    static QString row;
    return row;
}

// The record of the root-canal editor's tooth lives in the chart's slots.
QStringList& Endo_Slots() {
    static QStringList list;
    return list;
}

QString Font_Values() {
    const Sel_Font& s = Selected_Font();
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(s.Sel_Font_Name)
        .arg(s.Sel_Font_Size)
        .arg(s.Sel_Font_Bold)
        .arg(s.Sel_Font_Italic)
        .arg(s.Sel_Font_Underline)
        .arg(s.Sel_Font_Strikethru)
        .arg(s.Sel_Font_Color);
}

template <typename T>
T* Child(QWidget* window, const char* name) {
    T* c = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

const std::vector<Key_Window>& Windows() {
    static const std::vector<Key_Window> windows = {
        {"visit editor",
         "Form_Patient_Visit",
         [](Form_Main*) {
             Launchers().Open_Patient_Visit(Module_Profile::Patient(0)->Patient_PIN.Get(),
                                            QStringLiteral("0"), false);
         },
         {{"Text_Complain", "aching tooth"}},
         {{Popup::None},
          {Popup::List, "Combo_Next_Per",
           [](QWidget* w) {
               // Without an appointment the window keeps the length at its first entry.
               static_cast<Form_Patient_Visit*>(w)->Option_Appointment->setChecked(true);
           }},
          {Popup::List, "Combo_Next_Oncall_Status",
           [](QWidget* w) {
               static_cast<Form_Patient_Visit*>(w)->Option_OnCall->setChecked(true);
           }},
          {Popup::Menu, "Text_Complain"}},
         Patient_File},
        {"agreement",
         "Form_Patient_Deal",
         [](Form_Main* main) {
             Launchers().Form_Patient_Deal(main, QStringLiteral("0"), QString());
         },
         {{"Text_Note", "first half now"}},
         {{Popup::None},
          {Popup::List, "Combo_Proc"},
          {Popup::List, "Combo_Icon"},
          {Popup::Menu, "Text_Note"}},
         Patient_File,
         [](QWidget*) { return true; },
         [](QWidget* w) { Child<QComboBox>(w, "Combo_Proc")->setCurrentIndex(1); }},
        {"contraindication",
         "Form_Presc_Details_Contra",
         [](Form_Main* main) { Contra_Row() = Form_Presc_Details_Contra::Edit(main, QString()); },
         {{"Text_Reason", "bleeding"}},
         {{Popup::None}, {Popup::List, "Combo1"}, {Popup::Menu, "Text_Reason"}},
         [] { return Contra_Row(); },
         [](QWidget*) { return true; },
         [](QWidget* w) { Child<QComboBox>(w, "Combo1")->setCurrentIndex(1); }},
        {"user settings",
         "Form_Set_User",
         [](Form_Main*) { Module_Users::Show_Set_User(State().User.PIN); },
         {{"Text_Mobile", "0555"}},
         {{Popup::None},
          {Popup::List, "Combo_SMS_Def"},
          {Popup::List, "Combo_OnCall_Days"},
          {Popup::Menu, "Text_Mobile"}},
         [] { return Digest(Module_Users::User_File(State().User.PIN)); },
         [](QWidget* w) {
             const auto* splash = w->findChild<QWidget*>(QStringLiteral("Picture_Splash"));
             return !splash || !splash->isVisible();
         },
         nullptr,
         false},
        {"font",
         "Form_Font",
         [](Form_Main* main) {
             Form_Font window(main);
             window.exec();
         },
         {{"Text_FontSize", "2"}},
         {{Popup::None}, {Popup::List, "Combo_Font"}, {Popup::Menu, "Text_FontSize"}},
         Font_Values},
        {"root-canal editor",
         "Form_Patient_Endo_Molar_Up",
         [](Form_Main* main) {
             Form_Patient_Endo_Molar_Up window(Endo_Slots(), main);
             window.Set_Label_ID(QStringLiteral("16"));
             window.exec();
         },
         {{"Text_Note", "curved"}},
         {{Popup::None}, {Popup::List, "Combo_Canals"}, {Popup::Menu, "Text_Note"}},
         [] { return Endo_Slots().join(QLatin1Char('|')); }},
        {"procedure picker",
         "Form_Sel_Proc",
         [](Form_Main* main) {
             Form_Sel_Proc window(main);
             window.exec();
         },
         {{"Text_Note", "upper left"}},
         {{Popup::None}, {Popup::List, "Combo_Proc"}, {Popup::Menu, "Text_Note"}},
         [] {
             const Visits_State& v = Visits();
             return v.Sel_Proc_Name + QLatin1Char('|') + v.Sel_Proc_Teeth + QLatin1Char('|') +
                    v.Sel_Proc_Note;
         }},
        {"date range",
         "Form_Sel_Date_Between2",
         [](Form_Main*) {
             Module_Date::Pick_Date_Range(QStringLiteral("2020/01/01"),
                                          QStringLiteral("2020/01/31"));
         },
         {},
         {{Popup::None},
          {Popup::List, "Combo_Quick"},
          // Days far apart, so the range stays whole whichever day the calendar picks.
          {Popup::Calendar, "Date_From",
           [](QWidget* w) {
               Child<QDateEdit>(w, "Date_From")->setDate(QDate(2020, 1, 15));
               Child<QDateEdit>(w, "Date_To")->setDate(QDate(2030, 1, 15));
           }},
          {Popup::Typing_Box, "Date_To",
           [](QWidget* w) {
               Child<QDateEdit>(w, "Date_From")->setDate(QDate(2020, 1, 15));
               Child<QDateEdit>(w, "Date_To")->setDate(QDate(2030, 1, 15));
           }}},
         [] {
             return Ui_State().Selected_Date_From + QLatin1Char('|') + Ui_State().Selected_Date_To;
         }},
    };
    return windows;
}

// Every file of the data root with its contents.
QMap<QString, QByteArray> Files(const QString& root) {
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly)) files.insert(it.filePath(), f.readAll());
    }
    return files;
}

// The files that differ between the two, by name.
std::string Changed(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& now) {
    QStringList names;
    for (auto it = now.begin(); it != now.end(); ++it)
        if (before.value(it.key()) != it.value()) names << it.key();
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!now.contains(it.key())) names << it.key() + QStringLiteral(" (gone)");
    return names.join(QStringLiteral(", ")).toStdString();
}

std::string Text_Of(QWidget* box) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) return line->text().toStdString();
    if (auto* combo = qobject_cast<QComboBox*>(box)) return combo->currentText().toStdString();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) return plain->toPlainText().toStdString();
    return std::string();
}

// As a click on the box does; the pointer stays away from the list, so that no row of it is
// taken by the click's release.
void Open_List(QComboBox* combo) {
    ASSERT_TRUE(Keyboard::Focus(combo));
    combo->showPopup();
}

std::string Item(int row, const QString& text) {
    return std::to_string(row) + ' ' + text.toStdString();
}

// The pop-up's choice as the window holds it.
std::string Choice(QWidget* control) {
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return Item(combo->currentIndex(), combo->currentText());
    if (auto* date = qobject_cast<QDateEdit*>(control))
        return date->date().toString(QStringLiteral("yyyy/MM/dd")).toStdString();
    return std::string();
}

const char* Key_Name(Qt::Key key) {
    return key == Qt::Key_Escape ? "Escape" : "Enter";
}

// Opens the pop-up as staff do and, for Enter, moves to something else than the window holds:
// the next entry of a list, the next day of a calendar, a whole date typed into the typing box,
// an entry of a menu that leaves the text as it is (Copy of what the box selected as it took
// the focus, or Select All). What Enter is then to pick goes into picked; of a menu, the text
// Copy is to copy ("" for Select All).
void Open_Popup(QWidget* control, Popup kind, Qt::Key key, std::string& picked) {
    const bool enter = key != Qt::Key_Escape;
    switch (kind) {
        case Popup::None:
            return;
        case Popup::List: {
            auto* combo = static_cast<QComboBox*>(control);
            Open_List(combo);
            ASSERT_TRUE(combo->view()->isVisible());
            if (!enter) return;
            const int held = combo->view()->currentIndex().row();
            Keyboard::Press(Qt::Key_Down);
            // The last entry held: the one above it.
            if (combo->view()->currentIndex().row() == held) Keyboard::Press(Qt::Key_Up);
            const int row = combo->view()->currentIndex().row();
            picked = Item(row, combo->itemText(row));
            return;
        }
        case Popup::Calendar:
        case Popup::Typing_Box: {
            auto* box = static_cast<QDateEdit*>(control);
            QCalendarWidget* calendar = box->calendarWidget();
            Open_Calendar(box);
            ASSERT_TRUE(calendar->isVisible());
            if (kind == Popup::Typing_Box) {
                Keyboard::Type(QStringLiteral("25/07/2026"));
                auto* typing = calendar->findChild<QLineEdit*>(QStringLiteral("Text_Typed_Date"));
                ASSERT_TRUE(typing && typing->isVisible());
                picked = "2026/07/25";
            } else if (enter) {
                Keyboard::Press(Qt::Key_Right);
                picked =
                    calendar->selectedDate().toString(QStringLiteral("yyyy/MM/dd")).toStdString();
            }
            return;
        }
        case Popup::Menu: {
            ASSERT_TRUE(Keyboard::Focus(control));
            Right_Click(control);
            ASSERT_TRUE(Wait_Until(
                [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }, 2000));
            if (!enter) return;
            auto* menu = static_cast<QMenu*>(QApplication::activePopupWidget());
            QAction* entry = nullptr;
            for (const char* name : {"Select All", "&Copy"})
                for (QAction* a : menu->actions())
                    if (a->isEnabled() && a->text().startsWith(QLatin1String(name))) entry = a;
            ASSERT_NE(entry, nullptr);
            menu->setActiveAction(entry);
            QGuiApplication::clipboard()->clear();
            picked = static_cast<QLineEdit*>(control)->selectedText().toStdString();
            return;
        }
    }
}

struct Run_Case {
    const Key_Window* Window;
    const Popup_Case* Popup;
    Qt::Key Key;
};

class Window_Keys : public Window_Walk {
  protected:
    // The main window's own writing at its start (the backup of the database it opened) is
    // over, so that every file written from here on is the windows'.
    void Quiet(Form_Main* main) {
        ASSERT_TRUE(Wait_Until([main] { return !main->Timer_Backup->isActive(); }, 30000));
        QMap<QString, QByteArray> last = Files(Root.Path());
        for (int i = 0; i < 40; ++i) {
            QTest::qWait(500);
            QMap<QString, QByteArray> now = Files(Root.Path());
            if (now == last) return;
            last = now;
        }
        FAIL() << "the data root keeps changing";
    }

    // Opens the window, types its texts, opens the pop-up and presses the key in it, then the
    // same key again until no pop-up is left, and once more on the window itself.
    void Run(Form_Main* main, const Run_Case& c) {
        const Key_Window& w = *c.Window;
        const Popup_Case& p = *c.Popup;
        const bool enter = c.Key != Qt::Key_Escape;
        SCOPED_TRACE(std::string(w.Name) + ", " + (p.Control ? p.Control : "no pop-up") + ", " +
                     Key_Name(c.Key));
        const QMap<QString, QByteArray> files = Files(Root.Path());
        const QString stored = w.Stored();
        const auto nothing_saved = [&] {
            EXPECT_EQ(Changed(files, Files(Root.Path())), "");
            EXPECT_EQ(w.Stored().toStdString(), stored.toStdString());
        };
        bool ran = false;
        Script.Then(w.Class, [&](QWidget* window) {
            ASSERT_TRUE(Wait_Until([&] { return w.Ready(window); }, 5000));
            QTest::qWait(100);
            for (const auto& [name, text] : w.Typed) {
                auto* box = Child<QWidget>(window, name);
                ASSERT_NE(box, nullptr);
                ASSERT_TRUE(Keyboard::Focus(box));
                Keyboard::Type(QString::fromUtf8(text));
            }
            QWidget* typed_box =
                w.Typed.empty() ? nullptr : Child<QWidget>(window, w.Typed.front().first);
            const std::string typed = typed_box ? Text_Of(typed_box) : std::string();
            if (typed_box) {
                EXPECT_NE(typed.find(w.Typed.front().second), std::string::npos);
            }
            if (w.Picked) w.Picked(window);
            if (p.Prepare) p.Prepare(window);
            // The window's timers have acted on what was set.
            QTest::qWait(150);
            QWidget* control = p.Control ? Child<QWidget>(window, p.Control) : nullptr;
            const std::string held = control ? Choice(control) : std::string();
            std::string picked;
            Open_Popup(control, p.Kind, c.Key, picked);
            // Each key is the pop-up's until none is left open.
            for (int presses = 1; QApplication::activePopupWidget() && presses <= 3; ++presses) {
                Keyboard::Press(c.Key);
                QApplication::processEvents();
                ASSERT_TRUE(window->isVisible())
                    << "closed by " << Key_Name(c.Key) << " number " << presses << " in the pop-up";
                if (typed_box) {
                    EXPECT_EQ(Text_Of(typed_box), typed);
                }
                nothing_saved();
            }
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            if (p.Kind == Popup::Menu && enter) {
                // The entry ran: the text is copied, or all of it selected.
                const QString done = picked.empty()
                                         ? static_cast<QLineEdit*>(control)->selectedText()
                                         : QGuiApplication::clipboard()->text();
                EXPECT_EQ(done.toStdString(), picked.empty() ? typed : picked);
            } else if (control && p.Kind != Popup::Menu) {
                EXPECT_EQ(Choice(control), enter ? picked : held);
                if (enter) {
                    EXPECT_NE(picked, held) << "nothing else to pick";
                }
            }
            // At once after it closed, or with none opened: the window's own rule.
            Keyboard::Press(c.Key);
            QApplication::processEvents();
            const bool closes = !enter || w.Enter_Saves;
            EXPECT_EQ(window->isVisible(), !closes) << Key_Name(c.Key) << " on the window";
            if (window->isVisible()) static_cast<QDialog*>(window)->reject();
            ran = true;
        });
        w.Open(main);
        EXPECT_TRUE(ran);
        EXPECT_EQ(Script.Pending(), 0);
        EXPECT_TRUE(Script.Messages.isEmpty()) << Script.Titles().join(", ").toStdString();
        if (enter && w.Enter_Saves) {
            EXPECT_NE(w.Stored().toStdString(), stored.toStdString()) << "Enter did not save";
        } else {
            nothing_saved();
        }
    }

    Modal_Script Script;
};

class Window_Keys_Of : public Window_Keys, public ::testing::WithParamInterface<size_t> {};

}  // namespace

// A key pressed while a list, a calendar, its typing box or a menu is open over the window is
// the pop-up's: Escape closes that pop-up only, Enter picks there, and the window stays with
// what was typed, nothing saved. Once no pop-up is open, at once after one closed or with none
// opened, Escape closes the window without saving and Enter saves.
TEST_P(Window_Keys_Of, A_Pop_Up_Takes_Its_Own_Keys_And_The_Window_Its_Own) {
    Form_Main* main = Start_In(QStringLiteral("en"));
    ASSERT_NE(main, nullptr);
    Quiet(main);
    const Key_Window& w = Windows()[GetParam()];
    for (const Popup_Case& p : w.Popups)
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
            // Each opening starts from what its last saving stored.
            Selected_Font() = Sel_Font{};
            Endo_Slots() = QStringList(32, QString());
            Contra_Row().clear();
            Visits_State& v = Visits();
            v.Sel_Proc_Kind = QStringLiteral("visit");
            v.Sel_Proc_Name.clear();
            v.Sel_Proc_Teeth.clear();
            v.Sel_Proc_Note.clear();
            // What the date range is given to start with, kept by Escape.
            Ui_State().Selected_Date_From = QStringLiteral("2020/01/01");
            Ui_State().Selected_Date_To = QStringLiteral("2020/01/31");
            Run(main, {&w, &p, key});
        }
}

INSTANTIATE_TEST_SUITE_P(Windows, Window_Keys_Of, ::testing::Range(size_t(0), Windows().size()),
                         [](const ::testing::TestParamInfo<size_t>& i) {
                             std::string name = Windows()[i.param].Name;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });
