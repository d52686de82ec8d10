#include "ui_common/module_thumbs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <cstdio>
#include <optional>

#include "core/app_state.h"
#include "core/module_cmd.h"
#include "core/module_fun_helpers.h"
#include "ui_common/module_gdi.h"
#include "ui_common/module_theme.h"
#include "ui_common/ui_state.h"

namespace Module_Fun {

namespace {
const QString Thumb_Filter = QStringLiteral(
    "scale=160:160:force_original_aspect_ratio=decrease,pad=350:240:-1:-1:color=white");

// A source is known by its path and its size and time, so a replaced file is tried again.
QString Source_Key(const QFileInfo& info) {
    return info.absoluteFilePath() + QLatin1Char('|') + QString::number(info.size()) +
           QLatin1Char('|') + QString::number(info.lastModified().toMSecsSinceEpoch());
}

bool Reads_As_Picture(const QString& path) {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.canRead() && reader.size().isValid();
}

bool Replace_File(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

QString File_Icon_Path() {
    return State().Data_Root + QStringLiteral("theme/") + State().Picture_Theme +
           QStringLiteral("/144_file.png");
}
}  // namespace

QString Media_Tool_Path() {
    const QString configured = Ui_State().Media_Tool;
    if (!configured.isEmpty()) return configured;
    return QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
}

bool Thumb_Failed_Before(const QString& source) {
    return Ui_State().Thumb_Failed.contains(Source_Key(QFileInfo(source)));
}

void Remember_Thumb_Failure(const QString& source) {
    Ui_State().Thumb_Failed.insert(Source_Key(QFileInfo(source)));
}

bool Run_Thumb_Tool(const QString& source, const QString& thumbnail, const QString& filter) {
    const QFileInfo src(source);
    if (!src.isFile() || thumbnail.isEmpty()) return false;
    const QString tool = Media_Tool_Path();
    if (tool.isEmpty()) return false;
    // The tool writes beside the thumbnail first; only a picture that reads back replaces it.
    QTemporaryFile out(QFileInfo(thumbnail).absolutePath() + QStringLiteral("/.thumb_XXXXXX.jpg"));
    if (!out.open()) return false;
    out.close();
    // The tool reads "%d" in a picture's name as a frame number even after "file:", so such
    // a source goes in through a link with a plain name (and its own extension, by which the
    // tool knows the kind).
    QString input = src.absoluteFilePath();
    std::optional<QTemporaryDir> plain;
    if (input.contains(QLatin1Char('%'))) {
        plain.emplace(QDir::tempPath() + QStringLiteral("/vostrika_thumb_XXXXXX"));
        const QString ext = src.suffix();
        bool plain_ext = !ext.isEmpty();
        for (const QChar c : ext)
            plain_ext = plain_ext && c.unicode() < 128 && c.isLetterOrNumber();
        const QString link = plain->filePath(QStringLiteral("source") +
                                             (plain_ext ? QLatin1Char('.') + ext : QString()));
        if (!plain->isValid() || !QFile::link(input, link)) return false;
        input = link;
    }
    // "file:" keeps a name that looks like a protocol or an option from being read as one.
    const QStringList args{QStringLiteral("-nostdin"), QStringLiteral("-y"), QStringLiteral("-i"),
                           QStringLiteral("file:") + input, QStringLiteral("-vf"), filter,
                           QStringLiteral("-frames:v"), QStringLiteral("1"),
                           // One picture, never a numbered series, whatever the folder's name.
                           QStringLiteral("-update"), QStringLiteral("1"),
                           QStringLiteral("file:") + out.fileName()};
    Module_CMD::Run_Command(tool, args, false, Ui_State().Thumb_Timeout_Ms);
    // The temporary file is private to us; a thumbnail is an ordinary file of the folder.
    out.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (QFileInfo(out.fileName()).size() > 0 && Reads_As_Picture(out.fileName()) &&
        Replace_File(out.fileName(), thumbnail)) {
        out.setAutoRemove(false);
        return true;
    }
    return false;
}

void Make_Video_Thumb(const QString& source, const QString& thumbnail) {
    if (!QFileInfo(source).isFile() || thumbnail.isEmpty() || Thumb_Failed_Before(source)) return;
    if (!Run_Thumb_Tool(source, thumbnail, Thumb_Filter)) Remember_Thumb_Failure(source);
}

QString Att_Thumb_File(const QString& db_folder, const QString& in, const QString& ext) {
    // The IN and extension come from the patient file: they only ever name a file in att/.
    if (db_folder.isEmpty() || !Module_Fun::Is_Plain_Name(in) ||
        !Module_Fun::Is_Plain_Name(in + QLatin1Char('.') + ext))
        return File_Icon_Path();
    const QString att = db_folder + QStringLiteral("att/");
    const QString thumb = att + in + QStringLiteral("_thmb.jpg");
    if (!QFileInfo(thumb).isFile()) Make_Video_Thumb(att + in + QLatin1Char('.') + ext, thumb);
    if (QFileInfo(thumb).isFile()) return thumb;
    return File_Icon_Path();
}

QImage Att_Thumb_Image(const QString& db_folder, const QString& in, const QString& ext, int width,
                       int height, const QColor& back) {
    const QString file = Att_Thumb_File(db_folder, in, ext);
    int w = width;
    int h = height;
    QImage image = Module_GDI::Load_Image_Picture(file, w, h, back, false);
    if (image.isNull() && file != File_Icon_Path()) {
        w = width;
        h = height;
        image = Module_GDI::Load_Image_Picture(File_Icon_Path(), w, h, back, false);
    }
    return image;
}

}  // namespace Module_Fun
