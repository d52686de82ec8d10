#pragma once

#include <QDialog>
#include <QList>

#include "sync_cloud/module_recover_profile.h"

class QLabel;
class QListWidget;
class QTimer;

// The removed patient profiles of one database: who removed each one and when, and taking
// the removal mark off the chosen one.
class Form_Backup_Removed_Profile : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Backup_Removed_Profile(QWidget* parent = nullptr);

    void Translate_Form();
    // Lays the window out for the database at that catalogue index and lists it; false
    // (after "No database selected!") for -1, and the window is not to be shown.
    bool Load(int db_index);
    void Load_Recover_List(int db_index);
    void Recover_Click();

    QLabel *Label_Title, *Label_Info, *Shape1, *Label_Caption, *Label_Download_Now_Over;
    QListWidget* List1;
    QWidget* Picture_No;
    QLabel *Image_No, *Label_No;
    QTimer* Timer1;
    // Row n of List1 is item n.
    QList<Module_Recover_Profile::Removed_Profile> Profiles;
    int DB_Index = -1;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Show_No_Profiles();
    void Show_Details();
};
