#include "ui_common/module_support.h"

#include <QDesktopServices>
#include <QDir>

#include "core/module_lng.h"
#include "ui_common/show_msg.h"
#include "ui_common/ui_state.h"

namespace Module_Fun {

namespace {

// The desktop answers at once whether some program took the file or link; when none did,
// the user hears it, not only the error output.
bool Open_Or_Tell(const QUrl& url, const QString& shown, const QString& no_program) {
    if (QDesktopServices::openUrl(url)) return true;
    using Module_LNG::Translate;
    Show_MSG(Translate(QStringLiteral("Error,")),
             Translate(no_program) + QStringLiteral("\r\n") + shown, 2);
    return false;
}

}  // namespace

QUrl Support_Page_Url(const QString& topic) {
    QString base = Ui_State().Support_Site;
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    const QString page = QString::fromLatin1(QUrl::toPercentEncoding(topic));
    return QUrl(base + QStringLiteral("support/") + page + QStringLiteral(".html"));
}

bool Open_Support_Page(const QString& topic) {
    if (topic.isEmpty()) return false;
    return Open_Web_Link(Support_Page_Url(topic));
}

bool Open_Web_Link(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    return Open_Or_Tell(url, url.toString(),
                        QStringLiteral("No program is set to open web links."));
}

bool Open_With_Program(const QString& path) {
    if (path.isEmpty()) return false;
    return Open_Or_Tell(QUrl::fromLocalFile(path), QDir::toNativeSeparators(path),
                        QStringLiteral("No program is set to open this file."));
}

}  // namespace Module_Fun
