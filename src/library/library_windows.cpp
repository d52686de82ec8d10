#include "library/library_windows.h"

#include <QApplication>

#include "library/form_library.h"
#include "ui_common/window_launchers.h"

namespace Library_Windows {

void Install() {
    Launchers().Form_Library = [] {
        Form_Library window(QApplication::activeWindow());
        window.exec();
    };
}

}  // namespace Library_Windows
