// The template editor and the automatic-messages editor offscreen, opened through their
// launchers with a settings value and giving one back, and their screenshots.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "core/app_state.h"
#include "core/message_codecs.h"
#include "core/module_base64.h"
#include "core/practice_settings.h"
#include "keyboard.h"
#include "messaging/form_sel_sms_template.h"
#include "messaging/form_sms_auto.h"
#include "messaging/form_sms_template.h"
#include "messaging/messaging_windows.h"
#include "practice_fixture.h"
#include "ui_common/form_inputbox.h"
#include "ui_common/form_text.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"

using namespace Module_Messages;

namespace {

// Encodes one field by hand, so that a test can put a settings value together piece by piece and
// state exactly what the window is given or gives back.
QString B64(const char* text) {
    return Module_Base64::Base64_Encode(QString::fromUtf8(text), false);
}

// Script.Then queues an action under a window's name, and the action runs when a window of that
// name opens. So the order is fixed: queue first, then call the launcher or click what opens the
// window. The launcher's result is known only after the window has closed, which is why each
// action passed to Templates or Autos ends with "Ok" or reject().
class Templates_Test : public Practice_Test {
  protected:
    // The helpers below reach the windows through Launchers(), so the messaging windows are
    // installed before any test body runs.
    Templates_Test() { Messaging_Windows::Install(); }
    // The templates editor on the value, the action run in it; what the launcher returns.
    QString Templates(const QString& value, std::function<void(Form_SMS_Template*)> action) {
        // The script hands over a plain QWidget. The name in the first argument is what ties it to
        // the type in the cast, so the two must change together.
        Script.Then("Form_SMS_Template",
                    [action](QWidget* w) { action(static_cast<Form_SMS_Template*>(w)); });
        return Launchers().Form_SMS_Template(value);
    }
    // The same pattern as Templates, for the automatic-messages window: a string goes in, the
    // action works on the open window, and the string the launcher gives back is returned for
    // comparison.
    QString Autos(const QString& value, std::function<void(Form_SMS_Auto*)> action) {
        Script.Then("Form_SMS_Auto",
                    [action](QWidget* w) { action(static_cast<Form_SMS_Auto*>(w)); });
        return Launchers().Form_SMS_Auto(value);
    }
    // The next text editor gets the text typed over what it holds and is saved.
    void Type_In_Editor(const QString& text) {
        // A failed ASSERT leaves this lambda and not the test, and the editor's "Ok" is then not
        // clicked. The focus comes first because typed keys go to the widget that holds it.
        Script.Then("Form_Text", [text](QWidget* w) {
            auto* editor = static_cast<Form_Text*>(w);
            ASSERT_TRUE(Keyboard::Focus(editor->Text1));
            // With the old text selected, the first typed character replaces it; without this the
            // new text would be inserted into the old.
            editor->Text1->selectAll();
            Keyboard::Type(text);
            QTest::mouseClick(editor->Label_Ok, Qt::LeftButton);
        });
    }
    // Reads the titles in list order, duplicates included, so one comparison covers the number of
    // templates, their names and their order.
    static QStringList Titles(const Form_SMS_Template* w) {
        QStringList out;
        for (int i = 0; i < w->Combo1->count(); ++i) out += w->Combo1->itemText(i);
        return out;
    }
};

}  // namespace

// The list goes through these states: Recall, Thanks; then a third entry is added and renamed to
// Birthday; then Recall is removed, which leaves Thanks, Birthday. Two short runs follow, one
// closed without saving and one on an empty value.
TEST_F(Templates_Test, EditorAddsRenamesEditsAndRemoves) {
    // Items are parted by "#" and a title from its text by ";", with both parts in Base64. The
    // added tail therefore holds an item with nothing in it and an item with a text but an empty
    // title field.
    const QString given =
        Encode_Templates({{"Recall", "Time for your check-up"}, {"Thanks", "Thank you"}}) +
        QStringLiteral("##;") + B64("orphan text");  // an empty item, an untitled one
    const QString value = Templates(given, [this](Form_SMS_Template* w) {
        // Neither of the two odd items is listed, though both are still part of the given value.
        EXPECT_EQ(Titles(w), (QStringList{"Recall", "Thanks"}));
        // No template is chosen on opening, so the text label is empty until the combo gets an
        // index. The steps up to the first setCurrentIndex depend on that.
        EXPECT_EQ(w->Combo1->currentIndex(), -1);
        // A QDialog closes on Escape by default. This window has to stay open, or a stray key
        // would throw away the edits.
        Keyboard::Press(Qt::Key_Escape);  // no keys of its own
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->Label_Text->text().isEmpty());
        // Nothing chosen: editing tells so, renaming does nothing.
        QTest::mouseClick(w->Label_Text, Qt::LeftButton);
        // Stops here if the message did not come, because the next line reads element 0.
        ASSERT_EQ(Script.Messages.size(), 1);
        EXPECT_EQ(Script.Messages[0].Title, QStringLiteral("There are no templates yet."));
        // Called directly and with no Form_InputBox queued: without a chosen template it must
        // return before it asks for a name.
        w->Rename_Template();
        EXPECT_EQ(Titles(w), (QStringList{"Recall", "Thanks"}));

        // Choosing an entry is what fills the text label; index 1 is Thanks.
        w->Combo1->setCurrentIndex(1);
        EXPECT_EQ(w->Label_Text->text(), QStringLiteral("Thank you"));
        // The new entry goes to the end of the list and is chosen at once, with an empty text. The
        // renaming and typing below act on it without another selection.
        QTest::mouseClick(w->Label_Add, Qt::LeftButton);
        EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("new template"));
        EXPECT_TRUE(w->Label_Text->text().isEmpty());
        // A blank name changes nothing; any other is taken as typed.
        for (const char* typed : {"   ", "  Birthday  "}) {
            // Queued anew in each pass, as one queued action serves one window. The pointer is
            // captured by value and refers to a string literal, so it is still valid when the box
            // opens.
            Script.Then("Form_InputBox", [typed](QWidget* box) {
                auto* input = static_cast<Form_InputBox*>(box);
                input->Text_Input->setText(QString::fromLatin1(typed));
                QTest::mouseClick(input->Label_Ok, Qt::LeftButton);
            });
            QTest::mouseClick(w->Image_Edit, Qt::LeftButton);
        }
        // In the open window the name keeps its two blanks on each side. They are lost on the way
        // through the stored value, as the check on out[1] shows.
        EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("  Birthday  "));
        // Typing stops at 70 characters.
        Type_In_Editor(QStringLiteral("Happy birthday %PatientFirstName%! ") + QString(60, 'x'));
        QTest::mouseClick(w->Label_Text, Qt::LeftButton);
        // The typed text has 35 characters before the run of x and 60 in it, 95 in all. The last
        // 25 are dropped, so the stored text ends in 35 x.
        EXPECT_EQ(w->Label_Text->text().size(), 70);

        // Index 0 is Recall, so the removal also shows that the later entries move up and keep
        // their texts.
        w->Combo1->setCurrentIndex(0);
        QTest::mouseClick(w->Label_Remove, Qt::LeftButton);
        // After a removal no neighbour is chosen in its place. A second click on "Remove" then has
        // nothing to act on and cannot delete another template by accident.
        EXPECT_EQ(w->Combo1->currentIndex(), -1);
        EXPECT_TRUE(w->Label_Text->text().isEmpty());
        QTest::mouseClick(w->Label_Remove, Qt::LeftButton);
        // The first message came from the click on the empty text label, the second from "Remove"
        // with nothing chosen. The list still holds two titles afterwards.
        EXPECT_EQ(Script.Messages.size(), 2);
        EXPECT_EQ(Titles(w).size(), 2);
        QTest::mouseClick(w->Label_Ok, Qt::LeftButton);
    });
    // The returned value is decoded and not compared as a string, so the check is on what a later
    // reader of the setting gets. The size is asserted first because out[0] and out[1] are read
    // next.
    const auto out = Decode_Templates(value);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].Title, QStringLiteral("Thanks"));
    EXPECT_EQ(out[0].Text, QStringLiteral("Thank you"));
    // Stored text trims: the blanks of a title do not come back.
    EXPECT_EQ(out[1].Title, QStringLiteral("Birthday"));
    // Compares the beginning alone, since the end of the text was cut at 70 characters.
    EXPECT_TRUE(out[1].Text.startsWith(QLatin1String("Happy birthday %PatientFirstName%! xx")));

    // Closed without "Ok": the value comes back as given, the untitled item with it.
    EXPECT_EQ(Templates(given,
                        [](Form_SMS_Template* w) {
                            // This click makes the window differ from its value. Getting the given
                            // string back then proves that the change was dropped, and not merely
                            // that there was none.
                            QTest::mouseClick(w->Label_Add, Qt::LeftButton);
                            w->reject();
                        }),
              given);
    // "Ok" on no templates gives the empty value.
    EXPECT_EQ(Templates(QString(), [](Form_SMS_Template* w) { w->Label_Ok->click(); }), QString());
}

// The value is the switch and five Base64 texts joined by ";". Four runs cover it: the empty
// default, a short value, a full one with edits, and one closed without saving.
TEST_F(Templates_Test, AutoEditorSwitchAndRows) {
    // The default: switch off, five empty rows, and "Ok" writes the switch as "0".
    EXPECT_EQ(Autos(QStringLiteral(";;;;;"),
                    [](Form_SMS_Auto* w) {
                        // The switch field is empty here, which reads as off; saving turns it into
                        // an explicit "0".
                        EXPECT_FALSE(w->Check_Auto->isChecked());
                        for (const QLabel* l : w->Label_Auto) EXPECT_TRUE(l->text().isEmpty());
                        // Neither Escape nor Return may close the window, so it takes the click on
                        // "Ok" below to save.
                        Keyboard::Press(Qt::Key_Escape);
                        Keyboard::Press(Qt::Key_Return);
                        EXPECT_TRUE(w->isVisible());
                        w->Label_Ok->click();
                    }),
              QStringLiteral("0;;;;;"));
    // A short or odd value: "on" is only "1", missing fields are empty.
    EXPECT_EQ(Autos(QStringLiteral("yes;") + B64("hello"),
                    [](Form_SMS_Auto* w) {
                        // "yes" is not "1", so the box is clear, yet the text after it is still
                        // read into the first row.
                        EXPECT_FALSE(w->Check_Auto->isChecked());
                        EXPECT_EQ(w->Label_Auto[0]->text(), QStringLiteral("hello"));
                        // Saving fills up the short value: one text and four empty fields, so all
                        // five separators are there.
                        w->Label_Ok->click();
                    }),
              QStringLiteral("0;") + B64("hello") + QStringLiteral(";;;;"));

    // The picker takes its templates from two lists of the current user, matched by index. A title
    // and its text must therefore be added together.
    Current_User& u = State().User;
    // 40 characters and 50 dots make 90, more than the 70 at which typing stops in the template
    // editor. That makes a cut visible if a chosen template went through the same limit.
    const QString long_text =
        QStringLiteral("Your payment of %VisitPay% is received. ") + QString(50, QLatin1Char('.'));
    (void)u.Message_Template_Titles.AddItem(QStringLiteral("Paid"));
    (void)u.Message_Template_Texts.AddItem(long_text);
    Auto_Messages given;
    given.Enabled = true;
    // Five different texts, so that a row shown or saved in the wrong place is noticed.
    given.Texts = {"new", "visit", "app", "remind", "pay"};
    const QString value = Autos(Encode_Auto(given), [&](Form_SMS_Auto* w) {
        EXPECT_TRUE(w->Check_Auto->isChecked());
        EXPECT_EQ(w->Label_Auto[3]->text(), QStringLiteral("remind"));
        // The caption beside the box turns it over, twice back on.
        QTest::mouseClick(w->Label1, Qt::LeftButton);
        // The box goes off, then on again, and a third click before "Ok" turns it off. That is why
        // the decoded value at the end has Enabled false.
        EXPECT_FALSE(w->Check_Auto->isChecked());
        QTest::mouseClick(w->Label1, Qt::LeftButton);
        EXPECT_TRUE(w->Check_Auto->isChecked());
        // A picker closed without a choice keeps the row; a chosen template is taken whole.
        Script.Then("Form_Sel_SMS_Template",
                    [](QWidget* p) { static_cast<QDialog*>(p)->reject(); });
        // The picture beside a row opens the picker for that row; index 4 is the last, which holds
        // "pay".
        QTest::mouseClick(w->Image_Auto[4], Qt::LeftButton);
        EXPECT_EQ(w->Label_Auto[4]->text(), QStringLiteral("pay"));
        // The action chooses nothing in the list. "Ok" alone returns the template added above, so
        // the picker must open with it already chosen.
        Script.Then("Form_Sel_SMS_Template", [](QWidget* p) {
            QTest::mouseClick(static_cast<Form_Sel_SMS_Template*>(p)->Label_Ok, Qt::LeftButton);
        });
        QTest::mouseClick(w->Image_Auto[4], Qt::LeftButton);
        EXPECT_EQ(w->Label_Auto[4]->text(), long_text);
        Type_In_Editor(QStringLiteral("Welcome %PatientFirstName%"));
        // Opens the text editor queued on the line before; its text replaces "new" in the first
        // row.
        QTest::mouseClick(w->Label_Auto[0], Qt::LeftButton);
        QTest::mouseClick(w->Label1, Qt::LeftButton);
        QTest::mouseClick(w->Label_Ok, Qt::LeftButton);
    });
    const Auto_Messages out = Decode_Auto(value);
    EXPECT_FALSE(out.Enabled);
    // Row 0 was typed, row 4 came from the picker and rows 1 to 3 were not touched, so each must
    // come back in its own place.
    EXPECT_EQ(out.Texts, (std::array<QString, 5>{"Welcome %PatientFirstName%", "visit", "app",
                                                 "remind", long_text.trimmed()}));
    // Closed without "Ok": as given.
    EXPECT_EQ(Autos(QStringLiteral("1;x"),
                    [](Form_SMS_Auto* w) {
                        // Turns the switch so that there is a change to drop. The short "1;x" also
                        // has to come back as it is, without the filling up that "Ok" does.
                        QTest::mouseClick(w->Label1, Qt::LeftButton);
                        w->reject();
                    }),
              QStringLiteral("1;x"));
}

// Takes each picture twice, first in the default language and then right to left. Apart from the
// layout direction nothing is asserted about the windows.
TEST_F(Templates_Test, Screenshots) {
    const QString templates =
        Encode_Templates({{"Recall", "Time for your check-up, %PatientFirstName%."}});
    Auto_Messages autos;
    autos.Enabled = true;
    autos.Texts = {"Welcome %PatientFirstName%", "", "See you on %VisitNextAppointment%", "", ""};
    // Opens the windows one after another, saves a picture of each and closes it with reject().
    // The suffix keeps the second round from overwriting the files of the first.
    const auto shoot = [&](const char* suffix) {
        (void)Templates(templates, [suffix](Form_SMS_Template* w) {
            // Without a chosen entry the text label would be empty in the picture.
            w->Combo1->setCurrentIndex(0);
            Save_Screenshot(w,
                            QStringLiteral("messaging_sms_template") + QString::fromLatin1(suffix));
            w->reject();
        });
        (void)Autos(Encode_Auto(autos), [suffix](Form_SMS_Auto* w) {
            Save_Screenshot(w, QStringLiteral("messaging_sms_auto") + QString::fromLatin1(suffix));
            w->reject();
        });
        // The template picker, the code picker and the payer details with their pictures.
        const auto shot = [suffix](const char* name) {
            // The name and the suffix are captured by value because this callback runs after shot
            // has returned.
            return [name, suffix](QWidget* w) {
                Save_Screenshot(w, QStringLiteral("messaging_") + QString::fromLatin1(name) +
                                       QString::fromLatin1(suffix));
                static_cast<QDialog*>(w)->reject();
            };
        };
        Script.Then("Form_Sel_SMS_Template", shot("sel_sms_template"));
        (void)Module_Fun::Select_SMS_Template(nullptr);
        Script.Then("Form_Sel_Code", shot("sel_code"));
        (void)Launchers().Form_Sel_Code();
        Script.Then("Form_Payer_Details", shot("payer_details"));
        Launchers().Form_Payer_Details(nullptr, 0);
    };
    // The picker is not given a settings value as the editors are; it reads the user's lists, so
    // it needs an entry of its own here.
    Current_User& u = State().User;
    (void)u.Message_Template_Titles.AddItem(QStringLiteral("Recall"));
    (void)u.Message_Template_Texts.AddItem(QStringLiteral("Time for your check-up."));
    Practice_Settings& s = State().Settings;
    // One entry in each of the five lists keeps them the same length and gives the payer window a
    // record to show.
    for (Class_My_List* c : {&s.Payer_ID_List, &s.Payer_Name_List, &s.Payer_Mobile_List,
                             &s.Payer_Telephone_List, &s.Payer_Email_List})
        (void)c->AddItem(QStringLiteral("Insurer"));
    // Has to come before the language is changed, since windows opened after that are mirrored.
    shoot("");
    Install_Shipped(Root, QStringLiteral("lng"));
    // The list is read in pairs, the English text and then its Arabic one. A string added or taken
    // out alone would shift the pairs after it.
    Use_Language({"Templates",
                  "القوالب",
                  "template title:",
                  "عنوان القالب:",
                  "template text:",
                  "نص القالب:",
                  "Add new template",
                  "إضافة قالب جديد",
                  "Remove template",
                  "إزالة القالب",
                  "Automatic messages templates",
                  "قوالب الرسائل التلقائية",
                  "new patient added:",
                  "عند إضافة مريض جديد:",
                  "Enable automatic messages",
                  "تفعيل الرسائل التلقائية",
                  "Select template",
                  "اختيار قالب",
                  "Select",
                  "اختيار",
                  "Codes",
                  "الرموز",
                  "Payer details",
                  "بيانات الدافع",
                  "Name:",
                  "الاسم:"});
    (void)Templates(templates, [](Form_SMS_Template* w) {
        // Confirms the mirrored layout before the second round, so that the "_rtl" pictures are
        // known to show it.
        EXPECT_EQ(w->layoutDirection(), Qt::RightToLeft);
        w->reject();
    });
    shoot("_rtl");
}
