/*
 * Turns the practice settings held in the application state into the sealed text of Info.KV1 and
 * back. Loading checks the seal, reads each element with its default and range, and fills parallel
 * list columns in which row i of every column belongs to one entry. Saving writes the same
 * elements in a form the next load reads back unchanged, and refuses a plain field that would
 * split its record. The readers and writers of a list therefore form pairs: separators, field
 * order and fallback lists have to be changed on both sides together. Built-in procedures and
 * diseases are produced in the same stored form, so they pass through the same readers as a file's
 * own.
 */
#include "core/module_settings.h"

#include "core/module_fun_helpers.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "core/app_state.h"
#include "core/core_hooks.h"
#include "core/module_base64.h"
#include "core/module_cmd.h"
#include "core/module_fun.h"
#include "core/module_in.h"
#include "core/module_io.h"
#include "core/module_io_values.h"
#include "core/module_lng.h"

namespace Module_Fun {

namespace {

// The two values http_protocol may take, compared without regard to case; on loading, anything
// else becomes the first.
const QString Default_Protocol = QStringLiteral("MSXML2.ServerXMLHTTP");
const QString Other_Protocol = QStringLiteral("WinHttp.WinHttpRequest.5.1");

// Free text is kept as Base64, whose alphabet has no ";", "#", ",", "<" or ">", so a name may hold
// these characters without splitting its record or ending its element.
QString Stored(const QString& text) {
    return Module_Base64::Base64_Encode(text, false);
}

// The inverse of Stored, applied only after a record has been split, since the decoded text may
// hold the separators.
QString Plain(const QString& stored) {
    return Module_Base64::Base64_Decode(stored);
}

QString Element(const QString& name, const QString& value) {
    return QLatin1Char('<') + name + QLatin1Char('>') + value + QStringLiteral("</") + name +
           QLatin1Char('>');
}

// A record shorter than expected reads as if its missing fields were empty; the readers rely on
// this instead of checking the size.
QString Field(const QStringList& fields, int i) {
    return i < fields.size() ? fields[i] : QString();
}

// Takes off U+0020 only, at both ends. Unlike trimmed(), it leaves tabs and other white space in
// place.
QString Trim_Spaces(const QString& text) {
    qsizetype a = 0, b = text.size();
    while (a < b && text[a] == QLatin1Char(' ')) ++a;
    while (b > a && text[b - 1] == QLatin1Char(' ')) --b;
    return text.mid(a, b - a);
}

// A decimal number, possibly signed, with fraction or exponent, spaces around allowed.
bool To_Number(const QString& text, double* value) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

bool Is_Number(const QString& text) {
    double v = 0;
    return To_Number(text, &v);
}

// Range of an integer setting. Above the top: the top when Clip_High, else the default;
// below the bottom: the default.
struct Int_Range {
    // Default is handed out without a further check, so it has to lie between Low and High itself.
    int Default;
    int Low;
    int High;
    bool Clip_High;
};

// Rounds to the nearest integer, halves to even; a value beyond 32 bits keeps the prior one.
int Read_Int(const QString& text, int prior, const Int_Range& r) {
    // With the range {60000, 0, 100000, true}: an empty text gives 60000, "2.5" gives 2, "250000"
    // is clipped to 100000 and "-5" gives 60000. Without Clip_High, as in {200, 1, 2000, false},
    // "5000" gives 200.
    double v = 0;
    int n = r.Default;
    if (To_Number(text, &v)) {
        const double rounded = std::nearbyint(v);
        // The comparison is made on doubles, because converting a double outside the range of int
        // is undefined behaviour.
        const bool fits = rounded >= double(std::numeric_limits<int>::min()) &&
                          rounded <= double(std::numeric_limits<int>::max());
        // The prior value still passes the two range checks below, so a prior that is itself out
        // of range is not returned.
        n = fits ? int(rounded) : prior;
    }
    if (n > r.High) n = r.Clip_High ? r.High : r.Default;
    if (n < r.Low) n = r.Default;
    return n;
}

void Add_Column(Class_My_List& column, const QString& value) {
    // Parallel to the name column, which was checked for room first.
    (void)column.AddItem(value);
}

// What a reading left out: the names of the elements that held a value the file cannot hold
// as it stands, each named once.
struct Left_Out {
    // One instance is passed through all the readers of a load, so that the user gets a single
    // message at the end.
    QStringList Names;
    void Add(const QString& name) {
        if (!Names.contains(name)) Names << name;
    }
};

// One value of a list element, "" when it holds markup: written back as it stands it would
// end its element early at the next reading.
QString Field(const QStringList& fields, int i, const char* element, Left_Out* out) {
    // The check is made on the field as it stands in the file, before decoding: a Base64 name may
    // well decode to text with "<" in it. out may be null, and the value is then dropped without
    // being noted.
    const QString value = Field(fields, i);
    if (!Module_IO::Holds_Markup(value)) return value;
    if (out) out->Add(QString::fromLatin1(element));
    return {};
}

// Replaces the whole catalogue. Field 0 is the name, 1 the price, 2 its for-all flag, 3 to 7 the
// LAB columns and 8 the show-in value. The fields "10#0#1#from##5#0#111" after a name give price
// 10, flag 0, LAB 1, way "from", no LAB ID, LAB price 5, LAB flag 0 and "111".
void Read_Procedures(Practice_Settings& s, QString element, Left_Out* out = nullptr) {
    // The order is that of fields 3 to 7 in the record; Write_Procedures lists the same columns in
    // the same order.
    Class_My_List* rest[] = {&s.Proc_LAB_List, &s.Proc_LAB_Way_List, &s.Proc_LAB_ID_List,
                             &s.Proc_LAB_Price_List, &s.Proc_LAB_For_All_List};
    s.Proc_Name_List.Clear();
    s.Proc_Price_List.Clear();
    s.Proc_Price_For_All_List.Clear();
    for (Class_My_List* c : rest) c->Clear();
    s.Proc_Show_In_List.Clear();
    if (element.isEmpty()) element = Default_Procedures();
    const auto field = [out](const QStringList& f, int i) {
        return Field(f, i, "procedures", out);
    };
    // Every piece is a procedure, an empty one too (it has no name and is not written back).
    for (const QString& record : element.split(QLatin1Char(';'))) {
        const QStringList f = record.split(QLatin1Char('#'));
        // The name column decides whether there is room. Stopping before the other columns are
        // touched keeps all nine the same length.
        if (!s.Proc_Name_List.AddItem(Plain(field(f, 0)))) break;
        // Prices are money: read as every amount is, so "1e2" or "1,000" is none.
        const QString price = field(f, 1);
        // An empty price stays empty and is not turned into 0; only a text that is not an amount
        // becomes "0".
        Add_Column(s.Proc_Price_List,
                   price.isEmpty() || Money::Is_Number(price) ? price : QStringLiteral("0"));
        Add_Column(s.Proc_Price_For_All_List,
                   field(f, 2) == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"));
        for (int i = 0; i < 5; ++i) Add_Column(*rest[i], field(f, 3 + i));
        const QString show = field(f, 8);
        // A record without field 8, as in the fallback list, gets "111" here, because an empty
        // text is no number.
        Add_Column(s.Proc_Show_In_List, Is_Number(show) ? show : QStringLiteral("111"));
    }
}

// Fields are name, ID, phone, email and message; name and message are Base64, the rest plain. An
// empty element gives one laboratory "unknown" with ID 0. Empty records are skipped here, whereas
// Read_Procedures keeps a row for them.
void Read_Labs(Practice_Settings& s, QString element, Left_Out& out) {
    s.LAB_Name_List.Clear();
    s.LAB_ID_List.Clear();
    s.LAB_Phone_List.Clear();
    s.LAB_Email_List.Clear();
    s.LAB_MSG_List.Clear();
    if (element.isEmpty()) element = Stored(QStringLiteral("unknown")) + QStringLiteral("#0");
    const auto field = [&out](const QStringList& f, int i) { return Field(f, i, "lab", &out); };
    for (const QString& record : element.split(QLatin1Char(';'))) {
        if (record.isEmpty()) continue;
        const QStringList f = record.split(QLatin1Char('#'));
        if (!s.LAB_Name_List.AddItem(Plain(field(f, 0)))) break;
        Add_Column(s.LAB_ID_List, field(f, 1));
        Add_Column(s.LAB_Phone_List, field(f, 2));
        Add_Column(s.LAB_Email_List, field(f, 3));
        Add_Column(s.LAB_MSG_List, Plain(field(f, 4)));
    }
}

// A list that yields nothing is stored as an empty element, which reads as the default: so
// it reads as the default here already.
void Read_Diseases(Practice_Settings& s, const QString& element, Left_Out& out) {
    s.Disease_List.Clear();
    const QStringList items = element.split(QLatin1Char(','));
    for (int i = 0; i < items.size(); ++i) {
        const QString name = Plain(Field(items, i, "disease", &out));
        if (name.isEmpty()) continue;
        if (!s.Disease_List.AddItem(name)) break;
    }
    // Reached for an absent element as well as for one whose items are all empty, refused or
    // decode to nothing. The built-in items are Base64 too, so they are decoded in the same way.
    if (s.Disease_List.ListCount() == 0)
        for (const QString& item : Default_Diseases().split(QLatin1Char(',')))
            (void)s.Disease_List.AddItem(Plain(item));
}

// The separators are the other way round from procedures and laboratories: "#" parts the payers
// and ";" the fields. The ID is plain and the four fields after it are Base64.
void Read_Payers(Practice_Settings& s, const QString& element, Left_Out& out) {
    s.Payer_ID_List.Clear();
    s.Payer_Name_List.Clear();
    s.Payer_Mobile_List.Clear();
    s.Payer_Telephone_List.Clear();
    s.Payer_Email_List.Clear();
    // Payers have no built-in list, so an empty element leaves the columns empty. Without this
    // return, splitting the empty text would yield one blank payer.
    if (element.isEmpty()) return;
    const auto field = [&out](const QStringList& f, int i) { return Field(f, i, "fin", &out); };
    for (const QString& record : element.split(QLatin1Char('#'))) {
        // The padding makes at least five fields of any record: "7" becomes "7;;;;", an ID with
        // four empty fields. Surplus fields are ignored.
        const QStringList f = (record + QStringLiteral(";;;;")).split(QLatin1Char(';'));
        if (!s.Payer_ID_List.AddItem(field(f, 0))) break;
        Add_Column(s.Payer_Name_List, Plain(field(f, 1)));
        Add_Column(s.Payer_Mobile_List, Plain(field(f, 2)));
        Add_Column(s.Payer_Telephone_List, Plain(field(f, 3)));
        Add_Column(s.Payer_Email_List, Plain(field(f, 4)));
    }
}

// Only the part of a record before the first ";" counts: "Q2FzaA==;1" reads as "Cash". The list is
// never left empty, as "Cash" is put in when no record gives a name.
void Read_Pay_Methods(Practice_Settings& s, const QString& element, Left_Out& out) {
    s.Pay_Method_List.Clear();
    for (const QString& record : element.split(QLatin1Char('#'))) {
        const QStringList f{record.section(QLatin1Char(';'), 0, 0)};
        const QString name = Plain(Field(f, 0, "payment_methods", &out));
        if (name.isEmpty()) continue;
        if (!s.Pay_Method_List.AddItem(name)) break;
    }
    if (s.Pay_Method_List.ListCount() == 0) (void)s.Pay_Method_List.AddItem(QStringLiteral("Cash"));
}

// Gathers the first plain field of the records being written that the file cannot keep.
struct Record_Check {
    // Field hands its value back unchanged even when it is refused, so the writers run to the end
    // and return a text in either case. That text may be used only when Fits is still true.
    bool Fits = true;
    Refused_Record_Field First;

    QString Field(const QString& value, const QString& entry, const char* field) {
        const QString refused = Record_Field_Refused(value);
        // Later refusals are passed over, so First keeps naming the first offending entry in
        // writing order.
        if (!refused.isEmpty() && Fits) {
            Fits = false;
            First = {entry, QString::fromLatin1(field), refused};
        }
        return value;
    }
};

// Fields 1 to 8 of a procedure, by the catalogue's column captions.
const char* const Procedure_Fields[8] = {
    "Price from patient", "Price from patient", "LAB",       "From/To", "Default LAB",
    "Price paid to LAB",  "Price paid to LAB",  "Appears in"};

// Rows without a name are dropped. Only the name is encoded; the eight other fields go out plain
// and are therefore checked for separators and markup.
QString Write_Procedures(const Practice_Settings& s, Record_Check& check) {
    // Fields 1 to 8 in record order. Procedure_Fields runs parallel to this array, so a refused
    // value is reported under the caption of its own column.
    const Class_My_List* rest[] = {&s.Proc_Price_List,       &s.Proc_Price_For_All_List,
                                   &s.Proc_LAB_List,         &s.Proc_LAB_Way_List,
                                   &s.Proc_LAB_ID_List,      &s.Proc_LAB_Price_List,
                                   &s.Proc_LAB_For_All_List, &s.Proc_Show_In_List};
    QStringList records;
    for (int i = 0; i < s.Proc_Name_List.ListCount(); ++i) {
        const QString name = s.Proc_Name_List.List(i);
        if (name.isEmpty()) continue;
        QStringList fields{Stored(name)};
        for (int f = 0; f < 8; ++f)
            fields << check.Field(rest[f]->List(i), name, Procedure_Fields[f]);
        records << fields.join(QLatin1Char('#'));
    }
    // An empty element would be read as Default_Procedures, a different list, so an empty
    // catalogue is written out as the fallback, which Load_Info_Settings also takes for a
    // catalogue without names.
    return records.isEmpty() ? Fallback_Procedures() : records.join(QLatin1Char(';'));
}

// Writes the five fields in the order Read_Labs expects. Name and message are encoded and need no
// check; ID, phone and email are plain and go through it.
QString Write_Labs(const Practice_Settings& s, Record_Check& check) {
    QStringList records;
    for (int i = 0; i < s.LAB_Name_List.ListCount(); ++i) {
        const QString name = s.LAB_Name_List.List(i);
        if (name.isEmpty()) continue;
        records << QStringList{Stored(name), check.Field(s.LAB_ID_List.List(i), name, "ID"),
                               check.Field(s.LAB_Phone_List.List(i), name, "Phone:"),
                               check.Field(s.LAB_Email_List.List(i), name, "Email:"),
                               Stored(s.LAB_MSG_List.List(i))}
                       .join(QLatin1Char('#'));
    }
    if (records.isEmpty()) {
        // Not added to the columns: the next save without laboratories takes another number.
        const QString name = QStringLiteral("Default LAB");
        // The three closing "#" stand for an empty phone, email and message, which makes up the
        // five fields.
        return Stored(name) + QLatin1Char('#') +
               check.Field(New_IN(QStringLiteral("default lab id")), name, "ID") +
               QStringLiteral("###");
    }
    return records.join(QLatin1Char(';'));
}

// Unlike the other lists, a row without a name is written as well. The ID is the one plain field,
// and it also names the entry in a refusal when the name is empty.
QString Write_Payers(const Practice_Settings& s, Record_Check& check) {
    QStringList records;
    for (int i = 0; i < s.Payer_ID_List.ListCount(); ++i) {
        const QString id = s.Payer_ID_List.List(i);
        const QString name = s.Payer_Name_List.List(i);
        records << QStringList{check.Field(id, name.isEmpty() ? id : name, "ID"), Stored(name),
                               Stored(s.Payer_Mobile_List.List(i)),
                               Stored(s.Payer_Telephone_List.List(i)),
                               Stored(s.Payer_Email_List.List(i))}
                       .join(QLatin1Char(';'));
    }
    return records.join(QLatin1Char('#'));
}

// The separator has to be the one the list's reader splits at: "," for diseases, "#" for payment
// methods.
QString Stored_Items(const Class_My_List& list, QChar separator) {
    QStringList items;
    for (int i = 0; i < list.ListCount(); ++i) items << Stored(list.List(i));
    return items.join(separator);
}

// A file about to be replaced whose seal is broken is kept beside it first, so nothing it
// holds is lost. False when it cannot be read or kept.
bool Keep_Broken_File(const QString& path) {
    // A file that does not exist yet, as at the first save, leaves nothing to keep and does not
    // hold up the save.
    if (!QFileInfo::exists(path)) return true;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    // The raw bytes are taken apart from the text read below, so the copy is exactly what was on
    // disk, whatever decoding the text goes through.
    const QByteArray bytes = f.readAll();
    f.close();
    const QString text = Module_IO::Read_File(path, true, true);
    if (text.isEmpty() || Verify_Seal(text, QString())) return true;
    const QString base = path + QStringLiteral(".broken-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    // The name carries the time to the second. If that name is taken, "-1", "-2" and so on are
    // tried, so an earlier copy is never overwritten.
    QString copy = base;
    for (int i = 1; QFileInfo::exists(copy); ++i)
        copy = base + QLatin1Char('-') + QString::number(i);
    return Module_IO::Write_File_Bytes(copy, bytes);
}

// One row of the built-in catalogue: a plain name and the letter under which Pattern_Fields keeps
// its other fields.
struct Procedure_Default {
    const char* Name;
    char Pattern;
};

// Fields 1 to 8 of a built-in procedure, by pattern letter.
QString Pattern_Fields(char pattern) {
    // Each text holds eight fields and so exactly seven "#". Pattern A, "#1#0#####100", is an
    // empty price, for-all flag 1, LAB 0, four empty fields and "100". A "#" too many or too few
    // would shift the later columns at reading.
    switch (pattern) {
        case 'A':
            return QStringLiteral("#1#0#####100");
        case 'B':
            return QStringLiteral("10#0#0#####110");
        case 'C':
            return QStringLiteral("#1#0#####0");
        case 'D':
            return QStringLiteral("10#1#0#####110");
        case 'E':
            return QStringLiteral("10#0#1#from##5#0#111");
        case 'F':
            return QStringLiteral("#1#1#from###0#101");
        case 'G':
            return QStringLiteral("10#1#1#from##5#1#11");
        case 'H':
            return QStringLiteral("10#1#1#from###0#11");
        case 'I':
            return QStringLiteral("10#0#1#from##5#0#11");
        case 'J':
            return QStringLiteral("10#1#1#from##5#0#1");
        case 'K':
            return QStringLiteral("#1#1#to####101");
        // Taken for L and for any letter not listed above.
        default:
            return QStringLiteral("#0#0#####100");  // L
    }
}

}  // namespace

// Replaces the catalogue of the given settings; an empty text gives the built-in one. Values
// holding markup are dropped without a message, as no Left_Out is passed.
void Parse_Procedures_String(Practice_Settings& settings, const QString& text) {
    Read_Procedures(settings, text);
}

void Parse_Procedures_String(const QString& text) {
    Read_Procedures(State().Settings, text);
}

// Empty means that a field was refused. It cannot mean an empty catalogue, since that is written
// as the fallback list.
QString Build_Procedures_String(const Practice_Settings& settings) {
    Record_Check check;
    const QString text = Write_Procedures(settings, check);
    return check.Fits ? text : QString();
}

QString Build_Procedures_String() {
    return Build_Procedures_String(State().Settings);
}

// Gives the list in stored form, as it would stand in the "procedures" element, so Read_Procedures
// can take it in place of an absent one.
QString Default_Procedures() {
    static const Procedure_Default list[] = {
        {"Removal of broken file", 'A'},
        {"Adhesion", 'B'},
        {"Amalgam filling", 'B'},
        {"Buccle tube", 'A'},
        {"Cleaning and shaping", 'C'},
        {"Polish", 'D'},
        {"Crown removal", 'B'},
        {"Laser whitening", 'D'},
        {"Rubber replacement", 'D'},
        {"Calcium hydroxide lining", 'A'},
        {"Temporary crown", 'A'},
        {"Metal trial", 'A'},
        {"Preparation", 'A'},
        {"Final delivery", 'A'},
        {"E-max", 'E'},
        {"Wax ridges", 'F'},
        {"Bracket bonding", 'A'},
        {"Partial denture", 'G'},
        {"Full denture", 'H'},
        {"Flexible denture", 'G'},
        {"PFM Porcelain-on-metal crown", 'I'},
        {"Home bleaching", 'D'},
        {"Broken instrument bypass", 'A'},
        {"Lower orthodontics", 'D'},
        {"Clear aligners", 'D'},
        {"Upper orthodontics", 'D'},
        {"Removable orthodontics", 'D'},
        {"Scaling", 'D'},
        {"Canal cleaning", 'A'},
        {"Caries cleaning", 'A'},
        {"PFM Porcelain-on-metal bridge", 'I'},
        {"Zirconium bridge", 'I'},
        {"Metal bridge", 'I'},
        {"Temporary bridge", 'J'},
        {"Root canal filling", 'A'},
        {"Retainer", 'G'},
        {"Fallen brace", 'B'},
        {"Canal filling", 'A'},
        {"GIC basal filling", 'A'},
        {"MTA basal filling", 'A'},
        {"Composite filling", 'B'},
        {"Suture", 'B'},
        {"Implant", 'B'},
        {"Cast impression", 'A'},
        {"Radiography", 'D'},
        {"Final impression", 'A'},
        {"Primary impression", 'A'},
        {"Alginate impression", 'A'},
        {"Margin impression", 'A'},
        {"Rubber impression", 'A'},
        {"Wax bite", 'K'},
        {"Access cavity preparation", 'A'},
        {"Veneer", 'E'},
        {"Gingival cutting", 'D'},
        {"Extraction", 'B'},
        {"Surgical extraction", 'B'},
        {"Temporary extraction", 'B'},
        {"Endodontic of living teeth", 'B'},
        {"Endodontic of decayed teeth", 'B'},
        {"Endodontic of temporary teeth", 'B'},
        {"Intermaxillary rubber", 'A'},
        {"Fiber post", 'A'},
        {"Casted post", 'E'},
        {"Palatal Expanders", 'G'},
        {"Indirect pulp capping", 'A'},
        {"Direct pulp capping", 'L'},
    };
    QStringList records;
    for (const Procedure_Default& p : list)
        records << Stored(QString::fromLatin1(p.Name)) + QLatin1Char('#') +
                       Pattern_Fields(p.Pattern);
    return records.join(QLatin1Char(';'));
}

// Used for a catalogue that has no named procedure, while Default_Procedures stands in for an
// absent or empty element.
QString Fallback_Procedures() {
    static const char* const names[] = {
        "Clean canals",
        "Composite filings",
        "GIC filing",
        "Temporary filing",
        "Preparation",
        "Adhesive",
        "Impression",
        "primary imp",
        "Extract",
        "Surgical extract",
        "Fiber Post",
        "Scaling",
        "Polishing",
        "Crown",
        "Ortho up",
        "Ortho Down",
        "Put brackets",
        "Obturation",
        "Cementation",
        "Endo",
        "Fix",
        "Bracket out",
        "Change Brackets",
        "Crystals",
        "Clean carry",
        "Retreatment",
        "Ortho fashin Up",
        "X-Ray",
        "Veneer",
        "Card",
        "Intrajaw elastic",
        "Implant",
    };
    // The first record fills fields 1 to 7: price 5, flag 0, LAB 1, "from", LAB ID 234, LAB price
    // 3, flag 0. Field 8 is missing and reads as "111".
    QStringList records{Stored(QStringLiteral("Open access")) +
                        QStringLiteral("#5#0#1#from#234#3#0")};
    // Seven "#" make fields 1 to 7 empty. Read_Procedures turns them into no price, for-all flag 0
    // and empty LAB columns, with "111" for the missing field 8.
    for (const char* name : names)
        records << Stored(QString::fromLatin1(name)) + QStringLiteral("#######");
    return records.join(QLatin1Char(';'));
}

QString Default_Diseases() {
    static const char* const names[] = {
        "AIDS",
        "Alcohol",
        "Bronchitis",
        "Diabetes",
        "Thyroid problems",
        "Tobacco",
        "allergy",
        "anemia",
        "arthritis",
        "artificial (prosthetic) heart valve",
        "asthma",
        "breastfeeding",
        "gnash",
        "gum bleed",
        "heart attack",
        "heart murmur",
        "hepatitis",
        "high blood pressure",
        "jaundice",
        "jaw problem",
        "joint replacement",
        "kidney trouble",
        "latex allergy",
        "local anethetic allergy",
        "low blood pressure",
        "metals allergy",
        "migrains",
        "pacemaker",
        "pencillin allergy",
        "persistent swollen glands in neck",
        "pregnant",
        "rheumatic fever",
        "sinus trouble",
        "sleep disorders",
        "snore",
        "stomach ulcers",
        "teeth sensitivity",
        "theumatic heart",
        "tuberculosis",
        "venereal",
        "ulcer",
        "Hemorrhagic diseases",
        "Lupus",
    };
    // Joined with ",", the separator Read_Diseases splits at, and encoded like the items of a
    // saved list.
    QStringList items;
    for (const char* name : names) items << Stored(QString::fromLatin1(name));
    return items.join(QLatin1Char(','));
}

// The five columns are copied together because a payer is one row across all of them; leaving one
// out would pair names with other payers' details.
void Copy_Payers(const Practice_Settings& from, Practice_Settings& to) {
    to.Payer_ID_List = from.Payer_ID_List;
    to.Payer_Name_List = from.Payer_Name_List;
    to.Payer_Mobile_List = from.Payer_Mobile_List;
    to.Payer_Telephone_List = from.Payer_Telephone_List;
    to.Payer_Email_List = from.Payer_Email_List;
}

// Gives an empty text when the installation file has no usable value; admin_hsh then stays empty
// after the load.
QString Initial_Admin_Hash() {
    const QString hash =
        Module_IO::Get_Tag_Value_From_File(State().Data_Root + QStringLiteral("files/install.kv1"),
                                           QStringLiteral("admin_hsh"), QString())
            .trimmed();
    // Stored in Info.KV1 as it stands, so it must be a value that file can hold.
    return Module_IO::Holds_Markup(hash) ? QString() : hash;
}

// Only the account identifier, name and email are emptied up front. When the file is missing,
// empty or has a broken seal, the load ends early with these three blank, and every other setting,
// the lists included, keeps what it held before.
void Load_Info_Settings() {
    App_State& st = State();
    Practice_Settings& s = st.Settings;
    s.vostid.clear();
    s.name.clear();
    s.email.clear();

    const QString path = st.Data_Root + QStringLiteral("Info.KV1");
    const QString text =
        QFileInfo(path).isFile() ? Module_IO::Read_File(path, true, true) : QString();
    if (text.isEmpty()) return;
    // The seal is checked before any value is taken, so a changed file cannot set some of the
    // settings and not others.
    if (!Verify_Seal(text, QString())) {
        Show_Plain_Message(QStringLiteral("error The data has been changed illegally."));
        return;
    }
    // Each value is read once here as the file can hold it: line breaks, which the writer
    // removes, are dropped, and a value holding markup is left out (its default), so what a
    // save writes reads back as it was taken. An element that starts inside another one's
    // value is not taken for it.
    Left_Out left_out;
    // Gives the element without its line breaks but does not reject markup. The lists use it
    // directly and test field by field, so one bad field does not cost the whole list.
    const auto raw = [&](const char* name, const QString& default_value) {
        bool passed_over = false;
        QString v = Module_IO::Get_Whole_Tag_Value(text, QString::fromLatin1(name), default_value,
                                                   &passed_over);
        if (passed_over) left_out.Add(QString::fromLatin1(name));
        v.remove(QLatin1Char('\n'));
        return v;
    };
    // An empty value reads as its default too: the writer leaves it out, so the next
    // reading would find it absent.
    const auto get = [&](const char* name, const QString& default_value = QString()) {
        // A value with markup is noted under its element's name and replaced by the default, so
        // the load goes on with the remaining elements.
        const QString v = raw(name, default_value);
        if (v.isEmpty()) return default_value;
        if (!Module_IO::Holds_Markup(v)) return v;
        left_out.Add(QString::fromLatin1(name));
        return default_value;
    };

    // The account identifier starts every number the program issues, which records and
    // lines split at their separators: one of more than digits is damaged.
    s.vostid = get("vostid");
    QString damaged_vostid;
    // damaged_vostid is empty before the swap, so this both blanks the setting and keeps the bad
    // value for the message at the end. An absent identifier leaves both empty and causes no
    // message.
    if (!Is_Account_Identifier(s.vostid)) std::swap(damaged_vostid, s.vostid);
    s.name = get("name");
    s.email = get("email");
    s.phone = get("phone");
    s.country = get("country");
    s.upload_pw = get("upload_pw");
    s.w_vost_id = get("w_vost_id");
    // Comes after the identifier has been checked, so a damaged one is not carried over into this
    // setting.
    if (s.w_vost_id.isEmpty()) s.w_vost_id = s.vostid;
    s.w_pw = get("w_pw");
    s.admin_hsh = get("admin_hsh");
    s.auth_code = get("auth_code");
    const Core_Hooks& hooks = Hooks();
    // Needs the country read above; its dial code is only the default for a file that gives no
    // code of its own.
    const QString dial = Country_Dial_Code(s.country);
    s.mobile_country_code = get("mobile_country_code", dial);
    s.mobile_country_code_start_with = get("mobile_country_code_start_with", QStringLiteral("09"));
    // The value held before the load is passed as prior and is used when the file's number does
    // not fit an int.
    s.main_look_for_timer_delay = Read_Int(get("main_look_for_timer_delay"),
                                           s.main_look_for_timer_delay, {200, 1, 2000, false});
    s.time_zone = get("time_zone");
    s.currency = Plain(get("currency"));
    s.msg_auto_hide_delay =
        Read_Int(get("msg_auto_hide_delay"), s.msg_auto_hide_delay, {3000, 1000, 10000, false});
    s.login_pw = get("login_pw");
    // The four http values are clipped to 100000 when they are too large, while the two delays
    // above fall back to their defaults. A negative value gives the default in each case.
    s.http_connect = Read_Int(get("http_connect"), s.http_connect, {60000, 0, 100000, true});
    s.http_receive = Read_Int(get("http_receive"), s.http_receive, {30000, 0, 100000, true});
    s.http_resolve = Read_Int(get("http_resolve"), s.http_resolve, {0, 0, 100000, true});
    s.http_send = Read_Int(get("http_send"), s.http_send, {30000, 0, 100000, true});
    s.http_protocol = get("http_protocol", Default_Protocol);
    // A known protocol keeps the letter case it has in the file; only an unknown one is replaced.
    if (s.http_protocol.compare(Default_Protocol, Qt::CaseInsensitive) != 0 &&
        s.http_protocol.compare(Other_Protocol, Qt::CaseInsensitive) != 0)
        s.http_protocol = Default_Protocol;
    s.backup_start_at_startup = get("backup_start_at_startup", QStringLiteral("1"));
    s.backup_local_path = Plain(get("backup_local_path"));
    // The hook is optional. It is handed the value after the range check, not the text of the
    // file.
    if (hooks.Set_Look_For_Timer_Delay) hooks.Set_Look_For_Timer_Delay(s.main_look_for_timer_delay);

    // The catalogues leave out single values that hold markup, not the whole list.
    Read_Procedures(s, raw("procedures", QString()), &left_out);
    // A catalogue without a named procedure is saved as the fallback list: so it reads as
    // that list here already, and the next reading finds what this one took.
    bool named = false;
    // Looks for one non-empty name. An element such as ";" is not empty, so it escapes the
    // built-in default and yields rows without names.
    for (int i = 0; i < s.Proc_Name_List.ListCount() && !named; ++i)
        named = !s.Proc_Name_List.List(i).isEmpty();
    if (!named) Read_Procedures(s, Fallback_Procedures());
    Read_Labs(s, raw("lab", QString()), left_out);
    Read_Diseases(s, raw("disease", QString()), left_out);
    Read_Payers(s, raw("fin", QString()), left_out);
    Read_Pay_Methods(s, raw("payment_methods", QString()), left_out);

    // Only fills a gap: a hash present in Info.KV1 is kept, and the installation file is not
    // consulted.
    if (s.admin_hsh.isEmpty()) s.admin_hsh = Initial_Admin_Hash();
    // Both messages wait until all settings are in place, so by the time one is shown the load is
    // complete.
    if (!damaged_vostid.isEmpty())
        Show_Plain_Message(
            Module_LNG::Translate(QStringLiteral("The practice's account identifier in the "
                                                 "settings is damaged (it may hold only "
                                                 "digits), so it was left out: %1"))
                .arg(damaged_vostid));
    if (!left_out.Names.isEmpty())
        Show_Plain_Message(
            Module_LNG::Translate(QStringLiteral("Some practice settings held text that cannot be "
                                                 "stored and were left out: %1"))
                .arg(left_out.Names.join(QStringLiteral(", "))));
}

// Returns the first character that cannot be stored, or an empty text when the value fits: "5;3"
// gives ";". A carriage return is reported as "\n" too, so callers have one value for both line
// breaks.
QString Record_Field_Refused(const QString& value) {
    for (const QChar c : value) {
        // The records split at ";" and "#" (the payers the other way round); markup would end
        // the element early; the one-line file drops a line break.
        if (c == QLatin1Char(';') || c == QLatin1Char('#') || c == QLatin1Char('<') ||
            c == QLatin1Char('>'))
            return QString(c);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) return QStringLiteral("\n");
    }
    return {};
}

bool Save_Settings_Change(const std::function<void(Practice_Settings&)>& change,
                          Refused_Record_Field* refused) {
    // The change is made on the live settings because Save_Info_Settings writes those. If the save
    // fails, the copy taken beforehand is put back whole, so memory does not run ahead of the
    // file. An empty change simply saves what is there.
    Practice_Settings& live = State().Settings;
    const Practice_Settings before = live;
    if (change) change(live);
    if (Save_Info_Settings(refused)) return true;
    live = before;
    return false;
}

bool Save_Info_Settings(Refused_Record_Field* refused) {
    // Cleared first, so that after a false result a filled *refused means a field to correct, and
    // an empty one means the old file could not be kept or the new one not written.
    if (refused) *refused = {};
    App_State& st = State();
    const Practice_Settings& s = st.Settings;
    QString t = QStringLiteral(
        "<file_type>vostrika_info</file_type>\r\n<file_version>1</file_version>\r\n"
        "<contents>\r\n");
    const auto add = [&t](const char* name, const QString& value) {
        t += Element(QString::fromLatin1(name), value) + QStringLiteral("\r\n");
    };
    add("vostid", s.vostid);
    add("name", s.name);
    add("email", s.email);
    add("phone", s.phone);
    add("country", s.country);
    add("upload_pw", s.upload_pw);
    add("w_vost_id", s.w_vost_id);
    add("w_pw", s.w_pw);
    add("admin_hsh", s.admin_hsh);
    add("auth_code", s.auth_code);
    add("mobile_country_code", s.mobile_country_code);
    add("mobile_country_code_start_with", s.mobile_country_code_start_with);
    add("main_look_for_timer_delay", QString::number(s.main_look_for_timer_delay));
    add("time_zone", s.time_zone);
    // Currency and backup path are encoded, as Load_Info_Settings decodes both with Plain. The
    // neighbouring values are written as they stand.
    add("currency", Stored(s.currency));
    add("msg_auto_hide_delay", QString::number(s.msg_auto_hide_delay));
    // Only the written text is trimmed; the live setting keeps its spaces until the next load.
    add("login_pw", Trim_Spaces(s.login_pw));
    add("http_connect", QString::number(s.http_connect));
    add("http_receive", QString::number(s.http_receive));
    add("http_resolve", QString::number(s.http_resolve));
    add("http_send", QString::number(s.http_send));
    add("http_protocol", s.http_protocol);
    add("backup_start_at_startup", s.backup_start_at_startup);
    add("backup_local_path", Stored(s.backup_local_path));
    // One check serves the three lists with plain fields, so the first refusal among procedures,
    // laboratories and payers, in that order, is the one reported.
    Record_Check check;
    add("procedures", Write_Procedures(s, check));
    add("lab", Write_Labs(s, check));
    add("disease", Stored_Items(s.Disease_List, QLatin1Char(',')));
    add("fin", Write_Payers(s, check));
    // A record split at the next reading would lose or double an entry for good.
    if (!check.Fits) {
        // Leaving here means that neither the existing file nor a copy of it has been touched.
        if (refused) *refused = check.First;
        return false;
    }
    add("payment_methods", Stored_Items(s.Pay_Method_List, QLatin1Char('#')));
    t += QStringLiteral("</contents>");
    // Empty elements have to go before the seal is computed, since the seal covers the text as it
    // will be stored. What is removed here reads as its default at the next load.
    t = Seal_Hash(Module_IO::Remove_Empty_Tags(t));

    const QString path = st.Data_Root + QStringLiteral("Info.KV1");
    // Has to come before the write, which replaces the only other copy. If the broken file cannot
    // be kept, the save is given up.
    if (!Keep_Broken_File(path)) return false;
    return Module_IO::Write_File(path, t, false);
}

}  // namespace Module_Fun
