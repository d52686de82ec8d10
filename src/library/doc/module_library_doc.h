#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "core/class_my_list.h"

class QFile;

// The reader of the library's digital-document containers (".pxq"): one container open at a
// time for the whole program. A container ends with its entry directory, a 13-byte trailer
// (the directory's length in 10 characters, then "zqv") and two more bytes; the directory
// lists entries as name"offset"length joined by ":".
namespace Module_Library_Doc {

// What the reader knows of the container last opened (State().Slot<Library_Doc_State>()).
struct Library_Doc_State {
    QString Doc_Path;
    QString Doc_Directory;
    QString Doc_Title;
    QString Doc_ID;
    QString Doc_Page_Count = QStringLiteral("0");
    QString Doc_Page_Thmb = QStringLiteral("0");
    // Page n at index n: its text, and the offset and length of its image and thumbnail as
    // the directory writes them.
    Class_My_List Doc_Page_Text;
    Class_My_List Doc_Page_Offset, Doc_Page_Length;
    Class_My_List Doc_Thmb_Offset, Doc_Thmb_Length;
    // The open container; null while closed.
    std::unique_ptr<QFile> File;
    Library_Doc_State();
    ~Library_Doc_State();
};
Library_Doc_State& Doc();

// Closes the container open before and reads this one: "" when it was read, "File type not
// supported" when the magic differs, "Cann't read the file" for any other container that
// is not well formed (every offset and length is checked against the file first). After a
// message the state is as reset, the file stays open and Doc_Path names it.
QString Doc_Open(const QString& path);
// Closes the container and resets the state, Doc_Path too.
void Doc_Close();

// The bytes of page n's image in the open container; empty when it has none.
QByteArray Doc_Page_Image(int page);
// Page n's image decoded and saved at the target as a JPEG, replacing what is there;
// false (nothing written) when the page has no image that decodes.
bool Doc_Save_Page_Image(int page, const QString& target);
// The n bytes that end two bytes before the end of the file, one character per byte,
// read with a handle of its own; "" when the file is shorter or cannot be read.
QString Doc_Read_Tail(const QString& path, qint64 n);
// Length bytes from the offset (0 = the first byte) of the open container; empty for
// length 0 or for a range that leaves the file.
QByteArray Doc_Read_Bytes(qint64 offset, qint64 length);

// The page number a name part stands for, as the page tables read an index: the number at
// the start of the text (blanks skipped, "" or no number gives 0), rounded; -1 when it
// lies outside the tables (0 to 30,000).
int Page_Index(const QString& text);

}  // namespace Module_Library_Doc
