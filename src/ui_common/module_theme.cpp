#include "ui_common/module_theme.h"

#include <QDir>
#include <QFileInfo>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_fun.h"
#include "core/module_fun_helpers.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "ui_common/module_gdi.h"
#include "ui_common/ui_state.h"

namespace Module_Theme {

namespace {
QString Theme_Root() {
    return State().Data_Root + QStringLiteral("theme/");
}

// Elements "script_<window>_<event>" of a sealed info file, each stored text.
QHash<QString, QString> Theme_Scripts_Of(const QString& text) {
    QHash<QString, QString> scripts;
    const QString open = QStringLiteral("<script_");
    for (qsizetype at = text.indexOf(open); at >= 0; at = text.indexOf(open, at + 1)) {
        const qsizetype end = text.indexOf(QLatin1Char('>'), at);
        if (end < 0) break;
        const QString name = text.mid(at + 1, end - at - 1);
        const QString key = name.mid(7).toLower();
        if (key.isEmpty() || scripts.contains(key)) continue;
        scripts.insert(key, Module_Base64::Base64_Decode(Module_IO::Get_Tag_Value(text, name, {})));
    }
    return scripts;
}

QString Load_Checked(const QString& theme, QString& ico, QHash<QString, QString>& scripts) {
    if (!Module_Fun::Is_Plain_Name(theme)) return QStringLiteral("error file type");
    const QString text =
        Module_IO::Read_File(Theme_Root() + theme + QStringLiteral("/info.kv1"), true, true);
    if (Module_IO::Get_Tag_Value(text, QStringLiteral("file_type"), QString()) !=
        QLatin1String("vostrika_theme"))
        return QStringLiteral("error file type");
    if (Module_IO::Get_Tag_Value(text, QStringLiteral("file_version"), QString()) !=
        QLatin1String("1"))
        return QStringLiteral("error file version");
    bool empty_seal = false;
    const bool sealed = Module_Fun::Verify_Seal(text, QString(), &empty_seal);
    if (empty_seal) return QStringLiteral("error theme hash empty");
    if (!sealed) return QStringLiteral("error theme hash");
    ico = Module_IO::Get_Tag_Value(text, QStringLiteral("ico"), QString());
    if (theme != QLatin1String("0")) scripts = Theme_Scripts_Of(text);
    return {};
}
}  // namespace

QString Theme_Load(const QString& theme) {
    QString ico;
    QHash<QString, QString> scripts;
    const QString result = Load_Checked(theme, ico, scripts);
    Ui_State().Theme_Scripts = result.isEmpty() ? scripts : QHash<QString, QString>();
    const bool own_icons = result.isEmpty() && !ico.isEmpty() && ico != QLatin1String("0");
    State().Picture_Theme = own_icons ? theme : QStringLiteral("0");
    return result;
}

void Theme_List(QStringList& names, QStringList& folders) {
    names.clear();
    folders.clear();
    names << Module_LNG::Translate(QStringLiteral("Default"));
    folders << QStringLiteral("0");
    const QStringList found =
        QDir(Theme_Root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& folder : found) {
        if (folder == QLatin1String("0")) continue;
        const QString info =
            Module_IO::Read_File(Theme_Root() + folder + QStringLiteral("/info.kv1"), true, true);
        QString name = Module_Base64::Base64_Decode(
            Module_IO::Get_Tag_Value(info, QStringLiteral("name"), QString()));
        if (name.isEmpty()) name = Module_LNG::Translate(QStringLiteral("[Unknown]"));
        folders << folder;
        names << name;
    }
}

QStringList Theme_Picture_Files(const QString& name) {
    QStringList files;
    if (!Module_Fun::Is_Plain_Name(name)) return files;
    QString theme = State().Picture_Theme;
    if (theme.isEmpty() || !Module_Fun::Is_Plain_Name(theme)) theme = QStringLiteral("0");
    QStringList themes{theme};
    if (theme != QLatin1String("0")) themes << QStringLiteral("0");
    for (const QString& t : themes) {
        const QString path = Theme_Root() + t + QLatin1Char('/') + name + QStringLiteral(".png");
        if (QFileInfo(path).isFile()) files << path;
    }
    return files;
}

bool Points_Along_Reading(const QString& name) {
    return name == QLatin1String("back");
}

QImage Theme_Picture(const QString& name, int width, int height, const QColor& back,
                     bool keep_aspect) {
    // A damaged file in the user's theme must not hide the built-in picture behind it.
    for (const QString& path : Theme_Picture_Files(name)) {
        int w = width;
        int h = height;
        QImage image = Module_GDI::Load_Image_Picture(path, w, h, back, keep_aspect);
        if (image.isNull()) continue;
        // "Back" points against the reading direction, so to the right in Arabic.
        if (Module_LNG::LNG_Right_To_Left() && Points_Along_Reading(name))
            image = image.mirrored(true, false);
        return image;
    }
    return {};
}

}  // namespace Module_Theme
