/*
 * Installs a launcher that opens the advanced search modally over the active window and returns
 * once it closes.
 */
#include "search/search_windows.h"

#include <QApplication>

#include "search/form_advsearch.h"
#include "ui_common/window_launchers.h"

namespace Search_Windows {

void Install() {
    Launchers().Form_AdvSearch = [] {
        Form_AdvSearch window(QApplication::activeWindow());
        window.exec();
    };
}

}  // namespace Search_Windows
