// The import window: the installations the older settings name, their databases, the folder
// chooser, the import button and its end texts, in English and right to left.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "core/module_lng.h"
#include "import_fixture.h"
#include "legacy_import/form_backup_old_db.h"
#include "legacy_import/legacy_import_windows.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "platform/settings_store.h"
#include "qt_print.h"
#include "ui_common/form_msg.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"

using Module_Old_Fun::Code_Page;

namespace {

// ASSERT_TRUE leaves only this helper when saving fails: the calling test records the failure and
// goes on.
void Store(const char* key, const QString& value) {
    ASSERT_TRUE(Settings_Store::Save_Setting("Vostrika", "Vostrika", key, value));
}

// The texts in row order, so that comparing with a list checks the order and the number of rows
// too.
QStringList Items(const QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
}

}  // namespace

// Extends the installation the base fixture supplies with a second one, which exists only in the
// tests that call Second().
class Import_Window : public Import_Test {
  protected:
    // A second installation with databases of every kind of name.
    QString Second() {
        // The slash at the end matters: the tests build expected database paths by adding
        // "vostrika/DB1/" to this root.
        const QString root = Root.File("Second Old/");
        Old_Install::Make_Installation(root);
        // The window is expected to show "Clinic" for this one: the name is cut at the "#".
        Old_Install::Make_Database(root, "DB1", "Clinic#2019");
        Old_Install::Make_Database(root, "db7", "Seven");
        Old_Install::Make_Database(root, "DB3", QString());  // no DB.KV0
        // None of these is "DB" followed by digits alone, so they must stay out of the list. The
        // lower-case "db7" above is offered, so letter case does not count.
        for (const char* none : {"DB", "DBX", "dbase", "DB-1", "DB1.5"})
            Old_Install::Make_Database(root, none, "Not offered");
        // The tests compare this text with List1 as it stands, so the root has to be returned in
        // the form the window lists it.
        return root;
    }
};

// Each case writes the two settings, opens a new window and looks at it at once: the roots are
// read while the window is being constructed.
TEST_F(Import_Window, Stored_Roots_Are_Offered_When_They_Are_Installations) {
    const QString second = Second();
    QString mixed = Old_Root().toUpper();  // found ignoring case, with "\" read as "/"
    // Puts the data root back in its true case, so that only the part below it is upper-cased.
    // This needs Old_Root() to begin with Root.Path() and upper-casing to keep the number of
    // characters.
    mixed.replace(0, Root.Path().size(), Root.Path());
    mixed.replace('/', '\\');
    // Drops the separator at the end; the root is still expected in the list with its slash, so
    // the window has to add it.
    mixed.chop(1);
    struct Case {
        QString App_Root_List, AP;
        QStringList Roots;
        bool Message;
    } cases[] = {
        {Old_Root().chopped(1) + "*" + second, "", {Old_Root(), second}, false},
        {"", Old_Root().chopped(1), {Old_Root()}, false},
        {second, Old_Root(), {second}, false},  // the list first
        {"", "", {}, false},
        {Old_Root() + "**" + second + "*", "", {Old_Root(), second}, false},
        {mixed, "", {Old_Root()}, false},
        {Root.File("nothing") + "*" + Root.Path(), "", {}, true},
        {Old_Root() + "*" + Old_Root(), "", {Old_Root()}, false},
    };
    for (const Case& c : cases) {
        // Both settings are written in each case, blank ones too, or a value of the case before
        // would still be found.
        Store("App_Root_List", c.App_Root_List);
        Store("AP", c.AP);
        // Plain gathers the messages shown; emptied here, it holds those of this window alone.
        Plain.clear();
        Form_Backup_Old_DB w;
        EXPECT_EQ(w.List1, c.Roots) << c.App_Root_List << " | " << c.AP;
        EXPECT_EQ(Items(w.Combo_Path), c.Roots);
        // The message comes only when folders were named and none of them is an installation. With
        // both settings blank there is an empty list and no message.
        EXPECT_EQ(Plain,
                  c.Message ? QStringList({"Cann't find old 'Vostrika' version!"}) : QStringList())
            << c.App_Root_List;
        // A combo box without items has the index -1; otherwise the first root is preselected.
        EXPECT_EQ(w.Combo_Path->currentIndex(), c.Roots.isEmpty() ? -1 : 0);
        // Nothing to import from: the button does nothing.
        if (c.Roots.isEmpty()) {
            EXPECT_FALSE(w.Label_Download_Now_Over->isEnabled());
        }
    }
}

TEST_F(Import_Window, Databases_By_Their_Names_And_The_Chooser) {
    const QString second = Second();
    Store("App_Root_List", Old_Root() + "*" + second);
    Form_Backup_Old_DB w;
    EXPECT_EQ(Items(w.Combo_DB), QStringList({"Old Clinic"}));
    // List_DB runs parallel to Combo_DB: the folder at an index belongs to the name shown at the
    // same index.
    EXPECT_EQ(w.List_DB, QStringList({Old_DB()}));
    EXPECT_TRUE(w.Label_Download_Now_Over->isEnabled());

    // A change of root refills both database lists. DB3, which has no name file, must be missing
    // from both, or names and folders would no longer match.
    w.Combo_Path->setCurrentIndex(1);
    EXPECT_EQ(Items(w.Combo_DB), QStringList({"Clinic", "Seven"}));
    EXPECT_EQ(w.List_DB, QStringList({second + "vostrika/DB1/", second + "vostrika/db7/"}));
    EXPECT_EQ(w.Combo_DB->currentIndex(), 0);

    // The names decode by the code page chosen.
    Old_Install::Put_Coded(second + "vostrika/db7/DB.KV0", QString::fromUtf8("عيادة#1"),
                           Code_Page::Windows_1256);
    // The name file was rewritten while the window was open, so the new name appears only because
    // a change of code page reads the names again. "Clinic" stays the same, as its letters have
    // the same bytes in both code pages.
    w.Combo_Code_Page->setCurrentIndex(1);
    EXPECT_EQ(w.Chosen_Code_Page(), Code_Page::Windows_1256);
    EXPECT_EQ(Items(w.Combo_DB), QStringList({"Clinic", QString::fromUtf8("عيادة")}));

    // A root not in the settings, chosen by hand, joins the list; a folder that is no
    // installation is said so.
    const QString third = Root.File("third/");
    Old_Install::Make_Installation(third);
    Old_Install::Make_Database(third, "DB2", "Third");
    // The plain folder goes first: its refusal must leave the list alone and not hinder the second
    // choice.
    for (const QString& pick : {Root.File("scans"), third}) {
        QDir().mkpath(pick);
        // The answer is queued before the click, because the dialog opens and closes within
        // click(). That also keeps the captured reference to pick valid.
        Script.Then("QFileDialog", [&](QWidget* d) { Accept_File_Dialog(d, pick); });
        w.Button_Choose_Folder->click();
    }
    EXPECT_EQ(Plain, QStringList({"Cann't find old 'Vostrika' version!"}));
    // The refused folder is not in the list; the accepted one is added at the end and becomes the
    // current root.
    EXPECT_EQ(w.List1, QStringList({Old_Root(), second, third}));
    EXPECT_EQ(w.Combo_Path->currentIndex(), 2);
    EXPECT_EQ(Items(w.Combo_DB), QStringList({"Third"}));

    // No database open: the button stays off.
    const QString db = Module_DB::Current_DB().DB_Pin;
    // An empty DB_Pin stands for no open database. The state is global, so the old value is kept
    // and put back below.
    Module_DB::Current_DB().DB_Pin.clear();
    // The window looks at the pin again when the root changes. It has to be a real change, here
    // from 2 to 0, since setting the current index again emits no signal.
    w.Combo_Path->setCurrentIndex(0);
    EXPECT_FALSE(w.Label_Download_Now_Over->isEnabled());
    Module_DB::Current_DB().DB_Pin = db;
    w.Combo_Path->setCurrentIndex(1);
    EXPECT_TRUE(w.Label_Download_Now_Over->isEnabled());
}

// The button is on exactly when the line is empty. With two reasons at once both are shown, the
// missing database first.
TEST_F(Import_Window, A_Line_Says_Why_The_Button_Is_Off) {
    const QString no_db = "No database is open: first open the one the patients are to join.";
    const QString no_install =
        "No older installation was found: choose its folder with \"Choose folder...\".";
    const QString empty_install = "This installation has no database to import.";
    const QString empty = Root.File("Empty Old/");
    // An installation without a database folder: it is accepted as a root but leaves nothing to
    // import.
    Old_Install::Make_Installation(empty);
    const QString db = Module_DB::Current_DB().DB_Pin;
    const struct {
        QString Roots;
        bool Open;
        QString Line;
    } cases[] = {
        {Old_Root(), true, ""},       {Old_Root(), false, no_db},
        {"", true, no_install},       {"", false, no_db + "\n" + no_install},
        {empty, true, empty_install},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.Roots + (c.Open ? " open" : " none")).toStdString());
        Store("App_Root_List", c.Roots);
        // Blanked because a root in AP is offered when the list is empty, and the cases without an
        // installation would then find one.
        Store("AP", "");
        // Set before the window is constructed, which works out the button and the line from it.
        Module_DB::Current_DB().DB_Pin = c.Open ? db : QString();
        Form_Backup_Old_DB w;
        w.show();
        // Visibility, width and height below mean something only once the window is on screen and
        // laid out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        // Shown at once, before any folder is chosen.
        EXPECT_EQ(w.Label_Download_Now_Over->isEnabled(), c.Line.isEmpty());
        EXPECT_EQ(w.Label_Reason->text(), c.Line);
        // Visible even when its text is empty, as in the first case.
        EXPECT_TRUE(w.Label_Reason->isVisible());
        // The height the wrapped text needs at the label's present width must not exceed the
        // height it was given, or the two-line reason would be cut off.
        EXPECT_LE(w.Label_Reason->heightForWidth(w.Label_Reason->width()),
                  w.Label_Reason->height());
    }
    // A folder chosen by hand makes the line go.
    Store("App_Root_List", "");
    // With a database open again, the missing installation is the only reason left, and choosing a
    // folder can remove it.
    Module_DB::Current_DB().DB_Pin = db;
    Form_Backup_Old_DB w;
    EXPECT_EQ(w.Label_Reason->text(), no_install);
    Script.Then("QFileDialog", [&](QWidget* d) { Accept_File_Dialog(d, Old_Root()); });
    w.Button_Choose_Folder->click();
    EXPECT_TRUE(w.Label_Download_Now_Over->isEnabled());
    EXPECT_EQ(w.Label_Reason->text(), "");
}

TEST_F(Import_Window, The_Button_Imports_And_A_Second_Click_Asks) {
    Store("App_Root_List", Old_Root());
    // Gives the patient folders 1 and 2 an ID.KV0 with their own number; the import is expected to
    // add two patients.
    for (const char* folder : {"1", "2"})
        Old_Install::Put_Coded(Old_DB() + folder + "/ID.KV0", Old_Install::Codes(folder));
    // The tests below compare with this count, so patients already in the open database do not
    // matter.
    const int before = Module_Profile::Patient_Count();
    Form_Backup_Old_DB w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.Label_Download_Now_Over->click();
    EXPECT_EQ(w.Label_Stat->text(), "finished");
    // The button must come back on after an import, or the second click below would do nothing.
    EXPECT_TRUE(w.Label_Download_Now_Over->isEnabled());
    EXPECT_EQ(Module_Profile::Patient_Count(), before + 2);

    QStringList buttons;
    // Patients imported before make the window ask first. The button texts are copied inside the
    // step, as the box is there only while the question is open.
    Script.Then("Form_MSG", [&](QWidget* m) {
        auto* box = static_cast<Form_MSG*>(m);
        buttons = {box->Label1->text(), box->Label2->text(), box->Label3->text()};
        box->Label1->click();  // "Skip imported"
    });
    w.Label_Download_Now_Over->click();
    EXPECT_EQ(buttons, QStringList({"Skip imported", "Import again", "Cancel"}));
    EXPECT_EQ(w.Label_Stat->text(), "finished");
    // Skipping still ends with "finished", but the count stays at two more than before.
    EXPECT_EQ(Module_Profile::Patient_Count(), before + 2);

    Script.Then("Form_MSG", [](QWidget* m) { static_cast<Form_MSG*>(m)->Label3->click(); });
    // Cleared so that the "finished" of the run before cannot be taken for this one: after
    // "Cancel" no end text is written.
    w.Label_Stat->clear();
    w.Label_Download_Now_Over->click();
    EXPECT_EQ(w.Label_Stat->text(), "");
    EXPECT_EQ(Module_Profile::Patient_Count(), before + 2);
}

TEST_F(Import_Window, The_Launcher_Opens_It_And_Screenshots) {
    Store("App_Root_List", Old_Root());
    Legacy_Import_Windows::Install();
    // Checked before the call, as an empty launcher could not be called.
    ASSERT_TRUE(Launchers().Form_Backup_Old_DB);
    bool shown = false;
    // Queued first because the window appears during the launcher's call. The flag is set only
    // here, so it also proves that the step ran.
    Script.Then("Form_Backup_Old_DB", [&](QWidget* w) {
        shown = static_cast<Form_Backup_Old_DB*>(w)->Combo_DB->currentText() == "Old Clinic";
        w->close();
    });
    Launchers().Form_Backup_Old_DB();
    EXPECT_TRUE(shown);

    // Saves one picture with a long end text and one with the button off, then returns where
    // Combo_Path lies, for comparing the two directions.
    const auto shot = [&](const QString& name) {
        Form_Backup_Old_DB w;
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.Label_Stat->setText(
            "finished\r\nFolder 8: visits not imported: 99 (a list keeps at most 301).");
        EXPECT_FALSE(Save_Screenshot(&w, name).isEmpty());
        // And with nothing to import from nor into: the line says why.
        const QString db = Module_DB::Current_DB().DB_Pin;
        Store("App_Root_List", "");
        Module_DB::Current_DB().DB_Pin.clear();
        {
            // The block destroys this window before the pin and the setting are put back for the
            // next shot.
            Form_Backup_Old_DB off;
            off.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&off));
            EXPECT_FALSE(off.Label_Reason->text().isEmpty());
            EXPECT_FALSE(Save_Screenshot(&off, name + "_off").isEmpty());
        }
        Module_DB::Current_DB().DB_Pin = db;
        Store("App_Root_List", Old_Root());
        return w.Combo_Path->geometry();
    };
    // Has to be taken before the language changes, as it is the left-to-right side of the
    // comparison.
    const QRect ltr = shot("import_old_en");
    // The shipped Arabic vocabulary holds every text of the window.
    Use_Language({});
    const QRect rtl = shot("import_old_rtl");
    Form_Backup_Old_DB w;
    EXPECT_EQ(w.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(w.windowTitle(), "الاستيراد من الإصدار القديم");
    EXPECT_EQ(w.Label2->text(), "اختر قاعدة البيانات:");
    EXPECT_EQ(w.Label4->text(), "استيراد البيانات وإضافتها إلى قاعدة البيانات هذه");
    // The mirrored box is as far from the right edge as the first was from the left.
    // QRect::right() is the last column inside, hence the -1: in a width of 400, a box over
    // columns 10 to 209 moves to 400 - 209 - 1 = 190.
    EXPECT_EQ(rtl.left(), w.width() - ltr.right() - 1);
    // Its own texts stay as they are.
    EXPECT_EQ(w.Combo_DB->currentText(), "Old Clinic");
}

// Qt's own texts of the dialog come from Qt's translation of the language, put in force with
// it and taken away with it.
TEST_F(Import_Window, Its_Folder_Dialog_Speaks_The_Language) {
    Store("App_Root_List", "");
    Install_Shipped(Root, "lng");
    // Holds copies of the dialog's texts, since the dialog is closed by the time they are
    // compared.
    struct Seen {
        QStringList Labels, Buttons;
        Qt::LayoutDirection Direction = Qt::LeftToRight;
    };
    const auto open = [&](const QString& shot) {
        Seen seen;
        Form_Backup_Old_DB w;
        Script.Then("QFileDialog", [&](QWidget* d) {
            seen.Direction = d->layoutDirection();
            for (const QLabel* l : d->findChildren<QLabel*>())
                if (!l->text().isEmpty()) seen.Labels << l->text();
            for (const QAbstractButton* b : d->findChildren<QAbstractButton*>())
                if (!b->text().isEmpty()) seen.Buttons << b->text();
            if (!shot.isEmpty()) {
                EXPECT_FALSE(Save_Screenshot(d, shot).isEmpty());
            }
            // Rejected, so no folder is chosen and the window's list stays as it was.
            static_cast<QDialog*>(d)->reject();
        });
        w.Button_Choose_Folder->click();
        // Proves that the step ran. Otherwise Seen would keep its default direction, which is the
        // very one the English pass expects.
        EXPECT_EQ(Script.Pending(), 0);
        return seen;
    };
    Use_Language({});
    // Loaded again, as a second sign-in does: still one translation in force.
    ASSERT_EQ(Module_LNG::LNG_Load("ar"), 0);
    const Seen arabic = open("import_folder_dialog_ar");
    EXPECT_EQ(arabic.Direction, Qt::RightToLeft);
    EXPECT_EQ(arabic.Labels, (QStringList{"اعثر في:", "الدّليل:", "الملفّات من النّوع:"}));
    // "&" marks the shortcut letter of a button and is part of its text, so it stands inside the
    // Arabic word.
    EXPECT_EQ(arabic.Buttons, (QStringList{"ا&ختر", "ألغِ"}));
    // The application reads in the language's direction, so Qt's own windows do too.
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);

    // Loading English has to remove the Arabic translation, so that Qt's built-in texts and the
    // left-to-right direction return.
    ASSERT_EQ(Module_LNG::LNG_Load("en"), 0);
    const Seen english = open(QString());
    EXPECT_EQ(english.Direction, Qt::LeftToRight);
    EXPECT_EQ(english.Labels, (QStringList{"Look in:", "Directory:", "Files of type:"}));
    EXPECT_EQ(english.Buttons, (QStringList{"&Choose", "Cancel"}));
}
