#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

// Theme folders under the data root's "theme/": their info files and their pictures.
// Theme "0" is the built-in picture set every other theme falls back to.
namespace Module_Theme {

// Reads and checks theme/<theme>/info.kv1: "" when it loaded, else "error file type",
// "error file version", "error theme hash empty" or "error theme hash". Sets
// State().Picture_Theme to the theme when its info file has an "ico" other than empty and
// "0", else (also on every error) to "0".
QString Theme_Load(const QString& theme);

// "Default" (translated) with the folder "0", then every other theme folder by name with
// the name its info file gives ("[Unknown]", translated, when it gives none).
void Theme_List(QStringList& names, QStringList& folders);

// Picture files that may hold the named picture, in the order they are tried: the current
// picture theme ("0" when unset), then theme "0". Only files that exist are listed; a name
// that is empty or not a plain file name gives none.
QStringList Theme_Picture_Files(const QString& name);

// The named picture drawn into exactly width × height over the colour (stretched, or with
// keep_aspect fitted and centred with its proportions kept), from the first of
// Theme_Picture_Files that reads as an image; a null image when none does. A picture that
// points along the reading direction (Points_Along_Reading) is mirrored in a right-to-left
// language.
bool Points_Along_Reading(const QString& name);
QImage Theme_Picture(const QString& name, int width, int height, const QColor& back,
                     bool keep_aspect = false);

}  // namespace Module_Theme
