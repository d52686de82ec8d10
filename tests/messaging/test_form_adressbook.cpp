// The address book window offscreen: rows per tab, search as typed, one- and two-detail
// clicks, and the message window's channel switch after a choice.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "core/app_state.h"
#include "keyboard.h"
#include "messaging/address_book_model.h"
#include "messaging/form_adressbook.h"
#include "messaging/form_sms.h"
#include "messaging/messaging_state.h"
#include "messaging/messaging_windows.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "practice_fixture.h"
#include "ui_common/module_gdi.h"
#include "ui_common/module_theme.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"

namespace {

// Drives the address book through a practice seeded in the constructor. A test queues actions on
// Script before it calls a launcher; the queued action then runs inside the open window, and what
// the user picked is read from Msg_State() once the launcher has returned. Rows are numbered by
// what the list shows, not by patient index, so adding a patient with a contact detail shifts the
// rows and counts the tests expect. The picture test uses the model directly, without a window.
class Form_AdressBook_Test : public Practice_Test {
  protected:
    Form_AdressBook_Test() {
        Messaging_Windows::Install();
        // Hadi has one detail, the mobile, and becomes row 0 of the patients tab.
        const int a = Add_Patient(QStringLiteral("8001"), QStringLiteral("Hadi"),
                                  QStringLiteral("2026/12/01"));
        Patient(a).Patient_ID_Mobile = QStringLiteral("0944000111");
        // Maya, row 1, has a telephone and an e-mail but no mobile. That makes her the row whose
        // click has to ask which detail to use.
        const int b = Add_Patient(QStringLiteral("8002"), QStringLiteral("Maya"),
                                  QStringLiteral("2026/12/01"));
        Patient(b).Patient_ID_Telephone = QStringLiteral("011222");
        Patient(b).Patient_ID_Email = QStringLiteral("maya@x.test");
        // Stored without mobile, telephone or e-mail, so three patients give two rows.
        Add_Patient(QStringLiteral("8003"), QStringLiteral("Nour"), QStringLiteral("2026/12/01"));
        // The payer lists run in parallel: index 0 in each belongs to the same payer. The empty
        // telephone and e-mail are added too, to keep the lists the same length.
        Practice_Settings& s = State().Settings;
        (void)s.Payer_ID_List.AddItem(QStringLiteral("1"));
        (void)s.Payer_Name_List.AddItem(QStringLiteral("Insurer"));
        (void)s.Payer_Mobile_List.AddItem(QStringLiteral("0999"));
        (void)s.Payer_Telephone_List.AddItem(QString());
        (void)s.Payer_Email_List.AddItem(QString());
    }
    // Runs the action in the address book once its first list is built.
    void Book(std::function<void(Form_AdressBook*)> action) {
        // The action is captured by value because it runs later, when the window opens, after Book
        // has returned.
        Script.Then("Form_AdressBook", [action](QWidget* w) {
            auto* book = static_cast<Form_AdressBook*>(w);
            // A failed ASSERT leaves this lambda, so the action is skipped. The first tab
            // therefore needs at least one patient with a contact detail.
            ASSERT_TRUE(Wait_Until([book] { return Count(book) > 0; }));
            action(book);
        });
    }
    // Hadi gets his own picture, Maya a file that is no picture, and Rami, with a mobile,
    // a picture file that is gone.
    void Put_Pictures() {
        // One flat colour keeps the centre pixel the same after the picture is scaled down, so a
        // test can compare it exactly.
        QImage own(96, 96, QImage::Format_RGB32);
        own.fill(QColor(200, 30, 30));
        ASSERT_TRUE(own.save(Root.File(QStringLiteral("img/hadi.png"))));
        Patient(0).Patient_ID_IMG = QStringLiteral("hadi.png");
        // This file exists but cannot be decoded, whereas gone.png is never created. The two cases
        // end in different pictures.
        Root.Put(QStringLiteral("img/broken.png"), "not a picture");
        Patient(1).Patient_ID_IMG = QStringLiteral("broken.png");
        // Rami is the fourth patient stored but the third row, because Nour is not listed.
        const int r = Add_Patient(QStringLiteral("8004"), QStringLiteral("Rami"),
                                  QStringLiteral("2026/12/01"));
        Patient(r).Patient_ID_Mobile = QStringLiteral("0955");
        Patient(r).Patient_ID_IMG = QStringLiteral("gone.png");
    }
    // Counts the rows of the view's own model, so a search or a change of tab changes the result.
    static int Count(Form_AdressBook* w) { return w->List_Items->model()->rowCount(); }
    static QString Text(Form_AdressBook* w, int row) {
        return w->List_Items->model()->index(row, 0).data().toString();
    }
    static void Click_Row(Form_AdressBook* w, int row) {
        // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
        // list itself. The row has to be scrolled into view for its centre to be hit.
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
        // F3 from the list takes the keyboard to the search box.
        ASSERT_TRUE(Keyboard::Focus(w->List_Items));
        Keyboard::Press(Qt::Key_F3);
        EXPECT_EQ(QApplication::focusWidget(), w->Text_LookFor);
        // No Enter follows: the typed text alone has to narrow the list.
        Keyboard::Type(QStringLiteral("May"));
        EXPECT_EQ(Count(w), 1);
        EXPECT_EQ(Text(w, 0), QStringLiteral("Maya\n011222\nmaya@x.test"));
        // The box now holds "Mayx", which matches nobody; the list is hidden and the label counts
        // 0.
        Keyboard::Type(QStringLiteral("x"));
        EXPECT_EQ(Count(w), 0);
        EXPECT_FALSE(w->List_Items->isVisible());
        EXPECT_EQ(w->Label_All_Count->text(), QStringLiteral("0 Items"));
        // Index 2 is the payers tab. The tab click has to empty the search box, or "Mayx" would
        // filter the insurer out as well.
        QTest::mouseClick(w->Label_Cat_Over[2], Qt::LeftButton);
        EXPECT_TRUE(w->Text_LookFor->text().isEmpty());
        ASSERT_EQ(Count(w), 1);
        EXPECT_TRUE(w->List_Items->isVisible());
        // The empty telephone and e-mail add no blank lines to the row's text.
        EXPECT_EQ(Text(w, 0), QStringLiteral("Insurer\n0999"));
        // With a single detail no choice window is scripted and nothing calls reject(): the click
        // itself stores the contact and closes the book, which lets the launcher return.
        Click_Row(w, 0);
    });
    Launchers().Form_AdressBook();
    EXPECT_EQ(Msg_State().Selected_Contact, QStringLiteral("0999"));
    EXPECT_EQ(Msg_State().Selected_Contact_Kind, QStringLiteral("mobile"));
}

TEST_F(Form_AdressBook_Test, TwoDetailsAskWhichClosedChoiceKeepsTheBookOpen) {
    Book([this](Form_AdressBook* w) {
        // Queued before the click, since the choice opens and closes while the click is still
        // being handled.
        Script.Then("Form_AdressBook_Select", [](QWidget* c) {
            auto* choice = static_cast<Form_AdressBook_Select*>(c);
            EXPECT_FALSE(choice->Label_Mobile->isVisible());
            EXPECT_TRUE(choice->Label_Telephone->isVisible());
            choice->reject();
        });
        Click_Row(w, 1);
        // After the rejected choice nothing is stored and the same row can be clicked again.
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
    // Three windows are nested here: message window, address book, choice. Each action is queued
    // before the click that opens its window.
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
        // The click on the address book button returns after the book has closed, so the new
        // channel and recipient can be read at once. Index 2 is e-mail.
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
    // The first argument is the patient's index as text. With -1 it names none of the seeded
    // patients, so the recipients checked above come from the address book.
    Launchers().Open_Message_Window(QStringLiteral("-1"), -1, QString(), QString(), false);
}

TEST_F(Form_AdressBook_Test, RowPicturesOwnAgeIconOrFallback) {
    Put_Pictures();
    Address_Book_Model m;
    // QImage's comparison includes the size, so the model has to use the same 57 pixels as the
    // expected pictures below.
    m.Set_Picture_Size(57);
    m.Load(Module_Address_Book::Patients);
    ASSERT_EQ(m.rowCount(), 3);  // Hadi, Maya, Rami
    const QImage fallback =
        Module_Theme::Theme_Picture(QStringLiteral("96_adult_male"), 57, 57, Qt::white);
    // Two null images compare equal. Without this check a theme picture that failed to load could
    // pass the comparisons below.
    ASSERT_FALSE(fallback.isNull());
    // Hadi's own picture.
    const QImage own = m.Picture_At(0);
    ASSERT_EQ(own.size(), QSize(57, 57));
    EXPECT_EQ(own.pixelColor(28, 28), QColor(200, 30, 30));
    // Maya's file is no picture: the fallback.
    EXPECT_EQ(m.Picture_At(1), fallback);
    // Rami's own picture is missing: his age icon.
    int w = 57, h = 57;
    const QImage age = Module_GDI::Load_Image_Picture(
        Module_Profile::Patient_Age_Icon(QStringLiteral("0"), QString(), 96), w, h, Qt::white,
        false);
    ASSERT_FALSE(age.isNull());
    // A missing file leads to the age icon, while Maya's unreadable one leads to the fallback.
    EXPECT_EQ(m.Picture_At(2), age);
    // The decoration role, which a view asks for when it paints, has to give the same image as
    // Picture_At.
    EXPECT_EQ(m.data(m.index(2), Qt::DecorationRole).value<QImage>(), age);

    Set_Labs({QStringLiteral("Smile Lab")});
    // Loading again replaces the rows: one lab is expected, not the three patients plus one.
    m.Load(Module_Address_Book::Labs);
    ASSERT_EQ(m.rowCount(), 1);
    EXPECT_EQ(m.Picture_At(0), fallback);
    m.Load(Module_Address_Book::Payers);
    ASSERT_EQ(m.rowCount(), 1);
    const QImage payer = Module_Theme::Theme_Picture(QStringLiteral("payer1"), 57, 57, Qt::white);
    ASSERT_FALSE(payer.isNull());
    EXPECT_EQ(m.Picture_At(0), payer);
}

TEST_F(Form_AdressBook_Test, HugeBookListsAndSearchesWithoutFreezing) {
    for (int i = 0; i < 20000; ++i) {
        // The numbers run from 100000 to 119999 and so stay clear of the fixture's 8001 to 8003.
        const int p = Add_Patient(QString::number(100000 + i), QStringLiteral("Name%1").arg(i),
                                  QStringLiteral("2026/12/01"));
        // The index is padded to six digits: 42 gives "0944000042".
        Patient(p).Patient_ID_Mobile = QStringLiteral("0944%1").arg(i, 6, 10, QLatin1Char('0'));
    }
    QElapsedTimer clock;
    Book([&](Form_AdressBook* w) {
        // The 20000 added here plus Hadi and Maya; Nour is still left out.
        EXPECT_EQ(Count(w), 20002);
        // Started once the list is built, so the limit covers typing, filtering and painting, not
        // the opening of the window.
        clock.start();
        ASSERT_TRUE(Keyboard::Focus(w->Text_LookFor));
        Keyboard::Type(QStringLiteral("Name1999"));
        QApplication::processEvents();
        EXPECT_EQ(Count(w), 11);  // Name1999 and Name19990 to Name19999
        w->List_Items->scrollToBottom();
        // repaint() paints immediately, which puts the drawing of the last rows inside the
        // measured time.
        w->List_Items->repaint();
        EXPECT_LT(clock.elapsed(), 5000);
        w->reject();
    });
    Launchers().Form_AdressBook();
}

TEST_F(Form_AdressBook_Test, Screenshots) {
    Put_Pictures();
    Set_Labs({QStringLiteral("Smile Lab"), QStringLiteral("Crown Lab")});
    // Index 1 is the second lab, Crown Lab.
    State().Settings.LAB_Email_List.Set_List(1, QStringLiteral("orders@crown.example"));
    // Runs once per language; the suffix keeps the second set of pictures from overwriting the
    // first.
    const auto shoot = [this](const QString& suffix) {
        Book([this, suffix](Form_AdressBook* w) {
            Save_Screenshot(w, QStringLiteral("messaging_adressbook_patients") + suffix);
            // The choice is rejected after its picture is taken, so the book stays open for the
            // labs and payers tabs.
            Script.Then("Form_AdressBook_Select", [suffix](QWidget* c) {
                Save_Screenshot(c, QStringLiteral("messaging_adressbook_select") + suffix);
                static_cast<QDialog*>(c)->reject();
            });
            Click_Row(w, 1);
            QTest::mouseClick(w->Label_Cat_Over[1], Qt::LeftButton);
            EXPECT_EQ(Count(w), 2);
            Save_Screenshot(w, QStringLiteral("messaging_adressbook_labs") + suffix);
            QTest::mouseClick(w->Label_Cat_Over[2], Qt::LeftButton);
            EXPECT_EQ(Count(w), 1);
            Save_Screenshot(w, QStringLiteral("messaging_adressbook_payers") + suffix);
            w->reject();
        });
        Launchers().Form_AdressBook();
    };
    shoot(QString());
    // The left-to-right pictures are taken first because the language stays switched for the rest
    // of the test.
    Install_Shipped(Root, QStringLiteral("lng"));
    // The list alternates between an English text and its translation.
    Use_Language({"Adress book", "دفتر العناوين", "Patients", "المرضى", "Payers", "الدافعون", "LAB",
                  "المخبر", "Items", "عناصر",
                  "Select one of the data to use:", "اختر إحدى البيانات:", "Mobile:", "الجوال:",
                  "Telephone:", "الهاتف:", "Email:", "البريد:"});
    Book([](Form_AdressBook* w) {
        EXPECT_EQ(w->layoutDirection(), Qt::RightToLeft);
        w->reject();
    });
    Launchers().Form_AdressBook();
    shoot(QStringLiteral("_rtl"));
    // The choices were rejected and no contact was picked, so several openings of the book leave
    // the selection empty.
    EXPECT_TRUE(Msg_State().Selected_Contact.isEmpty());
}
