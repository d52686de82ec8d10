// The message window offscreen: recipient filled from the patient for each channel, the
// three ways of sending with their messages, the template picker and the screenshots.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "core/app_state.h"
#include "keyboard.h"
#include "messaging/form_sel_sms_template.h"
#include "messaging/form_sms.h"
#include "messaging/messaging_state.h"
#include "messaging/messaging_windows.h"
#include "messaging/module_messages.h"
#include "patient_db/class_patient_info.h"
#include "practice_fixture.h"
#include "qt_print.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"
#include "url_handler.h"
#include "web_service_double.h"

namespace {

class Form_SMS_Test : public Practice_Test {
  protected:
    Form_SMS_Test() {
        Messaging_Windows::Install();
        Sara = Add_Patient(QStringLiteral("9001"), QStringLiteral("Sara"),
                           QStringLiteral("2026/12/01"));
        Patient(Sara).Patient_ID_Mobile = QStringLiteral("963944000111");
        Patient(Sara).Patient_ID_Email = QStringLiteral("sara@x.test");
        // Omar has no mobile and no e-mail. His recipient box starts empty, which suits tests that
        // type a number.
        Omar = Add_Patient(QStringLiteral("9002"), QStringLiteral("Omar"),
                           QStringLiteral("2026/12/01"));
        Current_User& u = State().User;
        u.Bulk_SMS_UN = QStringLiteral("clinic");
        u.Bulk_SMS_PW = QStringLiteral("pw");
        // Points the SMS channel at the local double, under the same path the tests pass to
        // Set_Reply.
        u.Bulk_SMS_Server = Service.Base_Url() + QStringLiteral("eapi/submission/send_sms/2/2.0");
        State().Settings.msg_auto_hide_delay = 1000;
    }
    // Opens the window for the patient and runs the action in it.
    void Open(int patient, const QString& message, std::function<void(Form_SMS*)> action) {
        // Has to be queued before the launch below. Callers capture their locals by reference,
        // which holds because the action has run by the time Open returns.
        Script.Then("Form_SMS", [action](QWidget* w) { action(static_cast<Form_SMS*>(w)); });
        Launchers().Open_Message_Window(QString::number(patient), 0, QString(), message, false);
    }
    int Sara = -1, Omar = -1;
    // As a member it is built before the constructor's body runs, which already needs its address.
    Web_Service_Double Service;
};

}  // namespace

TEST_F(Form_SMS_Test, RecipientFollowsChannelAndMissingMobileIsTold) {
    // Cleared near the end of the action, so it stays true, and the check fails, if the action
    // never runs that far.
    bool closed_by_itself = true;
    Open(Sara, QStringLiteral("Hello\r\nSara"), [&](Form_SMS* w) {
        EXPECT_EQ(w->Text_To->text(), QStringLiteral("963944000111"));
        // QPlainTextEdit gives its text with "\n" line ends, while Message() has to return the
        // "\r\n" the window was opened with.
        EXPECT_EQ(w->Message(), QStringLiteral("Hello\r\nSara"));
        w->Combo_Via->setCurrentIndex(2);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // test sends it by hand to have the recipient refilled.
        emit w->Combo_Via->activated(2);
        EXPECT_EQ(w->Text_To->text(), QStringLiteral("sara@x.test"));
        closed_by_itself = false;
        w->reject();
    });
    EXPECT_FALSE(closed_by_itself);

    Open(Omar, QString(), [&](Form_SMS* w) {
        EXPECT_TRUE(w->Text_To->text().isEmpty());
        // With an empty recipient the click must not send or close anything, so the action rejects
        // the window itself.
        QTest::mouseClick(w->Label_Ok, Qt::LeftButton);
        EXPECT_TRUE(w->isVisible());
        w->reject();
    });
    ASSERT_FALSE(Script.Messages.isEmpty());
    EXPECT_EQ(Script.Messages.last().Title,
              QStringLiteral("No mobile number has been registered for this person."));
}

TEST_F(Form_SMS_Test, SmsAcceptedClosesRefusedStays) {
    const QString page = QStringLiteral("eapi/submission/send_sms/2/2.0");
    // Both replies in this test have HTTP status 200. The outcome is in the first field of the
    // body: "0" is accepted, "23" refused.
    Service.Set_Reply(page, 200, "0|IN_PROGRESS|1");
    bool open_after = true;
    Open(Sara, QStringLiteral("x"), [&](Form_SMS* w) {
        w->Combo_Via->setCurrentIndex(1);
        QTest::mouseClick(w->Label_Ok, Qt::LeftButton);
        // No reject() here: an accepted message closes the window by itself.
        open_after = w->isVisible();
    });
    EXPECT_FALSE(open_after);
    EXPECT_EQ(Script.Messages.last().Title, QStringLiteral("Done,"));
    EXPECT_EQ(Service.Last().Value(QStringLiteral("msisdn")), QStringLiteral("963944000111"));

    Service.Set_Reply(page, 200, "23|invalid credentials|");
    Open(Sara, QStringLiteral("x"), [&](Form_SMS* w) {
        w->Combo_Via->setCurrentIndex(1);
        QTest::mouseClick(w->Label_Ok, Qt::LeftButton);
        open_after = w->isVisible();
        // After a refusal the text is still there, ready for another try.
        EXPECT_EQ(w->Message(), QStringLiteral("x"));
        w->reject();
    });
    EXPECT_TRUE(open_after);
    EXPECT_EQ(Script.Messages.last().Title, QStringLiteral("Something went wrong,"));
    // The reason shown to the user is the second field of "23|invalid credentials|".
    EXPECT_TRUE(Script.Messages.last().Text.endsWith(QLatin1String("invalid credentials")));
}

TEST_F(Form_SMS_Test, ChatLinkGoesToTheBrowser) {
    // The leading "00" has to be dropped: the link carries 963944000111.
    Patient(Sara).Patient_ID_Mobile = QStringLiteral("00963944000111");
    // With false the handler takes the link; the next test passes true to have it turned down. It
    // must exist before the click that opens the link.
    Test_Url_Handler handler(false);
    Open(Sara, QStringLiteral("50% <b> & c"),
         [&](Form_SMS* w) { QTest::mouseClick(w->Label_Ok, Qt::LeftButton); });
    ASSERT_EQ(handler.Opened.size(), 1);
    // The message is percent-encoded: "%" becomes %25, a space %20 and "&" %26. A bare "&" would
    // end the text parameter and cut the message short.
    EXPECT_EQ(handler.Opened[0].toString(QUrl::FullyEncoded),
              QStringLiteral("https://wa.me/963944000111/?text=50%25%20%3Cb%3E%20%26%20c"));
    EXPECT_EQ(Script.Messages.last().Title, QStringLiteral("Whatsapp message,"));
}

TEST_F(Form_SMS_Test, ChatLinkNoProgramTakesItIsToldAndTheWindowStays) {
    // A leading "+" is left out of the link just as "00" is.
    Patient(Sara).Patient_ID_Mobile = QStringLiteral("+963944000111");
    Test_Url_Handler handler(true);
    bool open_after = false;
    Open(Sara, QStringLiteral("x"), [&](Form_SMS* w) {
        QTest::mouseClick(w->Label_Ok, Qt::LeftButton);
        open_after = w->isVisible();
        EXPECT_EQ(w->Message(), QStringLiteral("x"));
        w->reject();
    });
    EXPECT_TRUE(open_after);
    // Exactly one message: the success message must not follow the error.
    ASSERT_EQ(Script.Messages.size(), 1);
    EXPECT_EQ(Script.Messages[0].Title, QStringLiteral("Error,"));
    const QString text = Script.Messages[0].Text;
    // The text has to contain the full link as well as the reason.
    EXPECT_TRUE(text.startsWith(QLatin1String("No program is set to open web links.")) &&
                text.contains(QLatin1String("https://wa.me/963944000111/?text=x")))
        << text.toStdString();
}

// A click-to-chat link reaches only an international number, put in that form once: the
// record's national one gets the practice's country code (the demo practice's numbers are
// "05...", its prefix "05"); a number of another country keeps its own code however often the
// focus leaves the recipient box before "Send now"; a number typed with a leading "*" goes as
// typed; without a country code the number stays.
TEST_F(Form_SMS_Test, ChatLinkCarriesTheInternationalNumber) {
    const Practice_Settings& s = State().Settings;
    // The rows below are worked out for this code and prefix. If the demo settings change, the
    // test stops here instead of failing row by row.
    ASSERT_EQ(s.mobile_country_code, QStringLiteral("966"));
    ASSERT_EQ(s.mobile_country_code_start_with, QStringLiteral("05"));
    // An empty Typed keeps the number filled in from the record. For "0579000111" the leading 0
    // gives way to 966, making 966579000111; "579000111" simply gets 966 in front.
    const struct {
        QString Stored, Typed;
        int Leaves;  // how often the focus leaves the recipient box before "Send now"
        QString Country, Link_Number;
    } cases[] = {
        {"0579000111", {}, 0, "966", "966579000111"},
        {"0579000111", {}, 1, "966", "966579000111"},
        {"0579000111", {}, 2, "966", "966579000111"},
        {"579000111", {}, 0, "966", "966579000111"},
        {"579000111", {}, 2, "966", "966579000111"},
        {"+966 57 900 0111", {}, 0, "966", "966579000111"},
        {"966579000111", {}, 0, "966", "966579000111"},
        {"+44 7700 900123", {}, 0, "966", "447700900123"},
        {"+44 7700 900123", {}, 1, "966", "447700900123"},
        {"+44 7700 900123", {}, 2, "966", "447700900123"},
        {"0579000111", "+44 7700 900123", 1, "966", "447700900123"},
        {"00963944000111", {}, 0, "966", "963944000111"},
        {"00963944000111", {}, 1, "966", "963944000111"},
        {"0579000111", "00963944000111", 2, "966", "963944000111"},
        {"0579000111", "*0579000111", 1, "966", "0579000111"},
        {"0579000111", "*0579000111", 2, "966", "0579000111"},
        {"0579000111", "0579000222", 1, "966", "966579000222"},
        {"0579000111", {}, 0, "", "0579000111"},
        {"0579000111", {}, 1, "", "0579000111"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            (c.Stored + " / " + c.Typed + " / " + QString::number(c.Leaves) + " / " + c.Country)
                .toStdString());
        // Country code and stored number are set before Open, because the window fills its
        // recipient box from the record when it opens. The last two rows use an empty code, so the
        // number goes out unchanged.
        State().Settings.mobile_country_code = c.Country;
        Patient(Sara).Patient_ID_Mobile = c.Stored;
        // A new handler for each row, so that the count of opened links below covers this row
        // alone.
        Test_Url_Handler handler(false);
        Open(Sara, QStringLiteral("hi"), [&](Form_SMS* w) {
            // setText replaces the number without any focus change, which leaves the number of
            // departures to the loop below.
            if (!c.Typed.isEmpty()) w->Text_To->setText(c.Typed);
            for (int i = 0; i < c.Leaves; ++i) {
                // The event is delivered straight to the box, which runs its focus-out handling
                // without moving the real focus. Repeating it shows whether a second conversion
                // would alter a number already converted.
                QFocusEvent out(QEvent::FocusOut);
                QApplication::sendEvent(w->Text_To, &out);
            }
            QTest::mouseClick(w->Label_Ok, Qt::LeftButton);
            // Closes a window that a failed send left open, so that the test reaches its checks.
            if (w->isVisible()) w->reject();
        });
        ASSERT_EQ(handler.Opened.size(), 1);
        // For "+44 7700 900123" the link must hold 447700900123 after two departures as well,
        // without 966 in front.
        EXPECT_EQ(handler.Opened[0].toString(QUrl::FullyEncoded),
                  "https://wa.me/" + c.Link_Number + "/?text=hi");
    }
}

// The way staff send: the number typed into the box, then a click on "Send now", which takes
// the focus from the box.
TEST_F(Form_SMS_Test, ChatLinkOfANumberTypedThenSentByClick) {
    // Shown is the text of the box, Number what goes in the link. "+44 7700 900123" stays in the
    // box with its spaces and loses them, and the "+", in the link.
    const struct {
        QString Typed, Shown, Number;
    } cases[] = {
        {"+44 7700 900123", "+44 7700 900123", "447700900123"},
        {"00963944000111", "+963944000111", "963944000111"},
        {"0579000111", "+966579000111", "966579000111"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed.toStdString());
        Test_Url_Handler handler(false);
        QString shown;
        Open(Omar, QStringLiteral("hi"), [&](Form_SMS* w) {
            ASSERT_TRUE(Keyboard::Focus(w->Text_To));
            Keyboard::Type(c.Typed);
            // Connected after the typing, so it records just the changes that the click on "Send
            // now" causes. The box cannot be read after the send, since the window may be closed
            // by then.
            QObject::connect(w->Text_To, &QLineEdit::textChanged,
                             [&shown](const QString& text) { shown = text; });
            // The starting value covers a row such as "+44 7700 900123", where the click changes
            // nothing and textChanged is not emitted.
            shown = w->Text_To->text();
            QTest::mouseClick(w->Label_Ok, Qt::LeftButton);
            if (w->isVisible()) w->reject();
        });
        // The box showed the number in international form as the click took the focus.
        EXPECT_EQ(shown, c.Shown);
        ASSERT_EQ(handler.Opened.size(), 1);
        EXPECT_EQ(handler.Opened[0].toString(QUrl::FullyEncoded),
                  "https://wa.me/" + c.Number + "/?text=hi");
    }
}

// A number the box put in international form stays international when staff correct a digit
// afterwards: the box shows it with its "+", and what it shows is what is sent.
TEST_F(Form_SMS_Test, A_Number_Corrected_After_Its_Conversion_Goes_Where_The_Box_Shows) {
    // Example: "0579000111" turns into "+966579000111" on leaving the box, the correction makes it
    // "+966579000114", and 966579000114 is sent. Were the "+" missing from the box, the corrected
    // text could be taken for a national number again.
    const struct {
        int Channel;
        QString Typed, Shown, Sent;  // Sent: the link's number, or the service's msisdn
    } cases[] = {
        {0, "+44 7700 900123", "+44 7700 900123", "447700900124"},
        {0, "0579000111", "+966579000111", "966579000114"},
        {0, "00963944000111", "+963944000111", "963944000114"},
        {1, "00963944000111", "+963944000111", "963944000114"},
        {1, "0579000111", "+966579000111", "966579000114"},
    };
    // Set once for the whole table; the rows of channel 1 use it.
    Service.Set_Reply(QStringLiteral("eapi/submission/send_sms/2/2.0"), 200, "0|IN_PROGRESS|1");
    for (const auto& c : cases) {
        SCOPED_TRACE((QString::number(c.Channel) + " " + c.Typed).toStdString());
        Test_Url_Handler handler(false);
        QString shown_after_leaving, shown_at_send;
        Open(Omar, QStringLiteral("hi"), [&](Form_SMS* w) {
            w->Combo_Via->setCurrentIndex(c.Channel);
            ASSERT_TRUE(Keyboard::Focus(w->Text_To));
            Keyboard::Type(c.Typed);
            // Moving to the message box takes the focus from the recipient, which is what triggers
            // the conversion read on the next line.
            ASSERT_TRUE(Keyboard::Focus(w->Text_MSG));
            shown_after_leaving = w->Text_To->text();
            // The last digit corrected.
            ASSERT_TRUE(Keyboard::Focus(w->Text_To));
            // Puts the cursor behind the last digit, so that Backspace removes that one.
            Keyboard::Press(Qt::Key_End);
            Keyboard::Press(Qt::Key_Backspace);
            Keyboard::Type(QStringLiteral("4"));
            // Follows the box up to the send, in case losing the focus a second time rewrites the
            // corrected number.
            QObject::connect(w->Text_To, &QLineEdit::textChanged,
                             [&shown_at_send](const QString& text) { shown_at_send = text; });
            shown_at_send = w->Text_To->text();
            QTest::mouseClick(w->Label_Ok, Qt::LeftButton);
            if (w->isVisible()) w->reject();
        });
        EXPECT_EQ(shown_after_leaving, c.Shown);
        // Ties the two together: the text last seen in the box, reduced to a link number, must
        // equal what was sent.
        EXPECT_EQ(Module_Messages::Chat_Recipient(shown_at_send), c.Sent);
        if (c.Channel == 0) {
            ASSERT_EQ(handler.Opened.size(), 1);
            EXPECT_EQ(handler.Opened[0].toString(QUrl::FullyEncoded),
                      "https://wa.me/" + c.Sent + "/?text=hi");
        } else {
            // The SMS channel must not open a link; its number is read from the request the double
            // received.
            EXPECT_TRUE(handler.Opened.isEmpty());
            EXPECT_EQ(Service.Last().Value(QStringLiteral("msisdn")), c.Sent);
        }
    }
}

TEST_F(Form_SMS_Test, NoTemplatesToPickIsToldAndTheMessageStays) {
    Open(Sara, QStringLiteral("keep me"), [&](Form_SMS* w) {
        // The fixture adds no templates, so no picker is scripted: the click has to end in a
        // message alone.
        QTest::mouseClick(w->Image_Template, Qt::LeftButton);
        EXPECT_EQ(w->Message(), QStringLiteral("keep me"));
        w->reject();
    });
    ASSERT_EQ(Script.Messages.size(), 1);
    EXPECT_EQ(Script.Messages[0].Title, QStringLiteral("There are no templates yet."));
}

TEST_F(Form_SMS_Test, TemplatePickerClosedKeepsTheMessageChosenFillsIt) {
    // Titles and texts are parallel lists, one entry in each per template.
    Current_User& u = State().User;
    (void)u.Message_Template_Titles.AddItem(QStringLiteral("Hi"));
    (void)u.Message_Template_Texts.AddItem(QStringLiteral("Hi %PatientFirstName%"));
    Open(Sara, QStringLiteral("keep me"), [&](Form_SMS* w) {
        // Each opening of the picker needs its own queued action: this one closes it, the one
        // further down confirms.
        Script.Then("Form_Sel_SMS_Template",
                    [](QWidget* p) { static_cast<QDialog*>(p)->reject(); });
        QTest::mouseClick(w->Image_Template, Qt::LeftButton);
        EXPECT_EQ(w->Message(), QStringLiteral("keep me"));
        Script.Then("Form_Sel_SMS_Template", [](QWidget* p) {
            // The combo box is left alone, so the preselected template is used.
            QTest::mouseClick(static_cast<Form_Sel_SMS_Template*>(p)->Label_Ok, Qt::LeftButton);
        });
        QTest::mouseClick(w->Image_Template, Qt::LeftButton);
        // The template replaces "keep me" instead of being added to it, with the placeholder
        // already filled in.
        EXPECT_EQ(w->Message(), QStringLiteral("Hi Sara"));
        w->reject();
    });
}

// Under Arabic the demo's templates are offered and put in the message in Arabic, their
// placeholders filled; a template typed by staff stays as typed.
TEST_F(Form_SMS_Test, The_Programs_Templates_Read_In_The_Users_Language) {
    Class_Patient_Info& p = Patient(Sara);
    const int v = p.Add_Visit();
    p.Set_Visit_Date(v, QStringLiteral("2026/12/01"));
    // The date of the next visit feeds %NextAppointment%: the message must show 2026/12/20, not
    // the visit's own 2026/12/01.
    p.Set_Visit_Next(v, QStringLiteral("2026/12/20"));
    Current_User& u = State().User;
    // The first pair is a template the shipped language files translate, the second one has no
    // translation there.
    for (const auto& [title, text] :
         {std::pair{"Appointment reminder",
                    "Hello %PatientFirstName%, your next visit is on %NextAppointment%."},
          std::pair{"My note to patients", "Hi %PatientFirstName%, see you soon."}}) {
        (void)u.Message_Template_Titles.AddItem(QString::fromLatin1(title));
        (void)u.Message_Template_Texts.AddItem(QString::fromLatin1(text));
    }
    Install_Shipped(Root, QStringLiteral("lng"));
    // No pairs are passed, so the Arabic expected below has to come from the installed language
    // files.
    Use_Language({});
    // Queues one visit to the picker: it notes the titles on offer, then confirms the template at
    // the index. The list is passed by pointer and must outlive the window.
    const auto pick = [this](int index, QStringList* offered) {
        Script.Then("Form_Sel_SMS_Template", [index, offered](QWidget* w) {
            auto* picker = static_cast<Form_Sel_SMS_Template*>(w);
            for (int i = 0; i < picker->Combo1->count(); ++i)
                *offered += picker->Combo1->itemText(i);
            // Chosen by position, since the first title no longer reads in English.
            picker->Combo1->setCurrentIndex(index);
            QTest::mouseClick(picker->Label_Ok, Qt::LeftButton);
        });
    };
    QStringList offered;
    Open(Sara, QString(), [&](Form_SMS* w) {
        pick(0, &offered);
        QTest::mouseClick(w->Image_Template, Qt::LeftButton);
        // The translated sentence is chosen first and the placeholders filled in it: the name and
        // date appear inside the Arabic text.
        EXPECT_EQ(w->Message(),
                  QString::fromUtf8("مرحبًا Sara، نذكّركم بموعد زيارتكم القادمة بتاريخ 2026/12/20."));
        pick(1, &offered);
        QTest::mouseClick(w->Image_Template, Qt::LeftButton);
        EXPECT_EQ(w->Message(), QStringLiteral("Hi Sara, see you soon."));
        w->reject();
    });
    // Both picks append to the same list, so just the first two entries, those of the first visit,
    // are compared.
    EXPECT_EQ(offered.mid(0, 2),
              QStringList({QString::fromUtf8("تذكير بالموعد"), "My note to patients"}));
}

TEST_F(Form_SMS_Test, PatientGoneFillsNothing) {
    Open(Sara, QString(), [&](Form_SMS* w) {
        // The record at Sara's index now carries another PIN while the window is open, as if a
        // different patient had taken that place.
        Patient(Sara).Patient_PIN = QStringLiteral("elsewhere");
        w->Text_To->setText(QStringLiteral("typed"));
        w->Combo_Via->setCurrentIndex(2);
        emit w->Combo_Via->activated(2);
        EXPECT_EQ(w->Text_To->text(), QStringLiteral("typed"));
        w->reject();
    });
}

TEST_F(Form_SMS_Test, Screenshots) {
    Open(Sara, QStringLiteral("Your appointment is tomorrow at 10:00."), [](Form_SMS* w) {
        Save_Screenshot(w, QStringLiteral("messaging_form_sms"));
        w->reject();
    });
    // The switch comes after the first picture because it affects the windows opened from here on.
    Install_Shipped(Root, QStringLiteral("lng"));
    Use_Language({"Send message", "إرسال رسالة", "Send to:", "إرسال إلى:", "Send via:",
                  "الإرسال عبر:", "Message text:", "نص الرسالة:", "Send now", "أرسل الآن"});
    Open(Sara, QStringLiteral("موعدك غدا"), [](Form_SMS* w) {
        // Arabic has to mirror the whole window, not just translate its labels.
        EXPECT_EQ(w->layoutDirection(), Qt::RightToLeft);
        Save_Screenshot(w, QStringLiteral("messaging_form_sms_rtl"));
        w->reject();
    });
}
