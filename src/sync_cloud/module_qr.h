#pragma once

#include <QImage>
#include <QRect>
#include <QString>

// QR pictures of any text, and where the QR windows place their controls.
namespace Module_QR {

// The size of the picture every QR code is drawn at.
inline constexpr int Picture_Size = 500;

// data root + "tmp/qr.bmp", the one current QR picture.
QString QR_Picture_Path();

// The QR code of the text's UTF-8 bytes, black on white, Picture_Size square with its
// quiet zone; a null image when the text is empty or too long for a QR code (why in error).
QImage QR_Image(const QString& text, QString* error = nullptr);

// Writes the QR picture of the text to the path as a BMP, replacing what was there (an
// empty path becomes QR_Picture_Path() and is handed back). The old picture is removed
// first, so a failure leaves none behind; the failure is then shown in the plain message box
// as "QR-Code error: " and its reason, and false is returned.
bool Make_QR_Image(const QString& text, QString& path);

// Writes an image as a BMP file in one safe replace; false when it could not be written.
bool Save_BMP(const QImage& image, const QString& path);

// A save dialog's choice as the picture's file: ".bmp" appended unless it ends so in any
// letter case.
QString BMP_Path(const QString& chosen);

// Where the controls of a QR window stand for an inner size W x H.
struct QR_Layout {
    QRect Back, Image, Title_Back, Title, Desc, Save, Copy, Err_Image, Err_Label, Valid;
};
// The sizes of the controls the layout only moves.
struct QR_Sizes {
    QSize Title_Back{433, 241};
    QSize Title{433, 48};
    QSize Desc{433, 120};
    QSize Action{417, 28};  // Label_Save and Label_Copy
    QSize Err_Label{400, 24};
    QSize Valid{433, 28};  // the login window's notice
};
// The QR window's layout; with login set the login window's (no actions, the notice 16 below
// the description). Mirrored turns every place right to left inside the window.
QR_Layout Layout_QR_Window(int width, int height, const QR_Sizes& sizes, bool login, bool mirrored);

}  // namespace Module_QR
