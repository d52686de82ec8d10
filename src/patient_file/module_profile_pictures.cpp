/*
 * Draws picture files into labels, scaled by Module_GDI over a background colour. A patient's
 * picture is found by PIN, any other by a path that may lead through a link file. Both ways set
 * the label's pixmap even when loading fails, so an earlier picture does not stay behind.
 */
#include "patient_file/module_profile_pictures.h"

#include <QLabel>
#include <QPixmap>

#include "core/app_state.h"
#include "core/module_dates.h"
#include "patient_db/module_profile.h"
#include "patient_file/module_profile_ops.h"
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

void Load_Picture_File(QLabel* control, const QString& path, const QColor& back, int width,
                       int height, const QString& fallback) {
    if (!control) return;
    if (width == -1) width = control->width();
    if (height == -1) height = control->height();
    const QString target = Resolve_Link_File(path);
    // Takes fresh copies of the size, so the fallback draw starts from the requested size whatever
    // the loader does with its arguments.
    const auto draw = [&](const QString& file) {
        int w = width, h = height;
        const QImage picture = Module_GDI::Load_Image_Picture(file, w, h, back, false);
        control->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
    };
    // A missing file resolves to an empty target; the given path is then drawn anyway, which
    // empties the label.
    draw(target.isEmpty() ? path : target);
    // The label's pixmap tells whether the draw worked, which holds only because draw replaces it
    // on failure too.
    if (!control->pixmap().isNull() || fallback.isEmpty()) return;
    // Only the current theme's folder holds the fallback.
    const QString theme =
        State().Picture_Theme.isEmpty() ? QStringLiteral("0") : State().Picture_Theme;
    const QString file = State().Data_Root + QStringLiteral("theme/") + theme + QLatin1Char('/') +
                         fallback + QStringLiteral(".png");
    if (Module_Fun::File_Exists(file)) draw(file);
}

}  // namespace Module_Profile
