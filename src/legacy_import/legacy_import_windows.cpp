/*
 * Puts the launcher of the import window in place; each launch builds a fresh window and runs it
 * modally.
 */
#include "legacy_import/legacy_import_windows.h"

#include <QApplication>

#include "legacy_import/form_backup_old_db.h"
#include "ui_common/window_launchers.h"

namespace Legacy_Import_Windows {

void Install() {
    Launchers().Form_Backup_Old_DB = [] {
        Form_Backup_Old_DB window(QApplication::activeWindow());
        window.exec();
    };
}

}  // namespace Legacy_Import_Windows
