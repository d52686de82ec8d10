/*
 * Drives the patient editors for identity, picture, tags, health, weight and height, mostly
 * through key presses and clicks, and checks the record, its file and the change log afterwards.
 * The fixture stores patient 7001 and leaves 7002 in the table only, so one log entry exists when
 * a test begins. A modal window blocks its caller, so its answer is queued before the step that
 * opens it. The last tests cover the closing of stacked windows and the side on which a list
 * opens.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <string>
#include <utility>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "keyboard.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "patient_file/form_patient_h.h"
#include "patient_file/form_patient_health.h"
#include "patient_file/form_patient_id.h"
#include "patient_file/form_patient_id_img.h"
#include "patient_file/form_patient_tag.h"
#include "patient_file/patient_file_windows.h"
#include "patient_file_fixture.h"
#include "qt_print.h"
#include "typed_digits.h"
#include "ui_common/form_controls.h"
#include "ui_test_support.h"

namespace {

// The message box up next gets its text recorded and is closed.
void Close_Next_Box(QStringList& texts) {
    // Has to be called before the step that shows the box. The list is captured by reference and
    // must still exist when the box appears.
    When_Modal(
        [&texts](QWidget* w) {
            // The unchecked cast relies on the class name passed below.
            auto* box = static_cast<QMessageBox*>(w);
            texts << box->text();
            box->accept();
        },
        "QMessageBox");
}

// The base constructor has prepared the data root by the time this one installs the theme and
// images and adds its patients, so a test can open a window straight away.
class Editor_Windows : public Patient_File_Test {
  protected:
    Editor_Windows() {
        Install_Builtin_Theme(Root);
        Install_Shipped(Root, "img");
        Class_Patient_Info& p = Add("7001", "Lina", "", "Haddad");
        p.Patient_ID_Nick_Name = "Lulu";
        p.Patient_ID_Nick_Name_Title = "NickName:";
        // "0" hides the field and gives it a closed eye. Fields left unset, such as the mobile,
        // start with an open one.
        p.Patient_ID_Nick_Name_Show = "0";
        p.Patient_ID_Mobile = "0501234567";
        p.Patient_ID_Mobile_Title = "Mobile:";
        p.Patient_ID_Email_Title = "Email:";
        p.Patient_ID_Birthday = "1992";
        p.Patient_ID_Note = "Allergic to latex";
        p.Patient_ID_Note_Title = "Note:";
        p.Patient_ID_Create_VostID_Name = "Smile Clinic";
        p.Patient_ID_Create_VostID = "55";
        p.Patient_ID_Create_UserName = "Dana Rivers";
        Store("7001");
        // Differs from 7001's name only in the case of one letter, so both read "lina haddad" and
        // 7001 is marked as a duplicate. It is not stored, which keeps the change log at one
        // entry.
        Add("7002", "Lina", "", "haddad").Patient_ID_Mobile = "0999";
    }
};

}  // namespace

TEST_F(Editor_Windows, Identity_Editor_Shows_The_Record_And_Saves_Typed_Changes) {
    Form_Patient_ID w("7001", QString());
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.Box(Id_Box::First_Name)->text(), "Lina");
    // The stored birthday is only a year, so the age is the difference of years and the expected
    // value moves with the clock: a run in 2032 expects 40.
    EXPECT_EQ(w.Box(Id_Box::Age)->text(), QString::number(QDate::currentDate().year() - 1992));
    EXPECT_TRUE(w.findChild<QLabel*>("Image_Err_FirstName")->isVisible());  // "lina haddad"
    EXPECT_FALSE(w.findChild<QLabel*>("Image_OK_FirstName")->isVisible());
    EXPECT_TRUE(w.findChild<QLabel*>("Image_EyeClose_OtherName")->isVisible());
    EXPECT_FALSE(w.findChild<QLabel*>("Image_EyeOpen_OtherName")->isVisible());
    EXPECT_TRUE(w.Option_Female->isChecked());
    EXPECT_TRUE(w.Check_LockChanges->isEnabled());  // the user created it
    EXPECT_EQ(w.findChild<QLabel*>("Label_CreatVostID")->text(), "Smile Clinic (55)");
    Save_Screenshot(&w, "identity_existing_en");

    // Typing an age writes the birth date; a click on the open eye hides the field.
    ASSERT_TRUE(Keyboard::Focus(w.Box(Id_Box::Age)));
    // Selecting the old age first makes the typed 41 replace it instead of being added to its
    // digits.
    Keyboard::Press(Qt::Key_A, Qt::ControlModifier);
    Keyboard::Type("41");
    // An age fixes only the year, so day and month become 01/01.
    EXPECT_EQ(w.Box(Id_Box::Birth)->text(),
              "01/01/" + QString::number(QDate::currentDate().year() - 41));
    QTest::mouseClick(w.findChild<QLabel*>("Image_EyeOpen_Mobile"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(w.findChild<QLabel*>("Image_EyeClose_Mobile")->isVisible());
    QTest::mouseClick(w.Label_Ok, Qt::LeftButton);
    EXPECT_TRUE(w.Saved());
    EXPECT_FALSE(w.isVisible());
    const Class_Patient_Info& r = *Record("7001");
    EXPECT_EQ(r.Patient_ID_Birthday, "01/01/" + QString::number(QDate::currentDate().year() - 41));
    EXPECT_EQ(r.Patient_ID_Mobile_Show, "0");
    EXPECT_EQ(r.Patient_ID_Nick_Name_Show, "0");
    EXPECT_EQ(r.Patient_ID_Gender, "female");
    // section('#', 3) skips the first three fields of the log line and keeps the rest whole:
    // "a#b#c#id_change" gives "id_change".
    EXPECT_EQ(Change_Log().last().section('#', 3), "id_change");
}

// Ben's mobile typed on the Arabic keyboard as Lina's, stored in Arabic digits before the box
// took them as Latin ones, or stored in Persian ones: a duplicate whatever script each side has.
TEST_F(Editor_Windows, A_Mobile_Typed_In_Either_Script_Marks_One_Stored_In_Any) {
    using L = Keyboard::Layout;
    // Ben starts without a mobile, so the marks checked below come from what is typed in his
    // window.
    Add("7003", "Ben");
    Form_Patient_ID w("7003", QString());
    w.show();
    QApplication::processEvents();
    QLineEdit* mobile = w.Box(Id_Box::Mobile);
    const auto* error = w.findChild<QLabel*>("Image_err_Mobile");
    const auto* ok = w.findChild<QLabel*>("Image_Ok_Mobile");
    const struct {
        const char* Name;
        L Digits;
    } stored_in[] = {{"stored in Latin digits", L::US},
                     {"stored in Arabic digits", L::Arabic_Digits},
                     {"stored in Persian digits", L::Persian}};
    for (const auto& stored : stored_in) {
        // The number is swapped in the table while Ben's window stays open; 7001's file is not
        // rewritten.
        Record("7001")->Patient_ID_Mobile = Digits_Of(stored.Digits, "0501234567");
        for (const L typed : {L::US, L::Arabic_Digits}) {
            // Three stored forms times two typed ones give six rounds, and the trace names the
            // failing one.
            SCOPED_TRACE(std::string(stored.Name) + ", " + Describe(typed, Brought::Typed));
            Enter_Number(mobile, typed, "0501234567", Brought::Typed);
            EXPECT_TRUE(error->isVisible());
            EXPECT_FALSE(ok->isVisible());
            // One digit more is another number.
            Enter_Number(mobile, typed, "05012345678", Brought::Typed);
            EXPECT_FALSE(error->isVisible());
            EXPECT_TRUE(ok->isVisible());
        }
    }
}

// A pasted line break never reaches the patient's file: what the boxes show is saved. The note
// keeps its lines: opened and saved as it was, and through the pen.
TEST_F(Editor_Windows, Pasted_Breaks_Are_Saved_As_Shown_And_The_Note_Keeps_Its_Lines) {
    // Mixed line ends and blank lines at the end, so that any trimming or unifying on the way
    // through the window would show.
    const QString note = "Allergic to latex\r\nAsk before X-rays\nCall the day before\r\n\r\n";
    Record("7001")->Patient_ID_Note = note;
    Store("7001");
    {
        // This window lives in its own block, so it is gone before the second one opens on the
        // same patient.
        Form_Patient_ID w("7001", QString());
        w.show();
        QApplication::processEvents();
        EXPECT_EQ(w.Box(Id_Box::Note)->text(), note);
        QTest::mouseClick(w.Label_Ok, Qt::LeftButton);
        // Saving an untouched note must give back the same characters, "\r\n" included, even
        // though it is shown in a single-line box.
        EXPECT_EQ(Record("7001")->Patient_ID_Note, note);
    }

    Form_Patient_ID w("7001", QString());
    w.show();
    QApplication::processEvents();
    // A break between words turns into one space, while a break at the end disappears without
    // leaving one.
    const struct {
        Id_Box box;
        const char *clip, *saved;
    } pastes[] = {
        {Id_Box::First_Name, "Lina\r\nMarie", "Lina Marie"},
        {Id_Box::Email, "lina@smile.example\n", "lina@smile.example"},
        {Id_Box::Father_Name, "Sami", "Sami"},  // no break: as a paste always was
    };
    for (const auto& p : pastes) {
        QLineEdit* box = w.Box(p.box);
        ASSERT_TRUE(Keyboard::Focus(box));
        // The paste has to replace the old content, otherwise "Lina" would stay in front of the
        // pasted name.
        box->selectAll();
        QGuiApplication::clipboard()->setText(QString::fromLatin1(p.clip));
        Keyboard::Press(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->text(), p.saved);
    }
    // The pen opens the note with its lines; a line added there is kept with them.
    QString opened;
    // Queued before the click on the pen, because the editor opens from that click. The text found
    // in the editor is handed back through the string.
    Add_In_Next_Text_Editor("Prefers mornings", opened);
    QTest::mouseClick(w.Image_EditNote, Qt::LeftButton);
    ASSERT_TRUE(Wait_Until([&] { return !opened.isEmpty(); }));
    // The editor hands out plain "\n", so the "\r\n" of the stored note are gone once it has
    // passed through the pen.
    EXPECT_EQ(opened, "Allergic to latex\nAsk before X-rays\nCall the day before\n\n");
    // The note ended in two breaks, so the added line lands on the empty last line and needs no
    // further break before it.
    const QString edited =
        "Allergic to latex\nAsk before X-rays\nCall the day before\n\nPrefers mornings";
    EXPECT_EQ(w.Box(Id_Box::Note)->text(), edited);
    QTest::mouseClick(w.Label_Ok, Qt::LeftButton);
    ASSERT_TRUE(w.Saved());
    const Class_Patient_Info& r = *Record("7001");
    EXPECT_EQ(r.Patient_ID_First_Name, "Lina Marie");
    EXPECT_EQ(r.Patient_ID_Email, "lina@smile.example");
    EXPECT_EQ(r.Patient_ID_Father_Name, "Sami");
    EXPECT_EQ(r.Patient_ID_Note, edited);
}

TEST_F(Editor_Windows, Escape_Leaves_The_Record_And_The_Card_Is_The_Boxes) {
    // Kept for the end of the test, where the file must still be the same after typing, exporting
    // and Escape.
    const QString stored = File_Text("7001");
    Form_Patient_ID w("7001", QString());
    w.show();
    QApplication::processEvents();
    ASSERT_TRUE(Keyboard::Focus(w.Box(Id_Box::Father_Name)));
    Keyboard::Type("Sami");
    // The card is what the boxes hold now, named by the complete name.
    const QString vcf = Root.File("cards/lina");
    QDir().mkpath(Root.File("cards"));
    // The path is given without an extension and the card is then read as lina.vcf, so the export
    // adds it. An empty result means there is no error to report.
    EXPECT_EQ(w.Export_VCard_To(vcf), "");
    // Names and note are written as one =XX code per byte: =4C=69=6E=61 is "Lina". The unsaved
    // "Sami" (=53=61=6D=69) is in the card as well. The whole name fills the first part of N and
    // leaves the others empty; the number stays plain, and the empty email gets no line.
    EXPECT_EQ(Root.Get("cards/lina.vcf"),
              "BEGIN:VCARD\r\nVERSION:2.1\r\n"
              "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=4C=69=6E=61=20=53=61=6D=69=20=48=61=64"
              "=64=61=64;;;\r\n"
              "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=4C=69=6E=61=20=53=61=6D=69=20=48=61=64"
              "=64=61=64\r\n"
              "NICKNAME;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=4C=75=6C=75\r\n"
              "TEL;CELL:0501234567\r\n"
              "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=41=6C=6C=65=72=67=69=63=20=74=6F=20"
              "=6C=61=74=65=78\r\n"
              "END:VCARD\r\n");
    Keyboard::Press(Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.Saved());
    // Neither the table nor the file may have taken the typed name, although the card did.
    EXPECT_EQ(Record("7001")->Patient_ID_Father_Name, QString());
    EXPECT_EQ(File_Text("7001"), stored);
}

TEST_F(Editor_Windows, Identity_Editor_Of_A_New_Patient_And_Right_To_Left) {
    const QString pin = Module_Profile::Add_New_Patient_Record();
    {
        Form_Patient_ID w(pin, QString());
        w.show();
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_TRUE(w.Option_Female->isChecked());
        EXPECT_EQ(w.Box(Id_Box::Age)->text(), "0");
        EXPECT_EQ(w.Box(Id_Box::Birth)->text(), QString());  // no birth year made up
        for (QLabel* mark : w.findChildren<QLabel*>()) {
            const QString name = mark->objectName();
            if (name.startsWith("Image_Err") || name.startsWith("Image_OK") ||
                name.startsWith("Image_Ok_")) {
                EXPECT_FALSE(mark->isVisible()) << name;
            }
        }
        EXPECT_EQ(w.findChild<QLabel*>("Label_Mobile")->text(), "Mobile:");
        Save_Screenshot(&w, "identity_new_en");
    }
    Use_Arabic();
    Form_Patient_ID rtl("7001", QString());
    rtl.show();
    QApplication::processEvents();
    EXPECT_EQ(rtl.layoutDirection(), Qt::RightToLeft);
    // The captions stand on the right, the boxes to their left.
    EXPECT_LT(rtl.Box(Id_Box::First_Name)->x(), rtl.findChild<QLabel*>("Label_FirtName")->x());
    EXPECT_EQ(rtl.Label_Ok->text(), Module_LNG::Translate("Save"));
    Save_Screenshot(&rtl, "identity_existing_rtl");
    Form_Patient_ID rtl_new(pin, QString());
    rtl_new.show();
    QApplication::processEvents();
    Save_Screenshot(&rtl_new, "identity_new_rtl");
}

TEST_F(Editor_Windows, Chooser_Opens_On_The_Stored_Form_And_Saves_Its_Reason) {
    Root.Put("pictures/me.png", QByteArray());
    QFile::copy(Root.File("img/96_baby.png"), Root.File("pictures/me.png"));
    // An empty value selects the default, an existing path the custom image, and a known icon name
    // the icon list with that icon framed. A path whose file is gone falls back to the icon list
    // with nothing framed.
    const struct {
        QString Stored;
        const char* Option;
        bool Bordered;
    } forms[] = {
        {"", "Option_Default", false},
        {Root.File("pictures/me.png"), "Option_Custom", false},
        {"96_old_male.png", "Option_Choose", true},
        {Root.File("pictures/vanished.png"), "Option_Choose", false},
    };
    for (const auto& f : forms) {
        Record("7001")->Patient_ID_IMG = f.Stored;
        Form_Patient_ID_IMG w("7001", true, QString());
        EXPECT_TRUE(w.findChild<QRadioButton*>(f.Option)->isChecked()) << f.Option;
        if (QString(f.Option) == "Option_Custom") {
            EXPECT_EQ(w.Label_Path->text(), f.Stored);
        }
        int bordered = 0;
        // Each comparison adds 0 or 1, so the sum is the number of framed icons.
        for (QLabel* box : w.Picture_IMG) bordered += box->frameShape() == QFrame::Box;
        EXPECT_EQ(bordered, f.Bordered ? 1 : 0) << f.Option;
        EXPECT_GE(w.Picture_IMG.size(), 7);
    }

    // "Choose image:" wants a click on an icon; "Custom image:" an existing file.
    QStringList texts;
    // This name matches no icon, so the window opens on the icon list without a selection and Save
    // has nothing to store.
    Record("7001")->Patient_ID_IMG = "gone.png";
    Form_Patient_ID_IMG w("7001", true, QString());
    // One queued answer serves one box, so it is renewed before each of the three refused steps;
    // the texts are compared in that order.
    Close_Next_Box(texts);
    w.Save();
    w.Option_Custom->setChecked(true);
    Close_Next_Box(texts);
    w.Save();
    Close_Next_Box(texts);
    w.File_Chosen(QString());  // the dialog cancelled
    EXPECT_EQ(texts, QStringList({"Choose one of this icons", "Couldn't find image file!",
                                  "File not found"}));
    EXPECT_EQ(Change_Log().size(), 1);  // only the fixture's save
    // The path goes straight to the handler, so no file dialog has to be operated.
    w.File_Chosen(Root.File("pictures/me.png"));
    w.Save();
    EXPECT_EQ(Record("7001")->Patient_ID_IMG, Root.File("pictures/me.png"));
    EXPECT_EQ(Change_Log().last().section('#', 3),
              "id_img_change_custom_" + Root.File("pictures/me.png"));

    Form_Patient_ID_IMG icons("7001", true, QString());
    const int last = int(icons.Picture_IMG.size()) - 1;
    // The icon's file name travels in the "Tag" property; the same name is expected in the record
    // and in the log.
    const QString name = icons.Picture_IMG[last]->property("Tag").toString();
    // The click alone stores the icon: Save is not called for this window.
    QTest::mouseClick(icons.Picture_IMG[last], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(Record("7001")->Patient_ID_IMG, name);
    EXPECT_EQ(Change_Log().last().section('#', 3), "id_img_change_icon_" + name);
    // Boxes of 48 with gaps of 16 across and 8 down, ten to a row.
    EXPECT_EQ(icons.Picture_IMG[1]->pos(), QPoint(64, 0));

    Form_Patient_ID_IMG none("7001", true, QString());
    // Choosing the default stores an empty name, the same value that opens the window on this
    // option.
    none.Option_Default->setChecked(true);
    none.Save();
    EXPECT_EQ(Record("7001")->Patient_ID_IMG, QString());
    EXPECT_EQ(Change_Log().last().section('#', 3), "id_img_change_default");
}

TEST_F(Editor_Windows, Tag_Editor_Refuses_A_Sixth_Tag) {
    Form_Patient_TAG w;
    w.Load_TAG("7001");
    for (const char* title : {"VIP", "Kids", "Late", "Gold", "Blue"}) {
        // The input box opens inside Add and blocks it, so the typing is queued first. The title
        // is captured by value because the code runs later, from within that call.
        When_Modal([title](QWidget* box) {
            ASSERT_TRUE(Keyboard::Focus(box->findChild<QLineEdit*>()));
            Keyboard::Type(title);
            Keyboard::Press(Qt::Key_Return);
        });
        w.Add();
    }
    EXPECT_EQ(w.List1->count(), 5);
    w.Add();  // no input box: the message instead
    EXPECT_EQ(Boxes, QStringList({"Sorry,|You cannot add more than 5 tags."}));
    // Rows count from 0, so row 3 is "Gold", the one title absent from the saved list. After the
    // removal the selection goes back to the first row.
    w.List1->setCurrentRow(3);
    w.Remove();
    EXPECT_EQ(w.List1->currentRow(), 0);
    EXPECT_TRUE(w.Save());
    // Reads the patient from its file again, so the tags compared next are those Save wrote and
    // not what was left in memory.
    Module_DB::Reload_Patient(Module_Profile::Patient_Index_By_PIN("7001"));
    EXPECT_EQ(Record("7001")->Get_Tag_String(","), "VIP,Kids,Late,Blue");
}

TEST_F(Editor_Windows, Health_Editor_In_Arabic_Keeps_Its_Icon_And_Keys) {
    Use_Arabic();
    Class_My_List& diseases = State().Settings.Disease_List;
    (void)diseases.AddItem("Asthma");
    (void)diseases.AddItem("Diabetes");
    // The values go in as name, note and icon, in that order.
    Form_Patient_Health w({"Diabetes", "since 2010", "heart"});
    EXPECT_EQ(w.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(w.Combo_Health->currentText(), Module_LNG::Translate("Diabetes"));
    EXPECT_EQ(w.Combo_Icon->currentText(), Module_LNG::Translate("heart"));
    EXPECT_EQ(w.Combo_Icon->currentData().toString(), "heart");
    EXPECT_FALSE(w.Image_Prev->pixmap().isNull());
    EXPECT_FALSE(w.Image_Edit->isEnabled());  // no disease list window in this build
    // The boxes show translated texts, but the values handed back are the untranslated keys.
    // Storing the shown text would tie the record to the language of the moment.
    const Module_Profile::Health_Values v = w.Values();
    EXPECT_EQ(v.Name, "Diabetes");
    EXPECT_EQ(v.Icon, "heart");
    EXPECT_EQ(v.Note, "since 2010");

    // Without values the name is empty and the icon starts on "alert".
    Form_Patient_Health fresh({});
    EXPECT_EQ(fresh.Combo_Health->currentText(), QString());
    EXPECT_EQ(fresh.Combo_Icon->currentData().toString(), "alert");
    // A name outside the disease list is accepted as typed, with its outer spaces kept.
    fresh.Combo_Health->setEditText(" Bruxism ");
    fresh.Combo_Icon->setCurrentIndex(1);
    EXPECT_EQ(fresh.Values().Name, " Bruxism ");
    EXPECT_EQ(fresh.Values().Icon, "smoking");
}

TEST_F(Editor_Windows, Weight_And_Height_Open_On_Stored_Values) {
    Record("7001")->Health_Weight = "75.2";
    Record("7001")->Health_Height = "172";
    Record("7002")->Health_Weight = "75.5";
    Record("7002")->Health_Height = "1.72 m";
    Form_Patient_H a("7001");
    // 75.2 is one of the 987 entries. The other patient's 75.5 is not, so it is added and makes
    // 988; otherwise opening and saving the window could lose the weight.
    EXPECT_EQ(a.Combo_W->count(), 987);
    EXPECT_EQ(a.Combo_W->currentText(), "75.2");
    EXPECT_EQ(a.Combo_H->currentText(), "172");
    Form_Patient_H b("7002");
    EXPECT_EQ(b.Combo_W->count(), 988);
    EXPECT_EQ(b.Combo_W->currentText(), "75.5");
    // "1.72 m" matches no entry of the height list, so the box falls to its first one. Saving that
    // choice empties the stored height, while the added weight stays.
    EXPECT_EQ(b.Combo_H->currentIndex(), 0);  // "Auto"
    ASSERT_TRUE(b.Save());
    EXPECT_EQ(Record("7002")->Health_Weight, "75.5");  // kept
    EXPECT_TRUE(Record("7002")->Health_Height.isEmpty());
    EXPECT_EQ(Change_Log().last().section('#', 3), "health_weight_height_changed");
}

TEST_F(Editor_Windows, Unload_Active_Forms_Closes_The_Stacked_Windows) {
    QDialog outer;
    outer.setObjectName("Form_Patient_Profile");
    QDialog inner(&outer);
    inner.setObjectName("Form_Patient_ID");
    // Neither Accepted nor Rejected has this value, so it shows whether the inner exec ever
    // returned.
    int inner_result = -1;
    // Runs inside the outer dialog's event loop and starts the inner one there, so both loops are
    // stacked when the unload is called. Each exec must then return on its own.
    When_Modal([&](QWidget*) {
        When_Modal([](QWidget*) { Module_Profile::Unload_Active_Forms(); });
        inner_result = inner.exec();
    });
    EXPECT_EQ(outer.exec(), QDialog::Rejected);
    EXPECT_EQ(inner_result, QDialog::Rejected);
    EXPECT_FALSE(inner.isVisible());

    // The main window ends it: it is never closed.
    QDialog main;
    // Apart from its object name this dialog is set up like the outer one above, so it is the name
    // that spares it.
    main.setObjectName("Form_Main");
    When_Modal([&](QWidget*) {
        Module_Profile::Unload_Active_Forms();
        EXPECT_TRUE(main.isVisible());
        // The unload leaves this dialog open, so it has to be ended by hand or exec would not
        // return.
        main.reject();
    });
    EXPECT_EQ(main.exec(), QDialog::Rejected);
}

namespace {

// Where the first item's text stands in the open list of the box: its ink's distance from
// the row's left and right edges.
std::pair<int, int> First_Item_Margins(QComboBox* combo) {
    // The popup must be open, since the row is grabbed from the list as it is drawn. Pixels with a
    // grey value below 110 count as ink, which requires dark text on a light row.
    QAbstractItemView* view = combo->view();
    const QRect row = view->visualRect(view->model()->index(0, 0));
    const QImage image = view->viewport()->grab(row).toImage();
    int left = -1, right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 110) {
                if (left < 0 || x < left) left = x;
                right = std::max(right, x);
            }
    // For an image 100 wide with ink from 60 to 95 this gives 60 and 100 - 1 - 95 = 4. A row
    // without ink gives -1 on both sides.
    return {left, right < 0 ? -1 : image.width() - 1 - right};
}

}  // namespace

// Under Arabic the icon list opens in the window's direction: from the box's right edge,
// growing to the left when it is wider than the box, its items reading from the right; in
// English from the left edge, its items from the left.
TEST_F(Editor_Windows, Icon_List_Opens_In_The_Windows_Direction) {
    Module_Fun::Install_Combo_Lists();  // as the program does at its start
    // English comes first, because the switch to Arabic also holds for the windows created after
    // it.
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic);
        if (arabic) Use_Arabic();
        Form_Patient_Health w({"Diabetes", "", "heart"});
        w.show();
        QComboBox* combo = w.Combo_Icon;
        // The second width squeezes the box, so that a list wider than it has to grow to one side
        // and the aligned edge can be told from the other.
        for (const int width : {combo->width(), 80}) {
            SCOPED_TRACE(width);
            combo->setFixedWidth(width);
            QApplication::processEvents();
            combo->showPopup();
            // The view is only a child; its top-level window is the popup whose place on the
            // screen is compared.
            QWidget* list = combo->view()->window();
            ASSERT_TRUE(Wait_Until([list] { return list->isVisible(); }));
            const int box_left = combo->mapToGlobal(QPoint(0, 0)).x();
            const int box_right = box_left + combo->width();
            const QRect open = list->geometry();
            EXPECT_GE(open.width(), combo->width());
            if (arabic) {
                // QRect::right() is the last pixel inside, one less than left plus width: left 20
                // and width 80 give 99, while the box edge is computed as 100.
                EXPECT_EQ(open.right() + 1, box_right);
            } else {
                EXPECT_EQ(open.left(), box_left);
            }
            const auto [left, right] = First_Item_Margins(combo);
            // Without ink both margins are -1, and the comparison below would say nothing about
            // the direction.
            ASSERT_GE(left, 0);
            // The smaller margin is on the side where reading starts, so the right one must be
            // smaller in Arabic and must not be in English.
            EXPECT_EQ(right < left, arabic) << left << " " << right;
            if (arabic && width == 80) Save_Screenshot(list, "health_icon_list_rtl");
            combo->hidePopup();
        }
    }
    Module_LNG::LNG_Load("en");
}
