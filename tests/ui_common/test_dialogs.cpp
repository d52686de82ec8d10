/*
 * Checks the shared file, folder and colour dialogs and the fallback window caption against real
 * Qt widgets. A dialog call does not return until its dialog closes, so each test first hands
 * When_Modal a handler naming the dialog class, then makes the call; the handler inspects and
 * answers the dialog, and the checks on the result follow. Folders last chosen are kept between
 * calls, so the steps of the start folder test depend on their order. That test also changes the
 * process's home and working folders, and the caption test installs an application-wide object;
 * both undo this at the end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <functional>

#include "core/app_state.h"
#include "platform/settings_store.h"
#include "temp_data_root.h"
#include "ui_common/common_dialogue.h"
#include "ui_common/form_helpers.h"
#include "ui_test_support.h"

using namespace Module_CommonDialogue;

TEST(Common_Dialogs, Filters) {
    // The text is read as pairs of description and patterns split by bars. Semicolons between
    // patterns become spaces, and *.* becomes *, which in Qt also matches names without a dot.
    EXPECT_EQ(Name_Filters("Pictures|*.jpg;*.png|All files|*.*"),
              QStringList({"Pictures (*.jpg *.png)", "All files (*)"}));
    // The patterns are appended even when the description already shows them, so they appear
    // twice.
    EXPECT_EQ(Name_Filters("Database files (*.qb1)|*.qb1"),
              QStringList({"Database files (*.qb1) (*.qb1)"}));
    EXPECT_TRUE(Name_Filters("").isEmpty());
    // A description with no pattern part after it makes no filter at all.
    EXPECT_TRUE(Name_Filters("only a description").isEmpty());
}

TEST(Common_Dialogs, Open_And_Save) {
    Temp_Data_Root root;
    root.Put("in/photo.jpg", "x");
    QWidget owner;

    When_Modal(
        [&](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            EXPECT_EQ(d->windowTitle(), "Choose a picture");
            EXPECT_EQ(d->fileMode(), QFileDialog::ExistingFile);
            EXPECT_EQ(d->parentWidget(), &owner);
            Accept_File_Dialog(d, root.File("in/photo.jpg"));
        },
        "QFileDialog");
    EXPECT_EQ(Open_Save_Dialog(&owner, Dialog_Kind::Pictures, false, "Choose a picture",
                               "Pictures|*.jpg", "", "", root.File("in")),
              root.File("in/photo.jpg"));

    // A cancelled dialog is reported as an empty path.
    When_Modal([](QWidget* w) { qobject_cast<QFileDialog*>(w)->reject(); }, "QFileDialog");
    EXPECT_EQ(Open_Save_Dialog(&owner, Dialog_Kind::Imports, false, "Open", "All files|*.*"), "");

    // The save form adds the default extension.
    When_Modal(
        [&](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
            Accept_File_Dialog(d, root.File("report"));
        },
        "QFileDialog");
    EXPECT_EQ(Open_Save_Dialog(&owner, Dialog_Kind::Backups_Exports, true, "Save", "Text|*.txt",
                               "report", "txt", root.Path()),
              root.File("report.txt"));

    // A name longer than 260 characters: the warning and no dialog.
    QString warned;
    // The hook catches the warning text in place of a message box. No handler is set for a file
    // dialog here, because 261 characters is one over the limit and the call has to return before
    // opening one.
    State().Plain_Message = [&warned](const QString& text) { warned = text; };
    EXPECT_EQ(Open_Save_Dialog(&owner, Dialog_Kind::Backups_Exports, true, "Save", "Text|*.txt",
                               QString(261, 'a')),
              "");
    EXPECT_EQ(warned, "Filename Length Overflow");

    Cls_Open dialog(Dialog_Kind::Backups_Exports);
    dialog.Filter = "Export|*.qb1";
    When_Modal([&](QWidget* w) { Accept_File_Dialog(w, root.File("db.qb1")); }, "QFileDialog");
    EXPECT_TRUE(dialog.ShowSave(&owner));
    EXPECT_EQ(dialog.FileName, root.File("db.qb1"));
    // A new object is needed for the cancel check: the first one already holds db.qb1 in FileName,
    // so it could not show that a cancel leaves the name empty.
    Cls_Open fresh(Dialog_Kind::Backups_Exports);
    When_Modal([](QWidget* w) { qobject_cast<QFileDialog*>(w)->reject(); }, "QFileDialog");
    EXPECT_FALSE(fresh.ShowSave(&owner));
    EXPECT_EQ(fresh.FileName, "");
}

TEST(Common_Dialogs, Browse_Folder) {
    Temp_Data_Root root;
    // The folder has to exist before the dialog can accept it as a choice in directory mode.
    QDir().mkpath(root.File("backups"));
    When_Modal(
        [&](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            EXPECT_EQ(d->fileMode(), QFileDialog::Directory);
            Accept_File_Dialog(d, root.File("backups"));
        },
        "QFileDialog");
    // The result ends in a slash although the folder was picked without one, so a file name can be
    // appended directly.
    EXPECT_EQ(Browse_Folder(nullptr, Dialog_Kind::Backups_Exports, "Backup folder"),
              root.File("backups/"));
    When_Modal([](QWidget* w) { qobject_cast<QFileDialog*>(w)->reject(); }, "QFileDialog");
    EXPECT_EQ(Browse_Folder(nullptr, Dialog_Kind::Backups_Exports, "Backup folder"), "");
}

TEST(Common_Dialogs, Each_Kind_Opens_In_Its_Own_Last_Folder_Else_Home) {
    Temp_Data_Root root;
    root.Put("home/.keep", "");
    root.Put("work/.keep", "");
    root.Put("pictures/photo.jpg", "x");
    root.Put("scans/scan.pdf", "x");
    QDir().mkpath(root.File("backups"));
    // Both values belong to the whole process, so they are saved here and put back at the end.
    const QByteArray home = qgetenv("HOME");
    const QString working = QDir::currentPath();
    qputenv("HOME", root.File("home").toUtf8());
    // The working folder differs from home on purpose: a dialog falling back on the current folder
    // would show work and fail the checks.
    QDir::setCurrent(root.File("work"));
    // The folder each dialog showed when it came up, and what it does then.
    QStringList shown;
    // The handler runs after this lambda has returned, so act is captured by value, while shown
    // outlives every dialog. The folder is noted before act closes the dialog.
    const auto answer = [&shown](std::function<void(QFileDialog*)> act) {
        When_Modal(
            [&shown, act](QWidget* w) {
                auto* d = qobject_cast<QFileDialog*>(w);
                shown << d->directory().absolutePath();
                act(d);
            },
            "QFileDialog");
    };
    const auto cancel = [](QFileDialog* d) { d->reject(); };
    // The returned function keeps only the pointer to the path, which is fine for the string
    // literals passed below.
    const auto choose = [&root](const char* path) {
        return [&root, path](QFileDialog* d) { Accept_File_Dialog(d, root.File(path)); };
    };
    const auto open = [](Dialog_Kind kind) {
        return Open_Save_Dialog(nullptr, kind, false, "Open", "All files|*.*");
    };

    // Nothing chosen yet: the home folder, for every kind; a cancel chooses nothing.
    for (const Dialog_Kind kind :
         {Dialog_Kind::Attachments, Dialog_Kind::Backups_Exports, Dialog_Kind::Print_To_File,
          Dialog_Kind::Imports, Dialog_Kind::Pictures}) {
        answer(cancel);
        EXPECT_EQ(open(kind), "");
    }
    answer(cancel);
    EXPECT_EQ(Browse_Folder(nullptr, Dialog_Kind::Backups_Exports, "Save backup in:"), "");
    // Six entries: five kinds through the file dialog, plus the one folder dialog.
    EXPECT_EQ(shown, QStringList(6, root.File("home")));

    // A backup folder chosen: the attachments still start at home, the backups there.
    shown.clear();
    answer(choose("backups"));
    EXPECT_EQ(Browse_Folder(nullptr, Dialog_Kind::Backups_Exports, "Save backup in:"),
              root.File("backups/"));
    answer(choose("pictures/photo.jpg"));
    // Choosing a file stores the folder that holds it, here pictures, whereas choosing a folder
    // stores that folder itself.
    EXPECT_EQ(open(Dialog_Kind::Attachments), root.File("pictures/photo.jpg"));
    EXPECT_EQ(shown, QStringList({root.File("home"), root.File("home")}));

    // Each kind where it last chose: a save and a folder dialog of a kind too.
    shown.clear();
    answer(choose("scans/scan.pdf"));
    EXPECT_EQ(open(Dialog_Kind::Imports), root.File("scans/scan.pdf"));
    answer(cancel);
    (void)Browse_Folder(nullptr, Dialog_Kind::Backups_Exports, "Save backup in:");
    answer(cancel);
    (void)Open_Save_Dialog(nullptr, Dialog_Kind::Backups_Exports, true, "Save", "Text|*.txt",
                           "report", "txt");
    answer(cancel);
    (void)open(Dialog_Kind::Attachments);
    answer(cancel);
    (void)open(Dialog_Kind::Print_To_File);
    // A caller's own folder still comes first.
    answer(cancel);
    (void)Open_Save_Dialog(nullptr, Dialog_Kind::Attachments, false, "Open", "All files|*.*", "",
                           "", root.File("work"));
    // In call order: Imports had no choice yet, so home; the folder and save dialogs share the
    // backups folder; Attachments remembers pictures; Print_To_File was never answered with a
    // choice, so home; the last call names work itself.
    EXPECT_EQ(shown, QStringList({root.File("home"), root.File("backups"), root.File("backups"),
                                  root.File("pictures"), root.File("home"), root.File("work")}));

    // Kept for the user, as the next run reads it.
    EXPECT_EQ(Settings_Store::Get_Setting("Vostrika2", "Vostrika2", "dialog_folder_attachments"),
              root.File("pictures"));
    // The folder last chosen is gone: home again, for that kind only.
    QDir(root.File("backups")).removeRecursively();
    // The stored path no longer names an existing folder, so it is passed over. HOME must still
    // point into the test's folder here.
    EXPECT_EQ(Start_Folder(Dialog_Kind::Backups_Exports), root.File("home"));
    EXPECT_EQ(Start_Folder(Dialog_Kind::Imports), root.File("scans"));

    // The checks above are all EXPECT, which carries on after a failure, so the restoring is still
    // reached.
    QDir::setCurrent(working);
    qputenv("HOME", home);
}

TEST(Common_Dialogs, Colour) {
    Temp_Data_Root root;
    When_Modal(
        [](QWidget* w) {
            auto* d = qobject_cast<QColorDialog*>(w);
            // Windows colour 0x0000FF is red.
            EXPECT_EQ(d->currentColor(), QColor(255, 0, 0));
            d->setCurrentColor(QColor(10, 20, 30));
            static_cast<QDialog*>(d)->accept();
        },
        "QColorDialog");
    const auto chosen = Module_ColorDialog::Show_Color_Dialog(nullptr, false, 0x0000FF);
    EXPECT_FALSE(chosen.Cancelled);
    // Red sits in the low byte: 10 + 5120 + 1966080 = 1971210, or 0x1E140A.
    EXPECT_EQ(chosen.Color, 10 + (20 << 8) + (30 << 16));

    When_Modal([](QWidget* w) { qobject_cast<QColorDialog*>(w)->reject(); }, "QColorDialog");
    const auto cancelled = Module_ColorDialog::Show_Color_Dialog(nullptr, true, 0x123456);
    EXPECT_TRUE(cancelled.Cancelled);
    // A cancel gives 0, not the starting colour. Since 0 is also black, Cancelled has to be looked
    // at first.
    EXPECT_EQ(cancelled.Color, 0);
}

TEST(Common_Dialogs, Windows_Without_A_Caption_Carry_The_Programs_Name) {
    Module_Forms::Install_Title_Fallback();
    Module_Forms::Install_Title_Fallback();  // once is enough
    // The second install must not add another object. The count is an ASSERT because filters[0] is
    // used at the end.
    const QList<QObject*> filters =
        qApp->findChildren<QObject*>(QStringLiteral("Title_Fallback"), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(filters.size(), 1);

    QDialog untitled;
    QDialog titled;
    titled.setWindowTitle("Backup");
    QWidget window;
    QMessageBox box(QMessageBox::Warning, QString(), "text", QMessageBox::Ok);
    QMenu menu;
    menu.addAction("item");
    // A child created before its parent is shown becomes visible with it, so this checks that a
    // shown widget that is not a window gets no caption.
    QWidget inner(&window);
    for (QWidget* w : {static_cast<QWidget*>(&untitled), static_cast<QWidget*>(&titled), &window,
                       static_cast<QWidget*>(&box)})
        w->show();
    menu.popup(QPoint(10, 10));
    EXPECT_EQ(untitled.windowTitle(), "Vostrika");
    EXPECT_EQ(titled.windowTitle(), "Backup");
    EXPECT_EQ(window.windowTitle(), "Vostrika");
    EXPECT_EQ(box.windowTitle(), "Vostrika");
    EXPECT_EQ(menu.windowTitle(), "");
    EXPECT_EQ(inner.windowTitle(), "");
    menu.hide();
    delete filters[0];  // the other tests see their windows as they are
}
