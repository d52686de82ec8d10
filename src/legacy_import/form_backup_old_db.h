#pragma once

#include <QDialog>
#include <QStringList>

#include "legacy_import/old_files/module_old_fun.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;

// "Import from old version": the administrator picks an installation of the older
// generation and one of its databases, and adds all its patients to the open database.
class Form_Backup_Old_DB : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Backup_Old_DB(QWidget* parent = nullptr);

    void Translate_Form();
    // The installations the older settings name; a message when they name some but none
    // of them is one.
    void Find_Installations();
    // The databases of the installation chosen in Combo_Path.
    void List_Databases();
    // "Choose folder...": a root picked by hand joins the installations.
    void Choose_Folder();
    // The import of the chosen database into the open one.
    void Import_Click();

    Module_Old_Fun::Code_Page Chosen_Code_Page() const;

    QLabel *Label1, *Label2, *Label3, *Label4;
    // Why the import button is off: no database open, no older installation found, or one
    // without databases; empty while the button works or a run is under way.
    QLabel* Label_Reason;
    QComboBox *Combo_Path, *Combo_DB, *Combo_Code_Page;
    QPushButton* Button_Choose_Folder;
    QFrame* Shape2;
    QPushButton* Label_Download_Now_Over;
    QScrollArea* Scroll_Stat;
    QLabel* Label_Stat;
    // The roots of Combo_Path and the database folders of Combo_DB, index for index.
    QStringList List1, List_DB;

  private:
    // Adds the root unless it is listed already; its index.
    int Add_Root(const QString& root);
    // The import button works with a database chosen and one open, and no run under way.
    void Update_Button();
    QString Button_Off_Reason() const;
    bool Running = false;
};
