#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "modal_script.h"
#include "temp_data_root.h"
#include "web_service_double.h"

// The text of the QR code in the picture file as zbarimg reads it ("" when it finds none).
QString Decode_QR(const QString& path);

// Takes the links the program hands to the browser, by scheme, instead of opening them.
class Url_Catcher : public QObject {
    Q_OBJECT
  public:
    Url_Catcher();
    ~Url_Catcher() override;
    QList<QUrl> Opened;

  public slots:
    void Open(const QUrl& url) { Opened << url; }
};

// A practice on a temporary data root with the built-in pictures and tmp/, its account on
// the web-service double, the real transfer tool, and the sharing and cloud windows
// installed. Modal windows are driven by Script, which also reads and closes message boxes.
class Cloud_Test : public ::testing::Test {
  protected:
    Cloud_Test();
    ~Cloud_Test() override;

    // Arabic, right to left.
    void Use_Arabic();
    // The double's requests to that page.
    int Sent(const QString& page) const;
    // "title|text" of every message box Script closed, and the plain messages.
    QStringList Shown() const;

    Temp_Data_Root Root;
    Web_Service_Double Service;
    Modal_Script Script;
    QStringList Plain;
    Url_Catcher Browser;
};
