// The digital-document reader on arbitrary file bytes: open, every page image, close. No
// read may leave the file, and a page image is never longer than the file.
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "library/doc/module_library_doc.h"

namespace {
const QString& Path() {
    static QTemporaryDir dir;
    static const QString path = dir.path() + QStringLiteral("/input.pxq");
    return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Module_Library_Doc;
    {
        QFile f(Path());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const QString message = Doc_Open(Path());
    const Library_Doc_State& d = Doc();
    if (!message.isEmpty() && (d.Doc_Page_Count != QLatin1String("0") || !d.Doc_Title.isEmpty()))
        std::abort();
    const int pages = d.Doc_Page_Count.toInt();
    if (pages > Class_My_List::Max_Items) std::abort();
    for (int page = 0; page < pages; ++page) {
        if (Doc_Page_Image(page).size() > qsizetype(size)) std::abort();
    }
    Doc_Close();
    if (!Doc().Doc_Path.isEmpty()) std::abort();
    return 0;
}
