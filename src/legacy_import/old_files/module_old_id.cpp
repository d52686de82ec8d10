/*
 * Fills the identity members of a patient record from the text of the older ID.KV0. A table drives
 * the work: each row tells where a field stands, whether it is coded, which rule shapes it and
 * which member takes the result. Fill_Old_Identity walks the rows, cuts out each raw field, has
 * Apply decode and shape it, and stores what comes back. A missing line or field counts as empty
 * text, so each row still writes its member.
 */
#include "legacy_import/old_files/module_old_id.h"

#include <QStringList>
#include <array>

#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"

namespace Module_Old_ID {

namespace {

using Module_Old_Fun::Code_Page;
using R = Class_Patient_Info;

// The rules also settle what an empty or missing field becomes: Date gives "", Flag gives "1",
// Lock gives "0" and Gender gives "male". Flag and Lock therefore fall to opposite sides on
// unexpected text, and one cannot stand in for the other.
enum class Rule {
    Text,     // the field, decoded when coded
    Date,     // the decoded field as "yyyy/mm/dd", "" when it is no date
    Flag,     // "0" only for a field exactly "0" (decoded first when coded)
    Caption,  // decoded and translated; the default word when empty; ":" at the end
    Lock,     // "1" only for a decoded field exactly "1"
    Gender,   // "female" only for a whole line exactly "1"
};

// Where a field stands: its line, and its position in the line split at "#"; -1 takes the
// whole line, and Before_Dollar splits only the part of the line before its first "$".
struct Field {
    const char* Reader;
    int Line, Index;
    bool Coded, Before_Dollar;
    Rule How;
    // Read by the Caption rule alone; the rows with other rules leave it "".
    const char* Default_Word;
    // A plain function pointer, so one table can hold setters for different members.
    void (*Store)(R&, const QString&);
};

// The member is a template argument, which makes each use a separate function that carries no
// state and fits Field::Store. The member must be assignable from a QString.
template <auto Member>
void Set(R& r, const QString& v) {
    r.*Member = v;
}

// ID.KV0 as the older generation wrote it, one row per member it fills.
const std::array<Field, 40>& Fields() {
    // The size must match the number of rows. Too many rows do not compile, but too few leave
    // zeroed entries at the end, whose null Store would be called by Fill_Old_Identity. The table
    // is built once, on the first call.
    static const std::array<Field, 40> table{{
        {"Old_ID_First_Name", 0, 0, true, false, Rule::Text, "", &Set<&R::Patient_ID_First_Name>},
        {"Old_ID_Create_VostID", 0, 1, true, false, Rule::Text, "",
         &Set<&R::Patient_ID_Create_VostID>},
        {"Old_ID_Create_VostID_Name", 0, 2, true, false, Rule::Text, "",
         &Set<&R::Patient_ID_Create_VostID_Name>},
        {"Old_ID_Create_UserName", 0, 3, true, false, Rule::Text, "",
         &Set<&R::Patient_ID_Create_UserName>},
        {"Old_ID_Create_UIN", 0, 4, true, false, Rule::Text, "", &Set<&R::Patient_ID_Create_UIN>},
        {"Old_ID_Create_date", 0, 5, true, false, Rule::Date, "", &Set<&R::Patient_ID_Create_date>},
        {"Old_ID_Last_Change_VostID", 0, 6, true, false, Rule::Text, "",
         &Set<&R::Patient_ID_Last_Change_VostID>},
        {"Old_ID_Last_Change_VostID_Name", 0, 7, true, false, Rule::Text, "",
         &Set<&R::Patient_ID_Last_Change_VostID_Name>},
        {"Old_ID_Last_Changeun", 0, 8, true, false, Rule::Text, "",
         &Set<&R::Patient_ID_Last_Changeun>},
        {"Old_ID_Last_Changeuin", 0, 9, true, false, Rule::Text, "",
         &Set<&R::Patient_ID_Last_Changeuin>},
        {"Old_ID_Last_Changedate", 0, 10, true, false, Rule::Date, "",
         &Set<&R::Patient_ID_Last_Changedate>},
        {"Old_ID_Lock_Changesid", 0, 11, true, false, Rule::Lock, "",
         &Set<&R::Patient_ID_Lock_Changesid>},
        {"Old_ID_Sur_Name", 1, 0, true, false, Rule::Text, "", &Set<&R::Patient_ID_Sur_Name>},
        {"Old_ID_Father_Name", 1, 1, true, false, Rule::Text, "", &Set<&R::Patient_ID_Father_Name>},
        {"Old_ID_Nick_Name", 2, 0, true, false, Rule::Text, "", &Set<&R::Patient_ID_Nick_Name>},
        {"Old_ID_Nick_Name_Show", 2, 1, false, false, Rule::Flag, "",
         &Set<&R::Patient_ID_Nick_Name_Show>},
        {"Old_ID_Nick_Name_Title", 2, 2, true, false, Rule::Caption, "Nickname",
         &Set<&R::Patient_ID_Nick_Name_Title>},
        {"Old_ID_Gender", 3, -1, false, false, Rule::Gender, "", &Set<&R::Patient_ID_Gender>},
        {"Old_ID_Mobile", 4, 0, true, true, Rule::Text, "", &Set<&R::Patient_ID_Mobile>},
        {"Old_ID_Mobile_Note", 4, 1, true, true, Rule::Text, "", &Set<&R::Patient_ID_Mobile_Note>},
        {"Old_ID_Mobile_Show", 4, 2, false, false, Rule::Flag, "",
         &Set<&R::Patient_ID_Mobile_Show>},
        {"Old_ID_Mobile_Title", 4, 3, true, false, Rule::Caption, "Mobile",
         &Set<&R::Patient_ID_Mobile_Title>},
        {"Old_ID_Telephone", 5, 0, true, false, Rule::Text, "", &Set<&R::Patient_ID_Telephone>},
        {"Old_ID_Telephone_Note", 5, 1, true, false, Rule::Text, "",
         &Set<&R::Patient_ID_Telephone_Note>},
        {"Old_ID_Telephone_Show", 5, 2, false, false, Rule::Flag, "",
         &Set<&R::Patient_ID_Telephone_Show>},
        {"Old_ID_Email", 6, 0, true, false, Rule::Text, "", &Set<&R::Patient_ID_Email>},
        {"Old_ID_Email_Show", 6, 1, false, false, Rule::Flag, "", &Set<&R::Patient_ID_Email_Show>},
        {"Old_ID_Email_Title", 6, 2, true, false, Rule::Caption, "Email",
         &Set<&R::Patient_ID_Email_Title>},
        {"Old_ID_work", 7, 0, true, false, Rule::Text, "", &Set<&R::Patient_ID_work>},
        {"Old_ID_work_Show", 7, 1, false, false, Rule::Flag, "", &Set<&R::Patient_ID_work_Show>},
        {"Old_ID_work_Title", 7, 2, true, false, Rule::Caption, "Work",
         &Set<&R::Patient_ID_work_Title>},
        {"Old_ID_Birthday", 8, 0, false, false, Rule::Text, "", &Set<&R::Patient_ID_Birthday>},
        {"Old_ID_Birthday_Show", 8, 1, false, false, Rule::Flag, "",
         &Set<&R::Patient_ID_Birthday_Show>},
        {"Old_ID_Adress", 9, 0, true, false, Rule::Text, "", &Set<&R::Patient_ID_Adress>},
        {"Old_ID_Adress_Show", 9, 1, false, false, Rule::Flag, "",
         &Set<&R::Patient_ID_Adress_Show>},
        {"Old_ID_Adress_Title", 9, 2, true, false, Rule::Caption, "Adress",
         &Set<&R::Patient_ID_Adress_Title>},
        {"Old_ID_Note", 10, 0, true, false, Rule::Text, "", &Set<&R::Patient_ID_Note>},
        {"Old_ID_Note_Show", 10, 1, true, false, Rule::Flag, "", &Set<&R::Patient_ID_Note_Show>},
        {"Old_ID_Note_Title", 10, 2, true, false, Rule::Caption, "Note",
         &Set<&R::Patient_ID_Note_Title>},
        {"Old_ID_IMG", 11, -1, false, false, Rule::Text, "", &Set<&R::Patient_ID_IMG>},
    }};
    return table;
}

QString Apply(const Field& f, const QString& raw, Code_Page page) {
    // Plain words pass through the decoder unchanged, so a coded row also accepts a field that was
    // never coded. Digits do not: a coded "0" is written "048", while a plain "0" would be read as
    // code 0 and no longer equal "0". Rows whose field is plain digits must therefore have Coded
    // off.
    const QString value = f.Coded ? Module_Old_Fun::Old_Decode_Codes(raw, page) : raw;
    switch (f.How) {
        case Rule::Text:
            return value;
        case Rule::Date:
            return Module_Old_Fun::Old_YMD(value);
        case Rule::Flag:
            return value == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1");
        case Rule::Lock:
            return value == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
        case Rule::Gender:
            return value == QLatin1String("1") ? QStringLiteral("female") : QStringLiteral("male");
        case Rule::Caption: {
            QString caption = Module_LNG::Translate(value);
            // The default word steps in when the translation comes out empty, and is translated as
            // well, so the caption follows the user's language.
            if (caption.isEmpty())
                caption = Module_LNG::Translate(QString::fromLatin1(f.Default_Word));
            // A caption that already ends in a colon is kept as it is: "Mobile" becomes "Mobile:",
            // and "Mobile:" does not gain a second one.
            if (!caption.endsWith(QLatin1Char(':'))) caption += QLatin1Char(':');
            return caption;
        }
    }
    // Reached only by a value outside the listed rules, since each case returns.
    return value;
}

}  // namespace

void Fill_Old_Identity(Class_Patient_Info& r, const QString& id_text, Code_Page page) {
    const QStringList lines = Module_Old_Fun::Old_Lines(id_text);
    for (const Field& f : Fields()) {
        // A copy, because the cut below must not touch the line that other rows still read whole.
        QString line = lines.value(f.Line);
        // The same line is read in two ways. From "a#b$c#1#d", the rows with Before_Dollar see
        // "a#b" and take "a" and "b"; the other rows split the whole line into "a", "b$c", "1" and
        // "d" and take the last two. Without the cut the second field would be "b$c", and the "$"
        // would also keep it from being decoded.
        if (f.Before_Dollar) {
            const qsizetype dollar = line.indexOf(QLatin1Char('$'));
            if (dollar >= 0) line.truncate(dollar);
        }
        // An index past the last piece gives "", so shorter lines need no check of their own. A
        // whole-line row keeps any "#" in its value.
        const QString raw = f.Index < 0 ? line : line.split(QLatin1Char('#')).value(f.Index);
        f.Store(r, Apply(f, raw, page));
    }
}

}  // namespace Module_Old_ID
