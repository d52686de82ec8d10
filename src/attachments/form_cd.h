#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QTimer;

// Lists the folders a disc in the disc drive holds under Viewer/DICOM/. Nothing opens it
// from the menus; it does its work by itself once shown.
class Form_CD : public QDialog {
    Q_OBJECT
  public:
    explicit Form_CD(QWidget* parent = nullptr);

    QLabel* Image1;
    QListWidget* List1;
    QTimer* Timer1;

    // The disc's DICOM folder: the drive's mount folder + "Viewer/DICOM/"; "" without a drive.
    static QString DICOM_Folder();
    // Fills the list from the folder, after the "Oops!" message and closing when the folder
    // holds no subfolder; nothing at all when it does not exist.
    void List_Folders();
};
