#pragma once

#include <QDialog>
#include <QString>

#include "sync_cloud/module_share.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

// The family of link windows: a lifetime is chosen, the service makes a time-limited link,
// and the link is copied, shown as a QR code, sent as a message or opened.
class Form_Share_Link : public QDialog {
    Q_OBJECT
  public:
    enum class Kind { Attachment, Upload, Download };

    void Translate_Form();
    // The create button: the requests of this window, then the link or the failure.
    void Create_Link();
    // The actions on the link.
    void Copy_Link();
    void Show_Link_QR();
    void Send_Link();
    void Open_Link();

    QLabel *Label_Att_IN, *Label_Att_Ext, *Label_FN;
    QWidget* Picture_Valid;
    QLabel *Label3, *Label4, *Label5, *Shape2, *Label_Download_Now_Over;
    QComboBox* Combo1;
    QLabel* Label6 = nullptr;
    QLineEdit* Text_Title = nullptr;
    QLabel *Label_Status, *Image1;
    QWidget* Picture1;
    QLabel *Label1, *Label2, *Label_Link;
    QLabel *Image_Copy, *Image_Copy_Over, *Label_Copy, *Image_QR, *Image_QR_Over, *Label_QR,
        *Image_SMS, *Image_SMS_Over, *Label_SMS;

  protected:
    Form_Share_Link(QWidget* parent, Kind kind);
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Set_Status(const QString& english);
    void Show_Result(const Module_Share::Result& result);
    Kind Window_Kind;
    bool Closed = false;
};

// The share window of an attachment: the file is uploaded first when the service lacks it.
class Form_Att_Share : public Form_Share_Link {
    Q_OBJECT
  public:
    explicit Form_Att_Share(QWidget* parent = nullptr);
    // The attachment's IN, its extension without the dot, and its local file.
    void Set_Attachment(const QString& in, const QString& ext, const QString& file);
};

// An upload link into the cloud storage, under a title.
class Form_CloudStorage_Link : public Form_Share_Link {
    Q_OBJECT
  public:
    explicit Form_CloudStorage_Link(QWidget* parent = nullptr);
};

// A download link of one cloud-storage item.
class Form_CloudStorage_Link_Download : public Form_Share_Link {
    Q_OBJECT
  public:
    explicit Form_CloudStorage_Link_Download(QWidget* parent = nullptr);
    // The item's name as the cloud list gives it, decoded.
    void Set_Item(const QString& item);
};
