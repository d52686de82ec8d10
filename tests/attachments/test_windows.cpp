// The attachment window, the properties dialog, the picker and the disc window, offscreen.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "att_fixture.h"
#include "attachments/form_att.h"
#include "attachments/form_att_prop.h"
#include "attachments/form_cd.h"
#include "attachments/form_sel_att.h"
#include "attachments/module_att.h"
#include "core/app_state.h"
#include "core/module_init.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "keyboard.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "popup_reading.h"
#include "qt_print.h"
#include "ui_common/form_msg.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"
#include "url_handler.h"

namespace {

void Click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

void Drop(QWidget* target, const QString& in) {
    QMimeData data;
    data.setData(Att_Forms::Att_Mime, in.toUtf8());
    // A drop reaches only a widget that took the drag when it entered.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

class Window_Test : public Att_Test {
  protected:
    // The patient "5503" with attachments of each row, stored.
    Class_Patient_Info& Patient_With_Rows() {
        Class_Patient_Info& p = Add("5503", "Mina", "", "Karimi");
        Add_Entry(p, "5503_1", "periapical", "17.16.15");
        Add_Entry(p, "5503_2", "bitewing", "45");
        Add_Entry(p, "5503_3", "panoramic", "");
        Add_Entry(p, "5503_4", "photograph", "");
        Add_Entry(p, "5503_5", "other", "", "pdf", false);
        Store("5503");
        return p;
    }
    std::unique_ptr<Form_Att> Open() {
        auto w = std::make_unique<Form_Att>();
        w->Set_Patient(Module_Profile::Patient_Index_By_PIN("5503"));
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }
    Att_Forms::Att_Label* Slot(Form_Att& w, const char* control) {
        return w.Album_Slot_Boxes[size_t(Module_Att::Album_Slot_Index(control))];
    }
    void Reread() { Module_DB::Reload_Patient(Module_Profile::Patient_Index_By_PIN("5503")); }
};

}  // namespace

TEST_F(Window_Test, The_Rows_And_Slots_Show_The_Record) {
    Patient_With_Rows();
    auto w = Open();
    EXPECT_EQ(w->Items[0].size(), 2u);
    EXPECT_EQ(w->Items[1].size(), 1u);
    EXPECT_EQ(w->Items[2].size(), 1u);
    EXPECT_EQ(w->Items[3].size(), 1u);
    EXPECT_EQ(w->Items[0][1]->x(), 105);
    EXPECT_EQ(w->Items[0][0]->Tag, "5503_1");
    EXPECT_EQ(w->Items[0][0]->toolTip(), "title 5503_1");
    EXPECT_EQ(Slot(*w, "Picture_Album_18")->Tag, "5503_1");
    EXPECT_EQ(Slot(*w, "Picture_Album_Bite_15")->Tag, "5503_2");
    EXPECT_FALSE(Slot(*w, "Picture_Album_18")->pixmap().isNull());
    EXPECT_TRUE(Slot(*w, "Picture_Album_13")->Tag.isEmpty());
    EXPECT_EQ(w->Picture_Panoramic_Thmb_Back->y(), 8 + 457 + 8);
    // The overlay goes within its first tick for a patient with attachments.
    EXPECT_TRUE(Wait_Until([&] { return !w->Picture_Over->isVisible(); }));
    Save_Screenshot(w.get(), "attachments_window");
}

TEST_F(Window_Test, A_Changed_Picture_Is_Drawn_Again_And_An_Unchanged_One_Is_Kept) {
    Patient_With_Rows();
    auto w = Open();
    const auto colour = [](QLabel* box) {
        const QImage image = box->pixmap().toImage();
        return QColor(image.pixel(image.width() / 2, image.height() / 2));
    };
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
               std::abs(a.blue() - b.blue()) < 40;
    };
    Att_Forms::Att_Label* slot = Slot(*w, "Picture_Album_18");
    ASSERT_TRUE(near(colour(w->Items[0][0]), Qt::darkCyan));
    ASSERT_TRUE(near(colour(slot), Qt::darkCyan));
    const qint64 photo = w->Items[2][0]->pixmap().cacheKey();

    // 5503_1's thumbnail is made again (as the properties dialog does): F5 shows the new one
    // in the strip and in the slot.
    QTest::qWait(20);
    QImage red(90, 60, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(Att("5503_1_thmb.jpg"), "JPG"));
    ASSERT_TRUE(Keyboard::Activate(w.get()));
    Keyboard::Press(Qt::Key_F5);
    EXPECT_TRUE(near(colour(w->Items[0][0]), Qt::red));
    EXPECT_TRUE(near(colour(slot), Qt::red));
    // The photograph's file did not change: its picture is the one drawn before.
    EXPECT_EQ(w->Items[2][0]->pixmap().cacheKey(), photo);

    // A thumbnail gone: the stored jpg stands in (direct route of the photo row).
    ASSERT_TRUE(QFile::remove(Att("5503_4_thmb.jpg")));
    QImage blue(90, 60, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(Att("5503_4.jpg"), "JPG"));
    Keyboard::Press(Qt::Key_F5);
    EXPECT_TRUE(near(colour(w->Items[2][0]), Qt::blue));
}

TEST_F(Window_Test, Tool_Tips_Show_The_Titles_As_Written) {
    Class_Patient_Info& p = Patient_With_Rows();
    for (int i : {0, 2}) p.Set_Att_Title(i, "At5<b>pano</b>");
    Store("5503");
    auto w = Open();
    const QPoint middle(20, 20);
    // The album strip, its slot and the panoramic row.
    EXPECT_EQ(Shown_Tool_Tip(w->Items[0][0], middle), "At5<b>pano</b>");
    EXPECT_EQ(Shown_Tool_Tip(Slot(*w, "Picture_Album_18"), middle), "At5<b>pano</b>");
    EXPECT_EQ(Shown_Tool_Tip(w->Items[1][0], middle), "At5<b>pano</b>");
    // A plain title stays plain.
    EXPECT_EQ(w->Items[0][1]->toolTip(), "title 5503_2");
    EXPECT_EQ(Shown_Tool_Tip(w->Items[0][1], middle), "title 5503_2");
}

TEST_F(Window_Test, A_Patient_Without_Attachments_Gets_The_Add_Overlay) {
    Add("5503", "Mina");
    Store("5503");
    auto w = Open();
    EXPECT_TRUE(Wait_Until([&] { return w->Label_Over->isVisible(); }));
    EXPECT_TRUE(w->Picture_Over->isVisible());
    for (QWidget* section : {w->Picture_Album_Back, w->Picture_Panoramic_Thmb_Back,
                             w->Picture_Photo_Back, w->Picture_Other_Back})
        EXPECT_FALSE(section->isVisible());
    // A click on the overlay starts the adding: the file dialog opens, cancelled here.
    bool asked = false;
    When_Modal(
        [&](QWidget* d) {
            asked = true;
            static_cast<QDialog*>(d)->reject();
        },
        "QFileDialog");
    Click(w->Label_Over);
    EXPECT_TRUE(asked);
    EXPECT_EQ(Record("5503")->Get_Att_Count(), "0");
}

TEST_F(Window_Test, Drops_On_All_Eighteen_Slots_Are_Saved_And_Read_Back) {
    Class_Patient_Info& p = Add("5503", "Mina");
    for (int i = 0; i < Module_Att::Album_Slot_Count; ++i)
        Add_Entry(p, QString("5503_%1").arg(i), "periapical", "");
    Store("5503");
    {
        auto w = Open();
        for (int s = 0; s < Module_Att::Album_Slot_Count; ++s)
            Drop(w->Album_Slot_Boxes[size_t(s)], QString("5503_%1").arg(s));
    }
    const QStringList log = Change_Log();
    for (int s = 0; s < Module_Att::Album_Slot_Count; ++s)
        EXPECT_TRUE(log[log.size() - Module_Att::Album_Slot_Count + s].contains(
            QString("att_change_album_5503_%1").arg(s)));
    Reread();
    auto w = Open();
    const Class_Patient_Info& r = *Record("5503");
    for (int s = 0; s < Module_Att::Album_Slot_Count; ++s) {
        const auto& slot = Module_Att::Album_Slots()[size_t(s)];
        EXPECT_EQ(QString(r.*(slot.Field)), QString("5503_%1").arg(s)) << slot.Control;
        EXPECT_TRUE(File_Text("5503").contains(QString("<%1>5503_%2</%1>").arg(slot.Tag).arg(s)));
        EXPECT_EQ(w->Album_Slot_Boxes[size_t(s)]->Tag, QString("5503_%1").arg(s));
    }
}

TEST_F(Window_Test, The_Slot_Menu_Keeps_Empty_And_Restores_The_Default) {
    Patient_With_Rows();
    {
        auto w = Open();
        QWidget* box = Slot(*w, "Picture_Album_15");
        ASSERT_EQ(Slot(*w, "Picture_Album_15")->Tag, "5503_1");
        QTest::mousePress(box, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_TRUE(w->MNU_Album->isVisible());
        w->MNU_Album_Empty->trigger();
        EXPECT_TRUE(Slot(*w, "Picture_Album_15")->Tag.isEmpty());
        EXPECT_TRUE(Slot(*w, "Picture_Album_15")->pixmap().isNull());
        EXPECT_TRUE(Change_Log().last().contains("att_clear_album_Picture_Album_15"));
        // Emptied: a click opens no dialog.
        Click(box);
        EXPECT_EQ(QApplication::activeModalWidget(), w.get());
    }
    Reread();
    EXPECT_EQ(QString(Record("5503")->Att_Album_Peri_15), "-1");
    {
        auto w = Open();
        EXPECT_TRUE(Slot(*w, "Picture_Album_15")->Tag.isEmpty());
        QTest::mousePress(Slot(*w, "Picture_Album_15"), Qt::RightButton, Qt::NoModifier,
                          QPoint(5, 5));
        const int lines = Change_Log().size();
        w->MNU_Album_Def->trigger();
        EXPECT_EQ(Change_Log().size(), lines + 1);
        EXPECT_TRUE(Change_Log().last().contains("att_change_album_Picture_Album_15"));
        EXPECT_EQ(Slot(*w, "Picture_Album_15")->Tag, "5503_1");
    }
    Reread();
    EXPECT_EQ(QString(Record("5503")->Att_Album_Peri_15), "");
}

TEST_F(Window_Test, A_Failed_Slot_Save_Is_Undone) {
    Patient_With_Rows();
    auto w = Open();
    QFile::remove(Root.File("DB/5502/5503.kv1"));
    QDir().mkpath(Root.File("DB/5502/5503.kv1/x"));
    Drop(Slot(*w, "Picture_Album_28"), "5503_3");
    EXPECT_EQ(QString(Record("5503")->Att_Album_Peri_28), "");
    EXPECT_TRUE(Slot(*w, "Picture_Album_28")->Tag.isEmpty());
    EXPECT_FALSE(Boxes.isEmpty());
}

TEST_F(Window_Test, Clicks_Open_The_Properties_Of_Strip_Items_And_Rows) {
    Patient_With_Rows();
    auto w = Open();
    // Every close lays the window out again, so the items are looked up each time.
    const std::function<QWidget*()> items[] = {[&] { return w->Items[0][1]; },
                                               [&] { return w->Items[1][0]; },
                                               [&] { return Slot(*w, "Picture_Album_18"); }};
    for (const auto& item : items) {
        QString title;
        When_Modal(
            [&](QWidget* d) {
                title = static_cast<Form_Att_Prop*>(d)->Text_Title->text();
                static_cast<QDialog*>(d)->reject();
            },
            "Form_Att_Prop");
        Click(item());
        EXPECT_FALSE(title.isEmpty());
    }
}

TEST_F(Window_Test, The_Properties_Save_And_Remove_By_IN) {
    Patient_With_Rows();
    const QString slot = Module_Profile::Patient_Index_By_PIN("5503");
    Form_Att_Prop d;
    ASSERT_TRUE(d.Load_Att_Prop(slot, "5503_3"));
    EXPECT_EQ(d.Combo_Type->currentText(), "panoramic");
    EXPECT_EQ(d.Label_Att_Indx->text(), "2");
    // An earlier attachment goes while the dialog is open: the Save still reaches 5503_3.
    Record("5503")->Remove_Att(0);
    d.Text_Title->setText("moved");
    d.Combo_Type->setCurrentText("photograph");
    d.Save();
    const Class_Patient_Info& p = *Record("5503");
    EXPECT_EQ(p.Get_Att_Title(1), "moved");
    EXPECT_EQ(p.Get_Att_Type(1), "photograph");
    EXPECT_TRUE(Change_Log().last().contains("att_change_prop_1"));

    // Periapical without teeth is refused with the warning.
    Form_Att_Prop e;
    ASSERT_TRUE(e.Load_Att_Prop(slot, "5503_5"));
    EXPECT_EQ(e.Combo_Type->currentText(), "other");
    e.Combo_Type->setCurrentText("periapical");
    QString warning;
    When_Modal([&](QWidget* b) {
        warning = static_cast<QMessageBox*>(b)->text();
        static_cast<QMessageBox*>(b)->accept();
    });
    const int lines = Change_Log().size();
    e.Save();
    EXPECT_EQ(warning, "Must select visible and target teeth");
    EXPECT_EQ(Change_Log().size(), lines);

    // Remove after a question; the files stay.
    Module_Att::Att().Selected_Att_IN = "x";
    When_Modal([](QWidget* b) {
        auto* box = static_cast<QMessageBox*>(b);
        box->button(QMessageBox::Yes)->click();
    });
    e.Remove();
    EXPECT_EQ(Record("5503")->Get_Att_Index_By_IN("5503_5"), -1);
    EXPECT_TRUE(Change_Log().last().contains("att_remove_3"));
    EXPECT_TRUE(QFile::exists(Att("5503_5.pdf")));
    EXPECT_EQ(Module_Att::Att().Selected_Att_IN, "");

    // Gone before the load: the message and no dialog.
    QString missing;
    When_Modal([&](QWidget* b) {
        missing = static_cast<QMessageBox*>(b)->text();
        static_cast<QMessageBox*>(b)->accept();
    });
    Form_Att_Prop f;
    EXPECT_FALSE(f.Load_Att_Prop(slot, "5503_5"));
    EXPECT_EQ(missing, "Cann't find this attachment!");
}

// A note's lines stay: saved unchanged the note is the one read, and the pen's editor gets
// them and puts its own back.
TEST_F(Window_Test, The_Note_Keeps_Its_Lines) {
    Class_Patient_Info& p = Patient_With_Rows();
    const QString note = "Before the crown\r\nsee the root\nagain\r\n\r\n";
    p.Set_Att_Note(0, note);
    Store("5503");
    const QString slot = Module_Profile::Patient_Index_By_PIN("5503");
    {
        Form_Att_Prop d;
        ASSERT_TRUE(d.Load_Att_Prop(slot, "5503_1"));
        d.show();
        QApplication::processEvents();
        EXPECT_EQ(d.Text_Note->text(), note);
        d.Save();
        EXPECT_EQ(Record("5503")->Get_Att_Note(0), note);
    }
    Form_Att_Prop d;
    ASSERT_TRUE(d.Load_Att_Prop(slot, "5503_1"));
    d.show();
    QString opened;
    Add_In_Next_Text_Editor("and the crown", opened);
    Click(d.Image_DescEdit);
    ASSERT_TRUE(Wait_Until([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, "Before the crown\nsee the root\nagain\n\n");
    ASSERT_TRUE(Wait_Until([&] { return d.Text_Note->text().endsWith("and the crown"); }));
    d.Save();
    EXPECT_EQ(Record("5503")->Get_Att_Note(0),
              "Before the crown\nsee the root\nagain\n\nand the crown");
}

TEST_F(Window_Test, Teeth_Come_Back_Trimmed_And_A_Stored_Type_Matches_Any_Case) {
    Class_Patient_Info& p = Add("5503", "Mina");
    Add_Entry(p, "5503_1", "Periapical", "11.12");
    Store("5503");
    Form_Att_Prop d;
    ASSERT_TRUE(d.Load_Att_Prop("0", "5503_1"));
    EXPECT_EQ(d.Combo_Type->currentText(), "periapical");
    EXPECT_EQ(d.Label_TeethVisible->text(), "  11.12  ");
    d.Save();
    EXPECT_EQ(Record("5503")->Get_Att_Teeth_Visible(0), "11.12");
    EXPECT_EQ(Record("5503")->Get_Att_Type(0), "periapical");
}

TEST_F(Window_Test, Open_Starts_The_Viewer_With_The_Attachment_Argument) {
    Patient_With_Rows();
    Root.Put("VostrikaImageViewer",
             ("#!/bin/sh\nprintf '%s' \"$1\" > " + Root.File("viewer.arg") + "\n").toUtf8());
    QFile::setPermissions(Root.File("VostrikaImageViewer"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Form_Att_Prop d;
    ASSERT_TRUE(d.Load_Att_Prop("0", "5503_1"));
    d.Combo_Type->setCurrentText("other");  // not saved: the viewer gets the stored type
    Click(d.Label_Open_Over);
    ASSERT_TRUE(Wait_Until([&] { return QFile::exists(Root.File("viewer.arg")); }));
    ASSERT_TRUE(Wait_Until([&] { return !Root.Get("viewer.arg").isEmpty(); }));
    EXPECT_EQ(Root.Get("viewer.arg"), "p#5503#5503_1#jpg#5502#5501#periapical");

    // A link whose target has gone: "File not found", nothing started.
    Root.Put("DB/5502/att/5503_4.jpg", "target_path=/nowhere/gone.jpg\r\n");
    Form_Att_Prop e;
    ASSERT_TRUE(e.Load_Att_Prop("0", "5503_4"));
    EXPECT_EQ(e.Label_FN->text(), "/nowhere/gone.jpg");
    QString text;
    When_Modal([&](QWidget* b) {
        text = static_cast<QMessageBox*>(b)->text();
        static_cast<QMessageBox*>(b)->accept();
    });
    Click(e.Label_OpenWith_Over);
    EXPECT_EQ(text, "File not found");
    // The share window is not part of this build: its control is disabled.
    EXPECT_FALSE(e.Label_Share_Over->isEnabled());
}

TEST_F(Window_Test, No_Program_For_The_Attachment_Says_So_With_Its_Path) {
    Patient_With_Rows();
    Test_Url_Handler nobody(true);
    Form_Att_Prop d;
    ASSERT_TRUE(d.Load_Att_Prop("0", "5503_5"));
    // "Open with" asks the desktop; so does "Open" while no image viewer is installed.
    for (QWidget* button :
         {static_cast<QWidget*>(d.Label_OpenWith_Over), static_cast<QWidget*>(d.Label_Open_Over)}) {
        QString shown;
        When_Modal(
            [&shown](QWidget* w) {
                auto* box = static_cast<Form_MSG*>(w);
                shown = box->Label_Title->text() + "|" + box->Label_Text->text();
                box->Label1->click();
            },
            "Form_MSG");
        Click(button);
        ASSERT_TRUE(Wait_Until([&] { return !shown.isEmpty(); }));
        EXPECT_EQ(shown, "Error,|No program is set to open this file.\n" + Att("5503_5.pdf"));
    }
}

TEST_F(Window_Test, The_Picker_Chooses_By_Keys_And_Mouse_And_Adds) {
    Patient_With_Rows();
    const struct {
        std::vector<Qt::Key> keys;
        const char* answer;
    } cases[] = {
        {{Qt::Key_Return}, nullptr},  // nothing highlighted: stays open
        {{Qt::Key_Down, Qt::Key_Return}, "5503_1"},
        {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Return}, "5503_2"},
        {{Qt::Key_Up, Qt::Key_Return}, ""},  // row -2: closes empty
        {{Qt::Key_Escape}, ""},
    };
    for (const auto& c : cases) {
        bool still_open = false;
        When_Modal(
            [&](QWidget* d) {
                EXPECT_TRUE(Keyboard::Activate(d));
                for (Qt::Key k : c.keys) Keyboard::Press(k);
                still_open = d->isVisible();
                if (still_open) static_cast<QDialog*>(d)->reject();
            },
            "Form_Sel_Att");
        const QString answer = Launchers().Select_Att(nullptr, "0");
        if (c.answer) {
            EXPECT_EQ(answer, c.answer);
        }
        EXPECT_EQ(still_open, c.answer == nullptr);
    }
    When_Modal(
        [&](QWidget* d) {
            auto* picker = static_cast<Form_Sel_Att*>(d);
            EXPECT_EQ(picker->Rows.size(), 5u);
            EXPECT_EQ(picker->Rows[1].Label_Title->y(), 108 + 16);
            EXPECT_EQ(picker->Rows[0].Label_Date->text().right(1), ")");
            Save_Screenshot(d, "attachment_picker");
            Click(picker->Rows[2].Label_Note);
        },
        "Form_Sel_Att");
    EXPECT_EQ(Launchers().Select_Att(nullptr, "0"), "5503_3");

    const QString file = Picture("new.png", 60, 40, Qt::green);
    When_Modal(
        [&](QWidget* d) {
            When_Modal(
                [&](QWidget* f) {
                    When_Modal([](QWidget* prop) { static_cast<QDialog*>(prop)->reject(); },
                               "Form_Att_Prop");
                    Accept_File_Dialog(f, file);
                },
                "QFileDialog");
            Click(static_cast<Form_Sel_Att*>(d)->Image_Add);
        },
        "Form_Sel_Att");
    const QString added = Launchers().Select_Att(nullptr, "0");
    EXPECT_TRUE(added.startsWith("5503_"));
    EXPECT_TRUE(Record("5503")->Get_Att_Exist(added));
    EXPECT_EQ(Record("5503")->Get_Att_Title(5), "new.png");
}

TEST_F(Window_Test, The_Disc_Window_Lists_Folders_Or_Says_Oops) {
    State().Slot<Init_State>().CD_Drive_Letter = Root.File("cd/");
    QDir().mkpath(Root.File("cd/Viewer/DICOM/study1"));
    QDir().mkpath(Root.File("cd/Viewer/DICOM/study2"));
    Root.Put("cd/Viewer/DICOM/loose.dcm", "x");
    {
        Form_CD w;
        w.List_Folders();
        ASSERT_EQ(w.List1->count(), 2);
        EXPECT_EQ(w.List1->item(0)->text(), Root.File("cd/Viewer/DICOM/study1"));
    }
    QDir(Root.File("cd/Viewer/DICOM/study1")).removeRecursively();
    QDir(Root.File("cd/Viewer/DICOM/study2")).removeRecursively();
    QString title;
    When_Modal(
        [&](QWidget* m) {
            title = static_cast<Form_MSG*>(m)->Label_Title->text();
            static_cast<QDialog*>(m)->reject();
        },
        "Form_MSG");
    Form_CD w;
    w.Timer1->stop();  // its own run would ask a second time while the first box is up
    w.show();
    w.List_Folders();
    EXPECT_EQ(title, "Oops!");
    EXPECT_FALSE(w.isVisible());
    // No drive: nowhere to look, the window stays empty and silent.
    State().Slot<Init_State>().CD_Drive_Letter.clear();
    Form_CD none;
    none.List_Folders();
    EXPECT_EQ(none.List1->count(), 0);
    EXPECT_EQ(Form_CD::DICOM_Folder(), "");
}

TEST_F(Window_Test, Screenshots_Right_To_Left) {
    Patient_With_Rows();
    Record("5503")->Att_Album_Peri_48 = "5503_4";
    Use_Arabic();
    auto w = Open();
    EXPECT_EQ(w->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(Slot(*w, "Picture_Album_48")->Tag, "5503_4");
    Save_Screenshot(w.get(), "attachments_window_rtl");
    Form_Att_Prop d;
    ASSERT_TRUE(d.Load_Att_Prop("0", "5503_1"));
    d.show();
    EXPECT_EQ(d.layoutDirection(), Qt::RightToLeft);
    Save_Screenshot(&d, "attachment_properties_rtl");
    When_Modal(
        [](QWidget* p) {
            Save_Screenshot(p, "attachment_picker_rtl");
            static_cast<QDialog*>(p)->reject();
        },
        "Form_Sel_Att");
    Launchers().Select_Att(nullptr, "0");
    Module_LNG::LNG_Load("en");
    Form_Att_Prop e;
    ASSERT_TRUE(e.Load_Att_Prop("0", "5503_1"));
    e.show();
    Save_Screenshot(&e, "attachment_properties");
}

// Every line of a picker's row stands beside its thumbnail, in English and in Arabic, whether
// its own letters are Latin or Arabic.
TEST_F(Window_Test, The_Picker_s_Lines_Stand_Beside_The_Thumbnail_In_Both_Directions) {
    Class_Patient_Info& p = Patient_With_Rows();
    p.Set_Att_Title(1, QString::fromUtf8("صورة الفك العلوي"));
    p.Set_Att_Note(0, "seen by Dr. Rivers");
    p.Set_Att_Note(1, QString::fromUtf8("بعد الحشو"));
    Store("5503");
    constexpr int Bearing = 3;  // letters differ in their side bearings
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "Arabic" : "English");
        if (rtl) Use_Arabic();
        int lines = 0;
        When_Modal(
            [&](QWidget* d) {
                auto* picker = static_cast<Form_Sel_Att*>(d);
                const QImage shot = picker->Picture_Frame->grab().toImage();
                for (const Form_Sel_Att::Row& r : picker->Rows)
                    for (QLabel* l : {r.Label_Title, r.Label_Date, r.Label_Type, r.Label_Note}) {
                        if (l->text().isEmpty()) continue;
                        SCOPED_TRACE(l->text().toStdString());
                        // The thumbnail is on the reading side, the line just after it.
                        EXPECT_EQ(rtl, l->x() < r.Image_Att->x());
                        const Ink_Margins m = Ink_In(shot, l->geometry());
                        ASSERT_GE(m.Left, 0) << "it shows nothing";
                        EXPECT_LE(rtl ? m.Right : m.Left, Bearing) << m.Left << " | " << m.Right;
                        ++lines;
                    }
                if (rtl) Save_Screenshot(d, "attachment_picker_lines_rtl");
                static_cast<QDialog*>(d)->reject();
            },
            "Form_Sel_Att");
        Launchers().Select_Att(nullptr, "0");
        EXPECT_EQ(lines, 5 * 3 + 2);
    }
    Module_LNG::LNG_Load("en");
}

TEST_F(Window_Test, Add_Attachment_Stays_Inside_The_Window_In_A_Large_Font) {
    Patient_With_Rows();
    const auto check = [](Form_Att& w, const char* shot) {
        QLabel* caption = w.Label_Add;
        // A font that makes the caption wider than the box it was laid out for.
        QFont large = caption->font();
        large.setPointSizeF(large.pointSizeF() * 1.8);
        caption->setFont(large);
        w.Translate_Form();
        const int needed = caption->fontMetrics().horizontalAdvance(caption->text());
        EXPECT_GT(needed, 100) << "the font is not large enough to show it";
        EXPECT_GE(caption->width(), needed) << shot;
        EXPECT_GE(caption->x(), 0) << shot;
        EXPECT_LE(caption->geometry().right(), w.width() - 1) << shot;
        EXPECT_EQ(caption->toolTip(), "") << shot;
        EXPECT_TRUE(Wait_Until([&w] { return !w.Picture_Over->isVisible(); }));
        Save_Screenshot(&w, shot);
    };
    {
        auto w = Open();
        check(*w, "attachments_window_large_font");
    }
    Use_Arabic();
    {
        auto w = Open();
        check(*w, "attachments_window_large_font_rtl");
    }
    Module_LNG::LNG_Load("en");
}
