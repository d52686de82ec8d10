/*
 * Checks the text digests and the seal, the hash element that closes a file and holds a digest of
 * the text before it. Texts are sealed, compared with the exact expected form and verified again,
 * first in memory and then through files in a temporary data root. Sealing and verifying must
 * agree on the same bytes, so the tests alter line breaks, tags and single characters and state
 * which changes a seal survives. A flag filled by the verifier tells a seal without a value from a
 * wrong one.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <cstring>
#include <functional>

#include "core/module_fun.h"
#include "core/module_hash.h"
#include "core/module_io.h"
#include "qt_print.h"
#include "temp_data_root.h"

using Module_Fun::Seal_Hash;
using Module_Fun::Verify_Seal;
using Module_Hash::Hash_Text;
using Module_Hash::MD5_String;

TEST(Digest, Fixed_Rule_And_Format) {
    // These digests are stored in every sealed file and password digest: never change them.
    EXPECT_EQ(Module_Hash::Length_Number("abc"), 34);
    EXPECT_EQ(Hash_Text("abc", ""), "e80e8cd1f8b2cfc286826e6270e80977");
    // The second argument goes into the digest, so a comparison holds only when both sides were
    // made with the same one.
    EXPECT_EQ(Hash_Text("abc", "s"), "ac572817bf676eb9f9348bb285d2ec6b");
    // The length counts UTF-8 bytes, the digest is taken over UTF-8.
    EXPECT_EQ(Hash_Text(QString::fromUtf8("\xc3\xa9"), ""), "d8526aa2877939edd90a7bde87471f82");

    const QRegularExpression hex(QStringLiteral("^[0-9a-f]{32}$"));
    // The empty text is among the samples, so it too must give 32 lowercase hex digits that differ
    // from its plain MD5 and change with the salt.
    for (const QString& t : {QString(), QStringLiteral("x"), QStringLiteral("<a>1</a>")}) {
        EXPECT_TRUE(hex.match(Hash_Text(t, "")).hasMatch()) << t.toStdString();
        EXPECT_EQ(Hash_Text(t, ""), Hash_Text(t, ""));
        EXPECT_NE(Hash_Text(t, ""), MD5_String(t));
        EXPECT_NE(Hash_Text(t, ""), Hash_Text(t + "y", ""));
        EXPECT_NE(Hash_Text(t, ""), Hash_Text(t, "salt"));
    }
    // This is the standard MD5 of empty input, which ties MD5_String to plain MD5.
    EXPECT_EQ(MD5_String(""), "d41d8cd98f00b204e9800998ecf8427e");
    // With this second argument Hash_Bytes returns an empty string, so a caller must not take
    // every result for a digest.
    EXPECT_EQ(Module_Hash::Hash_Bytes("abc", 0x1234), "");
}

TEST(Seal, Seal_Hash_Makes_One_Line) {
    const QString text = "<file_type>x</file_type>\r\n<a>1</a>\n<hash>old</hash>\r\n<b>2</b>";
    const QString sealed = Seal_Hash(text);
    EXPECT_FALSE(sealed.contains('\r'));
    EXPECT_FALSE(sealed.contains('\n'));
    EXPECT_TRUE(sealed.startsWith("<file_type>x</file_type><a>1</a><b>2</b><hash>"));
    EXPECT_TRUE(sealed.endsWith("</hash>"));
    // Sealing again takes the old seal off before hashing, so the digest covers the same body and
    // the text comes back unchanged.
    EXPECT_EQ(Seal_Hash(sealed), sealed);
    EXPECT_TRUE(Verify_Seal(sealed, ""));
}

// What a text seals to, on text and on bytes: its seal always holds. A "<hash>" left before
// the new seal would be taken for it, so it goes; a text without one seals as it always has.
TEST(Seal, Every_Text_Seals_To_A_Seal_That_Holds) {
    // Line breaks go first, then the text from the first opening to the first closing tag after
    // it, then any opening still left, again and again until none remains. With two seals the
    // first pair goes with its x, while the second loses only its opening and keeps y and the
    // closing tag. Where a removal joins the halves of a split opening, as in the last three rows,
    // the joined one has to go as well, leaving just 1.
    const struct {
        const char* what;
        QString text;
        QString body;  // what stands before the new seal
    } cases[] = {
        {"well-formed", "<a>1</a><b>2</b>", "<a>1</a><b>2</b>"},
        {"well-formed, old seal and line breaks", "<a>1</a>\r\n<hash>old</hash>\n<b>2</b>",
         "<a>1</a><b>2</b>"},
        {"a closing tag without opening", "<a>1</a></hash><b>2</b>", "<a>1</a></hash><b>2</b>"},
        {"never closed, at the start", "<hash><a>1</a>", "<a>1</a>"},
        {"never closed, in the middle", "<a>1</a><hash><b>2</b>", "<a>1</a><b>2</b>"},
        {"never closed, in a value", QString::fromUtf8("2<hash>\xff "),
         QString::fromUtf8("2\xef\xbf\xbd ")},
        {"never closed, at the end", "<a>1</a><hash>", "<a>1</a>"},
        {"an old seal cut short", "<a>1</a><hash>0123=/hash>", "<a>1</a>0123=/hash>"},
        {"two never closed", "<hash>a<hash>b", "ab"},
        {"two seals", "<a>1</a><hash>x</hash><b>2</b><hash>y</hash>", "<a>1</a><b>2</b>y</hash>"},
        {"a stray one inside the old seal", "2<hash>x<hash>d</hash>", "2"},
        {"one joined by the one that goes", "<ha<hash>sh>1", "1"},
        {"one joined by the old seal going", "<ha<hash>old</hash>sh>1", "1"},
        {"one joined by a line break going", "<ha\r\nsh>1", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString sealed = Seal_Hash(c.text);
        // The digest covers the body alone, so the expected text can be built without calling the
        // sealing code.
        EXPECT_EQ(sealed, c.body + "<hash>" + Hash_Text(c.body, "") + "</hash>");
        EXPECT_TRUE(Verify_Seal(sealed, ""));
        EXPECT_EQ(Seal_Hash(sealed), sealed);
        // The byte version must give the same file as the text version, or a seal made by one
        // would fail in the other.
        const QByteArray bytes = Module_Fun::Seal_Hash_Bytes(Module_IO::To_File_Bytes(c.text));
        EXPECT_EQ(bytes, Module_IO::To_File_Bytes(sealed));
        EXPECT_TRUE(Module_Fun::Verify_Seal_Bytes(bytes, {}));
    }
    // The reader's rule is as it was: an opening before a seal breaks it.
    const QString sealed = Seal_Hash("<a>1</a>");
    EXPECT_FALSE(Verify_Seal("<hash>" + sealed, ""));
    bool empty = false;
    // A last opening with nothing behind it counts as an empty seal, so the check fails and the
    // flag is set.
    EXPECT_FALSE(Verify_Seal("<a>1</a><hash>", "", &empty));
    EXPECT_TRUE(empty);
}

// A sealed file on disk, then one change by hand: does its seal still hold?
TEST(Seal, Tamper_Cases) {
    const QString sealed = Seal_Hash(
        "<file_type>vostrika_info</file_type><name>QUJD</name>"
        "<currency>$</currency>");
    struct Case {
        const char* what;
        std::function<QString(QString)> change;
        // Whether the seal is still valid after the change has gone through a write and a read.
        bool holds;
    } cases[] = {
        {"unchanged", [](QString s) { return s; }, true},
        {"a CR anywhere", [](QString s) { return s.insert(5, '\r').insert(40, '\r'); }, true},
        // With the one every write adds: three final line breaks are read away, four are not.
        {"two more final line breaks", [](QString s) { return s + "\r\n\r\n"; }, true},
        {"three more final line breaks", [](QString s) { return s + "\r\n\n\r\n"; }, false},
        {"one byte of a value", [](QString s) { return s.replace("QUJD", "QUJE"); }, false},
        {"an LF between elements", [](QString s) { return s.replace("</name><", "</name>\n<"); },
         false},
        {"a CR LF between elements",
         [](QString s) { return s.replace("</name><", "</name>\r\n<"); }, false},
        {"the hash element removed", [](QString s) { return Module_IO::Remove_Tag(s, "hash"); },
         false},
        {"an emptied hash element",
         [](QString s) { return Module_IO::Remove_Tag(s, "hash") + "<hash></hash>"; }, false},
        {"an element added", [](QString s) { return "<x>1</x>" + s; }, false},
    };
    Temp_Data_Root root;
    const QString path = root.File("Info.KV1");
    for (const Case& c : cases) {
        ASSERT_TRUE(Module_IO::Write_File(path, c.change(sealed), false));
        // Reading drops CRs but keeps an LF between elements, so a CR LF put there still breaks
        // the seal through its LF.
        const QString read = Module_IO::Read_File(path, true, true);
        EXPECT_EQ(Verify_Seal(read, ""), c.holds) << c.what;
    }
    bool empty = false;
    EXPECT_FALSE(Verify_Seal(Module_IO::Remove_Tag(sealed, "hash"), "", &empty));
    EXPECT_TRUE(empty);
    QString wrong = sealed;
    // The closing tag has seven characters, so this is the index of the digest's last digit.
    const int last_digit = int(wrong.size()) - int(strlen("</hash>")) - 1;
    wrong[last_digit] = wrong[last_digit] == '0' ? '1' : '0';
    EXPECT_FALSE(Verify_Seal(wrong, "", &empty));
    // The flag was left true by the call before, so the verifier must also set it back to false
    // when a digest is there but wrong.
    EXPECT_FALSE(empty);
}

TEST(Seal, Suffix_Of_The_User_Profile) {
    const QString body = "<file_type>user_info</file_type><name>QQ==</name>";
    // Seal_Hash takes no suffix, so this seal is built by hand: the suffix is hashed behind the
    // body but not stored, and the reader must supply it.
    const QString sealed = body + "<hash>" + Hash_Text(body + "acct7", "") + "</hash>";
    EXPECT_TRUE(Verify_Seal(sealed, "acct7"));
    EXPECT_FALSE(Verify_Seal(sealed, "acct8"));
    EXPECT_FALSE(Verify_Seal(sealed, ""));
}

TEST(Seal, Set_Tag_Value_In_File) {
    Temp_Data_Root root;
    const QString path = root.File("db/info.kv1");
    root.Put("db/info.kv1", Module_IO::To_File_Bytes(Seal_Hash("<a>1</a><b>2</b>") + "\r\n"));
    // The value is replaced in place and the file is sealed anew; 0 is the result for success.
    ASSERT_EQ(Module_IO::Set_Tag_Value_In_File(path, "b", "3", false), 0);
    const QString read = Module_IO::Read_File(path, true, true);
    EXPECT_TRUE(read.startsWith("<a>1</a><b>3</b><hash>"));
    EXPECT_TRUE(Verify_Seal(read, ""));

    // A missing file is created with the element and the seal.
    const QString fresh = root.File("db/new.kv1");
    ASSERT_EQ(Module_IO::Set_Tag_Value_In_File(fresh, "c", "9", false), 0);
    EXPECT_TRUE(Module_IO::Read_File(fresh, true, true).startsWith("<c>9</c><hash>"));
    EXPECT_TRUE(Verify_Seal(Module_IO::Read_File(fresh, true, true), ""));

    // LFs inside values are kept and sealed as they are.
    root.Put("db/lf.kv1", "<a>x\ny</a>\r\n");
    // This file starts without a seal. Its LF must survive, whereas Seal_Hash would drop it, so
    // the two ways of sealing cannot be swapped.
    ASSERT_EQ(Module_IO::Set_Tag_Value_In_File(root.File("db/lf.kv1"), "b", "1", false), 0);
    const QString lf = Module_IO::Read_File(root.File("db/lf.kv1"), true, true);
    EXPECT_TRUE(lf.startsWith("<a>x\ny</a><b>1</b>"));
    EXPECT_TRUE(Verify_Seal(lf, ""));
}
