#pragma once

#include <QDialog>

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
    // The backup procedure with the folder stored, not the one shown.
    void Backup_Now_Click();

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
