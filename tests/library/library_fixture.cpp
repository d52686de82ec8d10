/*
 * Builds book containers in memory and prepares the data root and web service that the library
 * tests run against. Directory and Data walk the same entries in the same order, which is what
 * makes the offsets in the directory fit the bytes; Container and Book rest on that, while
 * Assemble also takes parts that do not fit. The fixtures write to global state (the user's PIN,
 * the probe address, the support site) before the test body starts, the service fixture on top of
 * the plain one.
 */
#include "library_fixture.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QDir>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "library/module_library.h"
#include "ui_common/ui_state.h"
#include "ui_test_support.h"
#include "web_client/web_client_state.h"

namespace Doc_Builder {

// Only the title is encoded as Base64, so signs such as "<" in it cannot be taken for tags; the
// other fields go in as given.
QByteArray Info(const QString& title, const QString& id, const QString& page_count,
                const QString& page_thmb) {
    QString text;
    const auto field = [&text](const char* name, const QString& value) {
        // Both arguments are filled in one pass, so a "%1" inside a value stays as it is.
        if (!value.isEmpty()) text += QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), value);
    };
    field("title", Module_Base64::Base64_Encode(title, false));
    field("id", id);
    field("page_count", page_count);
    field("page_thmb", page_thmb);
    return text.toUtf8();
}

// JPEG is lossy even at quality 95, so tests should compare its colours with a margin.
QByteArray Picture(int width, int height, const QColor& colour, const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 95);
    return bytes;
}

// Entries "info" of 6 bytes and "0.jpg" of 10 give info"0"6:0.jpg"6"10, that is name, offset and
// size, with ":" between entries.
QByteArray Directory(const std::vector<Entry>& entries) {
    QByteArrayList items;
    qint64 offset = 0;
    for (const Entry& e : entries) {
        items << e.Name.toLatin1() + '"' + QByteArray::number(offset) + '"' +
                     QByteArray::number(e.Data.size());
        offset += e.Data.size();
    }
    return items.join(':');
}

QByteArray Data(const std::vector<Entry>& entries) {
    QByteArray data;
    for (const Entry& e : entries) data += e.Data;
    return data;
}

// Joins the parts unchecked, so that a test can hand in a wrong directory or length.
QByteArray Assemble(const QByteArray& data, const QByteArray& directory,
                    const QByteArray& length_field, const QByteArray& magic) {
    return data + directory + length_field + magic + "\r\n";
}

// The length is padded to ten digits: a directory of 19 bytes gives "0000000019".
QByteArray Container(const std::vector<Entry>& entries) {
    const QByteArray dir = Directory(entries);
    return Assemble(Data(entries), dir, QByteArray::number(dir.size()).rightJustified(10, '0'));
}

// Page 1 is small and blue, so a cover taken from the wrong page would show.
QByteArray Book(const QString& title, int width, int height, const QColor& colour) {
    return Container({{"info", Info(title, "id-" + title, "2")},
                      {"0.jpg", Picture(width, height, colour)},
                      {"1.jpg", Picture(40, 40, Qt::blue)},
                      {"txt_0", "page one"}});
}

}  // namespace Doc_Builder

Url_Recorder::Url_Recorder() {
    // Qt calls the slot by this name, so Open must stay a slot taking a QUrl.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "Open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "Open");
}

Url_Recorder::~Url_Recorder() {
    // The handlers are global; left in place, they would point to a destroyed object.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

void Url_Recorder::Open(const QUrl& url) {
    Opened << url;
}

Library_Test::Library_Test() {
    // The built-in pictures by a link: copying them costs a disc flush per file.
    QDir().mkpath(Root.File("theme"));
    // A constructor cannot use the ASSERT macros, so a failure here is recorded and the test still
    // runs.
    EXPECT_TRUE(QFile::link(Builtin_Theme_Folder(), Root.File("theme/0")));
    State().User.PIN = QStringLiteral("5501");
    QDir().mkpath(Root.File("users/5501"));
    EXPECT_TRUE(Module_Library::Make_Library_Folder());
}

QString Library_Test::Lib(const QString& name) const {
    return Root.File("library/" + name);
}

QByteArray Library_Test::Lib_Bytes(const QString& name) const {
    QFile f(Lib(name));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QStringList Library_Test::Lib_Files() const {
    // Hidden entries and folders count too, so leftovers of any kind show up, in a fixed order.
    return QDir(Lib()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                 QDir::Name);
}

QString Library_Test::Put_Book(const QString& file, const QByteArray& bytes) {
    Root.Put("in/" + file, bytes);
    return Root.File("in/" + file);
}

QString Library_Test::Codes(const QStringList& names) {
    QStringList codes;
    for (const QString& n : names) codes << Module_Base64::Base64_Encode(n, false);
    return codes.join('#');
}

void Library_Test::Local_Book(const QString& item_name, bool file_exists) {
    const QString path = Root.File("in/" + item_name);
    // The chopped four characters are the extension: "Atlas.pxq" holds a book titled "Atlas". The
    // .pth is written in either case, which gives a listed book whose file is gone.
    if (file_exists) Root.Put("in/" + item_name, Doc_Builder::Book(item_name.chopped(4)));
    Root.Put("library/" + item_name + ".pth", (path + "\r\n").toUtf8());
}

Library_Service_Test::Library_Service_Test() {
    Service.Use_As_Server();
    Web_State().Probe_Address = Service.Base_Url();
    Ui_State().Support_Site = Service.Base_Url();
}

void Library_Service_Test::Catalogue(const QStringList& names) {
    const QString text = Codes(names);
    Service.Edit([&](Web_Service_Double::Service_State& s) { s.Library_Catalogue = text; });
}

QStringList Library_Service_Test::Cover_Requests() const {
    QStringList names;
    // Repeated requests are kept, so tests can see a cover asked for twice.
    for (const auto& r : Service.Requests_To("library_get_b64.php")) names << r.Value("fn");
    return names;
}
