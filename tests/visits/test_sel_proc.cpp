#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QTest>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_hash.h"
#include "core/module_lng.h"
#include "core/practice_settings.h"
#include "keyboard.h"
#include "ui_test_support.h"
#include "users_settings/form_msg_pw_login.h"
#include "visits/form_sel_proc.h"
#include "visits/form_teeth_chart.h"
#include "visits/module_sel_proc.h"
#include "visits/visits_state.h"
#include "visits_fixture.h"

namespace {

class Sel_Proc : public Visits_Test {
  protected:
    Sel_Proc() { State().Settings.admin_hsh = Module_Hash::Hash_Text("secret", QString()); }
    static QStringList Entries(const QComboBox* combo) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
        return items;
    }
    // A picker shown as Select_Procedure leaves it before its own preset.
    // The picker takes the focus into its procedure box as it opens.
    static void Open(Form_Sel_Proc& w) {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        ASSERT_TRUE(Wait_Until([&w] { return QApplication::focusWidget() == w.Combo_Proc; }));
        QTest::qWait(20);
    }
    void Type_Password(const QString& password) {
        Script.Then("Form_MSG_PW_Login", [password](QWidget* w) {
            auto* prompt = static_cast<Form_MSG_PW_Login*>(w);
            ASSERT_TRUE(Keyboard::Focus(prompt->Text1));
            Keyboard::Type(password);
            Keyboard::Press(Qt::Key_Return);
        });
    }
};

}  // namespace

TEST_F(Sel_Proc, Kind_Filter_Compares_The_Whole_Show_In_Text) {
    Set_Catalogue({"All",    "111", "VD",    "110", "VL",    "101", "V",    "100",
                   "DL",     "11",  "D",     "10",  "L",     "1",   "None", "0",
                   "Padded", "011", "Empty", "",    "Blank", " 111"});
    const struct {
        const char* kind;
        QStringList listed;
    } cases[] = {
        {"visit", {"All", "VD", "VL", "V"}},
        {"deal", {"All", "VD", "DL", "D"}},
        {"lab", {"All", "VL", "DL", "L"}},
        {"Visit", {"All", "VD", "VL", "V", "DL", "D", "L", "None", "Padded", "Empty", "Blank"}},
        {"", {"All", "VD", "VL", "V", "DL", "D", "L", "None", "Padded", "Empty", "Blank"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Module_Sel_Proc::Procedure_Entries(State().Settings, c.kind, false), c.listed)
            << c.kind;
    // The picker's list is sorted; with no procedure for the kind it is empty.
    Visits().Sel_Proc_Kind = "deal";
    Form_Sel_Proc w;
    EXPECT_EQ(Entries(w.Combo_Proc), QStringList({"All", "D", "DL", "VD"}));
    Set_Catalogue({"Only visits", "100"});
    Form_Sel_Proc empty;
    EXPECT_EQ(empty.Combo_Proc->count(), 0);
}

TEST_F(Sel_Proc, Each_Opening_Lists_The_Catalogue_And_Language_As_They_Are_Now) {
    Set_Catalogue({"Crown", "111", "Bridge", "111", "Inlay", "0"});
    Practice_Settings& s = State().Settings;
    const auto opened = [](const char* kind) {
        Visits().Sel_Proc_Kind = kind;
        Form_Sel_Proc w;
        return Entries(w.Combo_Proc);
    };
    EXPECT_EQ(opened("visit"), QStringList({"Bridge", "Crown"}));
    EXPECT_EQ(opened("lab"), QStringList({"Bridge", "Crown"}));
    // Each change after an opening shows at the next one, whatever the kind asked before.
    s.Proc_Name_List.Set_List(1, "Abutment");
    EXPECT_EQ(opened("visit"), QStringList({"Abutment", "Crown"}));
    s.Proc_Show_In_List.Set_List(2, "100");
    EXPECT_EQ(opened("visit"), QStringList({"Abutment", "Crown", "Inlay"}));
    EXPECT_EQ(opened("lab"), QStringList({"Abutment", "Crown"}));
    (void)s.Proc_Name_List.AddItem("Post core");
    (void)s.Proc_Show_In_List.AddItem("111");
    EXPECT_EQ(opened("visit"), QStringList({"Abutment", "Crown", "Inlay", "Post core"}));
    s.Proc_Name_List.RemoveItem(0);
    s.Proc_Show_In_List.RemoveItem(0);
    EXPECT_EQ(opened("visit"), QStringList({"Abutment", "Inlay", "Post core"}));
    // A catalogue put in place whole, as loading the settings does, and one put back.
    const Practice_Settings before = s;
    Set_Catalogue({"Zed", "111"});
    EXPECT_EQ(opened("visit"), QStringList({"Zed"}));
    s = before;
    EXPECT_EQ(opened("visit"), QStringList({"Abutment", "Inlay", "Post core"}));
    // A language taken up, a word added to it, then English again.
    Use_Language({"Post core", "Facette"});
    EXPECT_EQ(opened("visit"), QStringList({"Abutment", "Facette", "Inlay"}));
    ASSERT_TRUE(Module_LNG::Parse_Vocabulary("$" + Module_Base64::Base64_Encode("Inlay", false) +
                                             "#" + Module_Base64::Base64_Encode("Onlay", false)));
    EXPECT_EQ(opened("visit"), QStringList({"Abutment", "Facette", "Onlay"}));
    ASSERT_EQ(Module_LNG::LNG_Load("en"), 0);
    EXPECT_EQ(opened("visit"), QStringList({"Abutment", "Inlay", "Post core"}));
}

TEST_F(Sel_Proc, Digits_From_The_Procedure_Box_And_Tooth_Boxes_Reach_The_Chart_Not_The_Note) {
    Set_Catalogue({"Crown removal", "111", "Crown", "111"});
    Visits().Sel_Proc_Kind = "visit";
    Form_Sel_Proc w;
    Open(w);
    QLineEdit* edit = w.Combo_Proc->lineEdit();
    // Main row, then keypad; then the same again unticks, the first with Shift.
    Keyboard::Type("4");
    Keyboard::Keypad("8");
    EXPECT_TRUE(w.Chart->Check_Teeth[48]->isChecked());
    EXPECT_EQ(w.Chart->Teeth(), "48");
    EXPECT_EQ(edit->text(), "");
    Keyboard::Press(Qt::Key_4, Qt::ShiftModifier);
    Keyboard::Type("8");
    EXPECT_FALSE(w.Chart->Check_Teeth[48]->isChecked());
    EXPECT_EQ(w.Chart->Teeth(), "");

    // A whole name, caret at its end: 2 then 6 ticks 26 and leaves the name.
    edit->setText("Crown");
    edit->end(false);
    Keyboard::Type("26");
    EXPECT_EQ(edit->text(), "Crown");
    EXPECT_EQ(w.Chart->Teeth(), "26");
    Keyboard::Type("19");
    EXPECT_EQ(edit->text(), "Crown");
    EXPECT_EQ(w.Chart->Teeth(), "26");

    // On a tooth box.
    QCheckBox* box = w.Chart->Check_Teeth[11];
    ASSERT_TRUE(Keyboard::Focus(box));
    Keyboard::Type("13");
    EXPECT_EQ(w.Chart->Teeth(), "13.26");
    Keyboard::Type("05");
    EXPECT_EQ(w.Chart->Teeth(), "13.26");
    EXPECT_EQ(edit->text(), "Crown");

    // Digits in the note stay there and tick nothing.
    ASSERT_TRUE(Keyboard::Focus(w.Text_Note));
    Keyboard::Type("1 x 21 and 48");
    EXPECT_EQ(w.Text_Note->text(), "1 x 21 and 48");
    EXPECT_EQ(w.Chart->Teeth(), "13.26");
    EXPECT_EQ(w.Chart->Model().Buffer(), "");

    // A click ticks; the unticked numbers turn light grey.
    QTest::mouseClick(w.Chart->Check_Teeth[17], Qt::LeftButton);
    EXPECT_EQ(w.Chart->Teeth(), "17.13.26");
    EXPECT_EQ(w.Chart->Check_Teeth[12]->palette().color(QPalette::WindowText),
              QColor(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(w.Chart->Check_Teeth[17]->palette().color(QPalette::WindowText), QColor(Qt::black));
}

TEST_F(Sel_Proc, Typed_Letters_Complete_From_The_List) {
    Set_Catalogue({"Filling", "111", "crown temporary", "111", "Crown", "111", "Cleaning", "111"});
    Visits().Sel_Proc_Kind = "visit";
    Form_Sel_Proc w;
    Open(w);
    QLineEdit* edit = w.Combo_Proc->lineEdit();
    // Sorted by character codes' collation: Cleaning, Crown, crown temporary, Filling.
    Keyboard::Type("cr");
    EXPECT_EQ(edit->text(), "Crown");
    EXPECT_EQ(edit->selectedText(), "own");
    Keyboard::Type("own t");
    EXPECT_EQ(edit->text(), "crown temporary");
    EXPECT_EQ(edit->selectedText(), "emporary");
    // Backspace takes the completed part off and does not complete again.
    Keyboard::Press(Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "crown t");
    // Letters no entry begins with stay as typed.
    edit->clear();
    Keyboard::Type("Xray");
    EXPECT_EQ(edit->text(), "Xray");
    EXPECT_EQ(edit->selectedText(), "");
}

TEST_F(Sel_Proc, Letters_Typed_On_Search_On_But_A_New_Start_Or_A_New_List_Searches_Again) {
    Set_Catalogue({"Crown", "111", "Bridge", "111", "Crown lengthening", "111"});
    Visits().Sel_Proc_Kind = "visit";
    Form_Sel_Proc w;
    Open(w);
    QLineEdit* edit = w.Combo_Proc->lineEdit();
    Keyboard::Type("cr");
    EXPECT_EQ(edit->text(), "Crown");
    Keyboard::Type("own ");
    EXPECT_EQ(edit->text(), "Crown lengthening");
    // After letters nothing begins with, a text that does not go on from them searches anew.
    edit->clear();
    Keyboard::Type("xb");
    EXPECT_EQ(edit->text(), "xb");
    edit->clear();
    Keyboard::Type("b");
    EXPECT_EQ(edit->text(), "Bridge");
    // A list handed over anew is searched from its start.
    edit->clear();
    Keyboard::Type("cr");
    EXPECT_EQ(edit->text(), "Crown");
    static_cast<QStringListModel*>(w.Combo_Proc->model())->setStringList({"Crown", "Zed"});
    edit->setText("cr");
    Keyboard::Type("o");
    EXPECT_EQ(edit->text(), "Crown");
    EXPECT_EQ(edit->selectedText(), "wn");
}

TEST_F(Sel_Proc, Chart_Switch_Keeps_The_Ticked_Teeth) {
    Visits().Sel_Proc_Kind = "visit";
    Form_Sel_Proc w;
    Open(w);
    Form_Teeth_Chart* c = w.Chart;
    c->Set_Teeth("11");
    EXPECT_TRUE(c->Picture_Perm->isVisible() && c->Label_Adult->isVisible());
    EXPECT_FALSE(c->Picture_Prim->isVisible() || c->Label_Baby->isVisible());
    QTest::mouseClick(c->Chart_Switch, Qt::LeftButton);
    EXPECT_TRUE(c->Picture_Prim->isVisible() && c->Label_Baby->isVisible() &&
                c->Image_Baby->isVisible());
    EXPECT_FALSE(c->Picture_Perm->isVisible() || c->Image_Adult->isVisible());
    QTest::mouseClick(c->Check_Teeth[54], Qt::LeftButton);
    EXPECT_EQ(c->Teeth(), "11.54");
    QTest::mouseClick(c->Chart_Switch, Qt::LeftButton);
    EXPECT_TRUE(c->Picture_Perm->isVisible());
    EXPECT_EQ(c->Teeth(), "11.54");
    Save_Screenshot(&w, "sel_proc_en");
}

TEST_F(Sel_Proc, Select_Procedure_Hands_Back_Ok_And_Nothing_On_Escape) {
    // Escape after a preset: nothing comes back.
    Script.Then("Form_Sel_Proc", [](QWidget* w) {
        auto* p = static_cast<Form_Sel_Proc*>(w);
        EXPECT_EQ(p->Combo_Proc->currentText(), "Crown");
        EXPECT_EQ(p->Chart->Teeth(), "18.11");
        EXPECT_EQ(p->Text_Note->text(), "note");
        EXPECT_TRUE(p->Text_Note->isVisible());
        ASSERT_TRUE(Keyboard::Focus(p->Combo_Proc));
        Keyboard::Press(Qt::Key_Escape);
    });
    EXPECT_FALSE(Module_Fun::Select_Procedure("Crown", "note", "11.18.x", "visit"));
    const Visits_State& v = Visits();
    EXPECT_EQ(v.Sel_Proc_Name + v.Sel_Proc_Teeth + v.Sel_Proc_Note, "");
    EXPECT_EQ(v.Sel_Proc_Kind, "visit");

    // Enter in the procedure box confirms.
    Script.Then("Form_Sel_Proc", [](QWidget* w) {
        auto* p = static_cast<Form_Sel_Proc*>(w);
        ASSERT_TRUE(Keyboard::Focus(p->Chart->Check_Teeth[21]));
        Keyboard::Type("21");
        // The note selects its whole text as it gets the focus; End goes after it.
        ASSERT_TRUE(Keyboard::Focus(p->Text_Note));
        Keyboard::Press(Qt::Key_End);
        Keyboard::Type(" more");
        ASSERT_TRUE(Keyboard::Focus(p->Combo_Proc));
        Keyboard::Press(Qt::Key_Return);
    });
    EXPECT_TRUE(Module_Fun::Select_Procedure("My own", "note", "11", "visit"));
    EXPECT_EQ(v.Sel_Proc_Name, "My own");
    EXPECT_EQ(v.Sel_Proc_Teeth, "11.21");
    EXPECT_EQ(v.Sel_Proc_Note, "note more");

    // Ok with an empty procedure: false, the teeth all the same.
    Script.Then("Form_Sel_Proc", [](QWidget* w) {
        auto* p = static_cast<Form_Sel_Proc*>(w);
        p->Combo_Proc->setEditText("");
        QTest::mouseClick(p->Chart->Check_Teeth[36], Qt::LeftButton);
        QTest::mouseClick(p->Label_Ok, Qt::LeftButton);
    });
    EXPECT_FALSE(Module_Fun::Select_Procedure("Crown", "", "", "visit"));
    EXPECT_EQ(v.Sel_Proc_Teeth, "36");

    // An agreement's procedure takes no note.
    Script.Then("Form_Sel_Proc", [](QWidget* w) {
        auto* p = static_cast<Form_Sel_Proc*>(w);
        EXPECT_FALSE(p->Text_Note->isVisible() || p->Label_Note->isVisible() ||
                     p->Line_Note->isVisible());
        EXPECT_EQ(p->Text_Note->text(), "");
        ASSERT_TRUE(Keyboard::Focus(p->Combo_Proc));
        Keyboard::Press(Qt::Key_Enter);
    });
    EXPECT_TRUE(Module_Fun::Select_Procedure("Crown", "passed in", "11", "deal"));
    EXPECT_EQ(v.Sel_Proc_Name, "Crown");
    EXPECT_EQ(v.Sel_Proc_Note, "");
    EXPECT_EQ(v.Sel_Proc_Teeth, "11");
    EXPECT_EQ(v.Sel_Proc_Kind, "deal");
    EXPECT_EQ(Script.Pending(), 0);
}

TEST_F(Sel_Proc, Names_Under_Arabic_Are_Shown_Translated_And_Come_Back_Stored) {
    Set_Catalogue({"Crown", "111", "Filling", "111", "Gold onlay", "100"});
    Use_Language({"Crown", QString::fromUtf8("تاج"), "Filling", QString::fromUtf8("حشوة"),
                  "Procedure", QString::fromUtf8("الإجراء"), "Ok", QString::fromUtf8("موافق")});
    Script.Then("Form_Sel_Proc", [](QWidget* w) {
        auto* p = static_cast<Form_Sel_Proc*>(w);
        EXPECT_EQ(p->windowTitle(), QString::fromUtf8("الإجراء"));
        EXPECT_EQ(p->layoutDirection(), Qt::RightToLeft);
        EXPECT_EQ(p->Combo_Proc->currentText(), QString::fromUtf8("تاج"));
        EXPECT_TRUE(Entries(p->Combo_Proc).contains(QString::fromUtf8("حشوة")));
        // A name without an entry shows as it is.
        EXPECT_TRUE(Entries(p->Combo_Proc).contains("Gold onlay"));
        // The panels move to the mirrored side; the patient's right stays in the left column.
        const auto x = [p](QWidget* c) { return c->mapTo(p, QPoint(0, 0)).x(); };
        EXPECT_GT(x(p->Chart), x(p->Combo_Proc));
        EXPECT_LT(x(p->Chart->Check_Teeth[18]), x(p->Chart->Check_Teeth[28]));
        Save_Screenshot(p, "sel_proc_rtl");
        p->Combo_Proc->setEditText(QString::fromUtf8("حشوة"));
        QTest::mouseClick(p->Label_Ok, Qt::LeftButton);
    });
    EXPECT_TRUE(Module_Fun::Select_Procedure("Crown", "", "", "visit"));
    EXPECT_EQ(Visits().Sel_Proc_Name, "Filling");
    // A name of the user's own comes back as typed.
    Script.Then("Form_Sel_Proc", [](QWidget* w) {
        auto* p = static_cast<Form_Sel_Proc*>(w);
        p->Combo_Proc->setEditText(QString::fromUtf8("تنظيف خاص"));
        QTest::mouseClick(p->Label_Ok, Qt::LeftButton);
    });
    EXPECT_TRUE(Module_Fun::Select_Procedure("", "", "", "visit"));
    EXPECT_EQ(Visits().Sel_Proc_Name, QString::fromUtf8("تنظيف خاص"));
}

TEST_F(Sel_Proc, Catalogue_Button_Asks_The_Administrator_Password) {
    Set_Catalogue({"Zeta", "111", "Alpha", "111", "Mid", "111"});
    Visits().Sel_Proc_Kind = "visit";
    Form_Sel_Proc w;
    Open(w);
    w.Combo_Proc->setEditText("Alpha");
    w.Chart->Set_Teeth("11");
    w.Text_Note->setText("kept");
    const QStringList sorted = {"Alpha", "Mid", "Zeta"};
    ASSERT_EQ(Entries(w.Combo_Proc), sorted);

    // Nothing entered; then a wrong password: the list and the box stay.
    Script.Then("Form_MSG_PW_Login", [](QWidget* w) {
        ASSERT_TRUE(Keyboard::Focus(static_cast<Form_MSG_PW_Login*>(w)->Text1));
        Keyboard::Press(Qt::Key_Escape);
    });
    QTest::mouseClick(w.Image_Edit, Qt::LeftButton);
    Type_Password("wrong");
    QTest::mouseClick(w.Image_Edit, Qt::LeftButton);
    ASSERT_EQ(Script.Messages.size(), 1);
    EXPECT_EQ(Script.Messages[0].Title, "Access denied");
    EXPECT_TRUE(Script.Messages[0].Text.startsWith("The administrator password is incorrect"));
    EXPECT_EQ(Entries(w.Combo_Proc), sorted);
    EXPECT_EQ(w.Combo_Proc->currentText(), "Alpha");

    // The right one opens the catalogue; afterwards the list is in catalogue order.
    Type_Password("secret");
    Script.Then("Form_Procedures", [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    QTest::mouseClick(w.Image_Edit, Qt::LeftButton);
    EXPECT_EQ(Script.Pending(), 0);
    EXPECT_EQ(Entries(w.Combo_Proc), QStringList({"Zeta", "Alpha", "Mid"}));
    EXPECT_EQ(w.Combo_Proc->currentText(), "");
    EXPECT_EQ(w.Chart->Teeth(), "11");
    EXPECT_EQ(w.Text_Note->text(), "kept");
}

TEST_F(Sel_Proc, Agreement_Chart_Takes_Digits_Only_From_Its_Procedure_Box_And_Tooth_Boxes) {
    QWidget host;
    auto* chart = new Form_Teeth_Chart(Module_Teeth_Chart::Chart_Host::Deal, &host);
    auto* combo = new QComboBox(&host);
    combo->addItems({"Crown", "Bridge"});
    chart->Attach_Procedure_Box(combo);
    combo->clearEditText();
    auto* price = new QLineEdit(&host);
    QStringList changes;
    QObject::connect(chart, &Form_Teeth_Chart::Teeth_Changed,
                     [&changes](const QString& teeth) { changes << teeth; });
    chart->Load_Pictures(Qt::white);
    EXPECT_FALSE(chart->Image1->pixmap().isNull());
    EXPECT_EQ(chart->Label_Adult->text(), "temporary");
    EXPECT_EQ(chart->Label_Baby->text(), "permanent");
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    // A price with digits ticks nothing and keeps its digits.
    ASSERT_TRUE(Keyboard::Focus(price));
    Keyboard::Type("1250");
    EXPECT_EQ(price->text(), "1250");
    EXPECT_EQ(chart->Teeth(), "");
    ASSERT_TRUE(Keyboard::Focus(combo));
    Keyboard::Type("b12");
    EXPECT_EQ(combo->currentText(), "Bridge");
    EXPECT_EQ(chart->Teeth(), "12");
    EXPECT_EQ(changes, QStringList({"12"}));
    // Unticked numbers stay grey in the agreement editor.
    EXPECT_EQ(chart->Check_Teeth[11]->palette().color(QPalette::WindowText),
              QColor(0x80, 0x80, 0x80));
    // A list shown as given until a box changes.
    chart->Set_Teeth_Label("x.99");
    EXPECT_EQ(chart->Teeth(), "x.99");
    chart->Set_Teeth("12.x");
    EXPECT_EQ(chart->Teeth(), "12");
    chart->Set_Teeth("");
    EXPECT_EQ(chart->Teeth(), "");
    EXPECT_EQ(changes, QStringList({"12", "12", ""}));
}
