/*
 * Registers one object with QDesktopServices for the file, http and https schemes while it lives,
 * and gives the same schemes back when it goes.
 */
#include "url_handler.h"

#include <QDesktopServices>

namespace {
const char* const Schemes[] = {"file", "http", "https"};
}

Test_Url_Handler::Test_Url_Handler(bool refuse) {
    for (const char* scheme : Schemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this,
                                        refuse ? "Refuse" : "Take");
}

Test_Url_Handler::~Test_Url_Handler() {
    for (const char* scheme : Schemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}
