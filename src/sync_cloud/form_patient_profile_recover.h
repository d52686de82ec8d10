#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include "sync_cloud/module_versions.h"

class QLabel;
class QListWidget;
class QTimer;
class QWidget;

// The earlier versions of one patient's file, each with the reason, time and user of its
// save; a chosen one is put back as the patient's file.
class Form_Patient_Profile_Recover : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Patient_Profile_Recover(QWidget* parent = nullptr);

    // Lists the patient's versions; called once before the window is shown.
    void Profile_Recover(const QString& PIN);
    static QString Get_Log_Name(const QString& code) { return Module_Versions::Get_Log_Name(code); }
    void Translate_Form();
    // Puts the selected row's version back after the user confirmed (nothing without a row).
    void Recover_Selected();

    QListWidget* List1;
    QLabel *Shape_Recover, *Label_Recover, *Label_Recover_Now_Over;
    QWidget* Picture_Splash;
    QLabel *Image_Splash, *Label_No;
    QTimer* Timer_Splash;
    // Row n of List1 is item n.
    QList<Module_Versions::Version> Versions;
    QString PIN;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Splash_Tick();
};
