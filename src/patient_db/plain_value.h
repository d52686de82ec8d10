#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Separators of the lists a plain value can be part of.
inline constexpr char Separators_None[] = "";
inline constexpr char Separators_IN_List[] = ";";
inline constexpr char Separators_Proc_Entry[] = "#;";

// The text without "<", ">", CR, LF and the given separators: what a value written into
// the patient file unencoded may hold, so it can never open, close or split an element.
QString Plain_Text(const QString& text, const char* separators = Separators_None);

// "<name>value</name>", the value as it is.
QString Tag_Element(const QString& name, const QString& value);

// A record field written into the patient file as it is (no stored-text encoding).
// Assigning strips what Plain_Text strips; reading gives the cleaned text.
class Plain_Value {
  public:
    Plain_Value() = default;
    Plain_Value(const QString& text) : Text(Plain_Text(text)) {}  // implicit on purpose
    Plain_Value(const char* text) : Text(Plain_Text(QString::fromUtf8(text))) {}
    Plain_Value& operator=(const QString& text) {
        Text = Plain_Text(text);
        return *this;
    }
    Plain_Value& operator=(const char* text) { return *this = QString::fromUtf8(text); }

    operator const QString&() const { return Text; }
    const QString& Get() const { return Text; }
    bool isEmpty() const { return Text.isEmpty(); }

    friend bool operator==(const Plain_Value& a, const QString& b) { return a.Text == b; }
    friend bool operator==(const Plain_Value& a, const char* b) {
        return a.Text == QString::fromUtf8(b);
    }
    friend bool operator==(const Plain_Value& a, const Plain_Value& b) { return a.Text == b.Text; }

  private:
    QString Text;
};

// What a record remembers of its patient file as last read or written: the size and a
// 64-bit fingerprint of its bytes (as Read_File gives them, both trimming flags), enough to
// tell whether the file on disk is still that one. Not a seal: computed and compared within
// this program only. Empty for a record never read from or written to a file.
class File_Digest {
  public:
    File_Digest() = default;
    File_Digest(const QString& text);  // implicit on purpose: the digest of the text's bytes
    File_Digest& operator=(const QString& text);
    // The digest of a file's bytes, already normalised as Read_File normalises its text.
    static File_Digest Of(QByteArrayView utf8);

    bool isEmpty() const { return Size < 0; }

    friend bool operator==(const File_Digest& a, const File_Digest& b) {
        return a.Size == b.Size && a.Hash == b.Hash;
    }
    friend bool operator==(const File_Digest& a, const QString& b) { return a == File_Digest(b); }
    friend bool operator==(const File_Digest& a, const char* b) {
        return a == File_Digest(QString::fromUtf8(b));
    }

  private:
    qint64 Size = -1;
    quint64 Hash = 0;
};
