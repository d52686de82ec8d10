// Mail headers as a mail program reads them: each built message is parsed by Python's
// standard email package, an independent reader, which must give back the sender's name,
// address and subject exactly as typed.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "messaging/module_messages.h"
#include "python_mail_reader.h"

using namespace Module_Messages;

namespace {

// Each field points to UTF-8 bytes the struct does not own; they are read back with
// QString::fromUtf8, and whatever they point to must outlive the case table.
struct Header_Case {
    const char* from;  // email_from as typed in the settings
    const char* name;  // what the reader must show
    const char* address;
    const char* subject;
};

}  // namespace

// Each case goes through Parse_Sender and Mime_Message, the messages are read by Python in one
// call, and the answers are matched to the cases by index.
TEST(Mail_Headers, A_Mail_Reader_Gets_Back_Exactly_What_Was_Typed) {
    // Plain ASCII with many blanks, too long for one header line, so it has to be folded and
    // joined again without losing or adding a blank.
    const QString long_subject = QStringLiteral(
        "Your appointment at the clinic is confirmed for next week, please bring "
        "your previous radiographs, your medication list and arrive ten minutes "
        "early so that the reception can update your file");
    // There is no blank in these 120 characters at which a line could be folded, so the word must
    // be broken up in some other way.
    const QString long_word = QString(120, QLatin1Char('x'));
    // An Arabic letter takes two bytes in UTF-8. When the subject is spread over several encoded
    // words, no cut may fall inside a letter.
    const QString long_arabic = QString(6, QChar(0x0645)) + QStringLiteral(" ") +
                                QStringLiteral(
                                    "موعدك في العيادة غدا الساعة الخامسة مساء، نرجو "
                                    "الحضور قبل الموعد بعشر دقائق وإحضار الصور");
    // Kept in named variables because the table stores the pointers from constData(); a temporary
    // would be gone before the loop reads it.
    const QByteArray long_subject_u8 = long_subject.toUtf8();
    const QByteArray long_word_u8 = long_word.toUtf8();
    const QByteArray long_arabic_u8 = long_arabic.toUtf8();
    const Header_Case cases[] = {
        {"Smith, Dental Practice <info@smith.example>", "Smith, Dental Practice",
         "info@smith.example", "Your visit"},
        {"Dr: Who <who@clinic.example>", "Dr: Who", "who@clinic.example", "Re: your visit"},
        {"Clinic (Main) [North] <c@clinic.example>", "Clinic (Main) [North]", "c@clinic.example",
         "Price [updated] (today)"},
        {"Dr \"Bob\" Maki <bob@clinic.example>", "Dr \"Bob\" Maki", "bob@clinic.example",
         "\"Quoted\" subject"},
        {"\"Ana, \\\"The Dentist\\\"\" <ana@clinic.example>", "Ana, \"The Dentist\"",
         "ana@clinic.example", "back\\slash"},
        {"\"عيادة الابتسامة\" <smile@clinic.example>", "عيادة الابتسامة", "smile@clinic.example",
         "موعدك غدا"},
        {"عيادة، الابتسامة, فرع 2 <smile@clinic.example>", "عيادة، الابتسامة, فرع 2",
         "smile@clinic.example", "Smile 😀 today"},
        {"desk@smile.dental", "", "desk@smile.dental", "=?UTF-8?B?SGVsbG8=?="},
        {"Smile Dental", "Smile Dental", "doc@clinic.example", long_subject_u8.constData()},
        {"Dr <Smile> & Co", "Dr <Smile> & Co", "doc@clinic.example", long_word_u8.constData()},
        {"", "", "doc@clinic.example", long_arabic_u8.constData()},
        {"A very long practice name, with a comma, that goes on and on past one line "
         "<long@clinic.example>",
         "A very long practice name, with a comma, that goes on and on past one line",
         "long@clinic.example", "two  blanks and =?x?= inside"},
    };
    QList<QByteArray> messages;
    for (const Header_Case& c : cases) {
        Sender s;
        // Parse_Sender returns an error text and fills in the sender; an empty text means success.
        ASSERT_EQ(Parse_Sender(QString::fromUtf8(c.from), QStringLiteral("doc@clinic.example"), s),
                  QString())
            << c.from;
        messages += Mime_Message(s, {"pat@x.example", "other@x.example"},
                                 QString::fromUtf8(c.subject), QStringLiteral("<p>hi</p>"),
                                 QDateTime(QDate(2026, 3, 14), QTime(9, 5, 7)));
    }
    const QJsonArray read = Python_Read_Mails(messages);
    // Asserted before the loop, because an index into the answers is also used for the cases and
    // the messages.
    ASSERT_EQ(read.size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < read.size(); ++i) {
        const Header_Case& c = cases[i];
        const QJsonObject r = read[i].toObject();
        // Names the sender in each failure of this pass, since the checks below look the same for
        // all cases.
        SCOPED_TRACE(c.from);
        // An unquoted comma, as in "Smith, Dental Practice", would be read as the end of one
        // sender and the start of another.
        EXPECT_EQ(r[QStringLiteral("senders")].toInt(), 1);
        EXPECT_EQ(r[QStringLiteral("name")].toString(), QString::fromUtf8(c.name));
        EXPECT_EQ(r[QStringLiteral("address")].toString(), QString::fromUtf8(c.address));
        EXPECT_EQ(r[QStringLiteral("subject")].toString(), QString::fromUtf8(c.subject));
        EXPECT_EQ(r[QStringLiteral("to")].toArray(),
                  QJsonArray({QStringLiteral("pat@x.example"), QStringLiteral("other@x.example")}));
        EXPECT_TRUE(r[QStringLiteral("defects")].toArray().isEmpty())
            << QJsonDocument(r[QStringLiteral("defects")].toArray()).toJson().constData();
        // 78 characters is the line length RFC 5322 recommends as a limit. The 120-character word
        // shows whether it holds where no blank helps.
        EXPECT_LE(r[QStringLiteral("longest")].toInt(), 78) << messages[i].left(600).constData();
    }
}

TEST(Mail_Headers, A_Sender_That_Cannot_Be_Sent_Is_Refused) {
    // The first and last rows have no address in either value. The second and third have brackets
    // whose content is not one address. The other two contain a line break, after which the rest
    // would stand as a header line of its own.
    const struct {
        const char* from;
        const char* smtp_user;
    } cases[] = {
        {"Smile Dental", "clinic"},  // a name and no address anywhere
        {"Clinic <not an address>", "doc@x.example"},
        {"Clinic <a@b@x.example>", "doc@x.example"},
        {"Clinic\r\nBcc: e@v.example <c@x.example>", "doc@x.example"},
        {"Clinic <c@x.example>\nBcc: e@v.example", "doc@x.example"},
        {"", ""},
    };
    for (const auto& c : cases) {
        Sender s;
        // Asks for some error text and leaves its wording open.
        EXPECT_NE(Parse_Sender(QString::fromUtf8(c.from), QString::fromUtf8(c.smtp_user), s),
                  QString())
            << c.from;
    }
}
