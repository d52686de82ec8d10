#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The open, save, folder and colour dialogs, modal over their owner.
namespace Module_CommonDialogue {

// What a file dialog is for. Each kind starts in the folder where that kind last chose,
// kept per user across runs, so choosing a backup folder leaves the attachments where
// they were.
enum class Dialog_Kind { Attachments, Backups_Exports, Print_To_File, Imports, Pictures };

// The chosen path, "" when cancelled. The filter holds "|"-separated description and
// pattern pairs ("Pictures|*.jpg;*.png|All files|*.*"). The open form wants an existing
// file; the save form asks before it replaces one. An initial name longer than 260
// characters shows "Filename Length Overflow" and gives "".
QString Open_Save_Dialog(QWidget* owner, Dialog_Kind kind, bool save, const QString& title,
                         const QString& filter, const QString& initial_name = QString(),
                         const QString& default_ext = QString(),
                         const QString& initial_folder = QString());

// The chosen folder with a trailing "/", "" when cancelled.
QString Browse_Folder(QWidget* owner, Dialog_Kind kind, const QString& prompt);

// The folder a file dialog of that kind opens in: the given one when it exists, else the
// folder last chosen in a dialog of that kind, else the user's home folder; never the
// working folder.
QString Start_Folder(Dialog_Kind kind, const QString& initial_folder = QString());

// Qt name filters of a "|"-separated filter text.
QStringList Name_Filters(const QString& filter);

}  // namespace Module_CommonDialogue

// The file dialog object: set Filter, DialogTitle, InitDir, DefaultExt and FileName, then
// ShowOpen or ShowSave; FileName holds the choice ("" after a cancel).
class Cls_Open {
  public:
    explicit Cls_Open(Module_CommonDialogue::Dialog_Kind kind) : Kind(kind) {}
    Module_CommonDialogue::Dialog_Kind Kind;
    QString Filter;
    QString DialogTitle;
    QString InitDir;
    QString DefaultExt;
    QString FileName;

    bool ShowOpen(QWidget* owner);
    bool ShowSave(QWidget* owner);
};

namespace Module_ColorDialog {

struct Color_Choice {
    // Windows colour value (0x00BBGGRR); 0 when cancelled.
    qint64 Color = 0;
    bool Cancelled = true;
};

// The colour dialog, fully opened, at the initial colour; centred over the owner when
// centre_on_owner is set, else on the screen. Custom colours persist through the run.
Color_Choice Show_Color_Dialog(QWidget* owner, bool centre_on_owner, qint64 initial_colour);

}  // namespace Module_ColorDialog
