#include "patient_file/module_profile_pictures.h"

#include <QLabel>
#include <QPixmap>

#include "patient_db/module_profile.h"
#include "ui_common/form_controls.h"
#include "ui_common/module_gdi.h"

namespace Module_Profile {

void Load_Patient_Picture(const QString& PIN, QLabel* control, int size, const QColor& back) {
    if (!control) return;
    const QString file = Patient_Picture_File(PIN, size);
    if (file.isEmpty()) {
        Module_Fun::Load_Theme_Picture(QStringLiteral("unknown"), control, back);
        return;
    }
    int w = control->width(), h = control->height();
    const QImage picture = Module_GDI::Load_Image_Picture(file, w, h, back, false);
    control->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
}

}  // namespace Module_Profile
