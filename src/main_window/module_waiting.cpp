/*
 * Turns the service's waiting-room text into rows for the panel, and one row into a patient
 * record. Read_Waiting_File supplies the decoded text, Parse_Waiting_List cuts it into entries,
 * and the other functions work on such an entry or its data field, which stays encoded until
 * Decode_New_Person opens it. Known patients are named from the patient table, so the table's
 * state decides what a parse gives. Create_Waiting_Patient writes to that same table and leaves
 * the entry id in the record, which is how a second call for the entry is recognised.
 */
#include "main_window/module_waiting.h"

#include <QFileInfo>
#include <QStringList>

#include "core/app_state.h"
#include "core/class_my_list.h"
#include "core/module_base64.h"
#include "core/module_dates.h"
#include "core/module_fun_helpers.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"

namespace Module_Waiting {

namespace {

// An empty field is an empty text; anything else must decode.
bool Is_Base64(const QString& field) {
    // Text that is not blank but decodes to no bytes counts as not Base64. Blanks alone pass as an
    // empty field.
    return field.trimmed().isEmpty() || !Module_Base64::Base64_To_Bytes(field).isEmpty();
}

bool All_Base64(const QStringList& fields) {
    for (const QString& f : fields)
        if (!Is_Base64(f)) return false;
    return true;
}

// Pads to eleven fields, so that Decode_New_Person can index 0 to 10 without a check: a text of
// three fields gains eight empty ones. Fields past the eleventh stay in the list and are not read.
QStringList Person_Fields(const QString& data) {
    QStringList fields = data.split(QLatin1Char('@'));
    while (fields.size() < 11) fields << QString();
    return fields;
}

QString Person_Name(const New_Person& p) {
    // Both blanks always, as the service's page shows a name with parts left out.
    return p.First_Name + QLatin1Char(' ') + p.Father_Name + QLatin1Char(' ') + p.Sur_Name;
}

QString Patient_Name(const QString& pin) {
    const int index = Module_Profile::Patient_Index_By_PIN(pin).toInt();
    const Class_Patient_Info* p = index >= 0 ? Module_Profile::Patient(index) : nullptr;
    return p ? p->Patient_ID_Complete_Name()
             : Module_LNG::Translate(QStringLiteral("Unknown patient"));
}

// The entry id as the patient file gives it back: Note_Internal is stored text, whose
// reading drops outer blanks, so an id is compared and kept in that form.
QString Stored_Id(const QString& entry_id) {
    return Module_Base64::Base64_Decode(Module_Base64::Base64_Encode(entry_id, false));
}

// Walks the whole table and passes over empty slots. The id must already be in the form Stored_Id
// gives, since it is compared exactly with Note_Internal.
bool Made_Before(const QString& entry_id) {
    const int count = Module_Profile::Patient_Count();
    for (int i = 0; i < count; ++i) {
        const Class_Patient_Info* p = Module_Profile::Patient(i);
        if (p && p->Note_Internal == entry_id) return true;
    }
    return false;
}

// The year of birth of someone aged that many whole years; 32 years for an age that is
// not a number.
int Birth_Year(const QString& age, int this_year) {
    // Three characters at most keeps toInt far from overflow, and the digit test turns away signs
    // and blanks. With this_year 2024, "45" gives 1979, while "", "-5" and "1000" all give 2024 -
    // 32 = 1992.
    bool digits = !age.isEmpty() && age.size() <= 3;
    for (const QChar c : age) digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    return this_year - (digits ? age.toInt() : 32);
}

}  // namespace

New_Person Decode_New_Person(const QString& data) {
    const QStringList f = Person_Fields(data);
    const auto d = [&f](int i) { return Module_Base64::Base64_Decode(f[i]); };
    // The values go in by position, so this order must match the order in which New_Person
    // declares its members.
    return New_Person{d(0), d(1), d(2), d(3), d(4), d(5), d(6), d(7), d(8), d(9), d(10)};
}

Waiting_List Parse_Waiting_List(const QString& text) {
    Waiting_List list;
    // Without slots no PIN could be matched to a name, so "p" rows are dropped rather than shown
    // as unknown patients.
    const bool patients_loaded = Module_Profile::Patient_Count() != 0;
    for (const QString& item : text.split(QLatin1Char('#'), Qt::SkipEmptyParts)) {
        // Empty fields are kept here, unlike empty items above, because a field is known by its
        // place: id, kind, data, arrival time, note. A message has its text in the third place and
        // needs no more.
        const QStringList f = item.split(QLatin1Char('$'));
        if (f.size() < 2) continue;
        const QString& kind = f[1];
        if (kind == QLatin1String("msg")) {
            if (f.size() < 3 || !Is_Base64(f[2])) continue;
            list.Has_Message = true;
            list.Message = Module_Base64::Base64_Decode(f[2]).trimmed();
            continue;
        }
        const bool person = kind == QLatin1String("n");
        if (!person && kind != QLatin1String("p")) continue;
        if (f.size() < 5 || !Is_Base64(f[4])) continue;
        // Each part is tested by itself, because "@" only separates them. One bad part drops the
        // whole row, while an empty part is accepted.
        if (person && !All_Base64(f[2].split(QLatin1Char('@')))) continue;
        if (!person && !patients_loaded) continue;
        // The cap is tested after the row has passed the other checks, so only a row that would
        // really be added ends the loop. Messages take no place in the count.
        if (list.Entries.size() >= Class_My_List::Max_Items) break;
        Waiting_Entry e;
        e.id = f[0];
        e.kind = kind;
        e.since = f[3];
        e.note = Module_Base64::Base64_Decode(f[4]);
        e.data = f[2];
        e.name = person ? Person_Name(Decode_New_Person(f[2])) : Patient_Name(f[2]);
        list.Entries << e;
    }
    return list;
}

QString Read_Waiting_File() {
    const QString file = State().Data_Root + QStringLiteral("server/waiting.kv1");
    if (!QFileInfo(file).isFile()) return {};
    // The file is Base64 as a whole, and the text inside again holds Base64 fields, so
    // Parse_Waiting_List decodes a second time, field by field.
    return Module_Base64::Base64_Decode(Module_IO::Read_File(file, true, true));
}

QString Waiting_Time_Text(const Waiting_Entry& entry, const QDateTime& now) {
    QString text;
    if (entry.kind == QLatin1String("n"))
        text = Module_LNG::Translate(QStringLiteral("(new)")) + QLatin1Char(' ');
    text += Module_Fun::Relative_Date_Text(entry.since, false, now);
    if (!entry.note.isEmpty()) text += QStringLiteral(" , ") + entry.note;
    return text;
}

QString New_Person_Icon(const QString& data) {
    const New_Person p = Decode_New_Person(data);
    const QString gender =
        p.Gender == QLatin1String("male") ? QStringLiteral("male") : QStringLiteral("female");
    return Module_Profile::Patient_Age_Icon(p.Age, gender, 96);
}

// Makes the record in steps ordered so that an early stop leaves little behind: state and id
// checks, then the PIN, then the slot, the fields and the file. A return with Created false and
// Failure empty means nothing was made and there is no message to show.
Creation Create_Waiting_Patient(const Waiting_Entry& entry, const QDateTime& now) {
    Creation result;
    // A record made while no database is open, or while one is read in, would belong to
    // no database or be lost with the table.
    if (Module_DB::Current_DB().DB_Pin.isEmpty() || Module_DB::Is_Loading()) return result;
    const QString id = Stored_Id(entry.id);
    if (id.isEmpty() || Made_Before(id)) return result;
    const QString pin =
        Module_Profile::New_Patient_PIN(QStringLiteral("patient id from waiting room"));
    // The PIN is taken before the slot is added, so a failure here leaves the patient table as it
    // was.
    if (pin.isEmpty()) {
        result.Failure = QStringLiteral("No new patient number could be taken.");
        return result;
    }
    Class_Patient_Info* r = Module_Profile::Patient(Module_Profile::Add_Patient_Slot());
    if (!r) return result;
    // Set as soon as the slot exists, not after the save: the table has grown even if writing the
    // file fails later.
    result.Created = true;
    r->Reset_All();
    const App_State& st = State();
    const New_Person p = Decode_New_Person(entry.data);
    r->Patient_PIN = pin;
    // This is the mark Made_Before looks for. Without it, asking again for the same entry would
    // make a second record.
    r->Note_Internal = id;
    r->Patient_ID_Create_date = Module_Fun::Date_Time_Text(QStringLiteral("\r\n"), now);
    r->Patient_ID_Create_VostID = st.Settings.vostid;
    r->Patient_ID_Create_VostID_Name = st.Settings.name;
    r->Patient_ID_Create_UIN = st.User.PIN;
    r->Patient_ID_Create_UserName = st.User.Name;
    r->Patient_ID_Create_Email = st.User.Email;
    // The regional short date form the start-up checks require (dd/MM/yyyy).
    r->Patient_ID_Birthday =
        QDate(Birth_Year(p.Age, now.date().year()), 1, 1).toString(QStringLiteral("dd/MM/yyyy"));
    r->Patient_ID_First_Name = p.First_Name;
    r->Patient_ID_Father_Name = p.Father_Name;
    r->Patient_ID_Sur_Name = p.Sur_Name;
    r->Patient_ID_Nick_Name = p.Nick_Name;
    r->Patient_ID_Gender = p.Gender == QLatin1String("female") ? "female" : "male";
    r->Patient_ID_Mobile = p.Mobile;
    r->Patient_ID_Telephone = p.Telephone;
    r->Patient_ID_Email = p.Email;
    r->Patient_ID_work = p.Work;
    r->Patient_ID_Adress = p.Adress;
    // The titles are the logged-in user's own captions for the fields; the values above came from
    // the entry.
    r->Patient_ID_Nick_Name_Title = st.User.Title_Nick_Name;
    r->Patient_ID_Mobile_Title = st.User.Title_Mobile;
    r->Patient_ID_Telephone_Title = st.User.Title_Telephone;
    r->Patient_ID_Email_Title = st.User.Title_Email;
    r->Patient_ID_work_Title = st.User.Title_Work;
    r->Patient_ID_Adress_Title = st.User.Title_Adress;
    r->Patient_ID_Note_Title = st.User.Title_Note;
    // The call passes only the PIN, not the record, so the PIN and all the fields have to be set
    // before it.
    const Module_DB::Save_Result saved =
        Module_DB::Write_Patient_File(pin, true, QStringLiteral("id_change"));
    // After a failed save the record stays in the table, so Created and Failure can both be set,
    // and a caller must look at each.
    if (!Module_DB::Is_Stored(saved)) result.Failure = Module_DB::Save_Failure_Text(saved);
    return result;
}

}  // namespace Module_Waiting
