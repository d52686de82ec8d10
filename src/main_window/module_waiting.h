#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// The waiting room as the service lists it (server/waiting.kv1): the entries of the list
// text, the particulars of a new person, the time shown under a row, and the patient
// record the practice may have made at once for a new person.
namespace Module_Waiting {

// One row of the waiting-room panel.
struct Waiting_Entry {
    QString id;     // the service's entry id, sent back unchanged
    QString kind;   // "n" a new person, "p" a known patient
    QString name;   // as shown
    QString since;  // the arrival time as received
    QString note;   // decoded
    QString data;   // "n": the New_Person_Data text as received; "p": the PIN
};

// The eleven fields of a New_Person_Data text ("@"-separated, each Base64), decoded.
struct New_Person {
    QString First_Name, Father_Name, Sur_Name, Nick_Name, Gender, Age, Mobile, Telephone, Email,
        Work, Adress;
};
// Missing fields are empty.
New_Person Decode_New_Person(const QString& data);

struct Waiting_List {
    QList<Waiting_Entry> Entries;
    // A message entry was listed; Message is the last one's text, decoded and trimmed.
    bool Has_Message = false;
    QString Message;
};

// The entries of a list text in row order. Entries are separated by "#" and their fields
// by "$"; empty entries, other kinds, entries short of their fields and entries whose
// Base64 fields are not Base64 are left out. "p" entries are listed only while the
// patient table has slots; a PIN that is not in it is named "Unknown patient".
Waiting_List Parse_Waiting_List(const QString& text);

// The decoded text of server/waiting.kv1 as the panel reads it; "" when there is none.
QString Read_Waiting_File();

// The text under a row: "(new) " for a new person, the arrival time relative to now, and
// " , " with the note when there is one.
QString Waiting_Time_Text(const Waiting_Entry& entry,
                          const QDateTime& now = QDateTime::currentDateTime());

// The age-and-gender picture of a new person's row (96 px); an unknown gender shows the
// female picture.
QString New_Person_Icon(const QString& data);

// The patient record made for a new person when the user asked for it (waiting_add_new).
struct Creation {
    bool Created = false;  // a slot was added to the patient table
    QString Failure;       // English; why the record could not be made or saved
};
// The entry id is kept in Note_Internal as its stored text reads back (outer blanks
// dropped) and compared in that form, so a reload finds the record made before; an id of
// blanks alone names no entry and makes no record. Nothing when a record carries the entry
// id in Note_Internal already, or while no
// database is open or one is loading. Otherwise a new slot filled from the particulars
// (an age that is not a number counts as 32) is written with the reason "id_change".
Creation Create_Waiting_Patient(const Waiting_Entry& entry,
                                const QDateTime& now = QDateTime::currentDateTime());

// The address of the room's web page for the logged-in user (no password in it).
QString Waiting_Room_Link();

}  // namespace Module_Waiting
