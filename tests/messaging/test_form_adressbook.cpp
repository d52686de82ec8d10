// The address book window offscreen: rows per tab, search as typed, one- and two-detail
// clicks, and the message window's channel switch after a choice.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "core/app_state.h"
#include "messaging/form_adressbook.h"
#include "messaging/form_sms.h"
#include "messaging/messaging_state.h"
#include "messaging/messaging_windows.h"
#include "patient_db/class_patient_info.h"
#include "practice_fixture.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"

namespace {

class Form_AdressBook_Test : public Practice_Test {
  protected:
    Form_AdressBook_Test() {
        Messaging_Windows::Install();
        const int a = Add_Patient(QStringLiteral("8001"), QStringLiteral("Hadi"),
                                  QStringLiteral("2026/12/01"));
        Patient(a).Patient_ID_Mobile = QStringLiteral("0944000111");
        const int b = Add_Patient(QStringLiteral("8002"), QStringLiteral("Maya"),
                                  QStringLiteral("2026/12/01"));
        Patient(b).Patient_ID_Telephone = QStringLiteral("011222");
        Patient(b).Patient_ID_Email = QStringLiteral("maya@x.test");
        Add_Patient(QStringLiteral("8003"), QStringLiteral("Nour"), QStringLiteral("2026/12/01"));
        Practice_Settings& s = State().Settings;
        (void)s.Payer_ID_List.AddItem(QStringLiteral("1"));
        (void)s.Payer_Name_List.AddItem(QStringLiteral("Insurer"));
        (void)s.Payer_Mobile_List.AddItem(QStringLiteral("0999"));
        (void)s.Payer_Telephone_List.AddItem(QString());
        (void)s.Payer_Email_List.AddItem(QString());
    }
    // Runs the action in the address book once its first list is built.
    void Book(std::function<void(Form_AdressBook*)> action) {
        Script.Then("Form_AdressBook", [action](QWidget* w) {
            auto* book = static_cast<Form_AdressBook*>(w);
            ASSERT_TRUE(Wait_Until([book] { return Count(book) > 0; }));
            action(book);
        });
    }
    static int Count(Form_AdressBook* w) { return w->List_Items->model()->rowCount(); }
    static QString Text(Form_AdressBook* w, int row) {
        return w->List_Items->model()->index(row, 0).data().toString();
    }
    static void Click_Row(Form_AdressBook* w, int row) {
        const QModelIndex index = w->List_Items->model()->index(row, 0);
        QTest::mouseClick(w->List_Items->viewport(), Qt::LeftButton, {},
                          w->List_Items->visualRect(index).center());
    }
};

}  // namespace

TEST_F(Form_AdressBook_Test, TabsSearchAndOneDetailClick) {
    Book([](Form_AdressBook* w) {
        EXPECT_EQ(Count(w), 2);  // Nour has no details
        EXPECT_EQ(w->Label_All_Count->text(), QStringLiteral("2 Items"));
        QTest::keyClicks(w->Text_LookFor, QStringLiteral("May"));
        EXPECT_EQ(Count(w), 1);
        EXPECT_EQ(Text(w, 0), QStringLiteral("Maya\n011222\nmaya@x.test"));
        QTest::keyClicks(w->Text_LookFor, QStringLiteral("x"));
        EXPECT_EQ(Count(w), 0);
        EXPECT_FALSE(w->List_Items->isVisible());
        EXPECT_EQ(w->Label_All_Count->text(), QStringLiteral("0 Items"));
        QTest::mouseClick(w->Label_Cat_Over[2], Qt::LeftButton);
        EXPECT_TRUE(w->Text_LookFor->text().isEmpty());
        ASSERT_EQ(Count(w), 1);
        EXPECT_TRUE(w->List_Items->isVisible());
        EXPECT_EQ(Text(w, 0), QStringLiteral("Insurer\n0999"));
        Click_Row(w, 0);
    });
    Launchers().Form_AdressBook();
    EXPECT_EQ(Msg_State().Selected_Contact, QStringLiteral("0999"));
    EXPECT_EQ(Msg_State().Selected_Contact_Kind, QStringLiteral("mobile"));
}

TEST_F(Form_AdressBook_Test, TwoDetailsAskWhichClosedChoiceKeepsTheBookOpen) {
    Book([this](Form_AdressBook* w) {
        Script.Then("Form_AdressBook_Select", [](QWidget* c) {
            auto* choice = static_cast<Form_AdressBook_Select*>(c);
            EXPECT_FALSE(choice->Label_Mobile->isVisible());
            EXPECT_TRUE(choice->Label_Telephone->isVisible());
            choice->reject();
        });
        Click_Row(w, 1);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(Msg_State().Selected_Contact.isEmpty());
        Script.Then("Form_AdressBook_Select", [](QWidget* c) {
            QTest::mouseClick(static_cast<Form_AdressBook_Select*>(c)->Label_Email, Qt::LeftButton);
        });
        Click_Row(w, 1);
    });
    Launchers().Form_AdressBook();
    EXPECT_EQ(Msg_State().Selected_Contact, QStringLiteral("maya@x.test"));
    EXPECT_EQ(Msg_State().Selected_Contact_Kind, QStringLiteral("email"));
}

TEST_F(Form_AdressBook_Test, ChoiceSwitchesTheMessageChannel) {
    State().User.Default_Message_Method = QStringLiteral("1");
    Script.Then("Form_SMS", [this](QWidget* s) {
        auto* sms = static_cast<Form_SMS*>(s);
        Book([this](Form_AdressBook* w) {
            Script.Then("Form_AdressBook_Select", [](QWidget* c) {
                QTest::mouseClick(static_cast<Form_AdressBook_Select*>(c)->Label_Email,
                                  Qt::LeftButton);
            });
            Click_Row(w, 1);
        });
        QTest::mouseClick(sms->Image_AdressBook, Qt::LeftButton);
        EXPECT_EQ(sms->Combo_Via->currentIndex(), 2);
        EXPECT_EQ(sms->Text_To->text(), QStringLiteral("maya@x.test"));
        Book([this](Form_AdressBook* w) {
            Script.Then("Form_AdressBook_Select", [](QWidget* c) {
                QTest::mouseClick(static_cast<Form_AdressBook_Select*>(c)->Label_Telephone,
                                  Qt::LeftButton);
            });
            Click_Row(w, 1);
        });
        QTest::mouseClick(sms->Image_AdressBook, Qt::LeftButton);
        EXPECT_EQ(sms->Combo_Via->currentIndex(), 0);  // a telephone goes to click-to-chat
        EXPECT_EQ(sms->Text_To->text(), QStringLiteral("011222"));
        sms->reject();
    });
    Launchers().Open_Message_Window(QStringLiteral("-1"), -1, QString(), QString(), false);
}

TEST_F(Form_AdressBook_Test, Screenshots) {
    Book([](Form_AdressBook* w) {
        Save_Screenshot(w, QStringLiteral("messaging_adressbook"));
        w->reject();
    });
    Launchers().Form_AdressBook();
    Install_Shipped(Root, QStringLiteral("lng"));
    Use_Language({"Adress book", "دفتر العناوين", "Patients", "المرضى", "Payers", "الدافعون",
                  "Items", "عناصر"});
    Book([](Form_AdressBook* w) {
        EXPECT_EQ(w->layoutDirection(), Qt::RightToLeft);
        Save_Screenshot(w, QStringLiteral("messaging_adressbook_rtl"));
        w->reject();
    });
    Launchers().Form_AdressBook();
    EXPECT_TRUE(Msg_State().Selected_Contact.isEmpty());
}
