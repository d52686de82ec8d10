#pragma once

#include <QString>
#include <QUrl>

namespace Module_Fun {

// The maker's support page of a topic: the support site, "support/", the topic, ".html".
QUrl Support_Page_Url(const QString& topic);

// Opens that page in the default browser without waiting; false when it was not opened.
bool Open_Support_Page(const QString& topic);

// Opens a link from outside in the default browser, only when it is http or https. When no
// program takes it, says so with the link; false then.
bool Open_Web_Link(const QUrl& url);

// Opens a local file with the program the desktop sets for its kind, without waiting. When
// no program takes it, says so with the file's path; false then.
bool Open_With_Program(const QString& path);

}  // namespace Module_Fun
