#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QTimer;
class QWidget;

// The recovery panels of a new installation: the account's administrator e-mail and its
// authentication code, then the progress of rebuilding the installation from the service.
// Accepted once every file is in place (the main window is then to open); closed in any
// other way the program is to end, as there is no retry here.
class Form_Account_Recover : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Account_Recover(QWidget* parent = nullptr);

    // The e-mail typed on the installation window, selected whole and focused.
    void Set_Email(const QString& email);
    // The whole recovery with its progress in Label_Recover_Stat: "" or the failure text.
    QString Recover_Email(const QString& email, const QString& auth);
    // Leaves the entry panel for the progress panel and starts the recovery shortly.
    void Next();
    bool Finished() const { return Done; }

    QWidget* Picture_Recover;
    QLabel *Label13, *Label11, *Label_Recover_Auth_Send, *Label_Recover_Next;
    QLineEdit *Text_Recover_Email, *Text_Recover_Auth;
    QWidget* Picture_Recover_Now;
    QLabel *Image_Backup_Wait, *Label_Recover_Stat, *Label_Recover_Caption, *Image_Recover_Close,
        *Label_Recover_Close;
    QTimer* Timer1;

    void done(int result) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void Timer1_Tick();
    void Show_Icon(const QString& name);

    bool Running = false;
    bool Done = false;
    QStringList Left_Out;  // patients of the last recovery left out as damaged
};
