#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <vector>

#include "temp_data_root.h"
#include "web_service_double.h"

// Building digital-document containers: entry data from byte 0 in the order given, then
// the directory, the 13-byte trailer and two end bytes.
namespace Doc_Builder {

struct Entry {
    QString Name;
    QByteArray Data;
};
// The information entry of a container; empty fields are left out.
QByteArray Info(const QString& title, const QString& id = QString(),
                const QString& page_count = QString(), const QString& page_thmb = QString());
// A real picture file of one colour, JPEG unless another format is named.
QByteArray Picture(int width, int height, const QColor& colour, const char* format = "JPG");
// The directory text of the entries laid out from byte 0.
QByteArray Directory(const std::vector<Entry>& entries);
QByteArray Data(const std::vector<Entry>& entries);
// data + directory + length field (10 characters) + magic + "\r\n".
QByteArray Assemble(const QByteArray& data, const QByteArray& directory,
                    const QByteArray& length_field, const QByteArray& magic = "zqv");
// A well-formed container of the entries.
QByteArray Container(const std::vector<Entry>& entries);
// A book titled so, with a page 0 picture of that size and colour.
QByteArray Book(const QString& title, int width = 600, int height = 400,
                const QColor& colour = QColor(200, 30, 30));

}  // namespace Doc_Builder

// Records the addresses the program hands to the browser.
class Url_Recorder : public QObject {
    Q_OBJECT
  public:
    Url_Recorder();
    ~Url_Recorder() override;
    QList<QUrl> Opened;
  public slots:
    void Open(const QUrl& url);
};

// A data root with the built-in pictures, the library folder and the logged-in user
// "5501" with a folder of its own.
class Library_Test : public ::testing::Test {
  protected:
    Library_Test();

    // library/<name> of the data root.
    QString Lib(const QString& name = QString()) const;
    // The bytes of library/<name>; empty when missing.
    QByteArray Lib_Bytes(const QString& name) const;
    QStringList Lib_Files() const;
    // Writes the container below in/; its absolute path.
    QString Put_Book(const QString& file, const QByteArray& bytes);
    // The stored-text codes of the names joined by "#".
    static QString Codes(const QStringList& names);
    // A book of the local library: its .pth names the file, which exists when asked.
    void Local_Book(const QString& item_name, bool file_exists = true);

    Temp_Data_Root Root;
};

// The same with the service double as the web service and the support site.
class Library_Service_Test : public Library_Test {
  protected:
    Library_Service_Test();
    // The catalogue the service sends: the codes of the names joined by "#".
    void Catalogue(const QStringList& names);
    // The file names asked for by cover requests, in order.
    QStringList Cover_Requests() const;

    Web_Service_Double Service;
};
