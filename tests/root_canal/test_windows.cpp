/*
 * Runs the chart window, the tooth editors and the colour and taper pickers with synthetic mouse
 * and key events, then checks the slot records, the patient's data and the stored file. The
 * fixture finds a tooth by searching the colour map for its code, so the tests name teeth instead
 * of coordinates. A dialog opened by a click holds the caller until it closes, so its handler is
 * given to When_Modal before the click. The colour picker takes its current value from the shared
 * Endo_State and leaves the choice there, which is why tests set that value before building one.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/module_base64.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "endo_fixture.h"
#include "keyboard.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/patient_db_state.h"
#include "popup_reading.h"
#include "root_canal/endo_chart.h"
#include "root_canal/endo_pickers.h"
#include "root_canal/form_endo_common.h"
#include "root_canal/form_patient_endo.h"
#include "root_canal/form_patient_endo_editor.h"
#include "root_canal/form_patient_endo_pickers.h"
#include "root_canal/root_canal_windows.h"
#include "ui_common/module_gdi.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"

namespace {

class Endo_Window_Test : public Endo_Demo_Test {
  protected:
    // The windows read their pictures from the theme under the test's root folder, so it has to be
    // there before a window is made.
    Endo_Window_Test() { Install_Builtin_Theme(Root); }

    // A pixel of the colour map coded as the tooth (or 71), on the chart picture.
    static QPoint Pixel_Of(const Form_Patient_Endo& w, const QString& code) {
        const QImage& map = w.Picture1;
        // From the centre outwards, so the point is well inside the tooth.
        for (int y = map.height() / 2, step = 0; step < map.height(); ++step) {
            // Steps 0, 1, 2, 3, 4 give the offsets 0, +1, -1, +2, -2. With 571 rows the search
            // starts at row 285 and reaches both row 570 and row 0.
            const int row = y + ((step % 2) ? step / 2 + 1 : -(step / 2));
            if (row < 0 || row >= map.height()) continue;
            for (int x = 0; x < map.width(); ++x)
                if (Endo_Chart::Hover_Code(Module_GDI::Pixel_Color(map, x, row)) == code)
                    return {x, row};
        }
        // Records a failure without ending the test; the point returned lies outside the picture.
        ADD_FAILURE() << "no pixel coded " << code.toStdString();
        return {-1, -1};
    }
    static void Mouse(Form_Patient_Endo& w, QEvent::Type type, const QPoint& at,
                      Qt::MouseButton button = Qt::NoButton) {
        // The event goes straight to Image_Move, with the map pixel as the position inside it. A
        // press names its button both as the cause and as held; a move holds none.
        QMouseEvent e(type, at, w.Image_Move->mapToGlobal(at), button,
                      type == QEvent::MouseMove ? Qt::NoButton : button, Qt::NoModifier);
        QApplication::sendEvent(w.Image_Move, &e);
    }
    static void Hover(Form_Patient_Endo& w, const QString& code) {
        Mouse(w, QEvent::MouseMove, Pixel_Of(w, code));
    }
    static void Click(Form_Patient_Endo& w, const QString& code,
                      Qt::MouseButton button = Qt::LeftButton) {
        // The point is looked up once for both events, so the press falls on the pixel just
        // hovered. No release follows: the press alone opens the editor or the menu.
        const QPoint at = Pixel_Of(w, code);
        Mouse(w, QEvent::MouseMove, at);
        Mouse(w, QEvent::MouseButtonPress, at, button);
    }
    static QImage Shown(const Form_Patient_Endo& w) {
        // Shown and Sel convert to one format because images of different formats compare unequal
        // in Qt, whatever their pixels.
        return w.Image_Back->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    }
    static QImage Sel(const Form_Patient_Endo& w, int n) {
        return w.Image_Sel.value(n).convertToFormat(QImage::Format_RGB32);
    }

    std::unique_ptr<Form_Patient_Endo> Open() {
        auto w = std::make_unique<Form_Patient_Endo>();
        // The chart is read from the patient record here, so a test that needs a certain chart
        // sets Str_Endo before calling Open.
        w->LoadEndo(PIN());
        w->show();
        return w;
    }
};

template <class T>
T* Child(QWidget* w, const QString& name) {
    T* c = w->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
}

// The text of the next message box, which is then closed with OK.
void Take_Message(QString& shown) {
    // Call this before the action that opens the box, and keep shown alive until the box has
    // closed, as the handler writes to it by reference. The class name in the last argument is
    // what justifies the casts.
    When_Modal(
        [&shown](QWidget* box) {
            shown = static_cast<QMessageBox*>(box)->text();
            static_cast<QMessageBox*>(box)->accept();
        },
        "QMessageBox");
}

void Click_Label(QWidget* label) {
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, label->rect().center());
}

}  // namespace

TEST_F(Endo_Window_Test, The_Tooth_Under_The_Pointer_Is_Highlighted) {
    auto w = Open();
    ASSERT_FALSE(w->Picture1.isNull());
    ASSERT_EQ(w->Picture1.size(), QSize(352, 571));
    EXPECT_EQ(w->Image_Move->geometry(), w->Image_Back->geometry());
    // 71 is the code of the background, and its picture is the chart with no tooth highlighted.
    EXPECT_EQ(Shown(*w), Sel(*w, 71));
    Save_Screenshot(w.get(), "endo_chart_resting");
    for (const char* tooth : {"16", "11", "38", "45", "21"}) {
        Hover(*w, tooth);
        EXPECT_EQ(w->Label1->text(), tooth);
        EXPECT_EQ(Shown(*w), Sel(*w, QString(tooth).toInt())) << tooth;
        EXPECT_EQ(w->Image_Move->cursor().shape(), Qt::PointingHandCursor);
    }
    Save_Screenshot(w.get(), "endo_chart_highlighted_21");
    Hover(*w, "71");
    EXPECT_EQ(Shown(*w), Sel(*w, 71));
    EXPECT_EQ(w->Image_Move->cursor().shape(), Qt::ArrowCursor);
    Hover(*w, "36");
    // The last pixel of the 352 by 571 map. Coming from 36, the label has to drop back to 71
    // instead of keeping the tooth.
    Mouse(*w, QEvent::MouseMove, QPoint(351, 570));  // a corner outside every tooth
    EXPECT_EQ(w->Label1->text(), "71");
}

TEST_F(Endo_Window_Test, A_Click_Opens_The_Editor_Of_The_Tooth_Type_And_Enter_Writes_The_Slot) {
    auto w = Open();
    // The records are what an editor saves when nothing is changed in it: one canal for 11, two
    // for the premolar, three for the molars, each with length 00,00, colour 255 and no taper.
    const struct {
        const char* Tooth;
        const char* Form;
        int Slot;
        QString Record;
    } table[] = {
        {"11", "Form_Patient_Endo_One", 7, "1$00,00;255;$"},
        {"45", "Form_Patient_Endo_Premolar", 19, "2$00,00;255;@00,00;255;$"},
        {"17", "Form_Patient_Endo_Molar_Up", 1, "3$00,00;255;@00,00;255;@00,00;255;$"},
        {"36", "Form_Patient_Endo_Molar_Down", 29, "3$00,00;255;@00,00;255;@00,00;255;$"},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(t.Tooth);
        // Stays false if no dialog opens; the checks inside the handler would then not run, and
        // the test would pass without them.
        bool seen = false;
        When_Modal(
            [&](QWidget* d) {
                seen = true;
                EXPECT_EQ(d->objectName(), t.Form);
                EXPECT_EQ(Child<QLabel>(d, "Label_ID")->text(), t.Tooth);
                Save_Screenshot(d, QStringLiteral("endo_editor_%1").arg(t.Tooth));
                ASSERT_TRUE(Keyboard::Focus(Child<QLineEdit>(d, "Text_Note")));
                Keyboard::Press(Qt::Key_Return);
            },
            t.Form);
        Click(*w, t.Tooth);
        EXPECT_TRUE(seen);
        EXPECT_EQ(w->Model.List1[t.Slot], t.Record);
        EXPECT_EQ(Shown(*w), Sel(*w, 71));  // redrawn after the editor
    }
    // The background and a click outside open nothing.
    Click(*w, "71");
    Mouse(*w, QEvent::MouseButtonPress, QPoint(351, 570), Qt::LeftButton);
    // The chart window is modal itself, so finding it as the active modal widget shows that no
    // editor was opened over it.
    EXPECT_EQ(QApplication::activeModalWidget(), w.get());

    // Save (Enter) writes the chart and the log line, and closes the window.
    Keyboard::Press(Qt::Key_Return);
    EXPECT_FALSE(w->isVisible());
    // The expected text comes from the window's own list, filled by the loop above, and must be
    // found in the patient's record and in the file.
    const QString chart = Endo_Chart::Join_Chart(w->Model.List1);
    EXPECT_EQ(Patient().Str_Endo.Get(), chart);
    EXPECT_TRUE(Stored_File().contains("<endo_chart>" + chart + "</endo_chart>"));
    const QString log = Module_IO::Read_File(Root.File("files/change_log.kv1"), true, true);
    EXPECT_TRUE(log.contains("#" + PIN() + "#")) << log.toStdString();
    EXPECT_TRUE(log.contains("endo_chart_change")) << log.toStdString();
}

TEST_F(Endo_Window_Test, Escape_And_Clear_Answered_No_Change_Nothing) {
    // Three entries and 29 empty ones make 32 slots; the third entry, index 2, is tooth 16.
    const QString stored = Endo_Chart::Join_Chart(QStringList{"", "", "2$20;255;@21;65535;$"} +
                                                  QStringList(29, QString()));
    Patient().Str_Endo = stored;
    auto w = Open();
    ASSERT_EQ(w->Model.List1[2], "2$20;255;@21;65535;$");

    // The editor closed with Escape after a change: the slot stays.
    When_Modal([](QWidget* d) {
        // The box gets the focus first because keys go to the widget that has it.
        auto* length = Child<QLineEdit>(d, "Text_MB");
        ASSERT_TRUE(Keyboard::Focus(length));
        Keyboard::Type("33");
        Keyboard::Press(Qt::Key_Escape);
    });
    Click(*w, "16");
    EXPECT_EQ(w->Model.List1[2], "2$20;255;@21;65535;$");

    // "Clear" answered No.
    Click(*w, "16", Qt::RightButton);
    // The menu is closed and its actions are then triggered directly, so the window has to
    // remember the tooth after the menu has gone.
    EXPECT_TRUE(w->MNU_Fast->isVisible());
    w->MNU_Fast->close();
    When_Modal(
        [](QWidget* box) { static_cast<QMessageBox*>(box)->button(QMessageBox::No)->click(); },
        "QMessageBox");
    w->MNU_Clear->trigger();
    EXPECT_EQ(w->Model.List1[2], "2$20;255;@21;65535;$");

    // "Edit..." opens the editor of the tooth the menu was opened on.
    When_Modal([](QWidget* d) {
        // The rows do not follow the order of the record: its first entry, 20, stands in Text_DB
        // and its second, 21, in Text_MB.
        EXPECT_EQ(Child<QLabel>(d, "Label_ID")->text(), "16");
        EXPECT_EQ(Child<QLineEdit>(d, "Text_MB")->text(), "21");
        EXPECT_EQ(Child<QLineEdit>(d, "Text_DB")->text(), "20");
        static_cast<QDialog*>(d)->reject();
    });
    w->MNU_Edit->trigger();

    // Escape on the chart drops everything; the record and file keep their chart.
    const QString file = Stored_File();
    Click(*w, "16", Qt::RightButton);
    w->MNU_Fast->close();
    When_Modal(
        [](QWidget* box) { static_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click(); },
        "QMessageBox");
    w->MNU_Clear->trigger();
    // Clearing changes the window's list at once and nothing beyond it. Record and file are
    // written on saving, which Escape skips.
    EXPECT_TRUE(w->Model.List1[2].isEmpty());
    Keyboard::Press(Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Patient().Str_Endo.Get(), stored);
    EXPECT_EQ(Stored_File(), file);
}

TEST_F(Endo_Window_Test, A_Failed_Save_Is_Shown_And_The_Window_Stays) {
    const QString stored = Endo_Chart::Join_Chart({"1$20;255;$"});
    Patient().Str_Endo = stored;
    auto w = Open();
    // Changes slot 5 directly in the window's list, which gives the save something to write
    // without going through an editor.
    w->Model.List1[5] = "1$21;255;$";
    QString shown;
    // The one save path tells why a save failed.
    Module_DB::DB_State().Show_MSG = [&shown](const QString& title, const QString& text, int, int) {
        // Collects the message in place of a box, which would wait here for an answer.
        shown = title + text;
        return 1;
    };
    {
        // The folder is locked for this block alone. It is writable again below, so the second
        // failure comes from the missing patient and not from the lock.
        Read_Only_Folder locked(Root.File("DB/" + DB_ID));
        Keyboard::Press(Qt::Key_Return);
    }
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(Patient().Str_Endo.Get(), stored);
    EXPECT_EQ(w->Model.List1[5], "1$21;255;$");  // the edits are still there to save again

    // The patient removed meanwhile: said so, nothing written.
    Class_Patient_Info& record = Patient();
    const QString file = Stored_File();
    // With another PIN in the record, the one the window was opened with is no longer found. This
    // refusal comes in a QMessageBox, not through Show_MSG, so shown is emptied and then filled by
    // Take_Message.
    record.Patient_PIN = "88888";
    shown.clear();
    Take_Message(shown);
    Click_Label(w->Label_Ok);
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(record.Str_Endo.Get(), stored);
    EXPECT_EQ(Stored_File(), file);
}

TEST_F(Endo_Window_Test, Invalid_Lengths_Are_Refused_In_The_Editor) {
    QStringList slot_list = Endo_Chart::Split_Chart({});
    // "$" separates the parts of a record, so a length such as "$5" would shift what follows it. A
    // unit, an empty text and a leading blank are refused too. Slot 5, checked below, is that of
    // tooth 13.
    for (const char* length : {"21mm", "$5", "", " 21"}) {
        Form_Patient_Endo_One editor(slot_list);
        editor.Set_Label_ID("13");
        editor.show();
        Child<QLineEdit>(&editor, "Text_L")->setText(length);
        QString shown;
        Take_Message(shown);
        ASSERT_TRUE(Keyboard::Focus(Child<QLineEdit>(&editor, "Text_L")));
        // This is the Enter of the keypad, where other tests press Return; both start the save.
        Keyboard::Press(Qt::Key_Enter);
        EXPECT_EQ(shown, "Invalid value") << length;
        EXPECT_TRUE(editor.isVisible());
        EXPECT_TRUE(slot_list[5].isEmpty());
    }
}

TEST_F(Endo_Window_Test, The_Count_List_Reacts_To_The_User_Only) {
    QStringList slot_list = Endo_Chart::Split_Chart({});
    slot_list[27] = "3$1;255;@2;255;@3;255;$";  // tooth 34
    Form_Patient_Endo_Premolar editor(slot_list);
    editor.Set_Label_ID("34");
    editor.show();
    auto* combo = editor.Combo_Canals;
    // The list index is the count less one, so index 2 stands for three canals.
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_EQ(Child<QLabel>(&editor, "Label_P")->text(), "Lingual:");
    // setCurrentIndex does not emit activated, which Qt sends for a choice made by the user. The
    // test emits it by hand to play that choice.
    combo->setCurrentIndex(0);  // by code: rows stay
    EXPECT_TRUE(Child<QLineEdit>(&editor, "Text_P")->isVisibleTo(&editor));
    emit combo->activated(0);
    EXPECT_FALSE(Child<QLineEdit>(&editor, "Text_P")->isVisibleTo(&editor));
    EXPECT_EQ(Child<QLabel>(&editor, "Label_MB")->text(), "Central:");
    emit combo->activated(2);
    // Going down to one canal hides the row but keeps its text, so the old length is back when
    // three canals are chosen again.
    EXPECT_EQ(Child<QLineEdit>(&editor, "Text_P")->text(), "1");
    // The list was last set to index 0 here, yet three canals are saved: the count follows the
    // index carried by the signal.
    editor.Save();
    EXPECT_EQ(slot_list[27], "3$1;255;@2;255;@3;255;$");
}

TEST_F(Endo_Window_Test, Colour_Picker_Marks_And_Choices) {
    const struct {
        const char* Colour;
        int Marked;  // element of Label_C, -1 the "other color:" row
    } table[] = {{"255", 5}, {"0", 8}, {"123456", -1}, {"16761087", 0}};
    for (const auto& t : table) {
        // The picker marks the current colour while it is built, so the shared value is set first.
        // 123456 is not among the fixed colours and goes to the row for other colours.
        Endo_State().Endo_Sel_Color = t.Colour;
        Form_Patient_Endo_Color picker;
        QLabel* at = t.Marked < 0 ? static_cast<QLabel*>(picker.Label_O) : picker.Label_C[t.Marked];
        // The mark stands 2 pixels below the top of the label it belongs to, so its height tells
        // the marked row.
        EXPECT_EQ(picker.Image_sel->y(), at->y() + 2) << t.Colour;
        if (t.Marked < 0) {
            EXPECT_EQ(Endo_Forms::Value(picker.Label_O->Back()), 123456);
        }
    }
    // A fixed colour chosen.
    Endo_State().Endo_Sel_Color = "255";
    {
        Form_Patient_Endo_Color picker;
        picker.show();
        Save_Screenshot(&picker, "endo_colour_picker");
        Click_Label(picker.Label_C[3]);
        // The choice is left in the shared state as decimal text; 16777215 is white.
        EXPECT_EQ(Endo_State().Endo_Sel_Color, "16777215");
        EXPECT_EQ(picker.result(), QDialog::Accepted);
    }
    // "other color:" then Cancel: the picker stays open, nothing changes.
    Endo_State().Endo_Sel_Color = "123456";
    Form_Patient_Endo_Color picker;
    picker.show();
    bool asked = false;
    When_Modal(
        [&](QWidget* d) {
            asked = true;
            static_cast<QDialog*>(d)->reject();
        },
        "QColorDialog");
    Click_Label(picker.Label_O);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(picker.isVisible());
    EXPECT_EQ(Endo_State().Endo_Sel_Color, "123456");
    // Chosen in the colour dialog: taken and closed.
    When_Modal(
        [](QWidget* d) {
            static_cast<QColorDialog*>(d)->setCurrentColor(QColor(0, 0, 192));
            static_cast<QDialog*>(d)->accept();
        },
        "QColorDialog");
    Click_Label(picker.Label_O);
    // Blue is the high byte of the number: 192 * 65536 = 12582912.
    EXPECT_EQ(Endo_State().Endo_Sel_Color, "12582912");
    EXPECT_FALSE(picker.isVisible());
}

TEST_F(Endo_Window_Test, Editor_Swatch_And_Taper_Go_Through_The_Pickers) {
    QStringList slot_list = Endo_Chart::Split_Chart({});
    Form_Patient_Endo_Molar_Down editor(slot_list);
    editor.Set_Label_ID("47");
    editor.show();
    // Index 3 means four canals, which brings in the fourth row used below.
    emit editor.Combo_Canals->activated(3);
    // The "DL:" row is the fourth row, DB3.
    When_Modal(
        [](QWidget* d) { Click_Label(static_cast<Form_Patient_Endo_Color*>(d)->Label_C[8]); },
        "Form_Patient_Endo_Color");
    // Element 8, clicked by the handler, is the colour 0, as in the table of the colour picker
    // test.
    Click_Label(Child<QLabel>(&editor, "Label_DB3_C"));
    When_Modal(
        [](QWidget* d) {
            auto* picker = static_cast<Form_Patient_Endo_Taper*>(d);
            // A filled background marks the taper in force. Element 0 stands for none, and element
            // 5 gives F2.
            EXPECT_TRUE(picker->Label_Taper[0]->autoFillBackground());  // no taper yet
            EXPECT_FALSE(picker->Label_Taper[5]->autoFillBackground());
            Click_Label(picker->Label_Taper[5]);
        },
        "Form_Patient_Endo_Taper");
    Click_Label(Child<QLabel>(&editor, "Label_DB3_C_Taper"));
    // A picker closed without a choice keeps the value.
    When_Modal([](QWidget* d) { static_cast<QDialog*>(d)->reject(); }, "Form_Patient_Endo_Taper");
    Click_Label(Child<QLabel>(&editor, "Label_DB3_C_Taper"));
    EXPECT_EQ(Child<QLabel>(&editor, "Label_DB3_C_Taper")->text(), "F2");
    editor.Save();
    // The fourth row comes third in the record: the colour 0 and F2 stand in the third entry,
    // while the untouched rows around it keep length 00,00 and colour 255.
    EXPECT_EQ(slot_list[17], "4$00,00;255;@00,00;255;@00,00;0;" +
                                 Module_Base64::Base64_Encode("F2", false) + "@00,00;255;$");
}

TEST_F(Endo_Window_Test, Theme_Maps_Missing_Transparent_Or_Resized_Give_No_Wrong_Tooth) {
    QImage transparent(352, 571, QImage::Format_ARGB32);
    transparent.fill(Qt::transparent);
    // A transparent map has no tooth colour to read, so the position must count as background and
    // not as a tooth.
    const QImage map = Form_Patient_Endo::Colour_Map(transparent);
    EXPECT_EQ(Endo_Chart::Hover_Code(Module_GDI::Pixel_Color(map, 10, 10)), "71");

    // Half the size, two code colours: scaled without smoothing, no colour in between.
    QImage small(176, 286, QImage::Format_ARGB32);
    // 1016016 is read as tooth 16 and 1027027 as 27. The right half, from x = 88 of 176, gets the
    // second colour. Smooth scaling would mix the two along the seam into numbers that stand for
    // neither tooth.
    small.fill(Endo_Forms::Color(1016016));
    for (int y = 0; y < small.height(); ++y)
        for (int x = 88; x < small.width(); ++x)
            small.setPixelColor(x, y, Endo_Forms::Color(1027027));
    const QImage scaled = Form_Patient_Endo::Colour_Map(small);
    ASSERT_EQ(scaled.size(), QSize(352, 571));
    for (int y = 0; y < scaled.height(); y += 3)
        for (int x = 0; x < scaled.width(); ++x) {
            const QString code = Endo_Chart::Hover_Code(Module_GDI::Pixel_Color(scaled, x, y));
            ASSERT_TRUE(code == "16" || code == "27") << x << "," << y;
        }

    // No map at all: every position reads -1 and a click opens nothing.
    for (const QString& dir : {QStringLiteral("theme/0")})
        QFile::remove(Root.File(dir + "/endo_back_sel.png"));
    // Made after the map file has gone, so neither the constructor nor LoadEndo can find it.
    Form_Patient_Endo w;
    w.LoadEndo(PIN());
    w.show();
    EXPECT_TRUE(w.Picture1.isNull());
    Mouse(w, QEvent::MouseMove, QPoint(100, 100));
    EXPECT_EQ(w.Label1->text(), "-1");
    Mouse(w, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton);
    EXPECT_EQ(QApplication::activeModalWidget(), &w);
}

TEST_F(Endo_Window_Test, The_Launcher_Opens_The_Chart_Of_The_Patient) {
    // The launcher has to be installed before the call through Launchers() below.
    Root_Canal_Windows::Install();
    Patient().Str_Endo = Endo_Chart::Join_Chart({"1$20;255;$"});
    bool seen = false;
    When_Modal(
        [&](QWidget* d) {
            seen = true;
            auto* chart = static_cast<Form_Patient_Endo*>(d);
            EXPECT_EQ(chart->Model.List1[0], "1$20;255;$");
            EXPECT_EQ(chart->windowTitle(), "Endodontic chart");
            // The launcher returns once the window closes, so the handler ends it, with reject so
            // that nothing is saved.
            chart->reject();
        },
        "Form_Patient_Endo");
    Launchers().Form_Patient_Endo(nullptr, PIN());
    EXPECT_TRUE(seen);
}

// A caption of an editor stands at the edge of its box that mirrors the one it stands at in
// English, whatever letters it is written in: the row names "MB:" and "حنكية:" alike.
TEST_F(Endo_Window_Test, Mirrored_Captions_Stand_At_The_Mirrored_Edge_Of_Their_Box) {
    QStringList slot_list = Endo_Chart::Split_Chart({});
    // Each text caption's ink margins, in the order the editor made its labels.
    const auto margins = [&slot_list](const char* tooth, Endo_Chart::Editor_Kind kind) {
        // The language loaded when the editor is built decides its texts and layout, so each call
        // builds a new one. The labels are made in the same order both times, which lets entry i
        // of the two results be paired.
        Form_Patient_Endo_Editor editor(kind, slot_list, nullptr);
        editor.Set_Label_ID(QString::fromLatin1(tooth));
        editor.show();
        const QImage shot = editor.grab().toImage();
        std::vector<std::pair<QString, Ink_Margins>> out;
        for (QLabel* l : editor.findChildren<QLabel*>()) {
            // Centred captions have about equal room on both sides and tell nothing about
            // mirroring.
            if (!l->isVisible() || l->text().isEmpty() || l->alignment() & Qt::AlignHCenter)
                continue;
            out.emplace_back(l->text(),
                             Ink_In(shot, QRect(l->mapTo(&editor, QPoint()), l->size())));
        }
        return out;
    };
    for (const auto& [tooth, kind] : {std::pair{"26", Endo_Chart::Editor_Kind::Molar_Up},
                                      std::pair{"11", Endo_Chart::Editor_Kind::One}}) {
        SCOPED_TRACE(tooth);
        const auto english = margins(tooth, kind);
        ASSERT_EQ(Module_LNG::LNG_Load("ar"), 0);
        const auto arabic = margins(tooth, kind);
        // English is put back before the size check, which would leave the test on failure with
        // Arabic still loaded.
        Module_LNG::LNG_Load("en");
        ASSERT_EQ(arabic.size(), english.size());
        int checked = 0;
        for (size_t i = 0; i < english.size(); ++i) {
            // With margins of 2 on the left and 40 on the right in English, the Arabic caption
            // must have its wider margin on the left. A difference under 8 pixels is too small to
            // say at which edge a caption stands.
            const Ink_Margins en = english[i].second, ar = arabic[i].second;
            // Only a caption with room to stand on one side or the other tells.
            if (en.Left < 0 || ar.Left < 0 || std::abs(en.Left - en.Right) < 8 ||
                std::abs(ar.Left - ar.Right) < 8)
                continue;
            ++checked;
            EXPECT_EQ(en.Left < en.Right, ar.Right < ar.Left)
                << english[i].first.toStdString() << " / " << arabic[i].first.toStdString() << ": "
                << en.Left << "|" << en.Right << " in English, " << ar.Left << "|" << ar.Right
                << " in Arabic";
        }
        // Keeps the test from passing with next to nothing compared, as the filter above may drop
        // captions.
        EXPECT_GE(checked, 3);
    }
}

TEST_F(Endo_Window_Test, Right_To_Left_Mirrors_The_Editors_And_The_Picker_But_Not_The_Chart) {
    ASSERT_EQ(Module_LNG::LNG_Load("ar"), 0);
    ASSERT_TRUE(Module_LNG::LNG_Right_To_Left());
    auto w = Open();
    // The chart stays left to right in Arabic, with its picture at x = 268, because pointer
    // positions are looked up in a colour map that is not mirrored.
    EXPECT_EQ(w->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(w->Image_Back->x(), 268);
    Hover(*w, "26");
    Save_Screenshot(w.get(), "endo_chart_rtl");
    w->reject();

    QStringList slot_list = Endo_Chart::Split_Chart({});
    const struct {
        const char* Tooth;
        Endo_Chart::Editor_Kind Kind;
    } editors[] = {{"21", Endo_Chart::Editor_Kind::One},
                   {"24", Endo_Chart::Editor_Kind::Premolar},
                   {"26", Endo_Chart::Editor_Kind::Molar_Up},
                   {"37", Endo_Chart::Editor_Kind::Molar_Down}};
    for (const auto& e : editors) {
        Form_Patient_Endo_Editor editor(e.Kind, slot_list, nullptr);
        editor.Set_Label_ID(e.Tooth);
        editor.show();
        // QRect::right() is the last pixel inside the box, hence the + 1 in the next check: a
        // title that starts 16 pixels from the left edge in English ends 16 pixels from the right
        // edge here.
        EXPECT_EQ(editor.layoutDirection(), Qt::RightToLeft);
        // Left edges mirrored within the window.
        EXPECT_EQ(editor.Label_Title->geometry().right() + 1, editor.width() - 16);
        EXPECT_LT(editor.Image_Teeth->x(), editor.width() / 3);  // the picture to the left
        Save_Screenshot(&editor, QStringLiteral("endo_editor_%1_rtl").arg(e.Tooth));
    }
    Endo_State().Endo_Sel_Color = "255";
    Form_Patient_Endo_Color picker;
    picker.show();
    EXPECT_EQ(picker.layoutDirection(), Qt::RightToLeft);
    // Mirroring the layout moves a label but does not turn the picture in it, so right to left the
    // mark has to show the picture of Image_Right.
    EXPECT_EQ(picker.Image_sel->pixmap().toImage(), picker.Image_Right->pixmap().toImage());
    Save_Screenshot(&picker, "endo_colour_picker_rtl");
    // The loaded language outlasts the test, so English is put back for the ones that follow.
    Module_LNG::LNG_Load("en");
}
