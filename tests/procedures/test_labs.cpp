/*
 * Drives the laboratory list, its details window and the laboratory picker through clicks, keys
 * and direct calls, then checks the settings file, the settings in memory and the rows shown. A
 * details or picker window is answered by a handler queued with Script.Then, which has to be
 * queued before the call that opens the window. The list window keeps its edits to itself until it
 * is saved, so the tests compare the file or State().Settings after closing it. The last test
 * turns to the list's tool tips, in both reading directions.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_fun.h"
#include "core/module_fun_helpers.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "core/module_settings.h"
#include "keyboard.h"
#include "procedures/form_lab_list.h"
#include "procedures/form_sel_lab.h"
#include "procedures/module_labs.h"
#include "procedures_fixture.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"

namespace {

// Name and message template are stored as Base64, whose alphabet has neither "#" nor ";", so they
// cannot clash with the separators of the stored list. Phone and e-mail are stored plain.
QString Stored(const QString& text) {
    return Module_Base64::Base64_Encode(text, false);
}

class Labs : public Procedures_Test {
  protected:
    // The practice settings as a new installation has them: no laboratories stored.
    void New_Installation() {
        ASSERT_TRUE(Module_IO::Write_File(
            Root.File("Info.KV1"),
            Module_Fun::Seal_Hash("<file_type>vostrika_info</file_type><file_version>1"
                                  "</file_version><contents><vostid>1000</vostid></contents>"),
            false));
        // Writing the file does not touch State().Settings; loading puts the new contents there.
        Module_Fun::Load_Info_Settings();
    }
    // Laboratories are joined by ";" and the fields of one by "#", in the order name, id, phone,
    // e-mail, template. X with id 5, phone 555 1 and no e-mail reads name#5#555 1##template, with
    // name and template encoded.
    QString Lab_Value() const {
        return Module_Fun::Get_Text_Between(Info_File(), "<lab>", "</lab>", QString());
    }
    // Counts the lines of IN_Info.KV1 whose text after the first space equals what: "12 lab id"
    // counts for "lab id" but not for "default lab id". Callers compare the count before and after
    // a step, so lines from earlier steps do not matter.
    int Described(const QString& what) const {
        int n = 0;
        for (const QString& line : QString::fromUtf8(Root.Get("IN_Info.KV1")).split('\n'))
            n += line.section(' ', 1).trimmed() == what ? 1 : 0;
        return n;
    }
    void Type_Details(const QString& name, const QString& phone, const QString& template_text) {
        // Captured by copy, because the handler runs when the window opens, after these parameters
        // are gone.
        Script.Then("Form_LAB_List_Info", [=](QWidget* w) {
            auto* d = static_cast<Form_LAB_List_Info*>(w);
            d->Text_Name->setText(name);
            d->Text_Phone->setText(phone);
            d->Text_MSG->setPlainText(template_text);
            d->Label_Ok->click();
        });
    }
    static QStringList Rows(const Form_LAB_List& w) {
        QStringList out;
        for (int i = 0; i < w.List1->count(); ++i) out << w.List1->item(i)->text();
        return out;
    }
};

}  // namespace

TEST_F(Labs, A_New_Installation_Lists_Unknown_And_Adding_X_Is_Saved) {
    New_Installation();
    Form_LAB_List w;
    w.show();
    EXPECT_EQ(Rows(w), QStringList{"unknown"});
    // List2 runs parallel to List1 and holds the id of each row, so List2[1] further down is the
    // id of X.
    EXPECT_EQ(w.List2, QStringList{"0"});
    // Two answers for the two Add_LAB calls below: one types a laboratory and accepts it, the
    // other closes the window. That is why the list gains one row, not two.
    Type_Details("X", "555 1", "Hello %PatientFirstName%");
    Script.Then("Form_LAB_List_Info", [](QWidget* w) {
        // The details window carries what was typed, not the list's first laboratory.
        EXPECT_EQ(static_cast<Form_LAB_List_Info*>(w)->Text_Name->text(), "");
        w->close();
    });
    w.Add_LAB();
    // Counted after the first call, so that the rise by one belongs to the second call alone.
    const int before = Described("lab id");
    w.Add_LAB();
    EXPECT_EQ(Described("lab id"), before + 1);
    EXPECT_EQ(Rows(w), (QStringList{"unknown", "X"}));
    const QString id = w.List2[1];
    ASSERT_FALSE(id.isEmpty());
    ASSERT_TRUE(Keyboard::Activate(&w));
    Keyboard::Press(Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());
    // The leading ";" shows that X follows another laboratory, and the empty field between the two
    // "#" is the e-mail left blank.
    EXPECT_TRUE(Lab_Value().endsWith(";" + Stored("X") + "#" + id + "#555 1##" +
                                     Stored("Hello %PatientFirstName%")))
        << Lab_Value().toStdString();
    EXPECT_EQ(State().Settings.LAB_Name_List.List(1), "X");
}

TEST_F(Labs, Escape_Drops_Every_Change_And_Separators_Are_Refused) {
    New_Installation();
    // Saved once first, so that the text compared after Escape is the program's own output and not
    // the short file written by hand.
    ASSERT_TRUE(Module_Fun::Save_Info_Settings());
    const QString file = Info_File();
    Form_LAB_List w;
    w.show();
    Script.Then("Form_LAB_List_Info", [](QWidget* w) {
        auto* d = static_cast<Form_LAB_List_Info*>(w);
        d->Text_Name->setText("Renamed");
        d->Text_Phone->setText("1#2");
        d->Label_Ok->click();
        // A refusal leaves the window open with its texts, so the same handler can correct the
        // field and try again; the third click is the one accepted.
        EXPECT_TRUE(d->isVisible());
        d->Text_Phone->setText("12");
        d->Text_Email->setText("a;b@x");
        d->Label_Ok->click();
        EXPECT_TRUE(d->isVisible());
        d->Text_Email->setText("lab@x");
        d->Label_Ok->click();
    });
    w.Edit_LAB(0);
    // Each refusal names the field and the character it cannot hold.
    ASSERT_EQ(Script.Messages.size(), 2);
    EXPECT_EQ(Script.Messages[0].Title, "LAB details");
    EXPECT_EQ(Script.Messages[0].Text, "The field \"Phone\" may not contain \"#\".");
    EXPECT_EQ(Script.Messages[1].Text, "The field \"Email\" may not contain \";\".");
    EXPECT_EQ(Rows(w), QStringList{"Renamed"});
    ASSERT_TRUE(Keyboard::Activate(&w));
    Keyboard::Press(Qt::Key_Escape);
    // The rename was accepted by the details window and shows in the list, yet neither the file
    // nor the settings in memory have it: Escape drops what only the list window held.
    EXPECT_EQ(Info_File(), file);
    EXPECT_EQ(State().Settings.LAB_Name_List.List(0), "unknown");
    EXPECT_EQ(State().Settings.LAB_Phone_List.List(0), "");
}

// A phone pasted from a spreadsheet with its cell's line break, and each character the list
// cannot hold in the phone or the e-mail: saved as the box showed it, or refused in the
// details window with its field named; the list's Save then writes.
TEST_F(Labs, A_Pasted_Phone_Is_Saved_As_Shown_And_A_Refused_Character_Is_Named) {
    New_Installation();
    // Static, so that the handler below can read it without a capture.
    static const struct {
        const char *phone, *email, *text;
    } refused[] = {
        {"1#2", "", "The field \"Phone\" may not contain \"#\"."},
        {"1;2", "", "The field \"Phone\" may not contain \";\"."},
        {"<12>", "", "The field \"Phone\" may not contain \"<\"."},
        {"12", "lab#1@x", "The field \"Email\" may not contain \"#\"."},
        {"12", "lab@x>", "The field \"Email\" may not contain \">\"."},
    };
    Form_LAB_List w;
    w.show();
    Script.Then("Form_LAB_List_Info", [](QWidget* w) {
        auto* d = static_cast<Form_LAB_List_Info*>(w);
        for (const auto& c : refused) {
            d->Text_Phone->setText(c.phone);
            d->Text_Email->setText(c.email);
            d->Label_Ok->click();
            EXPECT_TRUE(d->isVisible()) << c.text;
        }
        d->Text_Name->setText("Nile Lab");
        d->Text_Email->setText("lab@nile.example\n");
        EXPECT_TRUE(Keyboard::Focus(d->Text_Phone));
        // The box still holds "12" from the last refused case; without the selection the pasted
        // number would be joined to it.
        d->Text_Phone->selectAll();
        QGuiApplication::clipboard()->setText("0123 456 789\n");
        Keyboard::Press(Qt::Key_V, Qt::ControlModifier);
        d->Label_Ok->click();
        EXPECT_FALSE(d->isVisible());
    });
    w.Edit_LAB(0);
    QStringList texts, expected;
    for (const auto& m : Script.Messages) texts << m.Text;
    for (const auto& c : refused) expected << c.text;
    EXPECT_EQ(texts, expected);
    // Cleared so that the check after Save sees only messages raised by saving.
    Script.Messages.clear();
    w.Save();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(Script.Messages.isEmpty());
    // The id stays 0 although the name changed, the line breaks after phone and e-mail are gone,
    // and nothing follows the last "#" because the template is empty.
    EXPECT_EQ(Lab_Value(), Stored("Nile Lab") + "#0#0123 456 789#lab@nile.example#");
    // Read back from the file, so the next check covers loading as well as saving.
    Module_Fun::Load_Info_Settings();
    EXPECT_EQ(State().Settings.LAB_Phone_List.List(0), "0123 456 789");
}

TEST_F(Labs, Removing_All_And_Saving_Writes_Default_LAB) {
    Set_Labs({"Lab One", "Dental Lab"});
    Form_LAB_List w;
    w.show();
    w.Remove_LAB();  // no row chosen
    EXPECT_EQ(w.List1->count(), 2);
    while (w.List1->count() > 0) {
        // The rows move up after each removal, so row 0 is chosen anew until none is left.
        w.List1->setCurrentRow(0);
        w.Remove_LAB();
    }
    const int before = Described("default lab id");
    w.Save();
    EXPECT_FALSE(w.isVisible());
    // Saving an empty list takes one new id and writes one laboratory with it; its phone, e-mail
    // and template are empty, hence the closing "###".
    EXPECT_EQ(Described("default lab id"), before + 1);
    EXPECT_TRUE(Lab_Value().startsWith(Stored("Default LAB") + "#"));
    EXPECT_TRUE(Lab_Value().endsWith("###"));
    // The default goes to the file only; the list in memory stays empty.
    EXPECT_EQ(State().Settings.LAB_ID_List.ListCount(), 0);
}

TEST_F(Labs, The_Picker_Gives_The_Chosen_Id_Or_Nothing) {
    // Two equal names and an empty one: the name cannot tell the rows apart, so the result has to
    // follow the row. The ids expected are L1, L2 and L3 in this order.
    Set_Labs({"Same", "Same", ""});
    const auto pick = [this](std::function<void(Form_Sel_LAB*)> action) {
        Script.Then("Form_Sel_LAB",
                    [action](QWidget* w) { action(static_cast<Form_Sel_LAB*>(w)); });
        return Launchers().Select_LAB();
    };
    EXPECT_EQ(pick([](Form_Sel_LAB* p) {
                  EXPECT_EQ(p->List1->count(), 3);
                  EXPECT_TRUE(p->List1->selectedItems().isEmpty());
                  p->Label_Ok->click();  // nothing chosen: stays open
                  EXPECT_TRUE(p->isVisible());
                  p->List1->setCurrentRow(1);
                  p->Label_Ok->click();
              }),
              "L2");
    EXPECT_EQ(pick([](Form_Sel_LAB* p) {
                  p->List1->setCurrentRow(2);
                  // The signal is emitted directly, without a mouse; it must choose the row with
                  // no click on Label_Ok.
                  emit p->List1->itemDoubleClicked(p->List1->item(2));
              }),
              "L3");
    EXPECT_EQ(pick([](Form_Sel_LAB* p) {
                  p->List1->setCurrentRow(0);
                  EXPECT_TRUE(Keyboard::Activate(p));
                  Keyboard::Press(Qt::Key_Escape);
              }),
              "");
    EXPECT_EQ(pick([](Form_Sel_LAB* p) {
                  p->List1->setCurrentRow(0);
                  EXPECT_TRUE(Keyboard::Focus(p->List1));
                  Keyboard::Press(Qt::Key_Return);
              }),
              "L1");
}

TEST_F(Labs, A_Long_Name_Shows_Whole_In_Its_Tip_English_And_Right_To_Left) {
    Practice_Settings& s = State().Settings;
    const QString long_name = "Smile Dental Laboratory and Prosthetics Centre of the North";
    // Three cases for the tip: a name that fits and gets none, a long English one and a long
    // Arabic one.
    Module_Labs::Set_LAB(s, Module_Labs::Add_LAB(s), "Smile Dental Laboratory", "0112345678",
                         "orders@smile-lab.example", "");
    Module_Labs::Set_LAB(s, Module_Labs::Add_LAB(s), long_name, "", "", "");
    Module_Labs::Set_LAB(
        s, Module_Labs::Add_LAB(s),
        QString::fromUtf8(
            "مختبر الابتسامة لطب الأسنان والتركيبات والتقويم في المنطقة الشمالية من المدينة"),
        "", "", "");
    const auto check = [&](const char* shot) {
        Form_LAB_List w;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        const QSize list_size = w.List1->size();
        const auto tip_of = [&w](int row) {
            // A tip still up from the row before could be read as this row's, so it has to be gone
            // first.
            QToolTip::hideText();
            EXPECT_TRUE(Wait_Until([] { return !QToolTip::isVisible(); }, 3000));
            const QRect at = w.List1->visualItemRect(w.List1->item(row));
            return Shown_Tool_Tip(w.List1->viewport(), QPoint(at.left() + 30, at.center().y()));
        };
        // Rows are counted from the end, because the list may already hold others before the three
        // added here.
        const int rows = w.List1->count();
        ASSERT_GE(rows, 3);
        EXPECT_EQ(tip_of(rows - 3), "") << shot;
        EXPECT_EQ(tip_of(rows - 2), long_name) << shot;
        EXPECT_EQ(tip_of(rows - 1), w.List1->item(rows - 1)->text()) << shot;
        // The list keeps its size.
        EXPECT_EQ(w.List1->size(), list_size);
        Save_Screenshot(&w, shot);
    };
    check("lab_list_long_names_en");
    Install_Shipped(Root, "lng");
    ASSERT_EQ(Module_LNG::LNG_Load("ar"), 0);
    // check builds a new window on each call, so this one is created with Arabic already loaded.
    check("lab_list_long_names_rtl");
    Module_LNG::LNG_Load("en");
}
