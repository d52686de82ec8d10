#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTime>
#include <QTimer>
#include <QToolTip>
#include <functional>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "language_settings.h"
#include "patient_db/module_profile.h"
#include "popup_reading.h"
#include "prescriptions/form_presc_print.h"
#include "prescriptions/form_printer.h"
#include "typed_dates.h"
#include "ui_common/form_sel_time.h"
#include "users_settings/form_sel_user.h"
#include "users_settings/form_set_user.h"
#include "users_settings/form_settings_admin.h"
#include "users_settings/module_users.h"
#include "visits/form_patient_deal.h"
#include "visits/form_patient_visit.h"
#include "window_walk.h"

namespace {

// Runs show, which brings up a pop-up; the first pop-up that was not up before is read for the
// direction, saved as a screenshot when named, and closed. "" when it reads so.
QString Read_Next_Popup(const std::function<void()>& show, Qt::LayoutDirection wanted,
                        const QString& shot = QString()) {
    QString fault;
    const bool seen = Look_At_Next_Popup(show, [&](QWidget* w) {
        fault = Popup_Fault(w, wanted);
        if (!shot.isEmpty()) Save_Screenshot(w, shot);
    });
    return seen ? fault : QStringLiteral("no pop-up showed");
}

// A message the window raises when staff do what it refuses, shown through the window's own
// path.
struct Message_Case {
    const char* Window;
    const char* What;
    std::function<void(QWidget* window)> Raise;
};

const Message_Case Messages[] = {
    {"Form_Patient_Deal", "an invalid price",
     [](QWidget* w) {
         auto* deal = static_cast<Form_Patient_Deal*>(w);
         // A new agreement without a procedure would close without a word.
         deal->Combo_Proc->setEditText(QStringLiteral("Bridge"));
         deal->Text_Price->setText(QStringLiteral("12a"));
         deal->Label_Ok->click();
     }},
    {"Form_Patient_Visit", "an appointment at 03:00, outside the working hours",
     [](QWidget* w) {
         When_Modal(
             [](QWidget* d) {
                 auto* picker = static_cast<Form_Sel_Time*>(d);
                 picker->Text_Time->setTime(QTime(3, 0));
                 picker->Label_Ok->click();
             },
             "Form_Sel_Time");
         static_cast<Form_Patient_Visit*>(w)->Next_Time_Click();
     }},
    {"Form_Set_User", "the waiting-room login information",
     [](QWidget* w) { static_cast<Form_Set_User*>(w)->Show_Waiting_Info(); }},
    {"Form_Settings_Admin", "a currency symbol that is too long",
     [](QWidget* w) {
         static_cast<Form_Settings_Admin*>(w)->Combo_Cur->setEditText(QStringLiteral("EURO"));
     }},
    {"Form_Printer", "the printer's settings removed",
     [](QWidget* w) {
         QTest::mouseClick(static_cast<Form_Printer*>(w)->Label_RemovePrinter, Qt::LeftButton);
     }},
};

// Every pop-up the window can show read for the direction: its menus (a calendar's month menu
// among them), Qt's menu of its first text box, the list of each combo box, the calendar of
// each date box, a tool tip, and the messages it raises. Each fault is named.
QStringList Popup_Faults_Of(QWidget* window, const QString& where, Qt::LayoutDirection wanted,
                            const QString& shots) {
    QStringList faults;
    // Three of them kept as pictures, when asked: a menu of the program's, Qt's menu of a text
    // box, a message.
    const auto shot = [&shots, &where](const char* in, const char* name) {
        return shots.isEmpty() || where != QLatin1String(in)
                   ? QString()
                   : QStringLiteral("popup_%1_%2").arg(QLatin1String(name), shots);
    };
    const auto note = [&faults, &where](const QString& what, const QString& fault) {
        if (!fault.isEmpty())
            faults << where + QStringLiteral(", ") + what + QStringLiteral(": ") + fault;
    };
    const QPoint middle = window->mapToGlobal(window->rect().center());
    // A message or input box is a pop-up itself.
    const QString cls = QString::fromLatin1(window->metaObject()->className());
    if (qobject_cast<QMessageBox*>(window) || cls == QLatin1String("Form_MSG") ||
        cls == QLatin1String("Form_InputBox"))
        note(QStringLiteral("the box"), Popup_Fault(window, wanted));
    // A date box makes its calendar, with the calendar's month menu, as it first opens.
    for (QDateEdit* box : window->findChildren<QDateEdit*>())
        if (box->calendarPopup()) (void)box->calendarWidget();
    for (QMenu* menu : window->findChildren<QMenu*>()) {
        if (menu->actions().isEmpty()) continue;
        note(QStringLiteral("menu ") + menu->objectName(),
             Read_Next_Popup(
                 [menu, middle] {
                     // Staff open a menu where the pointer is.
                     QCursor::setPos(middle);
                     menu->popup(middle);
                 },
                 wanted,
                 menu->objectName() == QLatin1String("MNU_Fast_Waiting_Main")
                     ? shot("main window", "waiting_room_menu")
                     : QString()));
        // It opens from the pointer towards the reading side, unless the screen's edge stops it.
        const QRect at = menu->geometry();
        const QRect screen = menu->screen()->availableGeometry();
        const bool at_edge = at.left() == screen.left() || at.right() == screen.right();
        if (!at_edge && (wanted == Qt::RightToLeft ? at.right() + 1 : at.left()) != middle.x())
            note(QStringLiteral("menu ") + menu->objectName(),
                 QStringLiteral("opens at %1..%2 from the pointer at %3")
                     .arg(at.left())
                     .arg(at.right())
                     .arg(middle.x()));
    }
    if (QLineEdit* box = First_Own_Text_Box<QLineEdit>(window))
        note(QStringLiteral("the menu of text box ") + box->objectName(),
             Read_Next_Popup([box] { Right_Click(box); }, wanted,
                             shot("main window", "text_box_menu")));
    for (QComboBox* combo : window->findChildren<QComboBox*>()) {
        // An empty box opens no list.
        if (!combo->isVisibleTo(window) || !combo->isEnabled() || combo->count() == 0) continue;
        note(QStringLiteral("the list of ") + combo->objectName(),
             Read_Next_Popup([combo] { combo->showPopup(); }, wanted));
    }
    for (QDateEdit* box : window->findChildren<QDateEdit*>()) {
        if (!box->isVisibleTo(window) || !box->calendarPopup()) continue;
        note(QStringLiteral("the calendar of ") + box->objectName(),
             Read_Next_Popup([box] { Open_Calendar(box); }, wanted));
    }
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->toolTip().isEmpty() || !w->isVisible()) continue;
        note(QStringLiteral("the tip of ") + w->objectName(),
             Read_Next_Popup(
                 [w] { QToolTip::showText(w->mapToGlobal(w->rect().center()), w->toolTip(), w); },
                 wanted));
        break;
    }
    for (const Message_Case& m : Messages)
        if (cls == QLatin1String(m.Window))
            note(QString::fromLatin1(m.What),
                 Read_Next_Popup([&m, window] { m.Raise(window); }, wanted,
                                 shot("agreement", "invalid_price")));
    return faults;
}

class Popup_Direction : public Window_Walk {
  protected:
    // What the program pops up, walked through every window a practice opens, through the
    // prescription page designer, which opens from a printed prescription, and the user picker.
    QStringList Faults(Form_Main* main, Qt::LayoutDirection wanted, const QString& shots) {
        QStringList faults;
        Walk(main, [&](const Window_Case& c, QWidget* window) {
            faults << Popup_Faults_Of(window, QString::fromLatin1(c.Name), wanted, shots);
        });
        Form_Presc_Print page;
        page.Set_Patient(Module_Profile::Patient(0)->Patient_PIN.Get(), QStringLiteral("0"),
                         QStringLiteral("2026/01/10"));
        page.LoadDefaultPatientInfo();
        page.show();
        EXPECT_TRUE(Wait_Until([&page] { return !page.Timer1->isActive(); }));
        faults << Popup_Faults_Of(&page, QStringLiteral("prescription page"), wanted, QString());
        // Its input box, for a patient's line.
        const QPointF age(page.Page.Age.Left + page.Page.Age.Width() / 2,
                          page.Page.Age.Top + page.Page.Age.Height() / 2);
        QTest::mousePress(page.Picture_Persc, Qt::RightButton, {}, age.toPoint());
        page.MNU_FastP->hide();
        const QString input = Read_Next_Popup(
            [&page] { page.MNU_FastP->findChild<QAction*>("MNU_FastPEdit")->trigger(); }, wanted);
        if (!input.isEmpty())
            faults << QStringLiteral("prescription page, its input box: ") + input;
        // The user picker, which the login shows with more than one user.
        Form_Sel_User users;
        users.show();
        faults << Popup_Faults_Of(&users, QStringLiteral("user picker"), wanted, QString());
        return faults;
    }
};

struct Language_Case {
    const char* Start;
    // Switched to in the user settings window, without a restart; none when empty.
    const char* Then;
};

class Popup_Direction_In : public Popup_Direction,
                           public ::testing::WithParamInterface<Language_Case> {};

}  // namespace

// In Arabic every menu, list, calendar, tool tip and message the program pops up reads right
// to left, its texts from the right; in English left to right. So too after a switch of
// language either way.
TEST_P(Popup_Direction_In, Every_Popup_Reads_In_The_Direction_Of_The_Language) {
    const Language_Case& c = GetParam();
    Form_Main* main = Start_In(QString::fromLatin1(c.Start));
    ASSERT_NE(main, nullptr);
    const QString now = QString::fromLatin1(*c.Then ? c.Then : c.Start);
    if (*c.Then) {
        Save_Language(Demo.User_PIN, now);
        ASSERT_EQ(Module_LNG::LNG_Code(), now);
    }
    const Qt::LayoutDirection wanted =
        now == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight;
    const QStringList faults =
        Faults(main, wanted, *c.Then || now != QLatin1String("ar") ? QString() : now);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    Module_LNG::LNG_Load(QStringLiteral("en"));
}

INSTANTIATE_TEST_SUITE_P(Languages, Popup_Direction_In,
                         ::testing::Values(Language_Case{"ar", ""}, Language_Case{"en", ""},
                                           Language_Case{"ar", "en"}, Language_Case{"en", "ar"}),
                         [](const ::testing::TestParamInfo<Language_Case>& i) {
                             return *i.param.Then
                                        ? std::string(i.param.Start) + "_then_" + i.param.Then
                                        : std::string(i.param.Start);
                         });
