#pragma once

#include <QColor>
#include <QString>

class QLabel;

namespace Module_Profile {

// The patient's own picture or age icon of that size stretched over the control on the
// colour; the theme picture "unknown" when the PIN is not in the table. A file that cannot
// be read leaves the control without a picture.
void Load_Patient_Picture(const QString& PIN, QLabel* control, int size, const QColor& back);

// The image file (or the target of a link file) stretched to width × height over the
// colour; -1 takes the control's own width or height. When nothing could be drawn, the
// fallback picture of the current theme's folder (none for an empty name).
void Load_Picture_File(QLabel* control, const QString& path, const QColor& back, int width,
                       int height, const QString& fallback);

}  // namespace Module_Profile
