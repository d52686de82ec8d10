#pragma once

#include <QColor>
#include <QString>

class QLabel;

namespace Module_Profile {

// The patient's own picture or age icon of that size stretched over the control on the
// colour; the theme picture "unknown" when the PIN is not in the table. A file that cannot
// be read leaves the control without a picture.
void Load_Patient_Picture(const QString& PIN, QLabel* control, int size, const QColor& back);

}  // namespace Module_Profile
