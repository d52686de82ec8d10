/*
 * Runs the modal dialogs for opening, saving, picking a folder and picking a colour. The two file
 * entry points each set up a dialog of their own and hand it to one shared runner, which picks the
 * starting folder, shows the dialog and stores the folder of an accepted choice in the per-user
 * settings. That stored folder is the only state the calls share, one setting per kind, and an
 * empty string stands for no choice. The object-style wrapper passes its fields through the same
 * path, while the colour dialog stands apart and converts between Windows colour values and Qt's.
 */
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/module_cmd.h"
#include "core/module_lng.h"
#include "platform/settings_store.h"
#include "ui_common/common_dialogue.h"
#include "ui_common/module_gdi.h"
#include "ui_common/ui_state.h"

namespace Module_CommonDialogue {

namespace {
constexpr int Max_Name_Length = 260;

// False for an empty path, a file, or a folder that has since gone, so callers can fall through to
// their next candidate.
bool Is_Folder(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

const QString Store = QStringLiteral("Vostrika2");

// The per-user setting that keeps the last folder of a kind.
QString Folder_Setting(Dialog_Kind kind) {
    // These strings are the stored keys: changing one loses the folder remembered under it. There
    // is no default case, so the last return serves only a value outside the enumerators.
    switch (kind) {
        case Dialog_Kind::Attachments:
            return QStringLiteral("dialog_folder_attachments");
        case Dialog_Kind::Backups_Exports:
            return QStringLiteral("dialog_folder_backups");
        case Dialog_Kind::Print_To_File:
            return QStringLiteral("dialog_folder_prints");
        case Dialog_Kind::Imports:
            return QStringLiteral("dialog_folder_imports");
        case Dialog_Kind::Pictures:
            return QStringLiteral("dialog_folder_pictures");
    }
    return QStringLiteral("dialog_folder");
}

// Every file dialog of the program: the same kind of dialog, opened in Start_Folder, and
// the folder of what was chosen kept for the next one of its kind. "" when cancelled.
// A name with a folder of its own opens there.
QString Run_File_Dialog(QFileDialog& dialog, Dialog_Kind kind, const QString& initial_folder,
                        bool folder, const QString& initial_name = QString()) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Its texts are Qt's own, in the user's language (Module_LNG); its direction is ours.
    if (Module_LNG::LNG_Right_To_Left()) dialog.setLayoutDirection(Qt::RightToLeft);
    dialog.setDirectory(Start_Folder(kind, initial_folder));
    // Comes after the directory is set, so that a folder within the name wins over the starting
    // one.
    if (!initial_name.isEmpty()) dialog.selectFile(initial_name);
    // A cancel returns before anything is stored, so the remembered folder stays.
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty()) return {};
    // For a file, "/home/a/b.txt" stores "/home/a". A browsed folder is stored itself, since
    // absolutePath would give its parent.
    const QFileInfo info(chosen.first());
    // Not kept, the next dialog of the kind opens where this one did: nothing is lost.
    (void)Settings_Store::Save_Setting(Store, Store, Folder_Setting(kind),
                                       folder ? info.absoluteFilePath() : info.absolutePath());
    return chosen.first();
}
}  // namespace

QString Start_Folder(Dialog_Kind kind, const QString& initial_folder) {
    if (Is_Folder(initial_folder)) return initial_folder;
    const QString last = Settings_Store::Get_Setting(Store, Store, Folder_Setting(kind));
    if (Is_Folder(last)) return last;
    return QDir::homePath();
}

QStringList Name_Filters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Steps over whole pairs, so a last description without a pattern part is dropped.
    // "Pictures|*.jpg;*.png|All files|*.*" gives "Pictures (*.jpg *.png)" and "All files (*)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        // White space separates patterns as a semicolon does, so a pattern cannot itself contain a
        // space.
        for (QString p : parts[i + 1].split(QRegularExpression(QStringLiteral("[;\\s]+")),
                                            Qt::SkipEmptyParts)) {
            // "*.*" means every file, also those without a dot.
            if (p == QLatin1String("*.*")) p = QStringLiteral("*");
            patterns << p;
        }
        if (patterns.isEmpty()) continue;
        filters << parts[i].trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    return filters;
}

QString Open_Save_Dialog(QWidget* owner, Dialog_Kind kind, bool save, const QString& title,
                         const QString& filter, const QString& initial_name,
                         const QString& default_ext, const QString& initial_folder) {
    // A name of exactly 260 characters passes; 261 is refused before a dialog is made.
    if (initial_name.size() > Max_Name_Length) {
        Module_Fun::Show_Plain_Message(
            Module_LNG::Translate(QStringLiteral("Filename Length Overflow")));
        return {};
    }
    QFileDialog dialog(owner, title);
    dialog.setObjectName(QStringLiteral("Open_Save_Dialog"));
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = Name_Filters(filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    QString ext = default_ext;
    if (ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
    // "0" counts as no extension, and likewise as no name below.
    if (!ext.isEmpty() && ext != QLatin1String("0")) dialog.setDefaultSuffix(ext);
    const bool named = !initial_name.isEmpty() && initial_name != QLatin1String("0");
    return Run_File_Dialog(dialog, kind, initial_folder, false, named ? initial_name : QString());
}

QString Browse_Folder(QWidget* owner, Dialog_Kind kind, const QString& prompt) {
    QFileDialog dialog(owner, prompt);
    dialog.setObjectName(QStringLiteral("Browse_Folder"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // With no initial folder given, it starts at the kind's last folder, else at home.
    QString folder = Run_File_Dialog(dialog, kind, QString(), true);
    if (folder.isEmpty()) return {};
    // The root "/" already ends in a slash and stays as it is.
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

}  // namespace Module_CommonDialogue

bool Cls_Open::ShowOpen(QWidget* owner) {
    // FileName is both the proposed name and the result, so a cancel or an overlong name clears it
    // for the next call too.
    FileName = Module_CommonDialogue::Open_Save_Dialog(owner, Kind, false, DialogTitle, Filter,
                                                       FileName, DefaultExt, InitDir);
    return !FileName.isEmpty();
}

bool Cls_Open::ShowSave(QWidget* owner) {
    FileName = Module_CommonDialogue::Open_Save_Dialog(owner, Kind, true, DialogTitle, Filter,
                                                       FileName, DefaultExt, InitDir);
    return !FileName.isEmpty();
}

namespace Module_ColorDialog {

Color_Choice Show_Color_Dialog(QWidget* owner, bool centre_on_owner, qint64 initial_colour) {
    QColorDialog dialog(Module_GDI::Win_Color(initial_colour), centre_on_owner ? owner : nullptr);
    dialog.setObjectName(QStringLiteral("Show_Color_Dialog"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (Module_LNG::LNG_Right_To_Left()) dialog.setLayoutDirection(Qt::RightToLeft);
    dialog.setWindowModality(Qt::ApplicationModal);
    Color_Choice choice;
    // The untouched choice is the cancelled one. Black is also 0, so callers must test Cancelled,
    // not Color.
    if (dialog.exec() != QDialog::Accepted) return choice;
    choice.Color = Module_GDI::To_Win_Color(dialog.selectedColor());
    choice.Cancelled = false;
    return choice;
}

}  // namespace Module_ColorDialog
