#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <functional>
#include <memory>

#include "core/module_lng.h"
#include "keyboard.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_patient_file.h"
#include "real_display.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"
#include "visits/form_patient_deal.h"
#include "visits/form_patient_visit.h"
#include "visits/form_sel_proc.h"
#include "visits/form_teeth_chart.h"
#include "visits/visits_state.h"
#include "visits_fixture.h"

namespace {

using Layout = Keyboard::Layout;

// Two keys down at once, the first or the second coming up first.
QList<Keyboard::Move> Overlap(Qt::Key first, Qt::Key second, bool first_up_first) {
    return {{first, true},
            {second, true},
            {first_up_first ? first : second, false},
            {first_up_first ? second : first, false}};
}

// The two windows that hold the teeth chart beside a procedure box.
enum class Host { Picker, Deal };

const char* Name_Of(Host host) {
    return host == Host::Picker ? "picker" : "agreement";
}

struct Host_Window {
    std::unique_ptr<QDialog> Window;
    QComboBox* Combo = nullptr;
    Form_Teeth_Chart* Chart = nullptr;
    QLineEdit* Note = nullptr;
    QLineEdit* Price = nullptr;  // the agreement's
};

class Typed_Teeth : public Visits_Test {
  protected:
    Typed_Teeth() {
        Set_Catalogue({"Cleaning", "111", "Crown", "111", "crown temporary", "111", "تاج مؤقت",
                       "111", "Filling", "111"});
        Ann = Add_Patient("7301", "Ann", "2024/05/10");
        Visits().Sel_Proc_Kind = "visit";
    }
    // The window shown and active, its procedure box preset, the focus where the window puts
    // it as it opens.
    Host_Window Open(Host host, const QString& preset = QString()) {
        Host_Window h;
        if (host == Host::Picker) {
            auto* w = new Form_Sel_Proc;
            h.Window.reset(w);
            h.Combo = w->Combo_Proc;
            h.Chart = w->Chart;
            h.Note = w->Text_Note;
        } else {
            auto* w = new Form_Patient_Deal;
            w->Start_New(QString::number(Ann));
            h.Window.reset(w);
            h.Combo = w->Combo_Proc;
            h.Chart = w->Chart;
            h.Note = w->Text_Note;
            h.Price = w->Text_Price;
        }
        h.Combo->setEditText(preset);
        h.Window->show();
        h.Window->activateWindow();
        EXPECT_TRUE(Ready(h.Window.get(), h.Combo));
        return h;
    }
    // The window is up, active, with the focus where it puts it as it opens.
    static bool Ready(QWidget* window, QWidget* focus) {
        const bool ready = QTest::qWaitForWindowActive(window) &&
                           Wait_Until([focus] { return QApplication::focusWidget() == focus; });
        QTest::qWait(20);
        return ready;
    }
    // A click into the box, as a user gives it the focus.
    static void Click_Into(QWidget* box, QWidget* focus) {
        ASSERT_TRUE(Real_Display::Click(box));
        ASSERT_TRUE(Wait_Until([focus] { return QApplication::focusWidget() == focus; }))
            << "the click gave the focus to "
            << (QApplication::focusWidget()
                    ? QApplication::focusWidget()->objectName().toStdString()
                    : std::string("nothing"));
        // The box selects its whole text once it has the focus.
        QTest::qWait(20);
    }
    // A click back into the procedure box from the note, as after typing a note or a price:
    // the box selects its whole text as it gets the focus.
    static void Click_Into_Procedure(const Host_Window& h) {
        Click_Into(h.Note, h.Note);
        Click_Into(h.Combo->lineEdit(), h.Combo);
    }
    // Ann's agreement "Fill", stored, with no teeth.
    void Store_Agreement_Fill() {
        ASSERT_TRUE(Patient(Ann).Add_New_Deal("d1", "Fill", "", "2024/05/01", "", "100", "0", ""));
        ASSERT_EQ(Module_DB::Write_Patient_File("7301", true, "id_change"),
                  Module_DB::Save_Result::Stored);
    }
    int Ann = 0;
};

}  // namespace

// With the focus where a click puts it, the keys of a tooth number reach the chart in both
// windows, from the main row, the keypad, with Shift and on an Arabic keyboard, and the box is
// left as it was; digits typed anywhere else stay where they were typed.
TEST_F(Typed_Teeth, Tooth_Numbers_Typed_On_A_Keyboard_Tick_Their_Tooth_In_Both_Windows) {
    Real_Display::Also_On_Display(240000);
    const struct Case {
        const char* name;
        Layout layout;
        const char* preset;
        std::function<void(const Host_Window&)> type;
        const char* teeth;
        const char* box;
        const char* buffer = "";
        const char* selected = nullptr;  // the box's selection afterwards, where it matters
        int cursor = -1;                 // its caret afterwards, where it matters
    } cases[] = {
        {"main row", Layout::US, "", [](const Host_Window&) { Keyboard::Type("48"); }, "48", ""},
        {"twice unticks", Layout::US, "",
         [](const Host_Window&) {
             Keyboard::Type("48");
             Keyboard::Type("48");
         },
         "", ""},
        {"keypad", Layout::US, "", [](const Host_Window&) { Keyboard::Keypad("48"); }, "48", ""},
        {"Shift on a US keyboard", Layout::US, "",
         [](const Host_Window&) {
             Keyboard::Press(Qt::Key_4, Qt::ShiftModifier);
             Keyboard::Press(Qt::Key_8, Qt::ShiftModifier);
         },
         "48", ""},
        {"Arabic digits", Layout::Arabic_Digits, "",
         [](const Host_Window&) {
             Keyboard::Press(Qt::Key_4);
             Keyboard::Press(Qt::Key_8);
         },
         "48", ""},
        {"Arabic keypad", Layout::Arabic_Digits, "",
         [](const Host_Window&) { Keyboard::Keypad("48"); }, "48", ""},
        {"after a name", Layout::US, "",
         [](const Host_Window&) { Keyboard::Type("My own work2136"); }, "21.36", "My own work"},
        {"over a name the click selected", Layout::US, "Filling",
         [](const Host_Window&) { Keyboard::Type("48"); }, "48", "Filling"},
        {"inside a name", Layout::US, "Filling",
         [](const Host_Window&) {
             Keyboard::Press(Qt::Key_Home);
             Keyboard::Press(Qt::Key_Right);
             Keyboard::Press(Qt::Key_Right);
             Keyboard::Type("26");
         },
         "26", "Filling"},
        {"a name ending in the number", Layout::US, "Implant 36",
         [](const Host_Window&) {
             Keyboard::Press(Qt::Key_End);
             Keyboard::Type("36");
         },
         "36", "Implant 36"},
        {"no such tooth", Layout::US, "",
         [](const Host_Window&) { Keyboard::Type("My own work19"); }, "", "My own work"},
        {"Shift's punctuation in a name", Layout::US, "",
         [](const Host_Window&) { Keyboard::Type("Xray (1"); }, "", "Xray (1"},
        {"a letter between the digits", Layout::US, "",
         [](const Host_Window&) { Keyboard::Type("4x8"); }, "48", "4x8"},
        {"a held digit counts once", Layout::US, "",
         [](const Host_Window&) {
             Keyboard::Hold(Qt::Key_4, 2);
             Keyboard::Type("8");
         },
         "48", ""},
        {"pasted digits", Layout::US, "",
         [](const Host_Window&) {
             QGuiApplication::clipboard()->setText("48");
             Keyboard::Press(Qt::Key_V, Qt::ControlModifier);
         },
         "", "48"},
        // At typing speed the second key goes down before the first comes up.
        {"overlapping, the first up first", Layout::US, "",
         [](const Host_Window&) { Keyboard::Moves(Overlap(Qt::Key_4, Qt::Key_8, true)); }, "48",
         ""},
        {"overlapping, the second up first", Layout::US, "",
         [](const Host_Window&) { Keyboard::Moves(Overlap(Qt::Key_4, Qt::Key_8, false)); }, "48",
         ""},
        {"overlapping after a name", Layout::US, "",
         [](const Host_Window&) {
             Keyboard::Type("My own work");
             Keyboard::Moves(Overlap(Qt::Key_2, Qt::Key_1, true));
             Keyboard::Moves(Overlap(Qt::Key_3, Qt::Key_6, false));
         },
         "21.36", "My own work"},
        {"overlapping over a name the click selected", Layout::US, "Filling",
         [](const Host_Window&) { Keyboard::Moves(Overlap(Qt::Key_4, Qt::Key_8, true)); }, "48",
         "Filling", "", "Filling"},
        {"overlapping over a selected name, the second up first", Layout::US, "Filling",
         [](const Host_Window&) { Keyboard::Moves(Overlap(Qt::Key_4, Qt::Key_8, false)); }, "48",
         "Filling", "", "Filling"},
        {"overlapping inside a name", Layout::US, "Filling",
         [](const Host_Window&) {
             Keyboard::Press(Qt::Key_Home);
             Keyboard::Press(Qt::Key_Right);
             Keyboard::Press(Qt::Key_Right);
             Keyboard::Moves(Overlap(Qt::Key_4, Qt::Key_8, true));
             Keyboard::Moves(Overlap(Qt::Key_2, Qt::Key_6, false));
         },
         "26.48", "Filling", "", "", 2},
        {"overlapping on the keypad", Layout::US, "Filling",
         [](const Host_Window&) {
             Keyboard::Moves(Overlap(Qt::Key_4, Qt::Key_8, false), Qt::KeypadModifier);
             Keyboard::Moves(Overlap(Qt::Key_2, Qt::Key_6, true), Qt::KeypadModifier);
         },
         "26.48", "Filling", "", "Filling"},
        {"overlapping with Shift", Layout::US, "Filling",
         [](const Host_Window&) {
             Keyboard::Moves(Overlap(Qt::Key_4, Qt::Key_8, false), Qt::ShiftModifier);
             Keyboard::Moves(Overlap(Qt::Key_2, Qt::Key_6, true), Qt::ShiftModifier);
         },
         "26.48", "Filling", "", "Filling"},
        {"overlapping Arabic digits", Layout::Arabic_Digits, "",
         [](const Host_Window&) { Keyboard::Moves(Overlap(Qt::Key_4, Qt::Key_8, false)); }, "48",
         ""},
        {"three overlapping: the third waits", Layout::US, "",
         [](const Host_Window&) {
             Keyboard::Moves({{Qt::Key_4, true},
                              {Qt::Key_8, true},
                              {Qt::Key_1, true},
                              {Qt::Key_4, false},
                              {Qt::Key_8, false},
                              {Qt::Key_1, false}});
         },
         "48", "1", "1"},
        {"a held digit while another goes down", Layout::US, "Filling",
         [](const Host_Window&) {
             Keyboard::Moves(
                 {{Qt::Key_4, true, 2}, {Qt::Key_8, true}, {Qt::Key_4, false}, {Qt::Key_8, false}});
         },
         "48", "Filling", "", "Filling"},
    };
    for (Host host : {Host::Picker, Host::Deal}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(Name_Of(host)) + ": " + c.name);
            Keyboard::Use_Layout(c.layout);
            Host_Window h = Open(host, c.preset);
            Click_Into_Procedure(h);
            c.type(h);
            EXPECT_EQ(h.Chart->Teeth(), c.teeth);
            EXPECT_EQ(h.Combo->currentText(), c.box);
            EXPECT_EQ(h.Chart->Model().Buffer(), c.buffer);
            if (c.selected) {
                EXPECT_EQ(h.Combo->lineEdit()->selectedText(), c.selected);
            }
            if (c.cursor >= 0) {
                EXPECT_EQ(h.Combo->lineEdit()->cursorPosition(), c.cursor);
            }
        }
    }
    for (Host host : {Host::Picker, Host::Deal}) {
        SCOPED_TRACE(Name_Of(host));
        Keyboard::Use_Layout(Layout::US);
        Host_Window h = Open(host, "Crown");
        // A click on a tooth box ticks it and leaves the focus there: 1 then 3 ticks 13.
        Click_Into(h.Chart->Check_Teeth[11], h.Chart->Check_Teeth[11]);
        Keyboard::Type("13");
        EXPECT_EQ(h.Chart->Teeth(), "13.11");
        EXPECT_EQ(h.Combo->currentText(), "Crown");
        // Digits in the note and the price tick nothing and stay there.
        for (QLineEdit* box : {h.Note, h.Price}) {
            if (!box || !box->isVisible()) continue;
            Click_Into(box, box);
            Keyboard::Type("1 x 21 and 48");
            EXPECT_EQ(box->text(), "1 x 21 and 48");
        }
        EXPECT_EQ(h.Chart->Teeth(), "13.11");
        EXPECT_EQ(h.Chart->Model().Buffer(), "");
    }
}

// Letters typed into the procedure box complete it to the first entry that begins with them,
// the completed part selected, in English and in Arabic; Backspace takes the completed part
// off; Enter and Escape complete nothing.
TEST_F(Typed_Teeth, Letters_Typed_On_A_Keyboard_Complete_The_Procedure_In_Both_Windows) {
    Real_Display::Also_On_Display(240000);
    for (Host host : {Host::Picker, Host::Deal}) {
        SCOPED_TRACE(Name_Of(host));
        {
            Keyboard::Use_Layout(Layout::US);
            Host_Window h = Open(host);
            Click_Into_Procedure(h);
            QLineEdit* edit = h.Combo->lineEdit();
            // Sorted by character codes' collation: Cleaning, Crown, crown temporary, Filling.
            Keyboard::Type("cr");
            EXPECT_EQ(edit->text(), "Crown");
            EXPECT_EQ(edit->selectedText(), "own");
            Keyboard::Type("own t");
            EXPECT_EQ(edit->text(), "crown temporary");
            EXPECT_EQ(edit->selectedText(), "emporary");
            Keyboard::Press(Qt::Key_Backspace);
            EXPECT_EQ(edit->text(), "crown t");
            EXPECT_EQ(edit->selectedText(), "");
            edit->clear();
            Keyboard::Type("Xray");
            EXPECT_EQ(edit->text(), "Xray");
            EXPECT_EQ(edit->selectedText(), "");
        }
        {
            Keyboard::Use_Layout(Layout::Arabic_Digits);
            Host_Window h = Open(host);
            Click_Into_Procedure(h);
            Keyboard::Type("ت");
            EXPECT_EQ(h.Combo->currentText(), "تاج مؤقت");
            EXPECT_EQ(h.Combo->lineEdit()->selectedText(), "اج مؤقت");
        }
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            Keyboard::Use_Layout(Layout::US);
            Host_Window h = Open(host);
            Click_Into_Procedure(h);
            // The completed part taken off, the text is what the entry began with.
            Keyboard::Type("cr");
            Keyboard::Press(Qt::Key_Backspace);
            EXPECT_EQ(h.Combo->currentText(), "Cr");
            QPointer<QDialog> window = h.Window.get();
            Keyboard::Press(key);
            // The key is the window's: it closes, the text left as it stood.
            EXPECT_TRUE(window && !window->isVisible());
            EXPECT_EQ(h.Combo->currentText(), "Cr");
            if (host == Host::Picker && key == Qt::Key_Return) {
                EXPECT_EQ(Visits().Sel_Proc_Name, "Cr");
            }
        }
    }
}

// What a user may meet between two digits: an empty catalogue, the box's list open (the list
// takes the keys), the window closed before the second digit.
TEST_F(Typed_Teeth, Digits_Meet_An_Empty_Catalogue_An_Open_List_And_A_Closed_Window) {
    Real_Display::Also_On_Display(120000);
    for (Host host : {Host::Picker, Host::Deal}) {
        SCOPED_TRACE(Name_Of(host));
        {
            Set_Catalogue({});
            Host_Window h = Open(host);
            Click_Into_Procedure(h);
            Keyboard::Type("crown48");
            EXPECT_EQ(h.Chart->Teeth(), "48");
            EXPECT_EQ(h.Combo->currentText(), "crown");
            Set_Catalogue({"Crown", "111", "Filling", "111"});
        }
        {
            Host_Window h = Open(host);
            Click_Into_Procedure(h);
            Keyboard::Press(Qt::Key_Down, Qt::AltModifier);
            ASSERT_TRUE(Wait_Until([&h] { return h.Combo->view()->isVisible(); }));
            Keyboard::Type("48");
            EXPECT_EQ(h.Chart->Teeth(), "");
            EXPECT_EQ(h.Chart->Model().Buffer(), "");
            Keyboard::Press(Qt::Key_Escape);
            ASSERT_TRUE(Wait_Until([&h] { return !h.Combo->view()->isVisible(); }));
            EXPECT_TRUE(h.Window->isVisible());
        }
        {
            Host_Window h = Open(host);
            Click_Into_Procedure(h);
            Keyboard::Type("4");
            h.Window->close();
            h.Window.reset();
            Host_Window again = Open(host);
            Click_Into_Procedure(again);
            Keyboard::Type("8");
            EXPECT_EQ(again.Chart->Teeth(), "");
            EXPECT_EQ(again.Chart->Model().Buffer(), "8");
        }
    }
}

// A name and tooth numbers typed into the picker a visit opens, and into a new agreement, are
// stored as the windows showed them.
TEST_F(Typed_Teeth, What_Was_Typed_Is_Stored_As_The_Window_Showed_It) {
    ASSERT_EQ(Module_DB::Write_Patient_File("7301", true, "id_change"),
              Module_DB::Save_Result::Stored);
    bool picked = false;
    Script.Then("Form_Patient_Visit", [&](QWidget* window) {
        auto* w = static_cast<Form_Patient_Visit*>(window);
        Script.Then("Form_Sel_Proc", [&](QWidget* picker) {
            auto* p = static_cast<Form_Sel_Proc*>(picker);
            ASSERT_TRUE(Ready(p, p->Combo_Proc));
            Keyboard::Type("Filling26");
            EXPECT_EQ(p->Chart->Teeth(), "26");
            EXPECT_EQ(p->Combo_Proc->currentText(), "Filling");
            Keyboard::Press(Qt::Key_Return);
            picked = true;
        });
        ASSERT_TRUE(Keyboard::Focus(w->List_Proc));
        Keyboard::Press(Qt::Key_Plus, Qt::KeypadModifier);
        ASSERT_TRUE(picked);
        Keyboard::Press(Qt::Key_Return);
    });
    Launchers().Open_Patient_Visit("7301", "0", false);
    EXPECT_EQ(Script.Pending(), 0);
    const Class_Patient_Info& p = Patient(Ann);
    const int last = p.Get_Visit_Proc_Count(0) - 1;
    ASSERT_GE(last, 0);
    EXPECT_EQ(p.Get_Visit_Proc(Class_Patient_Info::Proc_Column::Name, 0, last), "Filling");
    EXPECT_EQ(p.Get_Visit_Proc(Class_Patient_Info::Proc_Column::Teeth, 0, last), "26");

    Script.Then("Form_Patient_Deal", [](QWidget* window) {
        auto* w = static_cast<Form_Patient_Deal*>(window);
        ASSERT_TRUE(Ready(w, w->Combo_Proc));
        Keyboard::Type("My own work2136");
        Keyboard::Press(Qt::Key_Return);
    });
    Launchers().Form_Patient_Deal(nullptr, QString::number(Ann), QString());
    EXPECT_EQ(Script.Pending(), 0);
    ASSERT_EQ(p.Get_Deal_Count(), 1);
    EXPECT_EQ(p.Get_Deal_Proc(0), "My own work");
    EXPECT_EQ(p.Get_Deal_Teeth(0), "21.36");
}

// Keys typed with Ctrl or Alt held type no letter and complete nothing; Shift with a letter
// completes as any letter does.
TEST_F(Typed_Teeth, Ctrl_And_Alt_Keys_Complete_Nothing_In_The_Procedure_Box) {
    Real_Display::Also_On_Display(240000);
    for (Host host : {Host::Picker, Host::Deal}) {
        SCOPED_TRACE(Name_Of(host));
        Host_Window h = Open(host);
        Click_Into_Procedure(h);
        QLineEdit* edit = h.Combo->lineEdit();
        Keyboard::Type("Crown");
        ASSERT_EQ(edit->text(), "Crown");
        Keyboard::Press(Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(edit->selectedText(), "Crown");
        Keyboard::Press(Qt::Key_Delete);
        EXPECT_EQ(edit->text(), "");
        EXPECT_TRUE(h.Window->isVisible());

        Keyboard::Type("Crown");
        Keyboard::Press(Qt::Key_A, Qt::ControlModifier);
        Keyboard::Type("Xray");
        EXPECT_EQ(edit->text(), "Xray");
        // Ctrl let go before the letter.
        Keyboard::Moves({{Qt::Key_Control, true},
                         {Qt::Key_A, true},
                         {Qt::Key_Control, false},
                         {Qt::Key_A, false}});
        EXPECT_EQ(edit->selectedText(), "Xray");

        edit->clear();
        QGuiApplication::clipboard()->setText("cr");
        Keyboard::Press(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), "cr");
        EXPECT_EQ(edit->selectedText(), "");
        Keyboard::Press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), "");
        Keyboard::Type("cr");
        Keyboard::Press(Qt::Key_Backspace);
        ASSERT_EQ(edit->text(), "Cr");
        Keyboard::Press(Qt::Key_O, Qt::AltModifier);
        EXPECT_EQ(edit->text(), "Cr");
        EXPECT_TRUE(h.Window->isVisible());

        edit->clear();
        Keyboard::Type("F");
        EXPECT_EQ(edit->text(), "Filling");
        EXPECT_EQ(edit->selectedText(), "illing");
    }
}

// The key that opened the picker comes up in it and does nothing there; the window under a
// picker that closed while a digit key was down does nothing with that key as it comes up.
TEST_F(Typed_Teeth, A_Key_Whose_Press_Another_Window_Saw_Does_Nothing_As_It_Comes_Up) {
    Real_Display::Also_On_Display(120000);
    ASSERT_NO_FATAL_FAILURE(Store_Agreement_Fill());
    QStringList shown;
    Script.Then("Form_Patient_Deal", [&](QWidget* window) {
        auto* w = static_cast<Form_Patient_Deal*>(window);
        ASSERT_TRUE(Ready(w, w->Combo_Proc));
        Script.Then("Form_Sel_Proc", [&](QWidget* picker) {
            auto* p = static_cast<Form_Sel_Proc*>(picker);
            ASSERT_TRUE(Ready(p, p->Combo_Proc));
            shown << p->Combo_Proc->currentText();
            Keyboard::Press(Qt::Key_Return);
        });
        ASSERT_TRUE(Keyboard::Focus(w->Combo_Proc));
        Keyboard::Press(Qt::Key_Plus, Qt::KeypadModifier);
        EXPECT_EQ(Script.Pending(), 0);
        EXPECT_EQ(w->Combo_Proc->currentText(), "Fill");

        Script.Then("Form_Sel_Proc", [&](QWidget* picker) {
            auto* p = static_cast<Form_Sel_Proc*>(picker);
            ASSERT_TRUE(Ready(p, p->Combo_Proc));
            shown << p->Combo_Proc->currentText();
            // A digit goes down here, and the picker closes before it comes up.
            Keyboard::Down(Qt::Key_4);
            Keyboard::Press(Qt::Key_Escape);
        });
        ASSERT_TRUE(Keyboard::Focus(w->Combo_Proc));
        Keyboard::Press(Qt::Key_Plus, Qt::KeypadModifier);
        EXPECT_EQ(Script.Pending(), 0);
        ASSERT_TRUE(Keyboard::Focus(w->Combo_Proc));
        Keyboard::Up(Qt::Key_4);
        EXPECT_EQ(w->Chart->Model().Buffer(), "");
        EXPECT_EQ(w->Chart->Teeth(), "");
        EXPECT_EQ(w->Combo_Proc->currentText(), "Fill");
        Keyboard::Press(Qt::Key_Return);
    });
    Launchers().Form_Patient_Deal(nullptr, QString::number(Ann), "0");
    EXPECT_EQ(Script.Pending(), 0);
    EXPECT_EQ(shown, QStringList({"Fill", "Fill"}));
    EXPECT_EQ(Patient(Ann).Get_Deal_Proc(0), "Fill");
}

// A digit key that goes down in the procedure box and comes up in the note counts; the digits
// typed in the note stay there and count for nothing.
TEST_F(Typed_Teeth, A_Digit_Counts_Where_Its_Key_Went_Down) {
    Real_Display::Also_On_Display(120000);
    Host_Window h = Open(Host::Picker, "Crown");
    Click_Into_Procedure(h);
    // Tab takes the focus on to the note while the 4 is down.
    Keyboard::Moves({{Qt::Key_4, true},
                     {Qt::Key_Tab, true},
                     {Qt::Key_Tab, false},
                     {Qt::Key_4, false},
                     {Qt::Key_8, true},
                     {Qt::Key_8, false}});
    EXPECT_EQ(QApplication::focusWidget(), h.Note);
    EXPECT_EQ(h.Note->text(), "8");
    EXPECT_EQ(h.Chart->Model().Buffer(), "4");
    EXPECT_EQ(h.Chart->Teeth(), "");
    Click_Into(h.Combo->lineEdit(), h.Combo);
    Keyboard::Press(Qt::Key_End);
    Keyboard::Type("8");
    EXPECT_EQ(h.Chart->Teeth(), "48");
    EXPECT_EQ(h.Chart->Model().Buffer(), "");
}

// What a user meets in a new agreement and in the picker a visit opens: a name, a price, a click
// back into the procedure box and a tooth number typed at speed; a name ending in a number and
// the number typed on a tooth box. Stored as the windows showed them.
TEST_F(Typed_Teeth, Numbers_Typed_At_Speed_Are_Stored_With_The_Name_As_Shown) {
    Real_Display::Also_On_Display(240000);
    ASSERT_EQ(Module_DB::Write_Patient_File("7301", true, "id_change"),
              Module_DB::Save_Result::Stored);
    Script.Then("Form_Patient_Deal", [](QWidget* window) {
        auto* w = static_cast<Form_Patient_Deal*>(window);
        ASSERT_TRUE(Ready(w, w->Combo_Proc));
        Keyboard::Type("Filling");
        Click_Into(w->Text_Price, w->Text_Price);
        Keyboard::Type("100");
        Click_Into(w->Combo_Proc->lineEdit(), w->Combo_Proc);
        Keyboard::Moves(Overlap(Qt::Key_2, Qt::Key_6, true));
        EXPECT_EQ(w->Combo_Proc->currentText(), "Filling");
        Keyboard::Press(Qt::Key_Return);
    });
    Launchers().Form_Patient_Deal(nullptr, QString::number(Ann), QString());
    EXPECT_EQ(Script.Pending(), 0);
    const Class_Patient_Info& p = Patient(Ann);
    ASSERT_EQ(p.Get_Deal_Count(), 1);
    EXPECT_EQ(p.Get_Deal_Proc(0), "Filling");
    EXPECT_EQ(p.Get_Deal_Teeth(0), "26");
    EXPECT_EQ(p.Get_Deal_Price(0), "100");

    // The name ends in a number; the number typed on a tooth box takes nothing from it.
    ASSERT_TRUE(Patient(Ann).Add_New_Deal("d2", "Implant 36", "", "2024/05/01", "", "", "0", ""));
    Script.Then("Form_Patient_Deal", [](QWidget* window) {
        auto* w = static_cast<Form_Patient_Deal*>(window);
        ASSERT_TRUE(Ready(w, w->Combo_Proc));
        ASSERT_TRUE(Keyboard::Focus(w->Chart->Check_Teeth[11]));
        Keyboard::Type("36");
        EXPECT_EQ(w->Chart->Teeth(), "36");
        EXPECT_EQ(w->Combo_Proc->currentText(), "Implant 36");
        Keyboard::Press(Qt::Key_Return);
    });
    Launchers().Form_Patient_Deal(nullptr, QString::number(Ann), "1");
    EXPECT_EQ(Script.Pending(), 0);
    EXPECT_EQ(p.Get_Deal_Proc(1), "Implant 36");
    EXPECT_EQ(p.Get_Deal_Teeth(1), "36");

    // The picker of a visit's procedure.
    Script.Then("Form_Patient_Visit", [&](QWidget* window) {
        auto* w = static_cast<Form_Patient_Visit*>(window);
        Script.Then("Form_Sel_Proc", [&](QWidget* picker) {
            auto* s = static_cast<Form_Sel_Proc*>(picker);
            ASSERT_TRUE(Ready(s, s->Combo_Proc));
            Keyboard::Type("Filling");
            Click_Into(s->Text_Note, s->Text_Note);
            Keyboard::Type("deep");
            Click_Into(s->Combo_Proc->lineEdit(), s->Combo_Proc);
            Keyboard::Moves(Overlap(Qt::Key_2, Qt::Key_6, false));
            ASSERT_TRUE(Keyboard::Focus(s->Chart->Check_Teeth[11]));
            Keyboard::Moves(Overlap(Qt::Key_3, Qt::Key_6, false));
            Keyboard::Press(Qt::Key_Return);
        });
        ASSERT_TRUE(Keyboard::Focus(w->List_Proc));
        Keyboard::Press(Qt::Key_Plus, Qt::KeypadModifier);
        EXPECT_EQ(Script.Pending(), 0);
        Keyboard::Press(Qt::Key_Return);
    });
    Launchers().Open_Patient_Visit("7301", "0", false);
    EXPECT_EQ(Script.Pending(), 0);
    const int last = p.Get_Visit_Proc_Count(0) - 1;
    ASSERT_GE(last, 0);
    EXPECT_EQ(p.Get_Visit_Proc(Class_Patient_Info::Proc_Column::Name, 0, last), "Filling");
    EXPECT_EQ(p.Get_Visit_Proc(Class_Patient_Info::Proc_Column::Teeth, 0, last), "26.36");
    EXPECT_EQ(p.Get_Visit_Proc(Class_Patient_Info::Proc_Column::note, 0, last), "deep");
}

// Typed at speed in an agreement: keypad 2, then keypad 4 down and keypad + down before the 4
// comes up: the picker opens, the 4 and the + come up there, a name and a tooth number are
// typed there and Enter gives them back. The agreement keeps the name chosen, selected, and the
// next number ticks its tooth without bringing back what the box held before the picker; the
// 2 and the 4 whose number the picker cut off tick nothing. New and existing agreements.
TEST_F(Typed_Teeth, The_Name_Chosen_In_The_Picker_Stays_Through_The_Next_Number) {
    Real_Display::Also_On_Display(240000);
    ASSERT_NO_FATAL_FAILURE(Store_Agreement_Fill());
    for (const bool existing : {true, false}) {
        SCOPED_TRACE(existing ? "existing agreement" : "new agreement");
        Script.Then("Form_Patient_Deal", [&](QWidget* window) {
            auto* w = static_cast<Form_Patient_Deal*>(window);
            ASSERT_TRUE(Ready(w, w->Combo_Proc));
            Script.Then("Form_Sel_Proc", [](QWidget* picker) {
                auto* p = static_cast<Form_Sel_Proc*>(picker);
                ASSERT_TRUE(Ready(p, p->Combo_Proc));
                Keyboard::Press(Qt::Key_A, Qt::ControlModifier);
                Keyboard::Type("Filling");
                Keyboard::Keypad("24");
                EXPECT_EQ(p->Chart->Teeth(), "24");
                EXPECT_EQ(p->Combo_Proc->currentText(), "Filling");
                Keyboard::Press(Qt::Key_Return);
            });
            Keyboard::Moves({{Qt::Key_2, true},
                             {Qt::Key_2, false},
                             {Qt::Key_4, true},
                             {Qt::Key_Plus, true},
                             {Qt::Key_4, false},
                             {Qt::Key_Plus, false}},
                            Qt::KeypadModifier);
            EXPECT_EQ(Script.Pending(), 0);
            EXPECT_EQ(w->Combo_Proc->currentText(), "Filling");
            EXPECT_EQ(w->Chart->Teeth(), "24");
            EXPECT_EQ(w->Chart->Model().Buffer(), "");
            ASSERT_TRUE(Keyboard::Activate(w));
            EXPECT_EQ(w->Combo_Proc->lineEdit()->selectedText(), "Filling");
            Keyboard::Keypad("36");
            EXPECT_EQ(w->Combo_Proc->currentText(), "Filling");
            EXPECT_EQ(w->Chart->Teeth(), "24.36");
            Keyboard::Press(Qt::Key_Return);
        });
        Launchers().Form_Patient_Deal(nullptr, QString::number(Ann), existing ? "0" : "");
        EXPECT_EQ(Script.Pending(), 0);
        const int row = existing ? 0 : 1;
        ASSERT_EQ(Patient(Ann).Get_Deal_Count(), 2 - int(existing));
        EXPECT_EQ(Patient(Ann).Get_Deal_Proc(row), "Filling");
        EXPECT_EQ(Patient(Ann).Get_Deal_Teeth(row), "24.36");
    }
}

// A digit waits for its partner in the procedure box while something else changes the box:
// a name picked from its list (the digit's key coming up there), a completion of letters typed
// after a Backspace. The digit counts for nothing then; the next number ticks its tooth and the box
// keeps the name. In the picker a visit opens and in an agreement.
TEST_F(Typed_Teeth, A_Waiting_Digit_Is_Dropped_When_The_Box_Is_Set_Otherwise) {
    Real_Display::Also_On_Display(240000);
    const struct Case {
        const char* Name;
        std::function<void(const Host_Window&)> Between;
        const char* Box;
        const char* Selected;
    } cases[] = {
        {"a name picked from the list the 2 comes up in",
         [](const Host_Window& h) {
             Keyboard::Down(Qt::Key_2, Qt::KeypadModifier);
             ASSERT_EQ(h.Chart->Model().Buffer(), "2");
             Keyboard::Press(Qt::Key_Down, Qt::AltModifier);
             ASSERT_TRUE(Wait_Until([&h] { return h.Combo->view()->isVisible(); }));
             Keyboard::Up(Qt::Key_2);
             Keyboard::Press(Qt::Key_Down);
             Keyboard::Press(Qt::Key_Return);
             ASSERT_TRUE(Wait_Until([&h] { return !h.Combo->view()->isVisible(); }));
             ASSERT_TRUE(Keyboard::Activate(h.Window.get()));
         },
         "Crown", "Crown"},
        {"a completion",
         [](const Host_Window& h) {
             Keyboard::Keypad("2");
             ASSERT_EQ(h.Chart->Model().Buffer(), "2");
             Keyboard::Press(Qt::Key_Backspace);
             Keyboard::Type("Fi");
         },
         "Filling", "lling"},
    };
    for (Host host : {Host::Picker, Host::Deal}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(Name_Of(host)) + ": " + c.Name);
            Host_Window h = Open(host, "Cleaning");
            Click_Into_Procedure(h);
            Keyboard::Keypad("24");
            ASSERT_EQ(h.Chart->Teeth(), "24");
            ASSERT_EQ(h.Combo->currentText(), "Cleaning");
            c.Between(h);
            EXPECT_EQ(h.Combo->currentText(), c.Box);
            EXPECT_EQ(h.Chart->Model().Buffer(), "");
            Keyboard::Keypad("36");
            EXPECT_EQ(h.Chart->Teeth(), "24.36");
            EXPECT_EQ(h.Combo->currentText(), c.Box);
            EXPECT_EQ(h.Combo->lineEdit()->selectedText(), c.Selected);
            EXPECT_EQ(h.Chart->Model().Buffer(), "");
        }
    }
}

// Keys whose window goes away: the picker closed by Escape while a digit waits in the
// agreement, the agreement closed while a digit is down and the digit let go in another window.
TEST_F(Typed_Teeth, A_Digit_Outlives_Its_Window_Harmlessly) {
    Real_Display::Also_On_Display(240000);
    ASSERT_NO_FATAL_FAILURE(Store_Agreement_Fill());
    Script.Then("Form_Patient_Deal", [&](QWidget* window) {
        auto* w = static_cast<Form_Patient_Deal*>(window);
        ASSERT_TRUE(Ready(w, w->Combo_Proc));
        Script.Then("Form_Sel_Proc", [&](QWidget* picker) {
            auto* p = static_cast<Form_Sel_Proc*>(picker);
            ASSERT_TRUE(Ready(p, p->Combo_Proc));
            Keyboard::Press(Qt::Key_Escape);
        });
        Keyboard::Keypad("2");
        ASSERT_EQ(w->Chart->Model().Buffer(), "2");
        Keyboard::Press(Qt::Key_Plus, Qt::KeypadModifier);
        EXPECT_EQ(Script.Pending(), 0);
        EXPECT_EQ(w->Chart->Model().Buffer(), "");
        Keyboard::Keypad("6");
        EXPECT_EQ(w->Chart->Teeth(), "");
        EXPECT_EQ(w->Chart->Model().Buffer(), "6");
        Keyboard::Down(Qt::Key_4);
        Keyboard::Press(Qt::Key_Escape);
    });
    Launchers().Form_Patient_Deal(nullptr, QString::number(Ann), "0");
    EXPECT_EQ(Script.Pending(), 0);
    QDialog other;
    auto* box = new QLineEdit(&other);
    other.show();
    ASSERT_TRUE(Keyboard::Focus(box));
    Keyboard::Up(Qt::Key_4);
    EXPECT_EQ(box->text(), "");
    EXPECT_EQ(Patient(Ann).Get_Deal_Proc(0), "Fill");
    EXPECT_EQ(Patient(Ann).Get_Deal_Teeth(0), "");
}

// Keypad + held down in an agreement: the picker opens once, its repetitions come to the picker
// and type nothing into its box. (Offscreen only: on the display the picker would have to close
// while the key is still down, and a new key stops the display's repetition.)
TEST_F(Typed_Teeth, Keypad_Plus_Held_Down_Opens_One_Picker_And_Types_Nothing_There) {
    ASSERT_NO_FATAL_FAILURE(Store_Agreement_Fill());
    int pickers = 0;
    Script.Then("Form_Patient_Deal", [&](QWidget* window) {
        auto* w = static_cast<Form_Patient_Deal*>(window);
        ASSERT_TRUE(Ready(w, w->Combo_Proc));
        Script.Then("Form_Sel_Proc", [&](QWidget* picker) {
            ++pickers;
            auto* p = static_cast<Form_Sel_Proc*>(picker);
            ASSERT_TRUE(Ready(p, p->Combo_Proc));
            // Comes after the repetitions and the release.
            Keyboard::Press(Qt::Key_Return);
            EXPECT_EQ(p->Combo_Proc->currentText(), "Fill");
        });
        Keyboard::Moves({{Qt::Key_Plus, true, 20}, {Qt::Key_Plus, false}}, Qt::KeypadModifier);
        EXPECT_EQ(Script.Pending(), 0);
        EXPECT_EQ(w->Combo_Proc->currentText(), "Fill");
        Keyboard::Press(Qt::Key_Return);
    });
    Launchers().Form_Patient_Deal(nullptr, QString::number(Ann), "0");
    EXPECT_EQ(Script.Pending(), 0);
    EXPECT_EQ(pickers, 1);
    EXPECT_EQ(Patient(Ann).Get_Deal_Proc(0), "Fill");
}
