#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

// Loading pictures into a bitmap of a given size over a background colour, and the pixel
// and colour helpers the windows share.
namespace Module_GDI {

// A Windows colour value (red in the low byte: 0x00BBGGRR) as a colour, and back.
QColor Win_Color(qint64 value);
qint64 To_Win_Color(const QColor& colour);

// The image file drawn into a picture of width × height first filled with the colour:
// stretched over the whole picture, or with keep_aspect fitted and centred with its
// proportions kept. A width or height of -1 takes the image's own size, which is then
// written back into both. A file that cannot be read as an image gives a null image.
QImage Load_Image_Picture(const QString& path, int& width, int& height, const QColor& back,
                          bool keep_aspect);

// The same drawing for an image already in memory; a null image stays null.
QImage Fit_Image(const QImage& image, int width, int height, const QColor& back, bool keep_aspect);

// The colour of a pixel as a Windows colour value; -1 outside the image.
qint64 Pixel_Color(const QImage& image, int x, int y);

// Draws the text in the box at the alignment given, which keeps its side whatever the direction
// of the painter or the application (left is left), reading in the direction of its own
// letters as a one-line box shows it: right to left when its first letter that has a
// direction is of a right-to-left script (Arabic), else left to right. With right_to_left given,
// the lines of one text all read in the direction of the whole.
void Draw_Text_In_Its_Direction(QPainter& painter, const QRectF& box, int flags,
                                const QString& text);
void Draw_Text_In_Its_Direction(QPainter& painter, const QRectF& box, int flags,
                                const QString& text, bool right_to_left);

}  // namespace Module_GDI

namespace Module_FitPicToPic {

// Where an inner box showing a picture of the source's size goes inside the frame: the
// source's size times a zoom (1 when it fits and enlarge is off, else the largest zoom at
// which it fits with its proportions kept), centred in the frame.
QRect Fit_Rect(const QSize& source, const QSize& frame, bool enlarge);

}  // namespace Module_FitPicToPic
