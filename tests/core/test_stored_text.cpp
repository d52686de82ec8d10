#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "core/module_base64.h"
#include "core/module_fun.h"
#include "qt_print.h"

using namespace Module_Base64;

TEST(Stored_Text, Encoding_Cases) {
    struct Case {
        QString text, stored;
    } cases[] = {
        {"", ""},
        {"a", "YSA="},  // "a" and the appended space
        {QString::fromUtf8("\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7 \xd8\xa8\xd8\xa7\xd9\x84"
                           "\xd8\xb9\xd8\xa7\xd9\x84\xd9\x85"),
         "2YXYsdit2KjYpyDYqNin2YTYudin2YTZhSA="},
        {QString(">>>???").repeated(10),
         "Pj4+Pz8/Pj4+Pz8/Pj4+Pz8/Pj4+Pz8/Pj4+Pz8/Pj4+Pz8/Pj4+Pz8/Pj4+Pz8/Pj4+Pz8/\nPj4+Pz8/IA=="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Base64_Encode(c.text, false), c.stored) << c.text.toStdString();
        EXPECT_EQ(Base64_Decode(c.stored), c.text) << c.text.toStdString();
    }
}

// Codes as the web service may send them, without the appended blank, read as the same
// text, the last letter whole (a name ending in a letter of two or four bytes too).
TEST(Stored_Text, Codes_Without_The_Blank_Read_As_The_Same_Text) {
    const QString texts[] = {
        "Atlas.pxq",
        "a",
        QString::fromUtf8("\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7"),
        QString::fromUtf8("smile \xf0\x9f\x98\x80"),
        QString(100, 'q'),
    };
    for (const QString& t : texts) {
        const QString bare = Bytes_To_Base64(t.toUtf8());
        EXPECT_EQ(Base64_Decode(bare), t) << bare.toStdString();
        EXPECT_EQ(Base64_Decode(bare), Base64_Decode(Base64_Encode(t, false)));
    }
    EXPECT_EQ(Base64_Decode("QXRsYXMucHhx"), "Atlas.pxq");
    // One Base64 character is no code at all.
    EXPECT_EQ(Base64_Decode("Q"), "");
}

TEST(Stored_Text, Line_Layout_Of_100_Letters) {
    const QString stored = Base64_Encode(QString(100, 'q'), false);
    ASSERT_EQ(stored.size(), 136 + 1);
    EXPECT_EQ(stored.indexOf('\n'), 72);
    EXPECT_EQ(stored.count('\n'), 1);
    EXPECT_EQ(stored.mid(73).size(), 64);
    // Decoding skips the breaks: with them removed, or as CR LF, the text is the same.
    QString flat = stored;
    flat.remove('\n');
    EXPECT_EQ(Base64_Decode(flat), QString(100, 'q'));
    EXPECT_EQ(Base64_Decode(QString(stored).replace("\n", "\r\n")), QString(100, 'q'));
}

TEST(Stored_Text, Round_Trips) {
    const QString texts[] = {
        QString::fromUtf8("\xd8\xa3\xd8\xad\xd9\x85\xd8\xaf \xd8\xb9\xd9\x84\xd9\x8a"),  // Arabic
        QString::fromUtf8("\xf0\x9f\x98\x80 smile \xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd"),    // emoji
        QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d 123 abc"),  // Hebrew and Latin
        "<a>not an element</a>#;,\t\r\nline two",
        QString(500, QChar(0x0645)),
    };
    for (const QString& t : texts) {
        const QString stored = Base64_Encode(t, false);
        EXPECT_FALSE(stored.contains('<') || stored.contains('>') || stored.contains('#'));
        EXPECT_EQ(Base64_Decode(stored), t) << t.toStdString();
        EXPECT_EQ(Base64_Encode(t, false), stored);
    }
    // Only spaces at the ends are lost.
    EXPECT_EQ(Base64_Decode(Base64_Encode("  x  ", false)), "x");
    EXPECT_EQ(Base64_Decode(Base64_Encode("   ", false)), "");
    EXPECT_EQ(Base64_Decode(Base64_Encode("\tx\n", false)), "\tx\n");
}

TEST(Stored_Text, Url_Safe_Form) {
    const QString text = QString(">>>???").repeated(10);
    const QString url = Base64_Encode(text, true);
    EXPECT_EQ(url,
              "Pj4.Pz8_Pj4.Pz8_Pj4.Pz8_Pj4.Pz8_Pj4.Pz8_Pj4.Pz8_Pj4.Pz8_Pj4.Pz8_Pj4.Pz8_"
              "Pj4.Pz8_IA--");
    EXPECT_EQ(Base64_Encode("", true), "");
}

TEST(Stored_Text, Invalid_Base64_Reads_Empty) {
    const char* bad[] = {"abc!",     "Y", "====", "YS=A", "\xc3\xbf\xc3\xbf\xc3\xbf\xc3\xbf",
                         "YSA=YSA=", "  "};
    for (const char* b : bad) {
        EXPECT_EQ(Base64_Decode(QString::fromUtf8(b)), "") << b;
    }
    EXPECT_TRUE(Base64_To_Bytes("abc!").isEmpty());
    EXPECT_EQ(Base64_To_ANSI("abc!"), "");
    // Invalid UTF-8 inside valid Base64 turns into replacement characters.
    EXPECT_EQ(Base64_Decode(QByteArray("\xff\xfe ").toBase64()), QString(2, QChar(0xFFFD)));
    EXPECT_EQ(UTF8_To_String("abc", 0), "");
    EXPECT_EQ(UTF8_To_String("abc", 2), "ab");
}

TEST(Stored_Text, Bytes_And_Pictures) {
    const QByteArray bytes("\x00\x01\xfe\xff", 4);
    EXPECT_EQ(Base64_To_Bytes(Bytes_To_Base64(bytes)), bytes);
    EXPECT_EQ(Base64_To_ANSI(Bytes_To_Base64(bytes)), QString::fromLatin1(bytes));

    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    const QImage back = Bytes_To_Picture(Base64_To_Bytes(Bytes_To_Base64(png)));
    EXPECT_EQ(back.size(), QSize(3, 2));
    EXPECT_TRUE(Bytes_To_Picture("not a picture").isNull());
}

TEST(Char_Codes, Cases) {
    using Module_Fun::Decode_Char_Codes;
    using Module_Fun::Encode_Char_Codes;
    EXPECT_EQ(Encode_Char_Codes("Ab"), "065098");
    EXPECT_EQ(Encode_Char_Codes(""), "");
    EXPECT_EQ(Encode_Char_Codes(QString::fromUtf8("\xd9\x85")), "063");  // no code: "?"
    struct Case {
        QString codes, text;
    } cases[] = {
        {"065098", "Ab"},     {"06509", QString("A") + QChar(9)},
        {"abc", "abc"},       {"256", "256"},
        {"065-01", "065-01"}, {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decode_Char_Codes(c.codes), c.text) << c.codes.toStdString();
    const QString printer = QString::fromLatin1("HP LaserJet \xe9");
    EXPECT_EQ(Decode_Char_Codes(Encode_Char_Codes(printer)), printer);
}
