#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

// Whole-file reading and writing and the element operations on tag-record texts
// ("<name>value</name>", flat, unescaped, first occurrence wins).
namespace Module_IO {

// The one place where file bytes and program strings are converted (UTF-8).
QString From_File_Bytes(QByteArrayView bytes);
QByteArray To_File_Bytes(const QString& text);

// Whole content of the file; "" when missing or unreadable.
QString Read_File(const QString& path, bool remove_cr, bool trim_final_line_break);
// The same for a file that must be this folder's own: only a regular file, not a link, whose
// real location lies inside the folder; nullopt for anything else or when it is unreadable.
std::optional<QString> Read_File_Inside(const QString& path, const QString& folder, bool remove_cr,
                                        bool trim_final_line_break);

// Writes text + CR LF. Without append the file is replaced atomically (the hidden temporary
// file ".<name>.tmp" in the same folder, then rename); with append the whole text goes out
// in one write.
// Returns false when the file could not be written; nothing else is touched then.
[[nodiscard]] bool Write_File(const QString& path, const QString& text, bool append);

// Replaces the file with exactly these bytes, atomically as Write_File does.
[[nodiscard]] bool Write_File_Bytes(const QString& path, const QByteArray& bytes);

// A file replaced whole or not at all, written in pieces: they go to the temporary file
// beside the target (as Write_File_Bytes does), and Commit renames it over the target.
// Left without Commit, or after a piece that failed, the target stays as it was and the
// temporary file is removed.
class Atomic_File {
  public:
    explicit Atomic_File(const QString& path);
    ~Atomic_File();
    Atomic_File(const Atomic_File&) = delete;
    Atomic_File& operator=(const Atomic_File&) = delete;

    // False once anything failed (the temporary file could not be made, a piece not
    // written); further pieces are ignored then.
    bool Write(QByteArrayView bytes);
    [[nodiscard]] bool Commit();
    bool Ok() const { return Fd >= 0; }

  private:
    void Drop();
    QByteArray Target;
    QByteArray Temp;
    int Fd = -1;
};

// Writes text + CR LF to a new file, whole, never over an existing one: when the name is
// taken, the first free of <name>_2.<ext>, <name>_3.<ext>, ... Returns the path written,
// "" when nothing could be.
[[nodiscard]] QString Write_New_File(const QString& path, const QString& text);

// Writing many files at once: each goes whole into a stage folder that nothing reads, without
// a sync of its own (Write_Stage_File, never over an existing file); one Sync_Stage puts every
// one of them on the disk; only then are they moved (renamed) where they are read, so a
// reader finds each whole or not at all, as a write through a temporary file gives it.
[[nodiscard]] bool Write_Stage_File(const QString& path, QByteArrayView bytes);
// Every file written on the folder's file system on the disk, in one call.
[[nodiscard]] bool Sync_Stage(const QString& folder);

QString Get_Tag_Value(const QString& text, const QString& name, const QString& default_value);
QString Get_Tag_Value_From_File(const QString& path, const QString& name,
                                const QString& default_value);
QString Set_Tag_Value(const QString& text, const QString& name, const QString& value,
                      bool skip_empty);
QString Remove_Tag(const QString& text, const QString& name);
QString Remove_Empty_Tags(const QString& text);

// The same rules on UTF-8 bytes where they lie, for texts too large to copy.
// Where a text that starts with "<" stands first at or after from; -1 when nowhere.
qsizetype Find_Tag(QByteArrayView text, QByteArrayView tag, qsizetype from = 0);
// Get_Tag_Value's value; null (the default) when the opening tag is absent, empty when no
// closing tag follows it.
QByteArrayView Tag_Value_View(QByteArrayView text, QByteArrayView name);
// Set_Tag_Value without skip_empty.
QByteArray Set_Tag_Value_Bytes(QByteArray text, QByteArrayView name, QByteArrayView value);
// The bytes of From_File_Bytes' text (a leading byte-order mark dropped, bytes that are no
// UTF-8 read as replacement characters), made in place when they are that already.
void To_Text_Bytes(QByteArray& bytes);

// Sets one element of a sealed file and seals it again (empty salt, no suffix).
// 0 on success, 1 when the write failed or the file does not exist afterwards.
int Set_Tag_Value_In_File(const QString& path, const QString& name, const QString& value,
                          bool skip_empty);

}  // namespace Module_IO
