/*
 * Copies the patients of one older database into the open one. Stored_Roots, Installation_Root and
 * Old_Databases find the source; Import_Database then goes through its patient folders one at a
 * time, building a record, putting it in the patient table, adding attachments and writing the
 * patient file. A list file gets a "begun" line before and a finished line after a new patient's
 * turn, and Read_Imported turns these lines into what to skip and what to finish, so a later run
 * can go on where one stopped. What could not be kept is collected per folder for the closing
 * text.
 */
#include "legacy_import/module_old_import.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include "attachments/module_att.h"
#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_dates.h"
#include "core/module_fun_helpers.h"
#include "core/module_in.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "legacy_import/old_files/module_old_att.h"
#include "legacy_import/old_files/module_old_id.h"
#include "legacy_import/old_files/module_old_patient.h"
#include "legacy_import/old_files/module_old_visits.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "patient_file/module_profile_ops.h"
#include "platform/settings_store.h"
#include "ui_common/module_files.h"

namespace Module_Old_Import {

namespace {

using namespace Module_Old_Fun;
using R = Class_Patient_Info;

// Nothing but the run changes the patient table while it lasts: server changes and a
// reopening of the database wait, as they do for a load.
class Loading_Mark {
  public:
    // The earlier value is put back, not simply false, so a mark set inside another load does not
    // end that load. Tied to the scope, it is undone on whichever return the run takes.
    Loading_Mark() : Was(Module_DB::DB_State().Loading) { Module_DB::DB_State().Loading = true; }
    ~Loading_Mark() { Module_DB::DB_State().Loading = Was; }
    Loading_Mark(const Loading_Mark&) = delete;
    Loading_Mark& operator=(const Loading_Mark&) = delete;

  private:
    bool Was;
};

// Base64 has no "#" and the line feeds are taken out, so the folder fits as one field on one line
// of the list file. Read_Imported compares this encoded form.
QString Stored_Folder(const QString& folder) {
    return Module_Base64::Base64_Encode(folder, false).remove(QLatin1Char('\n'));
}

// What one patient could not keep: each list of the record holds at most 301 items, and a
// stored attachment is added from a copy that tmp/ must take.
class Not_Imported {
  public:
    void Add(const QString& kind, int count = 1) { Add_To(Full, kind, count); }
    void Add_Uncopied() { Add_To(Uncopied, QStringLiteral("attachments"), 1); }
    void List_Into(QStringList& lines, const QString& folder) const {
        // The chained arg calls fill the lowest marker left: the folder goes to %1, the count to
        // %2 and the kind to %3, so 4 lost visits of folder 12 read "Folder 12: visits not
        // imported: 4".
        for (const Item& i : Full)
            lines << Module_LNG::Translate(
                         QStringLiteral(
                             "Folder %1: %3 not imported: %2 (a list keeps at most 301)."))
                         .arg(folder)
                         .arg(i.Count)
                         .arg(Module_LNG::Translate(i.Kind));
        for (const Item& i : Uncopied)
            lines << Module_LNG::Translate(
                         QStringLiteral("Folder %1: %3 not imported: %2 (no copy could be made "
                                        "in tmp/)."))
                         .arg(folder)
                         .arg(i.Count)
                         .arg(Module_LNG::Translate(i.Kind));
    }

  private:
    struct Item {
        QString Kind;
        int Count;
    };
    // Keeps one item per kind: three calls for visits with a count of 1 leave a single item with
    // count 3, and so one line in the report.
    static void Add_To(std::vector<Item>& items, const QString& kind, int count) {
        for (Item& i : items) {
            if (i.Kind == kind) {
                i.Count += count;
                return;
            }
        }
        items.push_back({kind, count});
    }
    std::vector<Item> Full, Uncopied;
};

// While a run lasts, a warning of a save that missed a later step (the recovery copy, a
// list line) is shown once, not for every patient; the folders it concerned are listed
// after the run.
class Warnings_Once {
  public:
    // The lambda keeps this object's address, so the object must stay in place until its
    // destructor puts the earlier box back; a copy would break that.
    Warnings_Once() : Box(Module_DB::DB_State().Show_MSG) {
        Module_DB::DB_State().Show_MSG = [this](const QString& title, const QString& text, int icon,
                                                int auto_close_ms) {
            if (title == Module_LNG::Translate(QStringLiteral("Warning,"))) {
                // Lines are gathered even when the box is held back, so a folder with a repeated
                // warning still shows up in the closing text.
                for (const QString& line : text.split(QStringLiteral("\r\n")))
                    if (!Pending.contains(line)) Pending << line;
                // The whole text decides whether a warning is a repeat; the result is then -1, the
                // same as when there is no box to show it.
                if (Shown.contains(text)) return -1;
                Shown << text;
            }
            // Messages with another title come through here each time, repeated or not.
            return Box ? Box(title, text, icon, auto_close_ms) : -1;
        };
    }
    ~Warnings_Once() { Module_DB::DB_State().Show_MSG = Box; }
    Warnings_Once(const Warnings_Once&) = delete;
    Warnings_Once& operator=(const Warnings_Once&) = delete;
    // The warnings since the last call, each named after the folder.
    void List_Into(QStringList& lines, const QString& folder) {
        for (const QString& line : std::as_const(Pending))
            lines << Module_LNG::Translate(QStringLiteral("Folder %1: %2")).arg(folder, line);
        // Emptied so that the next folder does not inherit these lines.
        Pending.clear();
    }

  private:
    std::function<int(const QString&, const QString&, int, int)> Box;
    QStringList Shown, Pending;
};

// Turns each older visit file into a visit of the record. The patient number has to be set before,
// as it goes into the text that each new visit number is requested with.
void Add_Visits(R& r, const Old_Folder& folder, Code_Page page, const QString& lab_folder,
                Not_Imported& lost) {
    const QString pin = r.Patient_PIN;
    for (const QString& file : Module_Old_Visits::Old_Visit_Files(folder)) {
        const Module_Old_Visits::Old_Visit v =
            Module_Old_Visits::Read_Old_Visit(Old_Read_File(file, true, page), page, lab_folder);
        const int k = r.Add_Visit();
        const QString in =
            Module_Fun::New_IN(QStringLiteral("visit id from old version for patient ") + pin);
        // A full list gives a negative index. The loop goes on so that the remaining files are
        // counted too: with 303 files and room for 301, the report says 2.
        if (k < 0) {
            lost.Add(QStringLiteral("visits"));
            continue;
        }
        r.Set_Visit_IN(k, in);
        r.Set_Visit_Date(k, v.Date);
        r.Set_Visit_Time(k, v.Time);
        r.Set_Visit_Time_To(k, v.Time_To);
        r.Set_Visit_create_VostID(k, v.create_VostID);
        r.Set_Visit_create_VostID_Name(k, v.create_VostID_Name);
        r.Set_Visit_create_UN(k, v.create_UN);
        r.Set_Visit_create_UIN(k, v.create_UIN);
        r.Set_Visit_Create_Email(k, QString());
        r.Set_Visit_create_Date(k, v.create_Date);
        r.Set_Visit_Last_change_VostID(k, v.Last_change_VostID);
        r.Set_Visit_Last_change_VostID_Name(k, v.Last_change_VostID_Name);
        r.Set_Visit_Last_change_UN(k, v.Last_change_UN);
        r.Set_Visit_Last_change_UIN(k, v.Last_change_UIN);
        r.Set_Visit_Last_change_Date(k, v.Last_change_Date);
        r.Set_Visit_Lock_changes(k, v.Lock_changes);
        r.Set_Visit_Pay(k, v.Pay);
        r.Set_Visit_Pay_Note(k, v.Pay_Note);
        r.Set_Visit_Pay_Methode(k, v.Pay_Methode);
        r.Set_Visit_Note(k, v.Note);
        r.Set_Visit_Complain(k, v.Complain);
        r.Set_Visit_Presc(k, v.Presc);
        r.Set_Visit_Presc_Show(k, v.Presc_Show);
        // Set after the visit's date, because the check below reads both dates back from the
        // record, in the form the setters left them.
        r.Set_Visit_Next(k, v.Next);
        // A next appointment on the visit's own day is none.
        if (r.Get_Visit_Next(k) == r.Get_Visit_Date(k)) r.Set_Visit_Next(k, QString());
        // The time before the length: the length works out the end from it.
        r.Set_Visit_Next_Time(k, v.Next_Time);
        r.Set_Visit_Next_Period(k, v.Next_Period);
        r.Set_Visit_Next_Note(k, v.Next_Note);
        int procs_lost = 0;
        for (const Module_Old_Visits::Old_Proc& p : v.Procs) {
            if (!r.Add_Visit_Proc(k, p.Name, p.Teeth, QString(), p.Lab_Send, p.Lab_Recieve,
                                  QString(), p.Lab_IsDone, p.Lab_Folder, p.Lab_Name, p.Lab_Proc,
                                  p.Teeth, QString(), QString(), p.Lab_Note, QString()))
                ++procs_lost;
        }
        if (procs_lost > 0) lost.Add(QStringLiteral("procedures"), procs_lost);
    }
}

void Add_Deals(R& r, const QString& deal_text, Code_Page page, Not_Imported& lost) {
    const QString pin = r.Patient_PIN;
    for (const Module_Old_Deal::Old_Deal& d : Module_Old_Deal::Old_Deals(deal_text)) {
        const QString in =
            Module_Fun::New_IN(QStringLiteral("deal id from old version for patient ") + pin);
        if (!d.Readable) continue;
        if (!r.Add_New_Deal(in, d.Proc, d.Teeth, d.Date, d.Status, d.Price, QStringLiteral("0"),
                            QString()))
            lost.Add(QStringLiteral("agreements"));
    }
    // Both totals come from the file's text, not from the agreements added above, so one that
    // found no room does not change them.
    r.Patient_Deal_Note_Total = Module_Old_Deal::Old_Deal_Note_Total(deal_text, page);
    r.Patient_Deal_Discount_Total = Module_Old_Deal::Old_Deal_Discount_Total(deal_text);
}

// Every entry of the patient's older attachment folder added as an attachment of the patient,
// with its details. A stored file goes to a fresh folder of tmp/ under a plain name first,
// is added from there as a copy and removed again: the older tree is only read. An entry the
// patient already holds (a stopped run added it: the attachment keeps the entry's file as its
// path) is not added twice; its details are set again.
void Add_Attachments(const QString& pin, const QString& att_root, const QString& record_number,
                     Code_Page page, Not_Imported& lost) {
    const QString folder = Module_Old_Att::Old_Att_Folder(att_root, record_number);
    if (folder.isEmpty()) return;
    const std::vector<Module_Old_Att::Old_Att_Entry> entries =
        Module_Old_Att::Old_Att_Entries(folder, page);
    // Leaves before a folder in tmp/ is made for a patient without attachments.
    if (entries.empty()) return;
    const QString tmp_root = State().Data_Root + QStringLiteral("tmp/");
    (void)QDir().mkpath(tmp_root);
    // Removes itself with whatever is left in it when the function returns, so an early return
    // leaves no copies behind.
    const QTemporaryDir tmp(tmp_root + QStringLiteral("old_import_XXXXXX"));
    // The record is looked up by number each time instead of keeping a pointer across
    // Add_Attachment, which works on the patient table itself.
    const auto record = [&pin] {
        return Module_Profile::Patient(Module_Profile::Patient_Index_By_PIN(pin).toInt());
    };
    QStringList held;  // the INs of the attachments the patient came with, by path below
    QStringList held_paths;
    if (const R* p = record()) {
        for (int a = 0; a < p->Get_Att_Count().toInt(); ++a) {
            held << p->Get_Att_IN(a);
            held_paths << p->Get_Att_Path(a);
        }
    }
    int n = 0;
    for (const Module_Old_Att::Old_Att_Entry& e : entries) {
        const R* p = record();
        if (!p) return;
        QString in;
        // A match is used up: when two entries name the same file, the second takes the next
        // attachment with that path, or is added if there is none.
        if (const qsizetype h = held_paths.indexOf(e.Source); h >= 0) {
            in = held[h];
            held.removeAt(h);
            held_paths.removeAt(h);
        } else {
            // Checked before a copy is made, so a full list costs no file work and is reported as
            // a full list, not as a failed copy.
            if (p->Get_Att_Count().toInt() >= Class_Small_List::Max_Items) {
                lost.Add(QStringLiteral("attachments"));
                continue;
            }
            Module_Att::Import_Form form;
            QString file = e.Source;
            QString copy;
            if (!e.Link) {
                const QString ext =
                    Module_Files::File_Extension(QStringLiteral("\\") + e.Original_Name);
                // The running number keeps the copies apart and drops the older name: "x-ray
                // one.jpg" as the first stored file becomes "1.jpg". Its real name is set on the
                // attachment further down.
                const QString name = QString::number(++n) + QLatin1Char('.') + ext;
                if (ext.isEmpty() || !Module_Fun::Is_Plain_Name(name)) continue;
                copy = tmp.path() + QLatin1Char('/') + name;
                // Links never get here, so an unusable tmp/ holds up only the stored files.
                if (!tmp.isValid() || !QFile::copy(e.Source, copy)) {
                    lost.Add_Uncopied();
                    continue;
                }
                form.Copy = true;
                // The recorded path is the older file, not the copy, which is deleted below. A
                // later run recognises the attachment by this path.
                form.Recorded_Path = e.Source;
                file = copy;
            }
            in = Module_Att::Add_Attachment(Module_Profile::Patient_Index_By_PIN(pin), file, &form);
            // Done whether the addition worked or not, so copies do not pile up in tmp/ during a
            // long list.
            if (!copy.isEmpty()) QFile::remove(copy);
        }
        // An empty number is taken as a failed addition: the index stays -1 and no details are
        // set.
        R* added = in.isEmpty() ? nullptr : record();
        const int index = added ? added->Get_Att_Index_By_IN(in) : -1;
        if (index < 0) continue;
        // The details go into the table's record and reach the disk with the final write in
        // Import_Database. A run stopped before that write is the reason why attachments already
        // held get them again.
        added->Set_Att_Original_Name(index, e.Original_Name);
        added->Set_Att_Title(index, e.Title);
        added->Set_Att_Note(index, e.Note);
        added->Set_Att_Date(index, Old_YMD(e.Date));
        added->Set_Att_Teeth_Target(index, e.Teeth_Target);
        added->Set_Att_Teeth_Visible(index, e.Teeth_Visible);
    }
}

// The folder above, ending in "/" ("" above the root).
QString Parent_Folder(const QString& folder) {
    // "C:/a/b/" gives "C:/a/"; "C:/" is cut to "C:", has no slash left and gives "".
    QString f = folder;
    while (f.endsWith(QLatin1Char('/'))) f.chop(1);
    const qsizetype cut = f.lastIndexOf(QLatin1Char('/'));
    return cut < 0 ? QString() : f.left(cut + 1);
}

}  // namespace

QStringList Stored_Roots() {
    const QString app = QStringLiteral("Vostrika");
    QString roots = Settings_Store::Get_Setting(app, app, QStringLiteral("App_Root_List"));
    // The second setting counts only when the first is empty. "C:/A*D:/B" gives two paths; empty
    // parts between stars are dropped.
    if (roots.isEmpty()) roots = Settings_Store::Get_Setting(app, app, QStringLiteral("AP"));
    return roots.split(QLatin1Char('*'), Qt::SkipEmptyParts);
}

QString Installation_Root(const QString& path) {
    if (path.isEmpty()) return {};
    QString p = path;
    // The path is resolved as a folder, so it needs a separator at its end; either kind will do.
    if (!p.endsWith(QLatin1Char('/')) && !p.endsWith(QLatin1Char('\\'))) p += QLatin1Char('/');
    const QString root = Old_Resolve(p);
    if (root.isEmpty()) return {};
    // Both the program file and the folder vostrika/db/ must be there. If one is missing the
    // result is empty, which the callers take as no installation.
    const QString program = Old_Resolve_In(root, QStringLiteral("vostrika.exe"));
    if (!Module_Fun::File_Exists(program)) return {};
    if (Old_Resolve_In(root, QStringLiteral("vostrika/db/")).isEmpty()) return {};
    return root;
}

std::vector<Old_Database> Old_Databases(const QString& root, Code_Page page) {
    std::vector<Old_Database> out;
    const Old_Folder program(Old_Resolve_In(root, QStringLiteral("vostrika/")));
    for (const QString& name : program.Folders()) {
        // Takes names such as "db12" or "DB3" in either case; "dbase" fails on what follows the
        // first two letters.
        if (name.left(2).compare(QLatin1String("db"), Qt::CaseInsensitive) != 0 ||
            !Module_Fun::Is_Digits(name.mid(2)))
            continue;
        const QString folder = program.Path() + name + QLatin1Char('/');
        const QString text =
            Old_Read_File(Old_Folder(folder).File(QStringLiteral("DB.KV0")), true, page);
        // A folder that yields no text from DB.KV0 is not offered. The name ends at the first "#":
        // "Clinic#5" gives "Clinic", and a text without "#" is the name as a whole.
        if (text.isEmpty()) continue;
        const qsizetype hash = text.indexOf(QLatin1Char('#'));
        out.push_back({folder, hash < 0 ? text : text.left(hash)});
    }
    return out;
}

QString Imported_List_File() {
    return State().Data_Root + QStringLiteral("old_import.kv1");
}

Imported_Patients Read_Imported(const QString& database_folder) {
    const QString db = Module_DB::Current_DB().DB_Pin;
    const QString stored = Stored_Folder(database_folder);
    Imported_Patients out;
    QSet<QString> finished_pins;  // looked up once per begun patient
    QList<std::pair<QString, QString>> begun;
    const QString list = Module_IO::Read_File(Imported_List_File(), true, true);
    for (const QString& line : list.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.trimmed().split(QLatin1Char('#'));
        // Only lines of the open database and this older folder count, so importing the same
        // source into another database raises no question.
        if (f.size() < 4 || f[0] != db || f[1] != stored) continue;
        // Four fields stand for a finished patient; a fifth with "begun" marks one whose turn has
        // started.
        if (f.size() == 4) {
            out.Folders << f[2];
            finished_pins.insert(f[3]);
        } else if (f[4] == QLatin1String("begun")) {
            begun.append({f[2], f[3]});
        }
    }
    // Matched by patient number, not by folder: if folder 7 was finished under one number and
    // "Import again" then began it under another, the second number is still unfinished.
    for (const auto& [folder, pin] : std::as_const(begun))
        if (!finished_pins.contains(pin)) out.Unfinished.insert(folder, pin);
    return out;
}

namespace {

R* Record_Of(const QString& pin) {
    return Module_Profile::Patient(Module_Profile::Patient_Index_By_PIN(pin).toInt());
}

// True when nothing but the import has saved the patient: attachment additions and its
// own final write, which carries no reason.
bool Saved_By_Import_Only(const R& r) {
    const QString pin = r.Patient_PIN;
    for (const QString& entry : Module_DB::Split_Change_Log(r.Change_Log, pin)) {
        // Takes everything from the eighth field on, so a reason with ";" in it stays whole. An
        // entry of seven fields gives an empty reason and counts as the import's own write.
        const QString reason = entry.section(QLatin1Char(';'), 7);
        if (!reason.isEmpty() && !reason.startsWith(QLatin1String("att_add_"))) return false;
    }
    return true;
}

// A patient a stopped run left unfinished is finished under its own number: everything but
// its attachments was in its first write, so what is left is the attachments and the
// older last-change stamp, which the attachments' saves had written over (unless somebody
// has changed the patient since).
void Take_Up_Unfinished(R& r, const QString& id_text, Code_Page page) {
    if (!Saved_By_Import_Only(r)) return;
    // A scratch record takes the whole older identity and only the last-change fields are carried
    // over, so the rest of the patient in the table stays as it is.
    R older;
    older.Reset_All();
    Module_Old_ID::Fill_Old_Identity(older, id_text, page);
    r.Patient_ID_Last_Change_VostID = older.Patient_ID_Last_Change_VostID;
    r.Patient_ID_Last_Change_VostID_Name = older.Patient_ID_Last_Change_VostID_Name;
    r.Patient_ID_Last_Changeun = older.Patient_ID_Last_Changeun;
    r.Patient_ID_Last_Changeuin = older.Patient_ID_Last_Changeuin;
    r.Patient_ID_Last_Changedate = older.Patient_ID_Last_Changedate;
}

// After a stop the patient's record is what its file holds; one never stored leaves the
// table.
void Keep_What_Is_Stored(const QString& pin) {
    const R* r = Record_Of(pin);
    if (!r) return;
    // There can be a file even though the final write failed, because adding attachments saves the
    // patient as well.
    if (!r->Patient_FN.isEmpty() && QFileInfo(r->Patient_FN).isFile())
        Module_DB::Reload_Patient(Module_Profile::Patient_Index_By_PIN(pin));
    else
        (void)Module_Profile::Drop_Patient(pin);
}

}  // namespace

Run_Result Import_Database(const QString& database_folder, Code_Page page, const Run_Hooks& hooks) {
    Run_Result result;
    const QString db = Module_DB::Current_DB().DB_Pin;
    // With no database open, a load under way or no source folder, nothing starts and the result
    // goes back as it was created.
    if (db.isEmpty() || Module_DB::Is_Loading() || database_folder.isEmpty()) return result;

    const Imported_Patients imported = Read_Imported(database_folder);
    QStringList skip = imported.Folders;
    if (!skip.isEmpty()) {
        // Without a hook to ask, an earlier import cancels the run rather than adding the same
        // patients again.
        const Reimport answer = hooks.Ask_Reimport ? hooks.Ask_Reimport() : Reimport::Cancel;
        if (answer == Reimport::Cancel) {
            result.End = Run_End::Cancelled;
            return result;
        }
        // With the skip list empty, finished folders are imported once more, as new patients with
        // new numbers.
        if (answer == Reimport::Import_Again) skip.clear();
    }
    // Looked up once per folder: a set, not a scan of the list.
    const QSet<QString> skipped(skip.begin(), skip.end());

    // Set only after the question, so a cancelled run never touches the shared state. This mark
    // and the warnings object below undo themselves on each later return.
    const Loading_Mark loading;
    Warnings_Once warnings;
    const Old_Folder database(database_folder);
    // For ".../vostrika/db3/" this is ".../vostrika/". Attachments are looked for in DB/ inside it
    // and lab files in DATA/lab/ beside it.
    const QString program = Parent_Folder(database.Path());
    const QString att_root = Old_Resolve_In(program, QStringLiteral("DB/"));
    const QString lab_folder = Old_Resolve_In(Parent_Folder(program), QStringLiteral("DATA/lab/"));
    const QString stored_folder = Stored_Folder(database_folder);
    const QStringList& folders = database.Folders();
    const int count = int(folders.size());
    QStringList end_lines;
    // Puts the failure first and the lines gathered so far after it. What the current folder lost
    // must be in end_lines before the call; its warnings are added here.
    const auto stop = [&](const QString& text, const QString& folder) {
        result.End = Run_End::Failed;
        QStringList lines{Module_LNG::Translate(text).arg(folder) + QStringLiteral("\r\n") +
                          Module_LNG::Translate(QStringLiteral(
                              "Run the import again to go on from this folder (if asked, choose "
                              "\"Skip imported\")."))};
        warnings.List_Into(end_lines, folder);
        lines << end_lines;
        result.Text = lines.join(QStringLiteral("\r\n"));
        return result;
    };
    // A line of old_import.kv1; "begun" before the patient's first write, so that a run
    // stopped anywhere after it is found again.
    const auto note = [&](const QString& name, const QString& pin, bool begun) {
        // The fields stand in the order Read_Imported splits them: database, encoded source
        // folder, patient folder, patient number.
        return Module_IO::Write_File(
            Imported_List_File(),
            QStringList({db, stored_folder, name, pin}).join(QLatin1Char('#')) +
                (begun ? QStringLiteral("#begun") : QString()),
            true);
    };

    for (int i = 0; i < count; ++i) {
        // Asked only between patients, so after the window is closed the current patient is still
        // written and noted.
        if (hooks.Closed && hooks.Closed()) {
            result.End = Run_End::Closed;
            return result;
        }
        const QString& name = folders[i];
        if (!Module_Fun::Is_Digits(name)) continue;
        // A patient begun and not finished is finished whatever the answer; one that is no
        // longer in the table (never stored, or removed since) is imported afresh.
        QString pin = imported.Unfinished.value(name);
        if (pin.isEmpty() || !Record_Of(pin)) pin.clear();
        // An unfinished patient gets past this line even when its folder is in the skip list as
        // well.
        if (pin.isEmpty() && skipped.contains(name)) continue;
        if (hooks.Progress) hooks.Progress(QStringLiteral("Reading %1 of %2").arg(i).arg(count));
        // Gives waiting events a turn when a handler is set. A close that comes in here is seen by
        // the Closed check before the next folder.
        if (const auto& events = Module_DB::DB_State().Do_Events) events();

        const Old_Folder patient(database.Path() + name + QLatin1Char('/'));
        const auto read = [&](const char* file) {
            return Old_Read_File(patient.File(QString::fromLatin1(file)), true, page);
        };
        Not_Imported lost;
        // A number still set here means the record is in the table with its lists filled, so
        // filling them again would double the visits; only the stamp and the attachments are left
        // to do.
        if (R* unfinished = pin.isEmpty() ? nullptr : Record_Of(pin)) {
            Take_Up_Unfinished(*unfinished, read("ID.kv0"), page);
        } else {
            // Built apart from the table, so a stop before the "begun" line is written leaves no
            // half-made patient there.
            R r;
            r.Reset_All();
            r.Str_Endo = read("Endo.KV0");
            Module_Old_ID::Fill_Old_Identity(r, read("ID.kv0"), page);
            // Set after the older identity is filled in, so that step cannot replace it, and
            // before the visits and agreements, which read it from the record.
            r.Patient_PIN = Module_Fun::New_IN(QStringLiteral("patient id from old version"));
            pin = r.Patient_PIN;
            if (pin.isEmpty())
                return stop(QStringLiteral("Import stopped at folder %1: no new patient number "
                                           "could be taken."),
                            name);
            int tags_lost = 0;
            // An empty title is no tag the patient file can keep.
            for (const QString& tag : Module_Old_Patient::Old_Tags(read("TAG.KV0")))
                if (!tag.isEmpty() && !r.Add_Tag(tag)) ++tags_lost;
            if (tags_lost > 0) lost.Add(QStringLiteral("tags"), tags_lost);
            Add_Visits(r, patient, page, lab_folder, lost);
            Add_Deals(r, read("Deal.KV0"), page, lost);
            int health_lost = 0;
            for (const Module_Old_Med::Old_Condition& c :
                 Module_Old_Med::Old_Health(read("Med.KV0"), page))
                if (!r.Add_Health(c.Name, c.Note, QString())) ++health_lost;
            if (health_lost > 0) lost.Add(QStringLiteral("health conditions"), health_lost);
            const QString medgi = read("MedGI.KV0");
            r.Health_Height = Module_Old_Med::Old_Height(medgi);
            r.Health_Weight = Module_Old_Med::Old_Weight(medgi);
            if (!note(name, pin, true))
                return stop(QStringLiteral("Import stopped at folder %1: the list of imported "
                                           "patients (old_import.kv1) could not be written."),
                            name);
            *Module_Profile::Patient(Module_Profile::Add_Patient_Slot()) = std::move(r);
        }
        // The older attachment folder is found by this record number, not by the new patient
        // number.
        const QString record_number = Module_Old_Patient::Old_Record_Number(read("IN.KV0"));
        // Finds the patient through the table, so it can run only once the record has its slot
        // there.
        Add_Attachments(pin, att_root, record_number, page, lost);

        // The record keeps the last-change stamp of the older file; no change-log line.
        if (!Module_DB::Is_Stored(Module_DB::Write_Patient_File(pin, false, QString()))) {
            Keep_What_Is_Stored(pin);
            // Added before stop is called, since stop builds its text from the lines gathered by
            // then.
            lost.List_Into(end_lines, name);
            return stop(QStringLiteral("Import stopped at folder %1: the patient file could not "
                                       "be written."),
                        name);
        }
        // Counts patients whose file is stored, those taken up from an earlier run included, even
        // if the list line below fails.
        ++result.Written;
        lost.List_Into(end_lines, name);
        // Written only once the file is stored. If this fails, the "begun" line stands alone and
        // the next run takes the same patient up instead of adding a second one.
        if (!note(name, pin, false))
            return stop(QStringLiteral("Import stopped after folder %1: the list of imported "
                                       "patients (old_import.kv1) could not be written."),
                        name);
        warnings.List_Into(end_lines, name);
    }
    result.End = Run_End::Finished;
    // Without losses or warnings the text is this one word; otherwise their lines follow in the
    // order of the folders.
    QStringList end{Module_LNG::Translate(QStringLiteral("finished"))};
    end << end_lines;
    result.Text = end.join(QStringLiteral("\r\n"));
    return result;
}

}  // namespace Module_Old_Import
