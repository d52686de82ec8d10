#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real SMTP server for tests (aiosmtpd under /usr/bin/python3) on 127.0.0.1 with a
// certificate made by openssl for 127.0.0.1: STARTTLS required, AUTH PLAIN/LOGIN with one
// user and password, every message received kept whole.
class Smtp_Double {
  public:
    Smtp_Double(const QString& user, const QString& password);
    ~Smtp_Double();
    Smtp_Double(const Smtp_Double&) = delete;
    Smtp_Double& operator=(const Smtp_Double&) = delete;

    bool Started() const { return Port_ > 0; }
    int Port() const { return Port_; }
    // The certificate that signs the server's own, for the client's CA file.
    QString CA_File() const;
    // The messages as received (headers and body), in order.
    QList<QByteArray> Messages() const;

  private:
    QTemporaryDir Dir;
    QProcess Server;
    int Port_ = 0;
};
