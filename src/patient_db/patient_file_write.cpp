/*
 * Turns a patient record held in memory into one line of tagged elements, sealed with hashes, and
 * stores it on disk or through an upload, as the kind of the open database demands.
 * Write_Patient_File drives the save: it finds the record, turns away writes that must not happen,
 * compares the file on disk with the digest the record carries, and then has Compose_Write build
 * the text. Compose_Write also extends the record's change log, so paths that do not keep the
 * change must undo that. The patient file comes first; snapshot, upload list, extra copy and log
 * line follow it, and their failures become warnings.
 */
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_cmd.h"
#include "core/module_fun.h"
#include "core/module_fun_helpers.h"
#include "core/module_hash.h"
#include "core/module_in.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/module_profile_save.h"
#include "patient_db/patient_db_state.h"
#include "patient_db/patient_file_fields.h"
#include "patient_db/record_values.h"

namespace Module_DB {

namespace {

using namespace Patient_File_Fields;
using R = Class_Patient_Info;

// Separates elements while a text is being built. Compose strips these breaks again before
// hashing, so the sealed text is one line; in the message boxes they stay.
const QString CRLF = QStringLiteral("\r\n");

// Base64 text contains none of ';', '#' and ',', so a Stored value can sit inside the joined lists
// below without being cut at the wrong place.
QString Encoded(Encoding enc, const QString& value) {
    return enc == Encoding::Stored ? Module_Base64::Base64_Encode(value, false) : Plain_Text(value);
}

// Everything a write stamps with, taken once per call.
struct Write_Stamp {
    // When false, the identity elements keep what the record already holds, and the email and
    // change id elements are left out. The header date and the change-log entry are made from this
    // stamp either way.
    bool Stamp = false;
    QString Now_Text;
    // The cleaned write time, '_' and the caller's identifier. It also becomes part of the
    // snapshot's file name, so it must stay free of path characters.
    QString Change_Id;
    QString Vostid;
    QString Practice_Name;
    QString User_IN;
    QString User_Name;
    QString User_Email;
};

// Picks the text for one identity element. Most stamped sources fall back to the record's own
// value when Stamp is false; the email and the id have no such fallback and set skip instead. The
// flag is needed because w holds both of them even when nothing is stamped, so an emptiness test
// alone would let them through.
QString Identity_Value(const Identity_Field& f, const R& r, const Write_Stamp& w, bool* skip) {
    *skip = false;
    switch (f.From) {
        case Source::Record:
            return f.Get(r);
        case Source::Stamp_Vostid:
            return w.Stamp ? w.Vostid : f.Get(r);
        case Source::Stamp_Vostid_Name:
            return w.Stamp ? w.Practice_Name : f.Get(r);
        case Source::Stamp_User_Name:
            return w.Stamp ? w.User_Name : f.Get(r);
        case Source::Stamp_User_IN:
            return w.Stamp ? w.User_IN : f.Get(r);
        case Source::Stamp_Date:
            return w.Stamp ? w.Now_Text : f.Get(r);
        case Source::Stamp_Email:
            *skip = !w.Stamp;
            return w.User_Email;
        case Source::Stamp_Id:
            *skip = !w.Stamp;
            return w.Change_Id;
        case Source::Complete_Name:
            return r.Patient_ID_Complete_Name();
        case Source::Age:
            // Derived from the birthday on each write, not read through f.Get.
            return QString::number(Record_Values::Age_From_Birth(r.Patient_ID_Birthday));
    }
    // Reached only for a Source value without a case above. The empty text then makes Append leave
    // the element out.
    return {};
}

// An empty element never reaches the file, so it is not appended at all (the same text
// as removing the empty elements afterwards, without a pass per element over the text).
void Append(QString& out, const QString& name, const QString& value) {
    if (!value.isEmpty()) out += CRLF + Tag_Element(name, value);
}

// The elements follow the order of the Identity_Fields table, so reordering that table changes the
// text and with it the hash.
void Identity_Block(QString& out, const R& r, const Write_Stamp& w) {
    for (const Identity_Field& f : Identity_Fields()) {
        bool skip = false;
        const QString value = Identity_Value(f, r, w, &skip);
        if (!skip) Append(out, QString::fromLatin1(f.Tag), Encoded(f.Enc, value));
    }
}

// "a;b;c", where the separator follows only a non-empty text so far.
void Join_After_Text(QString& list, QChar separator, const QString& item) {
    // The test looks at the text so far, not at the number of items: "a", "", "c" give "a;;c", but
    // "", "b", "c" give "b;c". Where positions matter, as with procedure fields, QStringList::join
    // is used instead.
    if (!list.isEmpty()) list += separator;
    list += item;
}

// Each visit's elements carry its IN at the end of their tag, and visit_in lists those INs in
// order. With visits 12 and 15 the tags end in 12 and 15 and visit_in is "12;15", which is what
// ties the separate elements together again.
void Visit_Block(QString& out, const R& r) {
    QString ins;
    // The count is kept as text. toInt gives 0 for text that is no number, so then no visit is
    // written and visit_in is dropped as empty.
    const int visits = r.Get_Visit_Count().toInt();
    for (int j = 0; j < visits; ++j) {
        const QString in = r.Get_Visit_IN(j);
        Join_After_Text(ins, QLatin1Char(';'), in);
        for (const Visit_Field& f : Visit_Fields())
            Append(out, QString::fromLatin1(f.Tag) + in, Encoded(f.Enc, r.Get_Visit(f.Column, j)));
        const int procs = r.Get_Visit_Proc_Count(j);
        if (procs != 0) {
            QString list;
            for (int p = 0; p < procs; ++p) {
                // Joining keeps the place of an empty field. With three fields, two procedures
                // become "a;b;c#d;;f": '#' parts the procedures, ';' the fields, and the position
                // tells which column a value belongs to.
                QStringList fields;
                for (const Proc_Field& f : Proc_Fields())
                    fields << Encoded(f.Enc, r.Get_Visit_Proc(f.Column, j, p));
                Join_After_Text(list, QLatin1Char('#'), fields.join(QLatin1Char(';')));
            }
            Append(out, QStringLiteral("visit_proc_") + in, list);
        }
        // Only the INs of the visit's attachments are listed here, not their details.
        QString atts;
        for (int a = 0; a < r.Get_Visit_Att_Count(j); ++a)
            Join_After_Text(atts, QLatin1Char(';'), r.Get_Visit_Att_IN(j, a));
        Append(out, QStringLiteral("visit_att_") + in, atts);
    }
    Append(out, QStringLiteral("visit_in"), ins);
}

// Deals and attachments use the same scheme as visits: tags ending in the IN, then a list of the
// INs. The deal totals and payer, the album values, weight and height are written as the record
// holds them, without passing through Encoded.
void Deal_Att_Tag_Health_Blocks(QString& out, const R& r) {
    const Encoding S = Encoding::Stored;
    Append(out, QStringLiteral("deal_note_total"), Encoded(S, r.Patient_Deal_Note_Total));
    Append(out, QStringLiteral("deal_discount_total"), Encoded(S, r.Patient_Deal_Discount_Total));
    Append(out, QStringLiteral("deal_total"), r.Get_Deal_Total().Text());
    Append(out, QStringLiteral("deal_payed"), r.Get_Deal_Payed().Text());
    Append(out, QStringLiteral("deal_payer"), r.Patient_Deal_Payer);
    QString deals;
    for (int p = 0; p < r.Get_Deal_Count(); ++p) {
        const QString in = r.Get_Deal_IN(p);
        Join_After_Text(deals, QLatin1Char(';'), in);
        for (const Deal_Field& f : Deal_Fields())
            Append(out, QString::fromLatin1(f.Tag) + in, Encoded(f.Enc, r.Get_Deal(f.Column, p)));
    }
    Append(out, QStringLiteral("deal_in"), deals);

    QString atts;
    const int att_count = r.Get_Att_Count().toInt();
    for (int p = 0; p < att_count; ++p) {
        const QString in = r.Get_Att_IN(p);
        Join_After_Text(atts, QLatin1Char(';'), in);
        for (const Att_Field& f : Att_Fields())
            Append(out, QString::fromLatin1(f.Tag) + in, Encoded(f.Enc, r.Get_Att(f.Column, p)));
    }
    if (att_count > 0) {
        // Album values are written only when the record has at least one attachment. Slot is a
        // pointer to a member of the record, so the table decides which members are written and
        // under which tag.
        for (const Album_Field& f : Album_Fields())
            Append(out, QString::fromLatin1(f.Tag), r.*f.Slot);
    }
    Append(out, QStringLiteral("att_in"), atts);

    QString tags;
    // Tags have no IN, so all titles share one element; '#' can part them because the titles are
    // Base64.
    for (int i = 0; i < r.Get_Tag_Count(); ++i)
        Join_After_Text(tags, QLatin1Char('#'), Encoded(S, r.Get_TAG_Title(i)));
    Append(out, QStringLiteral("tag"), tags);
    if (r.Get_Health_Count() != 0) {
        QString health;
        for (int i = 0; i < r.Get_Health_Count(); ++i) {
            // An item is name, note and icon parted by two commas. Because of those commas an item
            // is not empty even if all three are, so Join_After_Text puts '#' between every two
            // items.
            Join_After_Text(health, QLatin1Char('#'),
                            Encoded(S, r.Get_Health_Name(i)) + QLatin1Char(',') +
                                Encoded(S, r.Get_Health_Note(i)) + QLatin1Char(',') +
                                Encoded(S, r.Get_Health_Icon(i)));
        }
        Append(out, QStringLiteral("health"), health);
    }
    Append(out, QStringLiteral("health_weight"), r.Health_Weight);
    Append(out, QStringLiteral("health_height"), r.Health_Height);
}

// Takes out each CR and LF by itself, so a lone one inside a value goes as well as the pairs put
// between elements.
QString Without_Line_Breaks(QString text) {
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

// The header's values as Compose_Write settled them. They are kept apart from the record because
// the database and user may come from the caller instead of the open session.
struct Header_Values {
    QString PIN, DB_In, Related_DB_In, Related_Vostid, DB_Name, User_In, User_Name, Change_Log;
};

// The sealed line, without prefix and line end.
QString Compose(const R& r, const Header_Values& h, const Write_Stamp& w) {
    // These elements are built without Append's test for emptiness, so the empty ones have to be
    // removed in the next step. write_date is the time of this write even when the record is not
    // stamped.
    const QStringList header_elements = {
        Tag_Element(QStringLiteral("file_type"), QStringLiteral("patient_info")),
        Tag_Element(QStringLiteral("file_version"), QStringLiteral("1")),
        Tag_Element(QStringLiteral("write_date"), w.Now_Text),
        Tag_Element(QStringLiteral("pin"), h.PIN),
        Tag_Element(QStringLiteral("db_in"), Plain_Text(h.DB_In)),
        Tag_Element(QStringLiteral("related_db_in"), Plain_Text(h.Related_DB_In)),
        Tag_Element(QStringLiteral("related_vostid"), Plain_Text(h.Related_Vostid)),
        Tag_Element(QStringLiteral("db_name"), Plain_Text(h.DB_Name)),
        Tag_Element(QStringLiteral("user_in"), Plain_Text(h.User_In)),
        Tag_Element(QStringLiteral("user_name"), Plain_Text(h.User_Name)),
        Tag_Element(QStringLiteral("change_log"), h.Change_Log),
    };
    // Empty tags and line breaks must go before the header is hashed, since header_hash has to
    // match exactly what stands between the header tags in the file.
    const QString header =
        Without_Line_Breaks(Module_IO::Remove_Empty_Tags(header_elements.join(CRLF)));
    // The header has a hash of its own, so it can be checked without reading the contents.
    QString text = QStringLiteral("<header>") + header + QStringLiteral("</header>") +
                   Tag_Element(QStringLiteral("header_hash"), Module_Hash::Hash_Text(header, {})) +
                   CRLF + QStringLiteral("<contents>");
    Identity_Block(text, r, w);
    Visit_Block(text, r);
    Deal_Att_Tag_Health_Blocks(text, r);
    text += CRLF + QStringLiteral("</contents>");
    // The breaks are removed before the final hash is taken, because the hash covers the text as
    // stored, from "<header>" through "<end_of_file>". Anything altered in between afterwards
    // breaks the seal. The hash element itself and a Prefix lie outside it.
    text = Without_Line_Breaks(text + QStringLiteral("<end_of_file>"));
    return text + Tag_Element(QStringLiteral("hash"), Module_Hash::Hash_Text(text, {}));
}

// A change-log field: nothing that would break the header or split the log.
QString Log_Field(const QString& text) {
    // The separator is removed after Plain_Text has run, so the check applies to the text that is
    // really stored.
    QString out = Plain_Text(text);
    out.remove(Change_Log_Separator);
    return out;
}

// The display name of a user profile; "" when the profile file does not exist.
QString Profile_User_Name(const QString& user_pin) {
    // The PIN becomes a folder name in the path below, so an empty one or one with '/' would lead
    // to a different folder and gives no name.
    if (user_pin.isEmpty() || user_pin.contains(QLatin1Char('/'))) return {};
    const QString info = Module_IO::Read_File(
        State().Data_Root + QStringLiteral("users/") + user_pin + QStringLiteral("/user_info.kv1"),
        true, true);
    return Module_Base64::Base64_Decode(Module_IO::Get_Tag_Value(info, QStringLiteral("name"), {}));
}

// A PIN names files: only letters, digits, "_" and "-".
bool Is_File_Safe(const QString& pin) {
    // The '+' makes an empty PIN fail. "12_a-3" passes, "12/3" does not. Both callers trim the PIN
    // before asking.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return re.match(pin).hasMatch();
}

void Refuse_Related(const QString& slot, const QString& pin) {
    using Module_LNG::Translate;
    // The record is reloaded before the user is asked anything, so the refused edit does not stay
    // in memory whether or not a note is sent.
    Reload_Patient(slot);
    Patient_DB_State& st = DB_State();
    const QString text =
        Translate(QStringLiteral("This database is a database linked to a remote database, so "
                                 "you cannot write data to it.")) +
        CRLF +
        Translate(QStringLiteral("You can send a note containing the required modifications, "
                                 "and the user at the remote end will add them manually."));
    // The callbacks in DB_State may be unset. Without an input box the note is empty and the
    // function ends, the same as when the user enters nothing.
    const QString note =
        st.Show_Input_Box
            ? st.Show_Input_Box(QStringLiteral("Send note to server"), text, {}, {},
                                QStringLiteral("Input"), Translate(QStringLiteral("Send")),
                                QStringLiteral("Cancel"), 73)
            : QString();
    if (note.isEmpty()) return;
    const Current_Database& db = Current_DB();
    // "0" means the note was taken; any other answer is shown to the user as the error details,
    // including the text used here when no sender is set.
    const QString answer =
        st.Set_Patient_Note ? st.Set_Patient_Note(db.DB_Pin, db.DB_Related_To, db.DB_Related_DB_Id,
                                                  pin, note, QStringLiteral("text"))
                            : QStringLiteral("No internet connection");
    if (!st.Show_MSG) return;
    if (answer == QLatin1String("0")) {
        st.Show_MSG(Translate(QStringLiteral("Sent succesfully.")),
                    Translate(QStringLiteral("The note has been sent and saved on the server.")) +
                        CRLF +
                        Translate(QStringLiteral("Wait for the remote party to modify the data and "
                                                 "then you can notice your change.")),
                    1, State().Settings.msg_auto_hide_delay);
    } else {
        st.Show_MSG(Translate(QStringLiteral("Failed to send note.")),
                    Translate(QStringLiteral("An error occurred during connection.")) + CRLF +
                        Translate(QStringLiteral("Error details:")) + CRLF + answer,
                    2, 0);
    }
}

// The refusal of a write over another desk's change: the record is read again from the
// file (a removed patient leaves the table once the save has returned) and the user told.
void Refuse_Changed_Elsewhere(const QString& slot, const QString& path, Stored_File state) {
    using Module_LNG::Translate;
    QString text;
    if (state == Stored_File::Removed) {
        text = Translate(QStringLiteral(
            "This patient was removed at another desk after it was read here, so your change "
            "was not saved."));
        // Only queued, because Write_Patient_File is still running with its Saving_Mark in scope.
        Run_After_Save([] { Module_Profile::Reopen_Open_DB(); });
    } else {
        (void)Read_Patient_File(slot, path, QString());
        // Looked up after the file has been read again, so the lock test sees the state the other
        // desk stored. If no record is found, the general message about a changed file is used.
        const R* rec = Module_Profile::Patient(slot.toInt());
        const bool locked = rec && rec->Patient_ID_Lock_Changesid == "1" &&
                            rec->Patient_ID_Create_UIN.Get() != State().User.PIN;
        text = locked ? QStringLiteral(
                            "This patient was locked by the user who created it, at "
                            "another desk, after it was read here, so your change was "
                            "not saved.")
                      : QStringLiteral(
                            "This patient's file was changed at another desk after "
                            "it was read here, so your change was not saved: it "
                            "would have undone the other change.");
        text = Translate(text) + CRLF +
               Translate(QStringLiteral("The patient is shown as it is stored now."));
    }
    const auto& box = DB_State().Show_MSG;
    if (box) (void)box(Translate(QStringLiteral("Not saved,")), text, 2, 0);
}

// What the companion agent left in the patient file while this desk's upload waited.
enum class Delivery {
    None,     // nothing, our own save fetched back, or nothing a desk could have saved
    Change,   // a whole patient file of this patient and database: another desk's change
    Removal,  // a removed profile
};

// Called after the upload, when the file may differ from the one checked before it. The tests go
// from cheap to costly: bytes equal to the digest the record had mean an untouched file, bytes
// equal to the sent text mean our own save came back, and only what remains is examined as a
// removal or a foreign change.
Delivery Delivered_During_Upload(const R& rec, const QString& path, const QString& text,
                                 const QString& pin, const QString& db_in) {
    bool read = false;
    const QByteArray bytes = Read_Stored_Bytes(path, &read);
    if (!read) return Delivery::None;
    const File_Digest now = File_Digest::Of(bytes);
    if (now == rec.File_Data || now == text) return Delivery::None;
    if (bytes.startsWith("removed")) return Delivery::Removal;
    // A file cut short or of another database is no change another desk made: the text the
    // service took goes over it.
    const QString file = Module_IO::From_File_Bytes(bytes);
    const auto tag = [&file](const char* name) {
        return Module_IO::Get_Tag_Value(file, QString::fromLatin1(name), QString());
    };
    // Verify_Seal reports through this flag apart from its result. A file for which it is set
    // counts as no change even when the call returns true.
    bool unsealed = false;
    if (tag("file_type") != QLatin1String("patient_info") || Patient_File_PIN(file) != pin ||
        tag("db_in") != db_in || !Module_Fun::Verify_Seal(file, QString(), &unsealed) || unsealed)
        return Delivery::None;
    return Delivery::Change;
}

// Tells the user why the record shown is not the one just saved. The upload itself succeeded, so
// this is a warning and not a failed save.
void Show_Overtaken(Delivery delivery) {
    using Module_LNG::Translate;
    const auto& box = DB_State().Show_MSG;
    if (!box) return;
    const QString text =
        delivery == Delivery::Removal
            ? QStringLiteral(
                  "Your change was sent to the server, but this patient was removed at "
                  "another desk after your save.")
            : QStringLiteral(
                  "Your change was sent to the server, but another desk's change of "
                  "this patient came in after your save.");
    (void)box(Translate(QStringLiteral("Warning,")),
              Translate(text) + CRLF +
                  Translate(QStringLiteral("The patient is shown as the server sent it.")),
              2, 0);
}

// What the caller needs once the text exists. Now, Now_Text and Change_Id come from one clock
// reading, so the file, snapshot name, upload list and log line agree on the time.
struct Composed {
    QString Text;
    QString Old_Log;  // the record's change log before this write's entry
    QDateTime Now;
    QString Now_Text;
    QString Change_Id;
    // The database id that went into the header, which can differ from the DB_ID passed in. The
    // upload list and the check of a delivered file must use this one.
    QString DB_In;
    // The reason after Log_Field. When it is empty, no line goes into the shared change-log file.
    QString Reason;
};

// The file text of a write, its change identifier made with change_in; the record's change
// log takes the entry.
Composed Compose_Write(R& rec, const QString& pin, bool Stamp, const QString& Change_Reason,
                       const QString& DB_ID, QString& DB_Name, QString& User_PIN,
                       QString& User_Name, const QString& Prefix, const QString& change_in) {
    const App_State& st = State();
    const Current_Database& db = Current_DB();
    const bool related = db.DB_Type == QLatin1String("related");
    const QDateTime now = Record_Values::Now();
    Write_Stamp w;
    w.Stamp = Stamp;
    w.Now_Text = Record_Values::Date_Time_Text(now);
    // With the PIN and '_' in front, this id opens the log entry, and Split_Change_Log finds
    // entries by that start: PIN, '_', 14 digits, '_'. A change to this layout has to be matched
    // there.
    w.Change_Id = Clean_File_Name(w.Now_Text) + QLatin1Char('_') + change_in;
    w.Vostid = st.Settings.vostid;
    w.Practice_Name = st.Settings.name;
    w.User_IN = st.User.PIN;
    w.User_Name = st.User.Name;
    // User PIN "0" takes the email from the settings; other users have their own.
    w.User_Email = st.User.PIN == QLatin1String("0") ? st.Settings.email : st.User.Email;

    Header_Values h;
    h.PIN = pin;
    h.DB_In = DB_ID;
    // An empty DB_ID means the open database, and DB_Name is then filled in for the caller as
    // well. With a given DB_ID the caller's DB_Name is used as it is.
    if (h.DB_In.isEmpty()) {
        h.DB_In = db.DB_Pin;
        DB_Name = DB_Name_By_Pin(db.DB_Pin);
    }
    // Has to come after the default above, because it overrides both that and a DB_ID from the
    // caller: the header names the local database as db_in and the remote one as related_db_in.
    if (related && db.DB_Related_Type == QLatin1String("cloud")) {
        h.DB_In = db.DB_Pin;
        h.Related_DB_In = db.DB_Related_DB_Id;
        DB_Name = QStringLiteral("Related to ") + db.DB_Related_DB_Id;
        h.Related_Vostid = db.DB_Related_To;
    }
    // Without a User_PIN the current user is taken and the name is read from that user's profile
    // file. Both are handed back through the reference parameters; a given PIN keeps the name
    // given with it.
    if (User_PIN.isEmpty()) {
        User_PIN = st.User.PIN;
        User_Name = Profile_User_Name(User_PIN);
    }
    h.DB_Name = DB_Name;
    h.User_In = User_PIN;
    h.User_Name = User_Name;

    const QString reason = Log_Field(Change_Reason);
    // Eight fields joined by ';', with the id first. The user name is put in Base64 and the reason
    // comes last.
    const QStringList entry = {Log_Field(pin + QLatin1Char('_') + w.Change_Id),
                               w.Now_Text,
                               Log_Field(w.Vostid),
                               Log_Field(st.Settings.email),
                               Log_Field(w.User_IN),
                               Log_Field(w.User_Email),
                               Log_Field(Module_Base64::Base64_Encode(w.User_Name, false)),
                               reason};
    Composed out;
    out.Old_Log = rec.Change_Log;
    // Done before Compose, so the file's header already contains the entry for this very write.
    // Old_Log is what the caller puts back if the write does not hold.
    rec.Change_Log = out.Old_Log.isEmpty()
                         ? entry.join(QLatin1Char(';'))
                         : out.Old_Log + Change_Log_Separator + entry.join(QLatin1Char(';'));
    h.Change_Log = rec.Change_Log;

    out.Text = Prefix + Compose(rec, h, w);
    rec.Fast_Search_Srtring_Create();
    out.Now = now;
    out.Now_Text = w.Now_Text;
    out.Change_Id = w.Change_Id;
    out.DB_In = h.DB_In;
    out.Reason = reason;
    return out;
}

// Once <PIN>.kv1 is written, the file the record was read from under a name that differs
// only in case holds the text it replaced: it goes, or the next opening would find two
// files of one patient. A disk that takes both names for one file keeps it.
void Drop_Replaced_Case_Copy(const QString& read_from, const QString& written) {
    // Acts only when the whole paths are equal but for case, such as "ab1.kv1" and "AB1.kv1" in
    // one folder. Equal paths, an empty read_from or another folder end it here.
    if (read_from == written || read_from.compare(written, Qt::CaseInsensitive) != 0) return;
    struct stat old_file = {}, new_file = {};
    // If either file cannot be examined nothing is deleted, so the old one goes only while the new
    // one is known to exist.
    if (::stat(QFile::encodeName(read_from).constData(), &old_file) != 0 ||
        ::stat(QFile::encodeName(written).constData(), &new_file) != 0)
        return;
    // Same device and inode means both names lead to one file; removing the old name would delete
    // the text just written.
    if (old_file.st_dev == new_file.st_dev && old_file.st_ino == new_file.st_ino) return;
    (void)QFile::remove(read_from);
}

}  // namespace

// Gives untranslated text for three results and an empty one for the rest. Some of those, such as
// Changed_Elsewhere and Related_Refused, have already shown the user their own message.
QString Save_Failure_Text(Save_Result result) {
    switch (result) {
        case Save_Result::Write_Failed:
            return QStringLiteral(
                "The patient file could not be saved. Check that the database folder exists "
                "and that the disk is not full.");
        case Save_Result::Load_Overflow:
            return QStringLiteral(
                "This patient file holds more items than the program can keep, so it is not "
                "saved over.");
        case Save_Result::Invalid_PIN:
            return QStringLiteral("The patient file could not be saved: its number is not valid.");
        default:
            return {};
    }
}

Stored_File Stored_File_State(const Class_Patient_Info& record, const QString& path) {
    bool read = false;
    const QByteArray bytes = Read_Stored_Bytes(path, &read);
    const QFileInfo info(path);
    // A file that is there but cannot be read still counts as existing. It can't be compared with
    // the digest, so it ends as Changed and is not overwritten.
    const bool exists = read || info.exists();
    // No folder to hold it, or a folder in its place: nothing stands there that a write
    // could overwrite (the write itself fails and says so).
    if ((!exists && !QFileInfo(info.absolutePath()).isDir()) || (exists && info.isDir()))
        return Stored_File::As_Recorded;
    // Without a digest the record has no known file behind it, so whatever stands at the path came
    // from elsewhere.
    if (record.File_Data.isEmpty()) return exists ? Stored_File::Changed : Stored_File::As_Recorded;
    if (read && File_Digest::Of(bytes) == record.File_Data) return Stored_File::As_Recorded;
    // The order matters: a removal marker that the record itself was read from matches the digest
    // above and counts as recorded. Here the marker, or a missing file, is news to this desk.
    if (!exists || bytes.startsWith("removed")) return Stored_File::Removed;
    return Stored_File::Changed;
}

QString Queue_Time(const QDateTime& now) {
    return Module_Fun::Queue_Seconds(now.time());
}

QString Clean_File_Name(const QString& text) {
    QString out = text;
    // "10:20 a/b" becomes "1020ab". Characters are dropped and not replaced, so different texts
    // can give the same name.
    for (const char c : {':', '\\', '/', ' '}) out.remove(QLatin1Char(c));
    return out;
}

QString Removed_Profile_Record() {
    const App_State& st = State();
    // The leading "removed" is the mark that Stored_File_State and Delivered_During_Upload look
    // for at the start of a file, so it must stay first.
    return QStringLiteral("removed") +
           Tag_Element(
               QStringLiteral("removed_profile_info"),
               Tag_Element(QStringLiteral("removed_profile_vostid"),
                           Plain_Text(st.Settings.vostid)) +
                   Tag_Element(QStringLiteral("removed_profile_email"),
                               Plain_Text(st.Settings.email)) +
                   Tag_Element(QStringLiteral("removed_profile_user_name"),
                               Plain_Text(st.User.Name)) +
                   Tag_Element(QStringLiteral("removed_profile_user_in"), Plain_Text(st.User.PIN)) +
                   Tag_Element(QStringLiteral("removed_profile_date"),
                               Record_Values::Date_Time_Text(Record_Values::Now())));
}

QStringList Split_Change_Log(const QString& change_log, const QString& PIN) {
    QStringList entries;
    // The PIN is escaped so that its characters are matched literally.
    const QRegularExpression start(QRegularExpression::escape(PIN) + QStringLiteral("_\\d{14}_"));
    // Splits at the separator first, then cuts pieces where several entries stand together without
    // one. For PIN 7, a piece made of "7_", 14 digits, "_a;x" and then a second such entry has
    // matches at 0 and 20, and gives one entry of 20 characters and one with the rest.
    for (const QString& piece : change_log.split(Change_Log_Separator, Qt::SkipEmptyParts)) {
        int from = 0;
        QRegularExpressionMatchIterator it = start.globalMatch(piece);
        while (it.hasNext()) {
            const int at = int(it.next().capturedStart());
            // A match at 0 is the piece's own beginning; cutting there would add an empty entry.
            if (at == 0) continue;
            entries << piece.mid(from, at - from);
            from = at;
        }
        entries << piece.mid(from);
    }
    return entries;
}

// Builds the file text without writing it, with the change identifier supplied by the caller. The
// record still gets the new change-log entry, so each call lengthens its log. An unknown patient
// or a PIN unfit for a file name gives an empty text.
QString Patient_File_Text(const QString& PIN, bool Stamp, const QString& Change_Reason,
                          const QString& Change_IN) {
    R* rec = Module_Profile::Patient(Module_Profile::Patient_Index_By_PIN(PIN).toInt());
    const QString pin = PIN.trimmed();
    if (!rec || !Is_File_Safe(pin)) return {};
    QString db_name, user_pin, user_name;
    return Compose_Write(*rec, pin, Stamp, Change_Reason, QString(), db_name, user_pin, user_name,
                         QString(), Change_IN)
        .Text;
}

// For the open database and the current user: the empty values make Compose_Write fill in its
// defaults, which are then discarded.
Save_Result Write_Patient_File(const QString& PIN, bool Stamp, const QString& Change_Reason,
                               const QString& Prefix) {
    QString db_name, user_pin, user_name;
    return Write_Patient_File(PIN, Stamp, Change_Reason, QString(), db_name, user_pin, user_name,
                              Prefix);
}

Save_Result Write_Patient_File(const QString& PIN, bool Stamp, const QString& Change_Reason,
                               const QString& DB_ID, QString& DB_Name, QString& User_PIN,
                               QString& User_Name, const QString& Prefix) {
    // Must be a named variable, so that it lasts until the function returns; work queued with
    // Run_After_Save belongs after that point.
    const Saving_Mark saving;
    const QString slot = Module_Profile::Patient_Index_By_PIN(PIN);
    if (slot == QLatin1String("-1")) return Save_Result::No_Patient;
    R* rec = Module_Profile::Patient(slot.toInt());
    const QString pin = PIN.trimmed();
    if (!rec || !Is_File_Safe(pin)) return Save_Result::Invalid_PIN;
    // The record holds only part of such a file's items, and writing it out would lose the others.
    if (rec->Load_Overflow) return Save_Result::Load_Overflow;

    App_State& st = State();
    Patient_DB_State& dbs = DB_State();
    const Current_Database& db = dbs.Current;
    const bool related = db.DB_Type == QLatin1String("related");
    if (db.DB_Type == QLatin1String("flash") && Check_Flash_Device(true) != 0)
        return Save_Result::Device_Refused;
    if (related && db.DB_Related_Type == QLatin1String("local")) {
        Refuse_Related(slot, pin);
        return Save_Result::Related_Refused;
    }

    // A flash database is written like a local one and gets a second copy further down.
    const bool local = db.DB_Type == QLatin1String("local") || db.DB_Type == QLatin1String("flash");
    const bool cloud = db.DB_Type == QLatin1String("cloud") ||
                       (related && db.DB_Related_Type == QLatin1String("cloud"));
    const QString file = db.DB_Folder + pin + QStringLiteral(".kv1");
    // The file the record came from (its name as found on disk), else where it goes.
    const QString own_file = rec->Patient_FN.isEmpty() ? file : rec->Patient_FN;
    const Stored_File on_disk =
        local || cloud ? Stored_File_State(*rec, own_file) : Stored_File::As_Recorded;
    // Checked before composing, so a refused write adds no entry to the log and cannot overwrite
    // the other desk's change.
    if (on_disk != Stored_File::As_Recorded) {
        Refuse_Changed_Elsewhere(slot, own_file, on_disk);
        return Save_Result::Changed_Elsewhere;
    }

    // From here on the record carries the new log entry. A failed local write and an overtaken
    // upload put Old_Log back, and a failed upload reloads the record.
    const Composed c =
        Compose_Write(*rec, pin, Stamp, Change_Reason, DB_ID, DB_Name, User_PIN, User_Name, Prefix,
                      Module_Fun::New_IN(QStringLiteral("last change time id")));
    const QString& text = c.Text;
    const QString& reason = c.Reason;

    // A snapshot is never written over: should its name be taken, it gets a free one.
    const QString snapshot = st.Data_Root + QStringLiteral("db_recover/") + pin + QLatin1Char('_') +
                             c.Change_Id + QStringLiteral(".kv1");
    // For database 3 and PIN 45 the line is "p#3#45#" followed by the time. Only the local branch
    // appends it, since the cloud branch uploads at once.
    const QString queue_line = QStringLiteral("p#") + c.DB_In + QLatin1Char('#') + pin +
                               QLatin1Char('#') + Queue_Time(c.Now);
    const auto write = [](const QString& path, const QString& content, bool append) {
        return Module_IO::Write_File(path, content, append);
    };
    // The change-log line of a stored change; true when written or not needed.
    const auto log_change = [&] {
        // An empty reason counts as success, so it raises no warning about a log that was not
        // needed.
        return reason.isEmpty() ||
               write(st.Data_Root + QStringLiteral("files/change_log.kv1"),
                     QStringLiteral("profile_change#") + pin + QLatin1Char('#') + c.Now_Text +
                         QLatin1Char('#') + reason,
                     true);
    };
    // Once the patient file holds the change the save is stored; what fails after it is
    // named to the user.
    QStringList missing;

    if (!local && !cloud) return Save_Result::Not_Stored;  // the kind stores nothing

    // The record's file is now this text: its digest follows the write.
    const auto written = [&file, &text](R& r) {
        // Must run before Patient_FN is replaced, since it needs the name the record was read
        // from.
        Drop_Replaced_Case_Copy(r.Patient_FN, file);
        r.Patient_FN = file;
        // Without the new digest, the next save would take this desk's own text for a change made
        // elsewhere and refuse.
        r.File_Data = text;
    };
    if (local) {
        // The patient file is written before anything else. If this fails there is no snapshot,
        // upload entry or log line for a change that was not stored.
        if (!write(file, text, false)) {
            rec->Change_Log = c.Old_Log;  // no write happened, so no entry for it
            return Save_Result::Write_Failed;
        }
        written(*rec);
        if (Module_IO::Write_New_File(snapshot, text).isEmpty())
            missing << QStringLiteral("Saved, but the recovery copy could not be written.");
        if (!write(st.Data_Root + QStringLiteral("server/to_upload.kv1"), queue_line, true))
            missing << QStringLiteral("Saved, but the upload list could not be written.");
        if (db.DB_Type == QLatin1String("flash")) {
            const QString copy = db.DB_Local_Copy_Folder + pin + QStringLiteral(".kv1");
            // own_file was copied before written() changed Patient_FN, so it still has the old
            // name to look for in the copy folder.
            if (write(copy, text, false))
                Drop_Replaced_Case_Copy(db.DB_Local_Copy_Folder + QFileInfo(own_file).fileName(),
                                        copy);
            else
                missing << QStringLiteral("Saved, but the local copy could not be written.");
        }
    } else {
        // An upload callback that is not set gives "-1", the same as a failed upload.
        const auto& upload = related ? dbs.Upload_Patient_Info_Related : dbs.Upload_Patient_Info;
        const QString answer = upload ? upload(text, false) : QStringLiteral("-1");
        // The upload ran window events: the record is found again by its PIN.
        rec = Module_Profile::Patient(Module_Profile::Patient_Index_By_PIN(pin).toInt());
        if (answer == QLatin1String("-1")) {
            // The reload discards the edit and the log entry, so the record shows what the
            // untouched file holds.
            if (rec) Reload_Patient(Module_Profile::Patient_Index_By_PIN(pin));
            Module_Fun::Show_Plain_Message(QStringLiteral("cann't write to the server"));
            return Save_Result::Upload_Failed;
        }
        // The answer "17,9" sets Cloud_Last_Change_Server to "17" and Cloud_Last_Change to "9".
        // value() returns an empty text for a part that is not there, so a shorter answer does not
        // fail.
        const QStringList marks = answer.split(QLatin1Char(','));
        // The agent may have brought in another desk's change of this patient meanwhile: the
        // file it fetched is not written over with this desk's older text.
        const Delivery delivery =
            rec ? Delivered_During_Upload(*rec, own_file, text, pin, c.DB_In) : Delivery::None;
        // The delivered file stays as it is, and this path writes no snapshot and sets no cloud
        // marks, as these would describe the text that lost.
        if (delivery != Delivery::None) {
            rec->Change_Log = c.Old_Log;
            if (delivery == Delivery::Change)
                (void)Read_Patient_File(Module_Profile::Patient_Index_By_PIN(pin), own_file,
                                        QString());
            else
                Run_After_Save([] { Module_Profile::Reopen_Open_DB(); });
            (void)log_change();  // the service did take the change
            Show_Overtaken(delivery);
            return Save_Result::Overtaken;
        }
        if (rec) {
            rec->Cloud_Last_Change_Server = marks.value(0);
            rec->Cloud_Last_Change = marks.value(1);
        }
        // Also runs when the record has left the table during the upload. If the write fails,
        // written() is not called, so the digest and name still describe the file actually on
        // disk.
        if (!write(file, text, false)) {
            // The service holds the change; no snapshot of a text the file never held.
            missing << QStringLiteral(
                "Saved on the server, but the local copy could not be written.");
        } else {
            if (rec) written(*rec);
            if (Module_IO::Write_New_File(snapshot, text).isEmpty())
                missing << QStringLiteral("Saved, but the recovery copy could not be written.");
        }
    }

    if (!log_change()) missing << QStringLiteral("Saved, but the change log could not be written.");
    if (missing.isEmpty()) return Save_Result::Stored;
    // The result is Stored_Incomplete even when no message box is set, so a caller can still tell
    // it from a full save.
    if (dbs.Show_MSG) {
        QStringList lines;
        for (const QString& line : std::as_const(missing)) lines << Module_LNG::Translate(line);
        (void)dbs.Show_MSG(Module_LNG::Translate(QStringLiteral("Warning,")), lines.join(CRLF), 2,
                           0);
    }
    return Save_Result::Stored_Incomplete;
}

}  // namespace Module_DB
