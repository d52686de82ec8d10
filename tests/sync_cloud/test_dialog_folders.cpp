// The file dialogs of the backup window and of the attachments, each where it last chose.
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QTest>

#include "cloud_fixture.h"
#include "patient_file/form_patient_common.h"
#include "sync_cloud/form_backup.h"
#include "ui_test_support.h"

TEST_F(Cloud_Test, The_Attachment_Dialog_Keeps_Its_Folder_When_A_Backup_Folder_Is_Chosen) {
    Root.Put("home/.keep", "");
    Root.Put("photos/tooth.jpg", "x");
    QDir().mkpath(Root.File("backups"));
    QDir().mkpath(Root.File("backups2"));
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", Root.File("home").toUtf8());
    // The folder each dialog came up in; then the dialog chooses, or is cancelled.
    QStringList shown;
    const auto answer = [&](const char* chosen) {
        Script.Then("QFileDialog", [&shown, chosen, this](QWidget* w) {
            auto* d = static_cast<QFileDialog*>(w);
            shown << d->directory().absolutePath();
            if (!chosen) return static_cast<QDialog*>(d)->reject();
            Accept_File_Dialog(d, Root.File(chosen));
        });
    };
    Form_Backup backup;
    backup.Pause_Scale = 0;
    backup.show();
    const auto choose_backup_folder = [&](const char* folder) {
        answer(folder);
        QTest::mouseClick(backup.Label_Path, Qt::LeftButton);
        ASSERT_TRUE(Wait_Until([this] { return Script.Pending() == 0; }));
        EXPECT_EQ(backup.Label_Path->text(), Root.File(folder) + "/");
    };

    // A backup folder chosen first: the attachment dialog still starts at home.
    choose_backup_folder("backups");
    answer("photos/tooth.jpg");
    EXPECT_EQ(Patient_Forms::Choose_Attachment_File(nullptr), Root.File("photos/tooth.jpg"));
    // Another backup folder: the attachments start where they last chose, the backups too.
    choose_backup_folder("backups2");
    answer(nullptr);
    EXPECT_EQ(Patient_Forms::Choose_Attachment_File(nullptr), "");
    EXPECT_EQ(shown, QStringList({Root.File("home"), Root.File("home"), Root.File("backups"),
                                  Root.File("photos")}));
    qputenv("HOME", home);
}
