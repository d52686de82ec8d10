/*
 * Writes each message to its own file in a temporary folder, hands the paths to one Python process
 * and parses the JSON array it prints, whose objects follow the order of the messages. The folder
 * is removed when the function returns, after Python has ended.
 */
#include "python_mail_reader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The headers end at the first empty CRLF line, so "longest" leaves the body out. A message with
// bare LF breaks would count as one single line.
const char* const Reader = R"(
import email, json, sys
from email import policy
out = []
for path in sys.argv[1:]:
    raw = open(path, 'rb').read()
    m = email.message_from_bytes(raw, policy=policy.default)
    head = raw.split(b'\r\n\r\n', 1)[0]
    sender = m['From']
    senders = sender.addresses if sender is not None else ()
    defects = [repr(d) for d in m.defects]
    for h in ('From', 'To', 'Subject'):
        if m[h] is not None:
            defects += [h + ': ' + repr(d) for d in m[h].defects]
    out.append({
        'senders': len(senders),
        'name': senders[0].display_name if senders else None,
        'address': senders[0].addr_spec if senders else None,
        'to': [a.addr_spec for a in m['To'].addresses] if m['To'] is not None else [],
        'subject': str(m['Subject']) if m['Subject'] is not None else None,
        'defects': defects,
        'longest': max(len(line) for line in head.split(b'\r\n')),
    })
print(json.dumps(out))
)";

}  // namespace

QJsonArray Python_Read_Mails(const QList<QByteArray>& messages) {
    QTemporaryDir dir;
    QStringList args{QStringLiteral("-c"), QString::fromLatin1(Reader)};
    for (qsizetype i = 0; i < messages.size(); ++i) {
        const QString path = dir.filePath(QStringLiteral("mail%1.eml").arg(i));
        QFile f(path);
        // A short write counts as a failure too. f closes at the end of each pass, so its data is
        // flushed before Python starts.
        if (!f.open(QIODevice::WriteOnly) || f.write(messages[i]) != messages[i].size()) return {};
        args += path;
    }
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), args);
    if (!python.waitForFinished(30000)) {
        python.kill();
        python.waitForFinished();
        ADD_FAILURE() << "python did not finish";
        return {};
    }
    const QByteArray err = python.readAllStandardError();
    EXPECT_EQ(python.exitCode(), 0) << err.constData();
    // Output that is not a JSON array gives an empty array here.
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}
