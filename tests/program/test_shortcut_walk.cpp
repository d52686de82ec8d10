#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <string>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "keyboard.h"
#include "main_window/form_main.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "popup_reading.h"
#include "prescriptions/form_presc_print.h"
#include "shortcut_captions.h"
#include "ui_common/common_dialogue.h"
#include "ui_test_support.h"
#include "window_walk.h"

namespace {

struct Language_Case {
    const char* Code;
    Keyboard::Layout Layout;
    bool Right_To_Left;
};

class Shortcut_Walk : public Window_Walk, public ::testing::WithParamInterface<Language_Case> {
  protected:
    // The captions with a shortcut letter looked at, and what is wrong with them, by where.
    QStringList Seen;
    QStringList Faults;

    void Look(QWidget* window, const QString& where) {
        QList<QWidget*> controls = window->findChildren<QWidget*>();
        controls.prepend(window);
        for (QWidget* c : controls)
            if (c->isVisible()) Seen << Shortcut_Captions(c);
        const QString fault = Caption_Faults(window);
        if (!fault.isEmpty()) Faults << where + QStringLiteral(":\n") + fault;
    }

    void Look_At_Popup(const std::function<void()>& show, const QString& where) {
        if (!Look_At_Next_Popup(show, [&](QWidget* popup) { Look(popup, where); }))
            Faults << where + QStringLiteral(": no pop-up showed");
    }

    // The window, each of its menus, and Qt's menu of its first one-line and many-line text
    // box, opened by a right click.
    void Look_With_Menus(QWidget* window, const QString& where) {
        Look(window, where);
        const QPoint middle = window->mapToGlobal(window->rect().center());
        for (QMenu* menu : window->findChildren<QMenu*>()) {
            if (menu->actions().isEmpty()) continue;
            Look_At_Popup([menu, middle] { menu->popup(middle); },
                          where + QStringLiteral(", menu ") + menu->objectName());
        }
        if (QLineEdit* box = First_Own_Text_Box<QLineEdit>(window))
            Look_At_Popup([box] { Right_Click(box); },
                          where + QStringLiteral(", the menu of text box ") + box->objectName());
        if (QPlainTextEdit* box = First_Own_Text_Box<QPlainTextEdit>(window))
            Look_At_Popup([box] { Right_Click(box->viewport()); },
                          where + QStringLiteral(", the menu of text box ") + box->objectName());
    }

    // The prescription page, which a printed prescription opens, filled for the first patient.
    static void Open_Page(Form_Presc_Print& page) {
        page.Set_Patient(Module_Profile::Patient(0)->Patient_PIN.Get(), QStringLiteral("0"),
                         QStringLiteral("2026/01/10"));
        page.LoadDefaultPatientInfo();
        page.show();
        EXPECT_TRUE(Wait_Until([&page] { return !page.Timer1->isActive(); }));
    }

    // Whether a caption starting with Qt's own text (a menu item goes on with its keys) was
    // looked at.
    bool Was_Seen(const QString& qt_text) const {
        for (const QString& s : Seen)
            if (s.startsWith(qt_text)) return true;
        return false;
    }
};

const Language_Case Languages[] = {
    {"ar", Keyboard::Layout::Arabic_Digits, true},
    {"en", Keyboard::Layout::US, false},
};

}  // namespace

// Every caption with a shortcut letter that the program shows reads in Arabic as its word,
// each letter joined to the next as without the mark, and shows its underlined letter in
// English: in every window a practice opens, its menus and Qt's menu of its text boxes, the
// prescription page's "Exit?" question, a message box with each kind of button, and Qt's file
// and colour dialogs as the program opens them.
TEST_P(Shortcut_Walk, Every_Caption_With_A_Shortcut_Letter_Reads_As_Its_Word) {
    Form_Main* main = Start_In(QString::fromLatin1(GetParam().Code));
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(Module_LNG::LNG_Right_To_Left(), GetParam().Right_To_Left);
    Walk(main, [&](const Window_Case& c, QWidget* window) {
        Look_With_Menus(window, QString::fromLatin1(c.Name));
    });
    {
        Form_Presc_Print page;
        Open_Page(page);
        Look_At_Popup(
            [&page] {
                EXPECT_TRUE(Keyboard::Focus(page.Text_Numeric));
                Keyboard::Press(Qt::Key_Escape);
            },
            QStringLiteral("prescription page, its Exit? question"));
        Look_With_Menus(&page, QStringLiteral("prescription page"));
    }
    Look_At_Popup(
        [] {
            QMessageBox::question(
                nullptr, QString(), QStringLiteral("?"),
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
        },
        QStringLiteral("a message box"));
    Look_At_Popup(
        [main] {
            (void)Module_CommonDialogue::Open_Save_Dialog(
                main, Module_CommonDialogue::Dialog_Kind::Imports, false, QStringLiteral("Open"),
                QStringLiteral("All files|*.*"), QString(), QString(), State().Data_Root);
        },
        QStringLiteral("the file dialog"));
    Look_At_Popup([main] { (void)Module_ColorDialog::Show_Color_Dialog(main, true, 0x336699); },
                  QStringLiteral("the colour dialog"));
    EXPECT_TRUE(Faults.isEmpty()) << Faults.join(QStringLiteral("\n")).toStdString();

    // Qt's own captions with a shortcut letter were among those looked at, in the language.
    const struct {
        const char* Context;
        const char* Text;
    } qt_captions[] = {
        {"QPlatformTheme", "&Yes"},     {"QPlatformTheme", "&No"},        {"QLineEdit", "&Undo"},
        {"QLineEdit", "&Paste"},        {"QWidgetTextControl", "&Paste"}, {"QColorDialog", "Hu&e:"},
        {"QFileDialog", "File &name:"},
    };
    for (const auto& q : qt_captions) {
        const QString shown = QCoreApplication::translate(q.Context, q.Text);
        SCOPED_TRACE(shown.toStdString());
        EXPECT_EQ(shown.isRightToLeft(), Module_LNG::LNG_Right_To_Left());
        EXPECT_TRUE(Was_Seen(shown));
    }
    Module_LNG::LNG_Load(QStringLiteral("en"));
}

// Alt with the shortcut letter of a button presses it, on the keyboard of the language: that
// of Yes in the prescription page's "Exit?" question leaves the page, that of No keeps it.
TEST_P(Shortcut_Walk, Alt_With_A_Buttons_Letter_Presses_It) {
    ASSERT_NE(Start_In(QString::fromLatin1(GetParam().Code)), nullptr);
    ASSERT_EQ(Module_LNG::LNG_Right_To_Left(), GetParam().Right_To_Left);
    Keyboard::Use_Layout(GetParam().Layout);
    for (const QMessageBox::StandardButton pressed : {QMessageBox::Yes, QMessageBox::No}) {
        SCOPED_TRACE(pressed == QMessageBox::Yes ? "Yes" : "No");
        Form_Presc_Print page;
        Open_Page(page);
        ASSERT_TRUE(Keyboard::Focus(page.Text_Numeric));
        QString caption;
        When_Modal(
            [&caption, pressed](QWidget* w) {
                QPointer<QMessageBox> box = static_cast<QMessageBox*>(w);
                caption = box->button(pressed)->text();
                ASSERT_FALSE(Shortcut_Letter(caption).isEmpty());
                Keyboard::Type(Shortcut_Letter(caption), Qt::AltModifier);
                if (!Wait_Until([box] { return !box || !box->isVisible(); }, 3000)) {
                    ADD_FAILURE() << "the box stays open";
                    box->reject();
                }
            },
            "QMessageBox");
        Keyboard::Press(Qt::Key_Escape);
        EXPECT_EQ(caption, QCoreApplication::translate(
                               "QPlatformTheme", pressed == QMessageBox::Yes ? "&Yes" : "&No"));
        EXPECT_EQ(caption.isRightToLeft(), Module_LNG::LNG_Right_To_Left());
        EXPECT_EQ(page.isVisible(), pressed == QMessageBox::No);
    }
    Module_LNG::LNG_Load(QStringLiteral("en"));
}

// The shortcut letter of a menu item picks it, on the keyboard of the language: that of Undo in
// Qt's menu of the patient search box takes back the letter typed.
TEST_P(Shortcut_Walk, A_Menu_Items_Letter_Picks_It) {
    Form_Main* main = Start_In(QString::fromLatin1(GetParam().Code));
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(Module_LNG::LNG_Right_To_Left(), GetParam().Right_To_Left);
    Keyboard::Use_Layout(GetParam().Layout);
    QLineEdit* box = main->Text_LookFor;
    ASSERT_TRUE(Keyboard::Focus(box));
    Keyboard::Press(Qt::Key_S);
    ASSERT_EQ(box->text().size(), 1);
    Right_Click(box);
    ASSERT_TRUE(Wait_Until([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }));
    const QString undo = QCoreApplication::translate("QLineEdit", "&Undo");
    EXPECT_EQ(undo.isRightToLeft(), GetParam().Right_To_Left);
    Keyboard::Type(Shortcut_Letter(undo));
    EXPECT_TRUE(Wait_Until([box] { return box->text().isEmpty(); }, 3000))
        << box->text().toStdString();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    Module_LNG::LNG_Load(QStringLiteral("en"));
}

INSTANTIATE_TEST_SUITE_P(Languages, Shortcut_Walk, ::testing::ValuesIn(Languages),
                         [](const ::testing::TestParamInfo<Language_Case>& info) {
                             return std::string(info.param.Code);
                         });
