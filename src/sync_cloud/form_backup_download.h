#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QTimer;
class QWidget;

// The backups the service keeps for the account: creation date and size in the drop-down,
// the file names in the list below it, entry for entry. Nothing is downloaded from here.
class Form_Backup_Download : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Backup_Download(QWidget* parent = nullptr);

    void Translate_Form();
    // Asks the service for the list and shows it, or the overlay with what came instead
    // (once the window is visible).
    void Load_List();

    QLabel *Label1, *Label2, *Label4, *Label_Download_Now_Over, *Shape2;
    QComboBox* Combo1;
    QListWidget* List2;
    QWidget* Picture_Conn;
    QLabel *Image_Conn, *Label_Conn;
    QTimer* Timer1;
    // The pause before the request, in seconds (tests set 0).
    double Load_Wait = 0.3;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Show_Overlay(const QString& picture, const QString& text);
    bool Loading = false;
};
