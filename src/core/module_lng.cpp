#include "core/module_lng.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTranslator>
#include <memory>

#include "core/app_state.h"
#include "core/class_my_list.h"
#include "core/module_base64.h"
#include "core/module_io.h"
#include "core/stamp.h"
#include "platform/settings_store.h"

namespace Module_LNG {

namespace {

// Qt's own texts read from the translation Qt ships for the language. The application's
// direction is the language's, put in force by Follow_Qt, so the translation's own (which only
// a language Qt translates has) is not taken up.
class Qt_Own_Translator : public QTranslator {
  public:
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override {
        if (qstrcmp(source, "QT_LAYOUT_DIRECTION") == 0) return {};
        return QTranslator::translate(context, source, disambiguation, n);
    }
};

// The application, where it is one with windows. qGuiApp is the application object cast
// blindly, so a program with a core application only would be handed an object that is none.
QGuiApplication* Gui_App() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}

// What is in force in Qt for the language: the translation of its own texts and the
// application's direction. A QTranslator takes itself out of the application when it goes,
// and the direction goes back to left to right, so a state emptied between tests leaves
// neither behind.
struct Qt_Texts {
    Qt_Texts() = default;
    Qt_Texts(const Qt_Texts&) = delete;
    Qt_Texts& operator=(const Qt_Texts&) = delete;
    ~Qt_Texts() {
        if (Turned && Gui_App()) QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }
    std::unique_ptr<Qt_Own_Translator> Translator;
    QPointer<QCoreApplication> App;  // where it was put in force
    QString Code;
    bool Turned = false;  // the application set right to left
};

struct LNG_State {
    // The vocabulary in file order; item i of Translations translates item i of Keys.
    Class_My_List Keys;
    Class_My_List Translations;
    bool Is_English = true;
    bool Right_To_Left = false;
    QString Code;
    // Every window translates every caption, so both lookups go through an index built
    // while loading: lowered text -> answer of the first entry that may give one.
    QHash<QString, QString> Forward;
    QHash<QString, QString> Back;
    // Fresh whenever a translation, the direction or the code may have changed.
    quint64 Changed = Fresh_Stamp();
    // Shared by the copies With_Last_Language keeps.
    std::shared_ptr<Qt_Texts> Qt_Own = std::make_shared<Qt_Texts>();
};

LNG_State& LNG() {
    return State().Slot<LNG_State>();
}

void Empty_Vocabulary(LNG_State& st) {
    st.Keys.Clear();
    st.Translations.Clear();
    st.Forward.clear();
    st.Back.clear();
    st.Changed = Fresh_Stamp();
}

// Ordinary files of lng/ under the data root, sorted by name.
QStringList Language_Files() {
    const QString root = State().Data_Root;
    if (root.isEmpty()) return {};
    const QDir dir(root + QStringLiteral("lng"));
    QStringList paths;
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
        paths.append(dir.filePath(name));
    return paths;
}

const QString Store = QStringLiteral("Vostrika2");
const QString Last_Language_Key = QStringLiteral("last_lng_code");

QString Tag(const QString& text, const char* name) {
    return Module_IO::Get_Tag_Value(text, QLatin1String(name), QString());
}

// The language file of a code, as LNG_Load finds it: 0 with its text, 1 of another
// version, 2 none; 0 and no text for English.
int Find_Language(const QString& code, QString& file) {
    file.clear();
    if (code.isEmpty() || code == QLatin1String("en")) return 0;
    const QString wanted = code.toLower();
    for (const QString& path : Language_Files()) {
        if (!path.toLower().endsWith(QLatin1String(".kv1"))) continue;
        file = Module_IO::Read_File(path, true, true);
        if (Tag(file, "file_type") == QLatin1String("language") && Tag(file, "code") == wanted)
            return Tag(file, "version") == QLatin1String("1") ? 0 : 1;
    }
    file.clear();
    return 2;
}

// The values a text has put in: %1 ... %9 and the template codes %Name%.
QSet<QString> Placeholders(const QString& text) {
    static const QRegularExpression code(QStringLiteral("%\\d|%[A-Za-z]\\w*%"));
    QSet<QString> out;
    if (!text.contains(QLatin1Char('%'))) return out;
    for (auto it = code.globalMatch(text); it.hasNext();) out.insert(it.next().captured());
    return out;
}

const QString Number_Code = QStringLiteral("%1");

const QString Female_Form = QStringLiteral("[female]");

// An entry of one form of a counted or gendered text, looked up only by Translate_Count and
// Translate_Gendered.
bool Is_Form_Entry(const QString& lowered_key) {
    static const QRegularExpression form(
        QStringLiteral("\\[(zero|one|two|few|many|other|female)\\]$"));
    return lowered_key.endsWith(QLatin1Char(']')) && form.match(lowered_key).hasMatch();
}

// The application reads in the direction of the language in force: every window, menu, tool
// tip, message box, calendar and list Qt opens takes it, and so does every painter on a
// widget. A window laid out by hand is mirrored by its own translation pass; this only
// decides the direction. A program without windows has none to put in force.
void Follow_Direction(Qt_Texts& qt, bool right_to_left) {
    if (!Gui_App()) return;
    const Qt::LayoutDirection wanted = right_to_left ? Qt::RightToLeft : Qt::LeftToRight;
    if (QGuiApplication::layoutDirection() != wanted) QGuiApplication::setLayoutDirection(wanted);
    qt.Turned = right_to_left;
}

// Puts in force in Qt what the active language asks: its direction, and Qt's translation of
// the language (one at most, none for English).
void Follow_Qt() {
    const LNG_State& st = LNG();
    const QString wanted = st.Is_English ? QString() : st.Code;
    QCoreApplication* app = QCoreApplication::instance();
    Qt_Texts& qt = *st.Qt_Own;
    Follow_Direction(qt, st.Right_To_Left);
    if (qt.Code == wanted && qt.App == app) return;
    if (qt.Translator) {
        if (qt.App) QCoreApplication::removeTranslator(qt.Translator.get());
        qt.Translator.reset();
    }
    qt.Code = wanted;
    qt.App = app;
    if (wanted.isEmpty() || !app) return;
    auto translator = std::make_unique<Qt_Own_Translator>();
    // A language Qt has no translation for keeps Qt's English.
    if (!translator->load(QLocale(wanted), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    if (QCoreApplication::installTranslator(translator.get()))
        qt.Translator = std::move(translator);
}

// The form a count's entry is keyed by when it may spell its number out (0, 1 and 2).
bool Spells_Its_Number(const QString& lowered_key) {
    return lowered_key.endsWith(QLatin1String("[zero]")) ||
           lowered_key.endsWith(QLatin1String("[one]")) ||
           lowered_key.endsWith(QLatin1String("[two]"));
}

// A translation that dropped a value of its English would show the text without it (a lost
// number or name): such an entry never answers, so the English shows with its values.
bool Keeps_Its_Values(const QString& lowered_key, const QString& translation) {
    QSet<QString> wanted = Placeholders(lowered_key);
    if (wanted.isEmpty()) return true;
    if (Spells_Its_Number(lowered_key)) wanted.remove(Number_Code);
    const QSet<QString> held = Placeholders(translation.toLower());
    for (const QString& p : wanted)
        if (!held.contains(p)) return false;
    return true;
}

}  // namespace

QString Translate(const QString& text) {
    return LNG().Is_English ? text : Translate_Held(text);
}

QString Translate_Held(const QString& text) {
    return text.isEmpty() ? text : LNG().Forward.value(text.toLower(), text);
}

QString Translate_Back_Held(const QString& text) {
    return text.isEmpty() ? text : LNG().Back.value(text.toLower(), text);
}

QString Translate_As(const QString& key, const QString& english) {
    const LNG_State& st = LNG();
    if (st.Is_English) return english;
    const QString found = Translate(key);
    return found.compare(key, Qt::CaseInsensitive) == 0 ? Translate(english) : found;
}

QString Translate_Back(const QString& text) {
    return LNG().Is_English ? text : Translate_Back_Held(text);
}

QString Translate_Gendered(const QString& text, const QString& gender) {
    const LNG_State& st = LNG();
    if (text.isEmpty() || st.Is_English) return text;
    if (gender == QLatin1String("female")) {
        const QString found = st.Forward.value(text.toLower() + Female_Form);
        if (!found.isEmpty()) return found;
    }
    return Translate(text);
}

QString List_Separator() {
    const LNG_State& st = LNG();
    if (!st.Is_English && QLocale(st.Code).script() == QLocale::ArabicScript)
        return QStringLiteral("\u060C ");
    return QStringLiteral(", ");
}

QString Count_Form(qint64 count) {
    const quint64 n = count < 0 ? 0 - quint64(count) : quint64(count);
    if (n == 0) return QStringLiteral("zero");
    if (n == 1) return QStringLiteral("one");
    if (LNG().Code != QLatin1String("ar")) return QStringLiteral("other");
    if (n == 2) return QStringLiteral("two");
    const quint64 tens = n % 100;
    if (tens >= 3 && tens <= 10) return QStringLiteral("few");
    if (tens >= 11) return QStringLiteral("many");
    return QStringLiteral("other");
}

QString Translate_Count(qint64 count, const QString& one, const QString& other) {
    const QString number = QString::number(count);
    const LNG_State& st = LNG();
    QString text = count == 1 ? one : other;
    if (!st.Is_English && !other.isEmpty()) {
        const QString key =
            other.toLower() + QLatin1Char('[') + Count_Form(count) + QLatin1Char(']');
        QString found = st.Forward.value(key);
        // A text without a zero form reads 0 as its plain plural does; a negative count has
        // no form that spells it, so one that spells 1 or 2 gives way to the plain plural.
        if ((found.isEmpty() && count == 0) || (count < 0 && !found.contains(Number_Code)))
            found = st.Forward.value(other.toLower() + QStringLiteral("[other]"));
        // Only 0, 1 and 2 read whole without their digits.
        const bool spelled = count >= 0 && count <= 2;
        if (!found.isEmpty() && (spelled || found.contains(Number_Code))) text = found;
    }
    return text.replace(Number_Code, number);
}

bool LNG_Is_English() {
    return LNG().Is_English;
}

bool LNG_Right_To_Left() {
    return LNG().Right_To_Left;
}

QString LNG_Code() {
    return LNG().Code;
}

QLocale LNG_Locale() {
    const LNG_State& st = LNG();
    if (st.Is_English) return QLocale(QLocale::English, QLocale::UnitedStates);
    const QLocale own(st.Code);
    const QString zero = QStringLiteral("0");
    if (own.zeroDigit() == zero) return own;
    const auto same_names = [&own](const QLocale& other) {
        for (int m = 1; m <= 12; ++m)
            if (other.standaloneMonthName(m) != own.standaloneMonthName(m)) return false;
        for (int d = 1; d <= 7; ++d)
            if (other.dayName(d) != own.dayName(d)) return false;
        return true;
    };
    for (const QLocale& other :
         QLocale::matchingLocales(own.language(), QLocale::AnyScript, QLocale::AnyTerritory))
        if (other.zeroDigit() == zero && same_names(other)) return other;
    return own;
}

quint64 LNG_Stamp() {
    return LNG().Changed;
}

bool Parse_Vocabulary(const QString& vocabulary) {
    LNG_State& st = LNG();
    st.Changed = Fresh_Stamp();
    const QStringList entries = vocabulary.split(QLatin1Char('$'));
    for (qsizetype i = 1; i < entries.size(); ++i) {
        const QString& entry = entries[i];
        if (entry.isEmpty()) continue;
        const QStringList fields = entry.split(QLatin1Char('#'));
        if (fields.size() < 2) return false;
        const QString key = Module_Base64::Base64_Decode(fields[0]);
        const QString translation = Module_Base64::Base64_Decode(fields[1]);
        if (!st.Keys.AddItem(key) || !st.Translations.AddItem(translation)) return false;
        // Entries arrive in file order, so the first one that can answer keeps the slot.
        const QString lowered_key = key.toLower();
        const QString lowered_translation = translation.toLower();
        if (!translation.isEmpty() && !st.Forward.contains(lowered_key) &&
            Keeps_Its_Values(lowered_key, translation))
            st.Forward.insert(lowered_key, translation);
        // A counted or gendered form is never read back from a window.
        if (!key.isEmpty() && !translation.isEmpty() && !st.Back.contains(lowered_translation) &&
            !Is_Form_Entry(lowered_key))
            st.Back.insert(lowered_translation, key);
    }
    return true;
}

int Language_Available(const QString& code) {
    QString file;
    return Find_Language(code, file);
}

int LNG_Load(const QString& code) {
    LNG_State& st = LNG();
    Empty_Vocabulary(st);
    // English is chosen, or is what remains when the language cannot be loaded.
    const auto english = [&st](int result) {
        st.Right_To_Left = false;
        st.Is_English = true;
        st.Code = QStringLiteral("en");
        st.Changed = Fresh_Stamp();
        Follow_Qt();
        return result;
    };
    QString file;
    const int found = Find_Language(code, file);
    if (found != 0 || code.isEmpty() || code == QLatin1String("en")) return english(found);
    const QString wanted = code.toLower();
    st.Right_To_Left = Tag(file, "right_to_left") == QLatin1String("1");
    st.Code = wanted;
    // A vocabulary that breaks off keeps the entries before the fault; the language is
    // in force all the same, so the window still takes its direction.
    Parse_Vocabulary(Tag(file, "vocabulary"));
    st.Is_English = false;
    st.Changed = Fresh_Stamp();
    Follow_Qt();
    return 0;
}

void List_Languages(Class_String_List& names, Class_String_List& codes) {
    names.Clear();
    codes.Clear();
    // The built-in language is named in the active one; the files name theirs themselves.
    if (!names.AddItem(Translate(QStringLiteral("English (Default)"))) ||
        !codes.AddItem(QStringLiteral("en")))
        return;
    for (const QString& path : Language_Files()) {
        const QString file = Module_IO::Read_File(path, true, true);
        if (Tag(file, "file_type") != QLatin1String("language")) continue;
        if (!names.AddItem(Tag(file, "name")) || !codes.AddItem(Tag(file, "code"))) return;
    }
}

void Translation_Off(bool empty_vocabulary) {
    LNG_State& st = LNG();
    st.Is_English = true;
    st.Right_To_Left = false;
    st.Changed = Fresh_Stamp();
    if (empty_vocabulary) Empty_Vocabulary(st);
    Follow_Qt();
}

QString Last_Language() {
    const QString stored = Settings_Store::Get_Setting(Store, Store, Last_Language_Key);
    if (!stored.isEmpty()) return stored;
    // A first start on this computer: the system's language, where a file has its code.
    return QLocale::system().name().section(QLatin1Char('_'), 0, 0).toLower();
}

bool Remember_Language(const QString& code) {
    const QString wanted = code.isEmpty() ? QStringLiteral("en") : code.toLower();
    if (Settings_Store::Get_Setting(Store, Store, Last_Language_Key) == wanted) return true;
    return Settings_Store::Save_Setting(Store, Store, Last_Language_Key, wanted);
}

void With_Last_Language(const std::function<void()>& show) {
    LNG_State& st = LNG();
    if (!st.Is_English) {
        show();
        return;
    }
    const LNG_State before = st;
    const QString code =
        st.Code.isEmpty() || st.Code == QLatin1String("en") ? Last_Language() : st.Code;
    // A language that cannot be loaded leaves the window as it was.
    if (LNG_Load(code) != 0) st = before;
    show();
    st = before;
    st.Changed = Fresh_Stamp();
    Follow_Qt();
}

}  // namespace Module_LNG
