/*
 * Builds small older installations on disk for tests and the benchmark, and lists a folder with
 * checksums so that two listings can be compared. Text goes through Codes, which gives three
 * digits per character; Put_Coded adds the line end and Put writes the bytes. The patient builder
 * codes twice, first single fields and then the whole file text, so separators are coded once and
 * most field contents twice. Folders are made as they are needed, so the builders can be called in
 * any order. The only state kept between calls is the character table in Codes.
 */
#include "old_install.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include "core/module_base64.h"

namespace Old_Install {

QString Codes(const QString& text, Code_Page page) {
    static QHash<QChar, int> codes[2];
    QHash<QChar, int>& of = codes[page == Code_Page::Windows_1256 ? 1 : 0];
    // Each page's table is filled at its first use. Counting down lets the smallest code win
    // should two codes give the same character, since insert replaces the earlier entry.
    if (of.isEmpty())
        for (int code = 255; code >= 0; --code)
            of.insert(Module_Old_Fun::Code_Char(code, page), code);
    QString out;
    out.reserve(text.size() * 3);
    for (const QChar c : text) {
        // A character outside the page is written as "?", code 063; "a" is 97 and becomes 097.
        const int code = of.value(c, '?');
        out += QLatin1Char('0' + code / 100);
        out += QLatin1Char('0' + code / 10 % 10);
        out += QLatin1Char('0' + code % 10);
    }
    return out;
}

QString Lines(const QStringList& lines) {
    return lines.join(QStringLiteral("\r\n"));
}

void Put(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A file that can't be opened is left unwritten without a word, so a wrong path shows up only
    // in the test's later checks.
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

void Put_Coded(const QString& path, const QString& text, Code_Page page) {
    Put(path, (Codes(text, page) + QStringLiteral("\r\n")).toLatin1());
}

QString Chart() {
    QString chart;
    // Each slot ends with "#", empty or not, so the record of slot 2 lies between the second and
    // the third "#".
    for (int slot = 0; slot < 32; ++slot) {
        if (slot == 2)
            chart += Module_Base64::Base64_Encode(QStringLiteral("2$20;255;@21;65535;$"), false);
        chart += QLatin1Char('#');
    }
    return chart;
}

void Make_Installation(const QString& root) {
    Put(root + QStringLiteral("vostrika.exe"), "MZ");
    QDir().mkpath(root + QStringLiteral("vostrika/DB"));
}

QString Make_Database(const QString& root, const QString& folder, const QString& db_text,
                      Code_Page page) {
    const QString path = root + QStringLiteral("vostrika/") + folder + QLatin1Char('/');
    QDir().mkpath(path);
    // A null text leaves the folder without DB.KV0, while an empty one still writes a file holding
    // just CR LF.
    if (!db_text.isNull()) Put_Coded(path + QStringLiteral("DB.KV0"), db_text, page);
    return path;
}

QStringList Tree(const QString& folder) {
    QStringList out;
    // Folders and hidden files are listed too, so a new empty folder or a hidden leftover changes
    // the listing.
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        QByteArray sum = "folder";
        if (QFileInfo(path).isFile() && f.open(QIODevice::ReadOnly))
            sum = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex();
        out << path.mid(folder.size()) + QLatin1Char(' ') + QString::fromLatin1(sum);
    }
    out.sort();
    return out;
}

void Make_Plain_Patient(const QString& database_folder, int number, Code_Page page) {
    const QString f = database_folder + QString::number(number) + QLatin1Char('/');
    // Codes one field before Put_Coded codes the file: "1" becomes 049 here and 048052057 on disk,
    // so a reader decodes the file first and the field after.
    const auto c = [page](const QString& t) { return Codes(t, page); };
    const QString n = QString::number(number);
    Put_Coded(f + QStringLiteral("ID.KV0"),
              Lines({c(QStringLiteral("First") + n) + "#" + c("7001") + "#" + c("Old clinic") +
                         "#" + c("Dr Old") + "#" + c("7002") + "#" + c("12/03/2015") + "#" +
                         c("7001") + "#" + c("Old clinic") + "#" + c("Dr Old") + "#" + c("7002") +
                         "#" + c("02/04/2016") + "#" + c("0"),
                     c(QStringLiteral("Sur") + n) + "#" + c("Father"), c("Nick") + "#1#", "1",
                     c("0700 555 ") + c(n) + "#" + c("evenings") + "#1#", "#", "#1#", "#1#",
                     "01/02/1980#1", c("1 High Street") + "#1#", "#" + c("1") + "#", ""}),
              page);
    Put_Coded(f + QStringLiteral("Endo.KV0"), Chart(), page);
    Put_Coded(f + QStringLiteral("TAG.KV0"), Lines({"VIP", "Recall"}), page);
    for (int k = 0; k < 3; ++k)
        Put_Coded(f + QStringLiteral("visit%1.KV0").arg(k),
                  Lines({QStringLiteral("0%1/03/2020 10:30:00#11:00:00").arg(k + 1) + "#" +
                             c("7001") + "#" + c("Old clinic") + "#" + c("Dr Old") + "#" +
                             c("7002") + "#" + c("01/03/2020"),
                         "150#" + c("cash") + "#" + c("card"),
                         c("checked") + "#" + c("1#" + c("Amoxicillin")) + "#" + c("pain"),
                         "20/03/2020 09:00:00-30", c("control"), "Filling.16",
                         "Crown.11#01/03/2020=08/03/2020=1=1=" + c("sent")}),
                  page);
    Put_Coded(f + QStringLiteral("Deal.KV0"),
              Lines({"01/01/2020", c("two parts") + "#x#-50", "Crown.11", "1#04/03/2019", "2500",
                     "Cleaning", "0", "300"}),
              page);
    Put_Coded(f + QStringLiteral("Med.KV0"), Lines({"1#Diabetes#x#x#x#" + c("insulin")}), page);
    Put_Coded(f + QStringLiteral("MedGI.KV0"), QStringLiteral("172#80"), page);
    Put_Coded(f + QStringLiteral("IN.KV0"), n, page);
}

}  // namespace Old_Install
