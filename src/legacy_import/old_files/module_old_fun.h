#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// The files of the older generation: every character stands as its three-digit code in the
// Windows code page of the PC that wrote it, the decoded text has CR LF lines of "#" fields,
// and some fields are coded a second time. Nothing here writes a file or shows a message.
namespace Module_Old_Fun {

// What the codes 128 to 255 (and the bytes of a plain file) stand for.
enum class Code_Page { Windows_1252, Windows_1256 };

// The character of a code 0 to 255 in the code page.
QChar Code_Char(int code, Code_Page page);
// File bytes as text, one character per byte.
QString Bytes_To_Text(const QByteArray& bytes, Code_Page page);

// The text a code run stands for: groups of three digits (a last group of one or two), each
// a code 0 to 255. Anything else comes back unchanged, never half decoded.
QString Old_Decode_Codes(const QString& text, Code_Page page);
// The whole file as text, one final CR LF removed before and one after decoding; "" when it
// is missing or cannot be read.
QString Old_Read_File(const QString& path, bool decode, Code_Page page);
// Line N (from 0) of the text split at CR LF; "" when there is none. With an empty text the
// file at the path is read and decoded instead, and an empty path reads nothing.
QString Old_Read_Field(const QString& path, int line, const QString& text, Code_Page page);
// The part before (or after) the first occurrence of the delimiter; "" when it is absent.
QString Old_Text_Around(const QString& text, const QString& delimiter, bool before);

// ---- lines and fields of a decoded text ----

// The lines at CR LF (a lone CR or LF does not split); the empty text has none.
QStringList Old_Lines(const QString& text);
int Old_Line_Count(const QString& text);
QString Old_Line_At(const QString& text, int line);
// Piece N (from 0) of the text split at the delimiter; "" when there is none.
QString Old_Field_At(const QString& text, const QString& delimiter, int piece);
// A procedure line "name.teeth": the part before the first "." (all of it without one) and
// the part after it ("" without one).
QString Old_Proc_Name_Of(const QString& text);
QString Old_Proc_Teeth_Of(const QString& text);
// The part after the last "="; "" when there is none.
QString Old_After_Last_Equal(const QString& text);

// ---- numbers and dates of the older files ----

// A plain decimal number, also with "," as its point; "" is none.
bool Old_Is_Number(const QString& text);
// The same with "," read as the point, for a record that keeps numbers that way.
QString Old_Number_Text(const QString& text);
// "yyyy/mm/dd" of a date, with or without a time of day ("5/3/2024 10:30:00 PM"); "" when
// the text is no date.
QString Old_YMD(const QString& text);
// "hh:mm:ss" of the time of such a date ("00:00:00" for a date alone), or of a time alone;
// "" otherwise.
QString Old_HMS(const QString& text);

// ---- older paths ----

// The older generation ran where names are matched without regard to case and "\" parts a
// path. The path with "\" read as "/" and each part found ignoring case (an exact match
// first, else the first in name order); "" when a part is missing, when a part is "." or
// "..", or when the path is not absolute. A path ending in a separator names a folder and
// comes back ending in "/".
QString Old_Resolve(const QString& path);
// The same for a path relative to a folder that exists as named (ending in "/").
QString Old_Resolve_In(const QString& folder, const QString& relative);

// One older folder listed once: its visible files and subfolders, each in name order
// ignoring case, and looked up by name ignoring case.
class Old_Folder {
  public:
    Old_Folder() = default;
    explicit Old_Folder(const QString& path);

    // The folder ending in "/"; "" when it could not be listed.
    const QString& Path() const { return Folder; }
    const QStringList& Files() const { return File_Names; }
    const QStringList& Folders() const { return Folder_Names; }
    // The full path of the file of that name; "" when there is none.
    QString File(const QString& name) const;

  private:
    QString Folder;
    QStringList File_Names, Folder_Names;
    // Lower-case name to the first file of that name in name order.
    QHash<QString, QString> By_Lower;
};

}  // namespace Module_Old_Fun
