#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

class QLabel;

// The QR code of a text, large on a white square, with the picture's copy and save actions.
class Form_QR : public QDialog {
    Q_OBJECT
  public:
    explicit Form_QR(QWidget* parent = nullptr);

    void Translate_Form();
    // A non-empty title or description replaces the window's own.
    void Set_Texts(const QString& title, const QString& description);
    // Puts the picture on the clipboard; the error box when that failed.
    void Copy_Picture();
    // Asks where and writes the picture there as a BMP.
    void Save_Picture();
    // The picture read from tmp/qr.bmp; null in the error state.
    const QImage& Picture() const { return QR_Picture; }

    QLabel *Label_Back, *Image_QR, *Image_Err, *Label_Err, *Label_Title_Back, *Label_Title,
        *Label_Desc;
    QLabel* Label_Save = nullptr;
    QLabel* Label_Copy = nullptr;
    QLabel* Label_Valid = nullptr;

  protected:
    // The login window's form: no actions, the validity notice, its own caption and panel.
    Form_QR(QWidget* parent, bool login);
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Build();
    void Load_Picture();
    void Arrange();
    bool Login = false;
    QImage QR_Picture;
};

// The second QR window: whatever tmp/qr.bmp holds, with "This code is valid for 10 seconds".
class Form_QR_Login : public Form_QR {
    Q_OBJECT
  public:
    explicit Form_QR_Login(QWidget* parent = nullptr) : Form_QR(parent, true) {}
};

namespace Module_QR {
// Writes the QR picture of the text to tmp/qr.bmp and shows it in the QR window, modal over
// the active window; an empty title or description keeps the window's own.
void Show_QR(const QString& text, const QString& title, const QString& description);
}  // namespace Module_QR
