#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <utility>
#include <vector>

#include "core/class_my_list.h"
#include "core/module_base64.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "temp_data_root.h"
#include "ui_test_support.h"

using namespace Module_LNG;

namespace {

using Entries = std::vector<std::pair<QString, QString>>;

QString Vocabulary(const Entries& entries) {
    QString v;
    for (const auto& [key, translation] : entries)
        v += "$" + Module_Base64::Base64_Encode(key, false) + "#" +
             Module_Base64::Base64_Encode(translation, false);
    return v;
}

QString Language_Text(const QString& code, const QString& version, const QString& rtl,
                      const QString& vocabulary, const QString& name = "Test") {
    return "<file_type>language</file_type><code>" + code + "</code><name>" + name +
           "</name><version>" + version + "</version><right_to_left>" + rtl +
           "</right_to_left><vocabulary>" + vocabulary + "</vocabulary>\r\n";
}

void Put_Text(const Temp_Data_Root& root, const QString& relative, const QString& text) {
    root.Put(relative, Module_IO::To_File_Bytes(text));
}

QString Shipped(const QString& name) {
    return qEnvironmentVariable("VOSTRIKA_TEST_DATA") + "/lng/" + name;
}

// The entries of a language file as stored, decoded, in file order.
Entries Entries_Of(const QString& file_text) {
    Entries out;
    const QStringList pieces =
        Module_IO::Get_Tag_Value(file_text, "vocabulary", "").split(QLatin1Char('$'));
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QStringList f = pieces[i].split(QLatin1Char('#'));
        if (f.size() >= 2)
            out.emplace_back(Module_Base64::Base64_Decode(f[0]),
                             Module_Base64::Base64_Decode(f[1]));
    }
    return out;
}

}  // namespace

TEST(Translation, Starts_In_English) {
    Temp_Data_Root root;
    EXPECT_TRUE(LNG_Is_English());
    EXPECT_FALSE(LNG_Right_To_Left());
    EXPECT_EQ(LNG_Code(), "");
    EXPECT_EQ(Translate("Ok"), "Ok");
    EXPECT_EQ(Translate_Back("Ok"), "Ok");
}

TEST(Translation, Shipped_Arabic_File) {
    Temp_Data_Root root;
    QFile shipped(Shipped("ar.kv1"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << shipped.fileName().toStdString();
    const QByteArray bytes = shipped.readAll();
    root.Put("lng/ar.kv1", bytes);

    EXPECT_EQ(LNG_Load("ar"), 0);
    EXPECT_FALSE(LNG_Is_English());
    EXPECT_TRUE(LNG_Right_To_Left());
    EXPECT_EQ(LNG_Code(), "ar");

    const struct {
        const char* english;
        const char* arabic;
    } cases[] = {
        {"Ok", "موافق"},
        {"OK", "موافق"},
        {"ok", "موافق"},
        {"Login as admin", "تسجيل الدخول كمسؤول"},
        {"LOGIN AS ADMIN", "تسجيل الدخول كمسؤول"},
        {"Error,", "خطأ،"},
        {"after", "بعد"},
        {"Enter user password:", "أدخل كلمة مرور المستخدم:"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Translate(QString::fromUtf8(c.english)), QString::fromUtf8(c.arabic))
            << c.english;
    }
    // Whole text only: a caption with something more stays as it is.
    EXPECT_EQ(Translate("Ok "), "Ok ");
    EXPECT_EQ(Translate("Ok:"), "Ok:");
    EXPECT_EQ(Translate(""), "");
    EXPECT_EQ(Translate_Back(QString::fromUtf8("موافق")), "Ok");
    EXPECT_EQ(Translate_Back("Nothing like it"), "Nothing like it");

    // Every entry has both texts and goes there and back to itself, so a window put into
    // Arabic and back with Translate_Back gets its English captions again; only a word and
    // its abbreviation share their Arabic (Jan, January), and come back as the first.
    const Entries entries = Entries_Of(Module_IO::From_File_Bytes(bytes));
    ASSERT_GT(entries.size(), 1800u);
    for (const auto& [key, translation] : entries) {
        EXPECT_FALSE(key.isEmpty());
        EXPECT_FALSE(translation.isEmpty()) << key.toStdString();
        EXPECT_EQ(Translate(key), translation) << key.toStdString();
        // A form of a counted text is only looked up by its number.
        if (key.contains(QRegularExpression("\\[(zero|one|two|few|many|other|female)\\]$")))
            continue;
        const QString back = Translate_Back(translation);
        EXPECT_TRUE(back == key || back.startsWith(key, Qt::CaseInsensitive) ||
                    key.startsWith(back, Qt::CaseInsensitive))
            << key.toStdString() << " -> " << back.toStdString();
    }
    // The texts of the last changes, the control center's tiles and the appointment type
    // of the demo, as an Arabic practice reads them.
    const struct {
        const char* english;
        const char* arabic;
    } recent[] = {
        {"Saved,", "تم الحفظ،"},
        {"No program is set to open web links.", "لم يتم تعيين برنامج لفتح روابط الويب."},
        {"Follow-up", "مراجعة"},
        {"Payment methods", "طرق الدفع"},
        {"Backup Settings", "إعدادات النسخ الاحتياطي"},
        {"Hello %PatientFirstName%, your next visit is on %NextAppointment%.",
         "مرحبًا %PatientFirstName%، نذكّركم بموعد زيارتكم القادمة بتاريخ %NextAppointment%."},
    };
    for (const auto& c : recent)
        EXPECT_EQ(Translate(QString::fromUtf8(c.english)), QString::fromUtf8(c.arabic))
            << c.english;
    // A text the file has no entry for shows as it is.
    EXPECT_EQ(Translate("A text added after the vocabulary"), "A text added after the vocabulary");

    // A code given in capitals finds the file of the code in small letters.
    EXPECT_EQ(LNG_Load("AR"), 0);
    EXPECT_EQ(LNG_Code(), "ar");

    Class_My_List names, codes;
    List_Languages(names, codes);
    ASSERT_EQ(names.ListCount(), 2);
    ASSERT_EQ(codes.ListCount(), 2);
    // The built-in language is named in the active one.
    EXPECT_EQ(names.List(0), QString::fromUtf8("الإنجليزية (افتراضي)"));
    EXPECT_EQ(codes.List(0), "en");
    EXPECT_EQ(names.List(1), QString::fromUtf8("العربية"));
    EXPECT_EQ(codes.List(1), "ar");

    EXPECT_EQ(LNG_Load("en"), 0);
    EXPECT_TRUE(LNG_Is_English());
    EXPECT_FALSE(LNG_Right_To_Left());
    EXPECT_EQ(LNG_Code(), "en");
    EXPECT_EQ(Translate("Ok"), "Ok");
}

namespace {

// The letters of an Arabic text without its vowel marks and its stretching, so that a term
// is found however fully it is voweled.
QString Bare_Letters(const QString& text) {
    QString out;
    for (const QChar c : text)
        if (!((c.unicode() >= 0x064B && c.unicode() <= 0x065F) || c.unicode() == 0x0670 ||
              c.unicode() == 0x0640))
            out += c;
    return out;
}

// A word standing as a word of its own, also behind the article and the one-letter
// prefixes (و، ف، ب، ل، ك), whatever endings follow it.
bool Holds_Word(const QString& bare_text, const QString& word) {
    static const QString prefixes = QStringLiteral(
        "(?<!\\p{L})(?:\u0648|\u0641|\u0628|\u0644|"
        "\u0643|\u0627\u0644)*");
    const QRegularExpression re(prefixes + QRegularExpression::escape(Bare_Letters(word)),
                                QRegularExpression::UseUnicodePropertiesOption);
    return re.match(bare_text).hasMatch();
}

}  // namespace

TEST(Arabic, One_Term_For_Each_Thing) {
    QFile shipped(Shipped("ar.kv1"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << shipped.fileName().toStdString();
    const Entries entries = Entries_Of(Module_IO::From_File_Bytes(shipped.readAll()));
    ASSERT_GT(entries.size(), 1800u);

    // Each thing the program names, by the English texts that name it: every one of them
    // holds one of the chosen spellings and none of the rejected ones; a rejected spelling
    // marked "everywhere" stands in no entry at all.
    const struct {
        const char* thing;
        const char* english;  // the texts naming it, ignoring case
        std::vector<const char*> chosen;
        std::vector<const char*> rejected;
        bool everywhere;
    } terms[] = {
        {"Extraction", R"(\bextract)", {"قلع"}, {"خلع"}, true},
        {"Polish", R"(\bpolish)", {"تلميع"}, {"صقل"}, true},
        {"Surname", R"(sur ?name|second name)", {"اسم العائلة", "اسم عائلة"}, {"كنية"}, true},
        {"Nickname", R"(nick ?name)", {"اسم الشهرة", "اسم شهرة"}, {"لقب"}, true},
        {"Time zone", R"(time ?zone)", {"المنطقة الزمنية"}, {"توقيت"}, false},
        {"Restore / recover",
         R"(restor|recover)",
         {"استعاد", "مستعاد"},
         {"استرجاع", "استرداد"},
         true},
        {"Adhesion / bonding agent", R"(\badhes)", {"رابط"}, {"إلصاق", "لاصق"}, true},
        {"Bracket bonding", R"(bracket bonding)", {"تلصيق"}, {"تثبيت"}, false},
        {"Cementation", R"(\bcementation)", {"تلصيق بالإسمنت"}, {"إلصاق"}, true},
        {"Root canals", R"(\bcanals?\b)", {"قناة", "قناتان", "قنوات"}, {"أقنية"}, true},
        {"Buccal", R"(\bbucc)", {"خدي"}, {"دهليز", "شدق"}, true},
        {"Incisor", R"(\bincisor)", {"قاطع"}, {"ثنية", "رباعية"}, true},
        {"Upper / lower orthodontics",
         R"(\bortho (up|down)\b)",
         {"تقويم الفك"},
         {"تقويم للفك"},
         true},
        {"Primary impression", R"(\bprimary imp)", {"طبعة أولية"}, {"مبدئية"}, false},
        {"Access cavity", R"(access cavity|open access)", {"حفرة الوصول"}, {"مدخل"}, false},
        {"Bleeding", R"(\bbleed)", {"نزيف", "نازف"}, {"نزف"}, false},
        {"Paid", R"((?<!to be )\bpa(id|yed)\b)", {"دفع", "مدفوع"}, {"مسدد"}, true},
        {"List", R"(\blist\b)", {"قائم", "قوائم"}, {"لائحة"}, true},
        {"An error occurred", R"(error occurred|went wrong)", {"حدث"}, {"حصل", "وقع"}, false},
        {"A step under way",
         R"(^(?!something)\w+ing\b.*\.\.\.$|^system initialization|^initialization system)",
         {"جار"},
         {"يجري"},
         false},
        {"Patient profile",
         R"(\bpatients?'?s? profiles?\b)",
         {"ملف المريض", "ملفات المرضى", "ملفات مرضى", "ملف مريض"},
         {"الملف الشخصي"},
         true},
        {"User profile",
         R"(\buser profiles?\b)",
         {"ملف المستخدم", "ملف مستخدم", "ملفات المستخدمين"},
         {"الملف الشخصي"},
         true},
        {"X-ray", R"(x-ray|radiograph)", {"أشعة"}, {"شعاعي"}, true},
        {"On call (the practice calls to book)", R"(^on call$)", {"بالاتصال"}, {"عند الطلب"}, true},
        {"Recall (a periodic visit)", R"(\brecall\b)", {"مراجعة دورية"}, {"استدعاء"}, true},
        {"Remote type (of the remote database)",
         R"(^remote type)",
         {"نوع قاعدة البيانات البعيدة"},
         {"النوع البعيد"},
         true},
        {"The appointment book", R"(\bdiar(y|ies)\b)", {"جدول المواعيد"}, {"مفكرة"}, true},
        {"Molar", R"(\bmolar)", {"ضرس"}, {"رحى"}, true},
        {"A day off", R"(holiday|vacation|^weekly:$)", {"إجاز"}, {"عطلة"}, true},
        {"Payer",
         R"(\bpayers?\b)",
         {"جهة الدفع", "جهات الدفع", "جهة دفع", "جهات دفع"},
         {"دافع"},
         true},
        // A label after a number box names its unit without a number, so it reads right
        // whatever number stands before it.
        {"A unit beside a number box", R"(^(days|years|minutes)$)", {"(بال"}, {}, false},
    };
    for (const auto& t : terms) {
        const QRegularExpression english(QString::fromUtf8(t.english),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::UseUnicodePropertiesOption);
        ASSERT_TRUE(english.isValid()) << t.thing;
        int named = 0;
        for (const auto& [key, translation] : entries) {
            const QString bare = Bare_Letters(translation);
            const bool names_it = english.match(key).hasMatch();
            named += names_it ? 1 : 0;
            if (names_it) {
                bool holds = false;
                for (const char* c : t.chosen)
                    holds = holds || bare.contains(Bare_Letters(QString::fromUtf8(c)));
                EXPECT_TRUE(holds)
                    << t.thing << ": " << key.toStdString() << " -> " << translation.toStdString();
            }
            if (!names_it && !t.everywhere) continue;
            for (const char* r : t.rejected)
                EXPECT_FALSE(Holds_Word(bare, QString::fromUtf8(r)))
                    << t.thing << ": " << r << " in " << key.toStdString() << " -> "
                    << translation.toStdString();
        }
        EXPECT_GT(named, 0) << t.thing;
    }

    // The rejected spellings are found where they stand, also behind a prefix, and not
    // inside another word.
    EXPECT_TRUE(Holds_Word(Bare_Letters("اسم الكنية"), "كنية"));
    EXPECT_TRUE(Holds_Word(Bare_Letters("وخلع جراحي"), "خلع"));
    EXPECT_TRUE(Holds_Word(Bare_Letters("حُذِفَ"), "حذف"));
    EXPECT_FALSE(Holds_Word(Bare_Letters("مساحة سكنية"), "كنية"));
    EXPECT_FALSE(Holds_Word(Bare_Letters("مرض القلب"), "لقب"));
    EXPECT_FALSE(Holds_Word(Bare_Letters("الموقع"), "وقع"));
}

// One action reads one verb in the whole of its flow, its buttons and its messages too:
// what can be brought back is removed (إزالة), what is gone for good deleted (حذف),
// whichever English word a text of the flow uses.
TEST(Arabic, One_Verb_For_Each_Action_In_Its_Flow) {
    QFile shipped(Shipped("ar.kv1"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << shipped.fileName().toStdString();
    QHash<QString, QString> arabic;
    for (const auto& [key, translation] : Entries_Of(Module_IO::From_File_Bytes(shipped.readAll())))
        if (!arabic.contains(key.toLower())) arabic.insert(key.toLower(), translation);

    const std::vector<const char*> removed = {"إزال", "أزيل", "مزال"};
    const std::vector<const char*> deleted = {"حذف", "محذوف"};
    const struct {
        const char* action;
        bool for_good;
        std::vector<const char*> texts;
    } flows[] = {
        {"A patient profile removed (recovered from the removed profiles)",
         false,
         {"Remove patient profile", "Recover deleted patient profiles", "Recover deleted file",
          "deleted on", "Removed on:", "Deleted by:",
          "This removed profile is damaged or incomplete, so it was not recovered.",
          "After removing profile", "The patient file may have been deleted previously,",
          "This patient was removed at another desk after it was read here, so your change was "
          "not saved.",
          "Your change was sent to the server, but this patient was removed at another desk "
          "after your save.",
          "Patient serial number in the database, the number may change when adding or "
          "deleting patients."}},
        {"An agreement marked removed (its status can be changed back)",
         false,
         {"Removed", "Every agreement in the list must be recorded as completed or deleted.",
          "Total value of agreements, i.e. the sum of the value of each agreement excluding the "
          "deleted agreements."}},
        {"An agreement taken out of the patient file",
         true,
         {"Remove this agreement", "Remove this agreement?", "Delete this agreement?", "Delete",
          "Failed to remove this agreement,",
          "An unexpected error occurred during the deletion operation.",
          "The result of the operation indicates that the deletion failed.",
          "After removing deal"}},
        {"A health condition",
         true,
         {"Remove this item?", "The deletion will be final.", "Delete",
          "After Removing health condition"}},
        {"Cloud storage files",
         true,
         {"Delete", "Remove all files",
          "Are you sure you want to delete all files in cloud storage?"}},
        {"A user account",
         true,
         {"Remove user account", "You cannot delete a user profile while it is in use.",
          "User profile has been deleted."}},
        {"Server notes",
         true,
         {"Remove notes from server", "Notes have been deleted from the server for this patient.",
          "Remove all notes from server", "Notes were deleted from the server for all patients."}},
        {"A payer",
         true,
         {"Remove this payer?", "Delete",
          "You cannot delete this payer as long as there are one or",
          "Add/Remove external payers"}},
    };
    for (const auto& flow : flows) {
        SCOPED_TRACE(flow.action);
        const auto& verb = flow.for_good ? deleted : removed;
        const auto& other = flow.for_good ? removed : deleted;
        for (const char* text : flow.texts) {
            const QString shown = arabic.value(QString::fromUtf8(text).toLower());
            ASSERT_FALSE(shown.isEmpty()) << "no entry: " << text;
            const QString bare = Bare_Letters(shown);
            bool holds = false;
            for (const char* v : verb) holds = holds || Holds_Word(bare, QString::fromUtf8(v));
            EXPECT_TRUE(holds) << text << " -> " << shown.toStdString();
            for (const char* v : other)
                EXPECT_FALSE(Holds_Word(bare, QString::fromUtf8(v)))
                    << text << " -> " << shown.toStdString();
        }
    }
}

TEST(Translation, Vocabulary_Rules) {
    Temp_Data_Root root;
    // Before the first "$" nothing counts; "$$" and a final "$" add nothing; the first
    // entry that can answer wins; stored texts are trimmed of spaces.
    const QString vocabulary =
        Module_Base64::Base64_Encode("Lost", false) + "#" +
        Module_Base64::Base64_Encode("x", false) +
        Vocabulary({{"Twice", ""}, {"twice", "second"}, {"TWICE", "third"}}) + "$$" +
        Vocabulary({{"  Padded  ", "  yes  "}, {"Back", "B"}, {"Back again", "B"}}) + "$" +
        Module_Base64::Base64_Encode("Extra", false) + "#" +
        Module_Base64::Base64_Encode("E", false) + "#ignored$";
    Put_Text(root, "lng/t.kv1", Language_Text("tt", "1", "0", vocabulary));

    ASSERT_EQ(LNG_Load("tt"), 0);
    EXPECT_FALSE(LNG_Right_To_Left());
    EXPECT_EQ(LNG_Code(), "tt");
    const struct {
        const char* in;
        const char* out;
    } forward[] = {
        {"Lost", "Lost"},  {"twice", "second"},          {"Twice", "second"},
        {"Padded", "yes"}, {"  Padded  ", "  Padded  "}, {"Extra", "E"},
        {"", ""},
    };
    for (const auto& c : forward) EXPECT_EQ(Translate(c.in), c.out) << c.in;
    EXPECT_EQ(Translate_Back("b"), "Back");
    EXPECT_EQ(Translate_Back("SECOND"), "twice");
    EXPECT_EQ(Translate_Back("x"), "x");

    // Switching off keeps the vocabulary unless told otherwise.
    Translation_Off(false);
    EXPECT_TRUE(LNG_Is_English());
    EXPECT_EQ(Translate("twice"), "twice");
    EXPECT_EQ(LNG_Code(), "tt");
}

TEST(Translation, A_Word_Reads_As_Another_Where_The_Language_Tells_Two_Actions_Apart) {
    Temp_Data_Root root;
    Put_Text(root, "lng/t.kv1",
             Language_Text("tt", "1", "0", Vocabulary({{"Remove", "R"}, {"Delete", "D"}})));
    EXPECT_EQ(Translate_As("Delete", "Remove"), "Remove");
    ASSERT_EQ(LNG_Load("tt"), 0);
    const struct {
        const char* key;
        const char* english;
        const char* shown;
    } cases[] = {
        {"Delete", "Remove", "D"},
        {"delete", "Remove", "D"},
        {"No such key", "Remove", "R"},
        {"No such key", "Neither", "Neither"},
    };
    for (const auto& c : cases) EXPECT_EQ(Translate_As(c.key, c.english), c.shown) << c.key;
    EXPECT_EQ(Translate("Remove"), "R");
    Translation_Off(false);
    EXPECT_EQ(Translate_As("Delete", "Remove"), "Remove");
}

TEST(Translation, Language_Files_In_The_Folder) {
    Temp_Data_Root root;
    // Two files with one code: the first by name wins; names are listed in that order.
    Put_Text(root, "lng/b.kv1",
             Language_Text("xx", "1", "1", Vocabulary({{"Ok", "from b"}}), "Bravo"));
    Put_Text(root, "lng/a.KV1",
             Language_Text("xx", "1", "1", Vocabulary({{"Ok", "from a"}}), "Alpha"));
    // Listed, but never loaded: no ".kv1" ending, a code in capitals, another file type.
    Put_Text(root, "lng/c.txt",
             Language_Text("cc", "1", "0", Vocabulary({{"Ok", "c"}}), "Charlie"));
    Put_Text(root, "lng/d.kv1", Language_Text("DD", "1", "0", Vocabulary({{"Ok", "d"}}), "Delta"));
    Put_Text(root, "lng/e.kv1", "<file_type>theme</file_type><code>ee</code><version>1</version>");
    root.Put("lng/sub.kv1/f.kv1", "");

    Class_Small_List names, codes;
    List_Languages(names, codes);
    QStringList got;
    for (int i = 0; i < names.ListCount(); ++i) got << names.List(i) + "=" + codes.List(i);
    EXPECT_EQ(got, QStringList(
                       {"English (Default)=en", "Alpha=xx", "Bravo=xx", "Charlie=cc", "Delta=DD"}));

    EXPECT_EQ(LNG_Load("xx"), 0);
    EXPECT_EQ(Translate("Ok"), "from a");
    EXPECT_EQ(LNG_Load("cc"), 2);
    EXPECT_EQ(LNG_Load("dd"), 2);
    EXPECT_EQ(LNG_Load("ee"), 2);
}

TEST(Translation, Empty_Language_Folder_Lists_English_Only) {
    Temp_Data_Root root;
    Class_Small_List names, codes;
    ASSERT_TRUE(names.AddItem("old"));
    List_Languages(names, codes);
    ASSERT_EQ(names.ListCount(), 1);
    EXPECT_EQ(names.List(0), "English (Default)");
    EXPECT_EQ(codes.List(0), "en");
}

TEST(Translation, Failed_Load_Leaves_English_Left_To_Right) {
    const struct {
        const char* name;
        const char* code;
        QString file;
        int result;
    } cases[] = {
        {"wrong version", "zz", Language_Text("zz", "2", "1", Vocabulary({{"Ok", "Z"}})), 1},
        {"no version", "zz",
         "<file_type>language</file_type><code>zz</code><right_to_left>1</right_to_left>", 1},
        {"missing file", "qq", Language_Text("zz", "1", "1", Vocabulary({{"Ok", "Z"}})), 2},
        {"en in capitals", "EN", Language_Text("zz", "1", "1", Vocabulary({{"Ok", "Z"}})), 2},
    };
    for (const auto& c : cases) {
        Temp_Data_Root root;
        Put_Text(root, "lng/rtl.kv1", Language_Text("rr", "1", "1", Vocabulary({{"Ok", "R"}})));
        Put_Text(root, "lng/z.kv1", c.file);
        ASSERT_EQ(LNG_Load("rr"), 0) << c.name;
        ASSERT_TRUE(LNG_Right_To_Left());

        EXPECT_EQ(LNG_Load(c.code), c.result) << c.name;
        EXPECT_TRUE(LNG_Is_English()) << c.name;
        EXPECT_FALSE(LNG_Right_To_Left()) << c.name;
        EXPECT_EQ(LNG_Code(), "en") << c.name;
        EXPECT_EQ(Translate("Ok"), "Ok") << c.name;
        EXPECT_EQ(Translate_Back("R"), "R") << c.name;
    }
}

TEST(Translation, Broken_Vocabulary_Keeps_The_Entries_Before_The_Fault) {
    Temp_Data_Root root;
    const QString vocabulary = Vocabulary({{"One", "1"}, {"Two", "2"}}) + "$" +
                               Module_Base64::Base64_Encode("No hash", false) +
                               Vocabulary({{"Three", "3"}});
    Put_Text(root, "lng/b.kv1", Language_Text("bb", "1", "1", vocabulary));
    EXPECT_EQ(LNG_Load("bb"), 0);
    EXPECT_FALSE(LNG_Is_English());
    EXPECT_TRUE(LNG_Right_To_Left());
    EXPECT_EQ(Translate("One"), "1");
    EXPECT_EQ(Translate("Two"), "2");
    EXPECT_EQ(Translate("Three"), "Three");

    // Invalid stored text decodes as empty and never answers.
    Put_Text(root, "lng/b.kv1",
             Language_Text(
                 "bb", "1", "1",
                 "$!!!#" + Module_Base64::Base64_Encode("x", false) + Vocabulary({{"Ok", "K"}})));
    EXPECT_EQ(LNG_Load("bb"), 0);
    EXPECT_EQ(Translate("Ok"), "K");
    EXPECT_EQ(Translate_Back("x"), "x");

    // No vocabulary at all: the language is active with its direction, texts stay English.
    Put_Text(root, "lng/b.kv1",
             "<file_type>language</file_type><code>bb</code><version>1</version>"
             "<right_to_left>1</right_to_left>");
    EXPECT_EQ(LNG_Load("bb"), 0);
    EXPECT_FALSE(LNG_Is_English());
    EXPECT_TRUE(LNG_Right_To_Left());
    EXPECT_EQ(Translate("Ok"), "Ok");
}

TEST(Translation, Vocabulary_Beyond_The_List_Capacity) {
    Temp_Data_Root root;
    QString vocabulary;
    const int total = Class_My_List::Max_Items + 1;
    vocabulary.reserve(total * 24);
    for (int i = 0; i < total; ++i)
        vocabulary += "$" + Module_Base64::Base64_Encode("k" + QString::number(i), false) + "#" +
                      Module_Base64::Base64_Encode("t" + QString::number(i), false);
    Translation_Off(true);
    EXPECT_FALSE(Parse_Vocabulary(vocabulary));
    Put_Text(root, "lng/big.kv1", Language_Text("bg", "1", "0", vocabulary));
    EXPECT_EQ(LNG_Load("bg"), 0);
    EXPECT_EQ(Translate("k0"), "t0");
    EXPECT_EQ(Translate("k30000"), "t30000");
    EXPECT_EQ(Translate("k30001"), "k30001");
}

TEST(Translation, Counts_Take_The_Form_Of_Their_Number) {
    Temp_Data_Root root;
    const auto patients = [](qint64 n) {
        return Translate_Count(n, QStringLiteral("%1 patient"), QStringLiteral("%1 patients"));
    };
    // English: the singular for 1 only.
    EXPECT_EQ(patients(0), "0 patients");
    EXPECT_EQ(patients(1), "1 patient");
    EXPECT_EQ(patients(2), "2 patients");
    EXPECT_EQ(patients(11), "11 patients");

    QFile shipped(Shipped("ar.kv1"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    root.Put("lng/ar.kv1", shipped.readAll());
    ASSERT_EQ(LNG_Load("ar"), 0);
    const struct {
        qint64 count;
        const char* form;
        const char* patients;
        const char* days_ago;
    } cases[] = {
        {0, "zero", "لا يوجد مرضى", nullptr},       {1, "one", "مريض واحد", "قبل يوم واحد"},
        {2, "two", "مريضان", "قبل يومين"},          {3, "few", "3 مرضى", "قبل 3 أيام"},
        {10, "few", "10 مرضى", "قبل 10 أيام"},      {11, "many", "11 مريضًا", "قبل 11 يومًا"},
        {99, "many", "99 مريضًا", "قبل 99 يومًا"},    {100, "other", "100 مريض", "قبل 100 يوم"},
        {101, "other", "101 مريض", "قبل 101 يوم"},  {103, "few", "103 مرضى", "قبل 103 أيام"},
        {111, "many", "111 مريضًا", "قبل 111 يومًا"}, {1000, "other", "1000 مريض", "قبل 1000 يوم"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Count_Form(c.count), c.form) << c.count;
        EXPECT_EQ(patients(c.count), QString::fromUtf8(c.patients)) << c.count;
        if (c.days_ago) {
            EXPECT_EQ(Translate_Count(c.count, "Before %1 day", "Before %1 days"),
                      QString::fromUtf8(c.days_ago))
                << c.count;
        }
    }
    // A text without a zero form reads 0 as its plain plural does, never in English.
    EXPECT_EQ(Translate_Count(0, "Before %1 day", "Before %1 days"),
              QString::fromUtf8("قبل 0 يوم"));
    // A negative count (a visit ending before it starts) has no form that spells it: it
    // reads its number with the plain plural, never the English under Arabic.
    const struct {
        qint64 count;
        const char* minutes;
    } negative[] = {{-1, "-1 دقيقة"}, {-2, "-2 دقيقة"}, {-3, "-3 دقائق"}, {-11, "-11 دقيقة"}};
    for (const auto& c : negative) {
        EXPECT_EQ(Translate_Count(c.count, "%1 minute", "%1 minutes"), QString::fromUtf8(c.minutes))
            << c.count;
    }
    // Other languages know one and the rest.
    const QString other_language = Language_Text("xx", "1", "0", Vocabulary({{"Ok", "Okay"}}));
    Put_Text(root, "lng/xx.kv1", other_language);
    ASSERT_EQ(LNG_Load("xx"), 0);
    EXPECT_EQ(Count_Form(2), "other");
    EXPECT_EQ(Count_Form(1), "one");
    EXPECT_EQ(Count_Form(0), "zero");
}

// A vocabulary entry missing, empty, or without a value its English has: the English text
// shows with its value put in, never an empty text or one that lost its number.
TEST(Translation, A_Faulty_Entry_Shows_The_English_With_Its_Value) {
    Temp_Data_Root root;
    const Entries entries = {
        {"%1 apples[one]", "تفاحة واحدة"},
        {"%1 apples[two]", ""},
        {"%1 apples[few]", "تفاحات"},
        {"%1 apples[many]", "%1 تفاحة"},
        {"Folder %1: %2 kept[one]", "مجلد واحد: %2"},
        {"Folder %1: %2 kept[few]", "%1 مجلدات"},
        {"Saved %1 of %2", "حُفظ %1"},
        {"Hello %Name%, see you at %1", "مرحبًا، نراك في %1"},
        {"Empty", ""},
        {"Kept %1 in %2", "حُفظ %1 في %2"},
    };
    // Arabic's forms, read from a file of faults.
    Put_Text(root, "lng/t.kv1", Language_Text("ar", "1", "1", Vocabulary(entries)));
    ASSERT_EQ(LNG_Load("ar"), 0);
    const auto apples = [](qint64 n) { return Translate_Count(n, "%1 apple", "%1 apples"); };
    EXPECT_EQ(apples(1), QString::fromUtf8("تفاحة واحدة"));
    EXPECT_EQ(apples(2), "2 apples");                      // empty
    EXPECT_EQ(apples(5), "5 apples");                      // the number dropped
    EXPECT_EQ(apples(12), QString::fromUtf8("12 تفاحة"));  // sound
    EXPECT_EQ(apples(100), "100 apples");                  // missing
    // A form that spells its number keeps the other values for the caller.
    const auto kept = [](qint64 n) {
        return Translate_Count(n, "Folder %1: %2 kept", "Folder %1: %2 kept").arg("x.txt");
    };
    EXPECT_EQ(kept(1), QString::fromUtf8("مجلد واحد: x.txt"));
    EXPECT_EQ(kept(4), "Folder 4: x.txt kept");  // %2 dropped
    // Translate: a translation that lost a value of its English is not taken.
    EXPECT_EQ(Translate("Saved %1 of %2").arg("3", "7"), "Saved 3 of 7");
    EXPECT_EQ(Translate("Hello %Name%, see you at %1"), "Hello %Name%, see you at %1");
    EXPECT_EQ(Translate("Empty"), "Empty");
    EXPECT_EQ(Translate("Missing %1").arg("5"), "Missing 5");
    EXPECT_EQ(Translate("Kept %1 in %2").arg("a", "b"), QString::fromUtf8("حُفظ a في b"));
}

// Before a user is loaded a window may show under the language last used on this computer:
// in force while it shows, then the state as before; a remembered language without a file,
// or a language already in force, changes nothing.
// One reading of a text in every window: the patient's gender picks the form, and a list in
// one line takes the comma of the language's letters.
TEST(Translation, Gender_And_List_Comma_Follow_The_Language) {
    Temp_Data_Root root;
    const QString weighing = "Suitable medications for a patient weighing";
    EXPECT_EQ(Translate_Gendered(weighing, "female"), weighing);
    EXPECT_EQ(List_Separator(), ", ");
    QFile shipped(Shipped("ar.kv1"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    root.Put("lng/ar.kv1", shipped.readAll());
    ASSERT_EQ(LNG_Load("ar"), 0);
    const struct {
        const char* Gender;
        const char* Shown;
    } cases[] = {{"female", "الأدوية المناسبة لمريضة وزنها"},
                 {"male", "الأدوية المناسبة لمريض وزنه"},
                 {"", "الأدوية المناسبة لمريض وزنه"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Translate_Gendered(weighing, c.Gender), QString::fromUtf8(c.Shown)) << c.Gender;
    }
    // A text without a woman's form reads as it does for anyone.
    EXPECT_EQ(Translate_Gendered("Ok", "female"), QString::fromUtf8("موافق"));
    EXPECT_EQ(List_Separator(), QString::fromUtf8("، "));
    Put_Text(root, "lng/xx.kv1", Language_Text("xx", "1", "0", Vocabulary({{"Ok", "Okay"}})));
    ASSERT_EQ(LNG_Load("xx"), 0);
    EXPECT_EQ(List_Separator(), ", ");
    LNG_Load("en");
}

// Qt's own texts (file dialogs, standard buttons) read in the program's language: one
// translation in force at a time, none in English, none left when the state is emptied.
TEST(Translation, Qt_Texts_Follow_The_Language) {
    const auto look_in = [] { return QCoreApplication::translate("QFileDialog", "Look in:"); };
    const QString arabic = QString::fromUtf8("اعثر في:");
    {
        Temp_Data_Root root;
        QFile shipped(Shipped("ar.kv1"));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        root.Put("lng/ar.kv1", shipped.readAll());
        Put_Text(root, "lng/r.kv1", Language_Text("rr", "1", "1", Vocabulary({{"Ok", "R"}})));
        EXPECT_EQ(look_in(), "Look in:");
        ASSERT_EQ(LNG_Load("ar"), 0);
        EXPECT_EQ(look_in(), arabic);
        ASSERT_EQ(LNG_Load("ar"), 0);
        EXPECT_EQ(look_in(), arabic);
        // The current user cleared: English until the next one is loaded.
        Translation_Off(false);
        EXPECT_EQ(look_in(), "Look in:");
        ASSERT_TRUE(Remember_Language("ar"));
        QString shown;
        With_Last_Language([&] { shown = look_in(); });
        EXPECT_EQ(shown, arabic);
        EXPECT_EQ(look_in(), "Look in:");
        // A language Qt has no translation for keeps Qt's English.
        ASSERT_EQ(LNG_Load("ar"), 0);
        ASSERT_EQ(LNG_Load("rr"), 0);
        EXPECT_EQ(look_in(), "Look in:");
        ASSERT_EQ(LNG_Load("ar"), 0);
        EXPECT_EQ(LNG_Load("zz"), 2);
        EXPECT_EQ(look_in(), "Look in:");
        ASSERT_EQ(LNG_Load("ar"), 0);
    }
    // The next test starts in English.
    Temp_Data_Root next;
    EXPECT_EQ(look_in(), "Look in:");
}

TEST(Translation, The_Last_Language_Lasts_While_The_Window_Shows) {
    Temp_Data_Root root;
    Put_Text(root, "lng/r.kv1", Language_Text("rr", "1", "1", Vocabulary({{"Ok", "R"}})));
    const struct {
        const char* Remembered;
        const char* Shown;
        bool Right_To_Left;
    } cases[] = {{"rr", "R", true}, {"xx", "Ok", false}, {"en", "Ok", false}, {"", "Ok", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Remembered);
        Translation_Off(true);
        ASSERT_TRUE(Remember_Language(c.Remembered));
        EXPECT_EQ(Last_Language(), *c.Remembered ? c.Remembered : "en");
        QString shown;
        bool rtl = false;
        With_Last_Language([&] {
            shown = Translate("Ok");
            rtl = LNG_Right_To_Left();
        });
        EXPECT_EQ(shown, c.Shown);
        EXPECT_EQ(rtl, c.Right_To_Left);
        EXPECT_TRUE(LNG_Is_English());
        EXPECT_EQ(Translate("Ok"), "Ok");
    }
    // A user's language in force stays.
    ASSERT_EQ(LNG_Load("rr"), 0);
    ASSERT_TRUE(Remember_Language("en"));
    QString shown;
    With_Last_Language([&] { shown = Translate("Ok"); });
    EXPECT_EQ(shown, "R");
    EXPECT_EQ(LNG_Code(), "rr");
    LNG_Load("en");
}

// A program with no windows (a tool, a benchmark) loads, switches and empties a language as
// the program does; only one with a GUI application takes the language's direction.
TEST(Translation, A_Program_Without_Windows_Loads_And_Switches_Languages) {
    Temp_Data_Root root;
    Install_Shipped(root, "lng");
    const struct {
        const char* App;
        const char* Turned;  // the application's direction while Arabic is in force
    } cases[] = {{"none", "ltr"}, {"core", "ltr"}, {"gui", "rtl"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.App);
        QProcess child;
        child.start(LANGUAGE_APP_PROGRAM, {QString::fromLatin1(c.App), root.Path()});
        ASSERT_TRUE(child.waitForFinished(60000));
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
        const QString turned = QString::fromLatin1(c.Turned);
        const QStringList expected = {
            QStringLiteral("ar ar rtl حفظ ") + turned, QStringLiteral("en en ltr Save ltr"),
            QStringLiteral("ar_again ar rtl حفظ ") + turned, QStringLiteral("off ar ltr Save ltr"),
            QStringLiteral("emptied  ltr Save ltr")};
        EXPECT_EQ(QString::fromUtf8(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
                  expected);
    }
}
