#pragma once

#include <QDialog>
#include <functional>

#include "sync_cloud/module_backup.h"
#include "users_settings/form_users_common.h"

class QCheckBox;
class QLabel;
class QPushButton;

// The backup settings (a backup whenever a database is loaded, the folder for local copies)
// and the backup of the open database on demand.
class Form_Backup : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Backup(QWidget* parent = nullptr);

    void Translate_Form();
    // The folder dialog; a folder chosen replaces the shown one (stored only on "Save").
    void Choose_Folder();
    // The settings from the window into Info.KV1, then the window closes.
    void Save_Click();
    // The backup procedure with the folder the window shows, chosen or stored.
    void Backup_Now_Click();
    // The backup procedure with that folder, its status texts shown through show_status, its
    // pauses scaled (0: none) and the hourglass while it runs; the window's button and the
    // backup at each database load both run it.
    static Module_Backup::Backup_Outcome Run_Backup(
        const QString& folder, const std::function<void(const QString& status)>& show_status,
        double pause_scale);
    // The backup a database load asks for (Module_Backup::Backup_At_Load), without pauses:
    // it returns once the container is written. finished gets the last status and whether
    // the service took the backup: later for an upload that went on, at once (not taken) for
    // a backup that ended here; never when no backup was due.
    static Module_Backup::Backup_Outcome Run_Load_Backup(
        const std::function<void(const QString& status)>& show_status,
        std::function<void(const Module_Backup::Status_Text& status, bool taken)> finished);

    QLabel *Label_Upload_Date, *Label1, *Label2, *Label_Path, *Label4, *Label_Backup_Now_Over,
        *Label_Backup_Now_Stat, *Shape2;
    QCheckBox* Check1;
    Module_Users::Picture_Button Button_Ok;
    QPushButton* Label_Ok;
    // Scales the procedure's pauses (tests set 0).
    double Pause_Scale = 1.0;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    bool Running = false;
};
