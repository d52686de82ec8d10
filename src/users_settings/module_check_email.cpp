#include "users_settings/module_check_email.h"

#include <QString>

namespace Module_Check_Email {

namespace {

bool All_Of(const QString& part, bool apostrophe) {
    for (const QChar c : part) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'_' ||
                        u == u'.' || u == u'-' || (apostrophe && u == u'\'');
        if (!ok) return false;
    }
    return true;
}

bool Dot_At_Edge(const QString& part) {
    return part.startsWith(QLatin1Char('.')) || part.endsWith(QLatin1Char('.'));
}

}  // namespace

bool Is_Email_Valid(const QString& text) {
    QString address = text.toLower();
    // "Name <address>": something, "<", something, and a ">" later.
    const qsizetype open = address.indexOf(QLatin1Char('<'));
    if (open >= 1) {
        const QString rest = address.mid(open + 1);
        const qsizetype close = rest.lastIndexOf(QLatin1Char('>'));
        if (close >= 1) address = rest.left(close);
    }
    if (address.contains(QStringLiteral(".."))) return false;
    if (address.count(QLatin1Char('@')) != 1) return false;
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    const QString local = address.left(at);
    const QString domain = address.mid(at + 1);
    // Nothing before the "@" is no address either.
    if (local.isEmpty()) return false;
    if (!All_Of(local, true) || !All_Of(domain, false)) return false;
    if (Dot_At_Edge(local) || Dot_At_Edge(domain)) return false;
    const qsizetype dot = domain.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return false;
    // Any ending of two or more letters: a fixed list of endings would refuse the newer
    // ones (".dental", ".info") a practice may well use.
    const QString tld = domain.mid(dot + 1);
    if (tld.size() < 2) return false;
    for (const QChar c : tld)
        if (c.unicode() < u'a' || c.unicode() > u'z') return false;
    return true;
}

}  // namespace Module_Check_Email
