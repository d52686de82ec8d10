#include "smtp_double.h"

#include <QDir>
#include <QFile>

Smtp_Double::Smtp_Double(const QString& user, const QString& password) {
    const QString d = Dir.path() + QLatin1Char('/');
    QDir().mkpath(d + QStringLiteral("mail"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                   "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                   d + "key.pem", "-out", d + "cert.pem"});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) return;
    Server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Server.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(VOSTRIKA_SUPPORT_DIR "/smtp_double.py"), d + "cert.pem",
                  d + "key.pem", user, password, d + "mail"});
    if (!Server.waitForStarted(10000)) return;
    while (!Server.canReadLine() && Server.state() == QProcess::Running)
        Server.waitForReadyRead(10000);
    Port_ = Server.readLine().trimmed().toInt();
}

Smtp_Double::~Smtp_Double() {
    if (Server.state() == QProcess::NotRunning) return;
    Server.closeWriteChannel();
    if (!Server.waitForFinished(5000)) {
        Server.kill();
        Server.waitForFinished(2000);
    }
}

QString Smtp_Double::CA_File() const {
    return Dir.path() + QStringLiteral("/cert.pem");
}

QList<QByteArray> Smtp_Double::Messages() const {
    QList<QByteArray> out;
    const QDir mail(Dir.path() + QStringLiteral("/mail"));
    for (const QString& name : mail.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name)) {
        QFile f(mail.filePath(name));
        if (f.open(QIODevice::ReadOnly)) out += f.readAll();
    }
    return out;
}
