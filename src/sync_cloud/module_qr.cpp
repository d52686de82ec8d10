/*
 * Draws a text as a QR code, stores it as a BMP and works out where a QR window's controls go.
 * Make_QR_Image runs the whole chain: it clears the old file, has QR_Image encode and paint the
 * text, and hands the picture to Save_BMP. Layout_QR_Window stands apart as plain arithmetic,
 * sharing just Picture_Size with the drawing.
 */
#include "sync_cloud/module_qr.h"

#include <qrencode.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>
#include <memory>

#include "core/app_state.h"
#include "core/module_cmd.h"
#include "core/module_io.h"
#include "core/module_lng.h"

namespace Module_QR {

namespace {

// Modules of white around the code, as scanners want.
constexpr int Quiet_Zone = 4;

// Lets unique_ptr release libqrencode's objects with the library's own functions, so QR_Image's
// early returns free them.
struct QRcode_Free {
    void operator()(QRcode* code) const { QRcode_free(code); }
};
struct QRinput_Free {
    void operator()(QRinput* input) const { QRinput_free(input); }
};

}  // namespace

QString QR_Picture_Path() {
    return State().Data_Root + QStringLiteral("tmp/qr.bmp");
}

QImage QR_Image(const QString& text, QString* error) {
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty()) {
        if (error) *error = QStringLiteral("there is no text to encode");
        return {};
    }
    // Version 0 lets the library pick the smallest symbol that holds the data; level M can restore
    // about 15 percent of damaged codewords.
    const std::unique_ptr<QRinput, QRinput_Free> input(QRinput_new2(0, QR_ECLEVEL_M));
    if (!input) {
        if (error) *error = QStringLiteral("the QR code cannot be made");
        return {};
    }
    // Letters beyond ASCII are declared UTF-8 (ECI 26); readers guess other code pages
    // otherwise. A plain ASCII text goes without it, as every reader expects.
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // The ECI header has to stand before the data it describes, and && keeps that order. Both
    // calls return 0 on success.
    const bool filled =
        (ascii || QRinput_appendECIheader(input.get(), 26) == 0) &&
        QRinput_append(input.get(), QR_MODE_8, int(bytes.size()),
                       reinterpret_cast<const unsigned char*>(bytes.constData())) == 0;
    const std::unique_ptr<QRcode, QRcode_Free> code(filled ? QRcode_encodeInput(input.get())
                                                           : nullptr);
    if (!code) {
        if (error) *error = QStringLiteral("the text is too long for a QR code");
        return {};
    }
    QImage image(Picture_Size, Picture_Size, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int modules = code->width + 2 * Quiet_Zone;
    // Module i covers the pixels from edge(i) to edge(i + 1): every module whole pixels,
    // the picture filled exactly.
    const auto edge = [modules](int i) { return i * Picture_Size / modules; };
    QPainter g(&image);
    for (int y = 0; y < code->width; ++y) {
        const int top = edge(y + Quiet_Zone);
        const int bottom = edge(y + Quiet_Zone + 1);
        for (int x = 0; x < code->width; ++x) {
            // Only the lowest bit tells dark from light; the higher ones carry other facts about
            // the module.
            if ((code->data[y * code->width + x] & 1) == 0) continue;
            const int left = edge(x + Quiet_Zone);
            g.fillRect(left, top, edge(x + Quiet_Zone + 1) - left, bottom - top, Qt::black);
        }
    }
    return image;
}

bool Save_BMP(const QImage& image, const QString& path) {
    if (image.isNull() || path.isEmpty()) return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return false;
    // Encoded in memory first, so a failed encoding never touches the file at path.
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(image)) return false;
    buffer.close();
    return Module_IO::Write_File_Bytes(path, bytes);
}

bool Make_QR_Image(const QString& text, QString& path) {
    if (path.isEmpty()) {
        path = QR_Picture_Path();
        QDir().mkpath(QFileInfo(path).path());  // tmp/ is made at start; a deleted one again
    }
    QString error;
    if (QFile::exists(path) && !QFile::remove(path)) {
        error = QStringLiteral("the old picture cannot be removed");
    } else {
        const QImage image = QR_Image(text, &error);
        if (!image.isNull() && !Save_BMP(image, path))
            error = QStringLiteral("the picture file cannot be written");
    }
    if (error.isEmpty()) return true;
    Module_Fun::Show_Plain_Message(Module_LNG::Translate(QStringLiteral("QR-Code error:")) +
                                   QLatin1Char(' ') + Module_LNG::Translate(error));
    return false;
}

QString BMP_Path(const QString& chosen) {
    if (chosen.right(4).toLower() == QLatin1String(".bmp")) return chosen;
    return chosen + QStringLiteral(".bmp");
}

QR_Layout Layout_QR_Window(int width, int height, const QR_Sizes& sizes, bool login,
                           bool mirrored) {
    QR_Layout l;
    const int w = width;
    const int h = height;
    l.Back.setSize(QSize(545, 545));
    l.Image.setSize(QSize(Picture_Size, Picture_Size));
    l.Title_Back.setSize(sizes.Title_Back);
    l.Title.setSize(sizes.Title);
    l.Desc.setSize(sizes.Desc);
    l.Err_Image.setSize(QSize(137, 129));
    l.Err_Label.setSize(sizes.Err_Label);
    // Centred vertically.
    for (QRect* r : {&l.Image, &l.Back, &l.Title_Back}) r->moveTop(h / 2 - r->height() / 2);
    // The square centred on a quarter of the width, or at the edge when that does not fit.
    if (w / 4 - l.Back.width() / 2 >= 0) {
        // Reached from a width of 1088 up, as 545 / 2 gives 272: at 1200 the square starts at 28
        // and the picture at 50.
        l.Back.moveLeft(w / 4 - l.Back.width() / 2);
        l.Image.moveLeft(w / 4 - l.Image.width() / 2);
    } else {
        l.Back.moveLeft(0);
        l.Image.moveLeft(32);
    }
    // The panel centred on what is right of the square.
    const int b = 2 * l.Image.left() + l.Image.width();
    // b is the picture's right edge plus a margin equal to the one on its left. At a width of 1200
    // it is 600, so a panel 433 wide starts at 600 + 300 - 216 = 684.
    l.Title_Back.moveLeft(b + (w - b) / 2 - l.Title_Back.width() / 2);
    const QPoint panel = l.Title_Back.topLeft();
    l.Title.moveTopLeft(panel);
    l.Desc.moveTopLeft(panel + QPoint(0, 56));
    if (login) {
        // QRect's bottom() is the last row inside, hence the + 1. Save and Copy stay null here, as
        // Valid does in the other case.
        l.Valid = QRect(QPoint(panel.x(), l.Desc.bottom() + 1 + 16), sizes.Valid);
    } else {
        l.Save = QRect(panel + QPoint(8, 184), sizes.Action);
        l.Copy = QRect(panel + QPoint(8, 216), sizes.Action);
    }
    const int centre_x = l.Back.left() + l.Back.width() / 2;
    // Placed before the label, whose top is taken from this picture's bottom.
    l.Err_Image.moveTopLeft(
        QPoint(centre_x - l.Err_Image.width() / 2,
               l.Back.top() + l.Back.height() / 2 - l.Err_Image.height() / 2 - 32));
    l.Err_Label.moveTopLeft(
        QPoint(centre_x - l.Err_Label.width() / 2, l.Err_Image.bottom() + 1 + 16));
    if (mirrored) {
        // Runs last, since the steps above derive places from one another unmirrored. At a width
        // of 1200 the square moves from 28 to 1200 - 28 - 545 = 627.
        for (QRect* r : {&l.Back, &l.Image, &l.Title_Back, &l.Title, &l.Desc, &l.Save, &l.Copy,
                         &l.Err_Image, &l.Err_Label, &l.Valid})
            if (!r->isNull()) r->moveLeft(w - r->left() - r->width());
    }
    return l;
}

}  // namespace Module_QR
