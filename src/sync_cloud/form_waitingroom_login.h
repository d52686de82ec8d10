#pragma once

#include <QDialog>

class QLabel;

// How the logged-in user reaches the waiting-room web page: its address, the four values of
// its login form (passwords masked), and a QR code of a link that logs in at once.
class Form_WaitingRoom_Login : public QDialog {
    Q_OBJECT
  public:
    explicit Form_WaitingRoom_Login(QWidget* parent = nullptr);

    // Translated, never mirrored: the texts stand over the figure's fields.
    void Translate_Form();
    // The QR code of the login link, with the passwords read again; none (and why) when a
    // saved password cannot be read here.
    void Show_Login_QR();
    // The page in the browser (an http or https address only).
    void Open_Page();

    QLabel *Image1, *Label_VostID, *Label_LoginPassword, *Label_Username, *Label_PW, *Label1,
        *Label2, *Label3, *Label4, *Image_QR;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};
