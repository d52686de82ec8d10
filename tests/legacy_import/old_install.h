#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "legacy_import/old_files/module_old_fun.h"

// Writes installations of the older generation the way it laid them out: coded files,
// database folders, patient folders and the shared attachment folder. No test framework,
// so the benchmark builds its installations with it too.
namespace Old_Install {

using Module_Old_Fun::Code_Page;

// The code run of a text: every character as its three-digit code in the code page.
QString Codes(const QString& text, Code_Page page = Code_Page::Windows_1252);
// Lines joined by CR LF.
QString Lines(const QStringList& lines);
// Raw bytes at the path, folders made.
void Put(const QString& path, const QByteArray& bytes);
// The code run of the text followed by CR LF, as the older generation stored its files.
void Put_Coded(const QString& path, const QString& text, Code_Page page = Code_Page::Windows_1252);

// A root-canal chart text with one tooth record, "2$20;255;@21;65535;$", in chart slot 2.
QString Chart();

// An installation at root (ending in "/"): vostrika.exe and the shared folder vostrika/DB/.
void Make_Installation(const QString& root);
// A database folder <root>vostrika/<folder>/ with its DB.KV0; its path ending in "/".
QString Make_Database(const QString& root, const QString& folder, const QString& db_text,
                      Code_Page page = Code_Page::Windows_1252);

// Every file below the folder with its bytes' checksum, one line each, in name order: two
// listings equal mean nothing was written below it.
QStringList Tree(const QString& folder);

// A plain patient folder as the benchmark generates it: identity, chart, tags, three visits
// with two procedures each, two agreements, health and height, no attachments.
void Make_Plain_Patient(const QString& database_folder, int number,
                        Code_Page page = Code_Page::Windows_1252);

}  // namespace Old_Install
