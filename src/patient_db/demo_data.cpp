/*
 * Builds a ready-to-use demo practice in a folder that holds none yet: settings, one user, one
 * database, patients with visits and deals, and a few medications. Build runs the steps in a fixed
 * order, because the number prefix comes from the loaded settings and visits refer to laboratories
 * set up before them. Numbers hands out identifiers from memory and has them recorded at the end,
 * while Generator draws the patients from one seeded random engine, so the order of its draws
 * decides the data. The helpers share State(): they take the root folder, the settings and the
 * current user from it, so Build fills these before calling them.
 */
#include "patient_db/demo_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "core/app_state.h"
#include "core/medication_file.h"
#include "core/message_codecs.h"
#include "core/module_base64.h"
#include "core/module_fun.h"
#include "core/module_fun_helpers.h"
#include "core/module_hash.h"
#include "core/module_in.h"
#include "core/module_io.h"
#include "core/module_settings.h"
#include "core/module_tables.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db.h"
#include "patient_db/module_db_create.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "patient_db/plain_value.h"

namespace Demo_Data {

namespace {

const QString CRLF = QStringLiteral("\r\n");

const char* const Surnames[] = {"Haddad", "Khoury",  "Nasser",  "Saleh", "Farah",    "Mansour",
                                "Karimi", "Rahimi",  "Yilmaz",  "Demir", "Aziz",     "Hamdan",
                                "Taher",  "Sabbagh", "Rossi",   "Novak", "Levi",     "Barakat",
                                "Jaber",  "Omran",   "Darwish", "Qasim", "Fakhoury", "Shams"};
// Fill passes the length of this list and of Fallback_Male by hand as 6. A shorter list would be
// read past its end, and names added beyond the sixth would not be drawn until that count changes.
const char* const Fallback_Male[] = {"Omar", "Sami", "Karim", "Yusuf", "Adam", "Hadi"};
const char* const Fallback_Female[] = {"Lina", "Nour", "Sara", "Maya", "Rana", "Huda"};
const char* const Tag_Titles[] = {"VIP",    "Orthodontics", "Child",  "Insurance",
                                  "Recall", "Anxious",      "Implant"};
const char* const Complaints[] = {"Pain on chewing", "Bleeding gums",       "Check-up",
                                  "Broken filling",  "Sensitivity to cold", "Cleaning"};
// One entry may hold several numbers joined by dots, so a single draw can give a visit procedure
// or a deal a group of teeth.
const char* const Teeth[] = {"11", "16", "21", "26", "36", "46", "14.15", "31.32.41.42"};

// The numbers the demo takes: one New_IN for the first, then counting on, all recorded in
// IN.KV1 and IN_Info.KV1 at the end in one append each (the demo's data root is new, so
// nothing else allocates meanwhile).
class Numbers {
  public:
    // The same seed gives the same numbers: a new data root takes a range of the seed's.
    bool Start(quint64 seed) {
        (void)Module_Fun::Use_IN_Range(
            Module_Fun::IN_Range_First +
            qint64(seed % quint64(Module_Fun::IN_Range_Last - Module_Fun::IN_Range_First + 1)));
        // Needs the settings loaded, since the number is checked against vostid followed by "0".
        // With vostid "1000" and a first number "1000057", the prefix is "10000", the rest is 57
        // and Next becomes 58, so the first Take returns "1000058".
        const QString first = Module_Fun::New_IN(QStringLiteral("user id"));
        const QString prefix = State().Settings.vostid + QLatin1Char('0');
        // Counting on works only if the number splits into this prefix and a decimal counter. Any
        // other form, or a rest that is not a number, makes Start return false, and Build stops
        // before a patient exists.
        if (!first.startsWith(prefix)) return false;
        Prefix = prefix;
        bool ok = false;
        Next = first.mid(prefix.size()).toLongLong(&ok) + 1;
        // This number comes from New_IN and not from Take, so it is not in Lines and Record does
        // not append it again. Build uses it as the user's PIN.
        First = first;
        return ok;
    }
    // Moves the counter and queues both log lines in memory. Nothing reaches the disk here, so a
    // path that ends the build after a Take must still call Record.
    QString Take(const QString& description) {
        const QString in = Prefix + QString::number(Next++);
        Lines << in;
        Info << in + QLatin1Char(' ') + description;
        return in;
    }
    // Call it once, at the end: the queued lines are not cleared, so a second call would pass the
    // same numbers again.
    bool Record() const { return Module_Fun::Append_Issued(Lines, Info); }
    QString First;

  private:
    QString Prefix;
    qint64 Next = 0;
    QStringList Lines, Info;
};

// Compares titles exactly, including case. Fill asks it before each Add_Tag.
bool Has_Tag(const Class_Patient_Info& r, const QString& title) {
    for (int i = 0; i < r.Get_Tag_Count(); ++i)
        if (r.Get_TAG_Title(i) == title) return true;
    return false;
}

class Generator {
  public:
    // Options and Numbers are kept by reference, so both must outlive the generator. The engine is
    // seeded once, and adding, removing or moving a draw changes the values drawn after it for the
    // same seed.
    Generator(const Options& o, Numbers& n) : Opt(o), Ids(n), Rng(o.Seed) {}

    // Gives 0 to n - 1. For n of 1 or less it returns 0 without using the engine, which also keeps
    // the distribution from getting an upper bound below its lower one. The standard leaves the
    // distribution's algorithm open, so another standard library may give other data for the same
    // seed.
    int Pick(int n) { return n <= 1 ? 0 : int(std::uniform_int_distribution<int>(0, n - 1)(Rng)); }
    // Pick(100) gives 0 to 99, so Chance(70) is true for the 70 values 0 to 69.
    bool Chance(int percent) { return Pick(100) < percent; }
    template <size_t N>
    QString One(const char* const (&list)[N]) {
        // Each position is equally likely, so an entry listed twice comes up twice as often.
        // Add_Deals uses this to weight its statuses.
        return QString::fromUtf8(list[Pick(int(N))]);
    }
    // Prefers the loaded list and falls back to the built-in names if it is empty, so a patient
    // gets a name even when no name list was loaded.
    QString One(const Class_My_List& list, const char* const* fallback, int fallback_count) {
        if (list.ListCount() == 0) return QString::fromUtf8(fallback[Pick(fallback_count)]);
        return list.List(Pick(list.ListCount()));
    }
    QString Date(const QDate& d) const { return d.toString(QStringLiteral("yyyy/MM/dd")); }
    // Takes minutes since midnight: 495 gives 495 / 60 = 8 and 495 % 60 = 15, so "08:15:00". There
    // is no wrap at 24 hours; the callers stay below 1440.
    QString Time(int minutes) const {
        return QStringLiteral("%1:%2:00")
            .arg(minutes / 60, 2, 10, QLatin1Char('0'))
            .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    }

    // Fills one new record in memory; Build writes it to disk afterwards. The PIN is taken first
    // because the descriptions of the visit and deal numbers contain it.
    void Fill(Class_Patient_Info& r, int index) {
        const App_State& st = State();
        const Tables_State& names = State().Slot<Tables_State>();
        const QString pin = Ids.Take(QStringLiteral("new patient"));
        r.Patient_PIN = pin;
        const bool male = Chance(50);
        r.Patient_ID_Gender = male ? "male" : "female";
        r.Patient_ID_First_Name = male ? One(names.Names_Male_List, Fallback_Male, 6)
                                       : One(names.Names_Female_List, Fallback_Female, 6);
        if (Chance(60)) r.Patient_ID_Father_Name = One(names.Names_Male_List, Fallback_Male, 6);
        r.Patient_ID_Sur_Name = One(Surnames);
        // The age runs from 1095 to 28469 days, about 3 to 78 years. The lower bound exceeds the
        // 729 days a record can be old, so no patient is created before birth.
        const QDate born = Opt.Today.addDays(-Pick(365 * 75) - 365 * 3);
        // One patient in five has only a birth year, as a record may. The full date stays in born
        // for the default weight and height below.
        r.Patient_ID_Birthday = Chance(20) ? QString::number(born.year()) : Date(born);
        r.Patient_ID_Birthday_Show = "1";
        // Pick adds 0 to 89999998 to 10000000, so there are always eight digits after "05" and the
        // number has ten.
        r.Patient_ID_Mobile = QStringLiteral("05%1").arg(10000000 + Pick(89999999));
        r.Patient_ID_Mobile_Show = "1";
        if (Chance(30)) r.Patient_ID_Mobile_Note = QStringLiteral("after 5 pm");
        if (Chance(40)) {
            r.Patient_ID_Email = r.Patient_ID_First_Name.toLower() + QLatin1Char('.') +
                                 r.Patient_ID_Sur_Name.toLower() + QStringLiteral("@example.org");
            r.Patient_ID_Email_Show = "1";
        }
        if (Chance(30)) {
            r.Patient_ID_Adress = QStringLiteral("%1 Cedar Street").arg(1 + Pick(200));
            r.Patient_ID_Adress_Show = "1";
        }
        if (Chance(25)) {
            r.Patient_ID_Note = QStringLiteral("Prefers morning appointments.");
            r.Patient_ID_Note_Show = "1";
        }
        const Current_User& u = st.User;
        r.Patient_ID_Nick_Name_Title = u.Title_Nick_Name;
        r.Patient_ID_Mobile_Title = u.Title_Mobile;
        r.Patient_ID_Telephone_Title = u.Title_Telephone;
        r.Patient_ID_Email_Title = u.Title_Email;
        r.Patient_ID_work_Title = u.Title_Work;
        r.Patient_ID_Adress_Title = u.Title_Adress;
        r.Patient_ID_Note_Title = u.Title_Note;

        // Between 30 and 729 days ago. The minimum of 30 leaves room for past visits and for deals
        // dated up to 19 days after creation.
        const QDate created = Opt.Today.addDays(-30 - Pick(700));
        r.Patient_ID_Create_VostID = st.Settings.vostid;
        r.Patient_ID_Create_VostID_Name = st.Settings.name;
        r.Patient_ID_Create_UserName = u.Name;
        r.Patient_ID_Create_Email = u.Email;
        r.Patient_ID_Create_UIN = u.PIN;
        r.Patient_ID_Create_date = Date(created) + QStringLiteral(" 10:00:00");

        Add_Visits(r, pin, index, created);
        Add_Deals(r, pin, created);
        // A repeated pick is dropped, so no patient carries a tag twice.
        for (int t = Pick(3); t > 0; --t) {
            const QString tag = One(Tag_Titles);
            if (!Has_Tag(r, tag)) (void)r.Add_Tag(tag);
        }
        const Class_My_List& diseases = st.Settings.Disease_List;
        // The list count is tested in the loop condition because Pick(0) returns 0, which is no
        // valid index into an empty list.
        for (int h = Chance(40) ? 1 + Pick(2) : 0; h > 0 && diseases.ListCount() > 0; --h)
            (void)r.Add_Health(diseases.List(Pick(diseases.ListCount())),
                               Chance(50) ? QStringLiteral("Under treatment") : QString(),
                               QStringLiteral("health"));
        // Uses the full date even where the record shows only the year, so the defaults are worked
        // out from a complete birthday.
        const QString birth = Date(born);
        r.Health_Weight = Module_Fun::Default_Weight(birth, r.Patient_ID_Gender);
        r.Health_Height = Module_Fun::Default_Height(birth, r.Patient_ID_Gender);
    }

  private:
    // Signs the visit with the current practice and user, dated on the day of the visit itself and
    // not on the day the demo is built.
    void Stamp_Visit(Class_Patient_Info& r, int v, const QDate& day) {
        const App_State& st = State();
        r.Set_Visit_create_VostID(v, st.Settings.vostid);
        r.Set_Visit_create_VostID_Name(v, st.Settings.name);
        r.Set_Visit_create_UN(v, st.User.Name);
        r.Set_Visit_create_UIN(v, st.User.PIN);
        r.Set_Visit_Create_Email(v, st.User.Email);
        r.Set_Visit_create_Date(v, Date(day) + QStringLiteral(" 12:00:00"));
    }

    // Past visits with procedures and payments; every fourth patient has an appointment
    // today, others in the coming days.
    void Add_Visits(Class_Patient_Info& r, const QString& pin, int index, const QDate& created) {
        const Practice_Settings& s = State().Settings;
        // For every fourth index the left side is already true, so Chance is not called and no
        // random value is used up.
        const bool appointment = index % 4 == 0 || Chance(35);
        int visits = Pick(5);
        // The appointment is stored in the fields of the last visit, so a patient who has one
        // needs at least one visit to carry it.
        if (appointment && visits == 0) visits = 1;
        // With a record created 100 days ago, Pick(100) gives 0 to 99 and the visit falls 1 to 100
        // days back: never today and never before creation. The minimum of 1 keeps the range from
        // being empty.
        const int span = std::max<qint64>(1, created.daysTo(Opt.Today));
        // Recorded in the order they took place, as the visit editor records them.
        std::vector<std::pair<QDate, int>> times;
        for (int k = 0; k < visits; ++k)
            times.emplace_back(Opt.Today.addDays(-1 - Pick(span)), 8 * 60 + 15 * Pick(32));
        // Pairs compare by date first and by start time second, so visits on the same day are
        // ordered by hour.
        std::sort(times.begin(), times.end());
        // Starts run from 08:00 to 15:45 in quarter hours, and each visit lasts 30 minutes, so the
        // latest one ends at 16:15.
        for (const auto& [day, start] : times) {
            const int v = r.Add_Visit();
            if (v < 0) return;
            r.Set_Visit_IN(v, Ids.Take(QStringLiteral("new visit for patient ") + pin));
            r.Set_Visit_Date(v, Date(day));
            r.Set_Visit_Time(v, Time(start));
            r.Set_Visit_Time_To(v, Time(start + 30));
            Stamp_Visit(r, v, day);
            r.Set_Visit_Complain(v, One(Complaints));
            if (Chance(70)) {
                // Amounts are multiples of 10, from 10 * 2 = 20 to 10 * 41 = 410.
                r.Set_Visit_Pay(v, QString::number(10 * (2 + Pick(40))));
                r.Set_Visit_Pay_Methode(v, s.Pay_Method_List.List(0));
            }
            if (Chance(30)) r.Set_Visit_Note(v, QStringLiteral("Review in two weeks."));
            for (int p = 1 + Pick(2); p > 0 && s.Proc_Name_List.ListCount() > 0; --p) {
                const bool lab = Chance(15);
                // One index serves both the laboratory's id and its name, so the two belong
                // together. This needs Set_Labs to have filled both lists. Without laboratory work
                // the index is unused and the related arguments stay empty.
                const int at = lab ? Pick(s.LAB_ID_List.ListCount()) : 0;
                const QString name = s.Proc_Name_List.List(Pick(s.Proc_Name_List.ListCount()));
                (void)r.Add_Visit_Proc(v, name, One(Teeth), QString(), lab ? Date(day) : QString(),
                                       QString(), QString(), lab ? QStringLiteral("0") : QString(),
                                       lab ? s.LAB_ID_List.List(at) : QString(),
                                       lab ? s.LAB_Name_List.List(at) : QString(), QString(),
                                       QString(), lab ? QStringLiteral("40") : QString(), QString(),
                                       QString(), Ids.Take(QStringLiteral("visit procedure id")));
            }
        }
        if (appointment && visits > 0) {
            // Relies on the record being new, so that its visits are numbered from 0 and visits -
            // 1 is the latest one after sorting.
            const int last = visits - 1;
            // Every fourth patient gets today. The others get 0 to 6 days ahead, so some of them
            // may fall on today too. Times run from 09:00 to 15:30 in half hours.
            const int days = index % 4 == 0 ? 0 : Pick(7);
            r.Set_Visit_Next(last, Date(Opt.Today.addDays(days)));
            r.Set_Visit_Next_Time(last, Time(9 * 60 + 30 * Pick(14)));
            r.Set_Visit_Next_Period(last, QStringLiteral("30"));
            r.Set_Visit_Next_Note(last, QStringLiteral("Follow-up"));
        }
    }

    void Add_Deals(Class_Patient_Info& r, const QString& pin, const QDate& created) {
        const Practice_Settings& s = State().Settings;
        // "finish" is listed twice on purpose of weight: it comes up in half of the deals, the
        // empty status and "warning" in a quarter each.
        static const char* const statuses[] = {"", "finish", "warning", "finish"};
        static const char* const discounts[] = {"", "", "-10%", "-50", "5%"};
        for (int d = Pick(3); d > 0 && s.Proc_Name_List.ListCount() > 0; --d) {
            // The same index reads name and price, which keeps them matched. A procedure without a
            // price gets a round one from 100 to 2000.
            const int proc = Pick(s.Proc_Name_List.ListCount());
            const QString price = s.Proc_Price_List.List(proc);
            (void)r.Add_New_Deal(
                Ids.Take(QStringLiteral("new deal for patient ") + pin),
                s.Proc_Name_List.List(proc), One(Teeth), Date(created.addDays(Pick(20))),
                One(statuses), price.isEmpty() ? QString::number(100 * (1 + Pick(20))) : price,
                One(discounts), Chance(30) ? QStringLiteral("In two stages") : QString());
        }
    }

    const Options& Opt;
    Numbers& Ids;
    std::mt19937 Rng;
};

// Copies only the files directly in the folder, not its subfolders. A missing source counts as
// success, so optional folders need no check by the caller. The target must end with a separator
// because the file name is simply appended. On a failure the files already copied stay.
bool Copy_Folder(const QString& from, const QString& to) {
    const QDir source(from);
    if (!source.exists()) return true;
    QDir().mkpath(to);
    for (const QString& name : source.entryList(QDir::Files)) {
        QFile f(source.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) return false;
        if (!Module_IO::Write_File_Bytes(to + name, f.readAll())) return false;
    }
    return true;
}

// Two message templates to pick from, as a user would write them.
QString Demo_Templates() {
    // The %...% placeholders are stored as plain text; nothing is filled in here.
    return Module_Messages::Encode_Templates(
        {{QStringLiteral("Appointment reminder"),
          QStringLiteral("Hello %PatientFirstName%, your next visit is on %NextAppointment%.")},
         {QStringLiteral("Thank you"),
          QStringLiteral(
              "Thank you %PatientFirstName%, we received %VisitPay% %LocalCurrency% today.")}});
}

// users/<PIN>/user_info.kv1 as the profile writer lays it out: the fields login reads,
// no password, sealed with the account identifier. Its name, address and code pass the
// user settings window's checks, so the demo user can save its own settings.
bool Write_User(const QString& pin, const QString& db_id) {
    const App_State& st = State();
    const QStringList fields = {
        Tag_Element(QStringLiteral("pin"), pin),
        Tag_Element(QStringLiteral("name"), Module_Base64::Base64_Encode(st.User.Name, false)),
        Tag_Element(QStringLiteral("email"), st.User.Email),
        Tag_Element(QStringLiteral("email_auth"), Module_Hash::Email_Auth_Code(st.User.Email, pin)),
        Tag_Element(QStringLiteral("default_db"), db_id),
        Tag_Element(QStringLiteral("lng_code"), QStringLiteral("en")),
        Tag_Element(QStringLiteral("email_template_code"),
                    QStringLiteral("standard_vostrika_email_template")),
        Tag_Element(QStringLiteral("messages_templates"), Demo_Templates()),
    };
    QString text = QStringLiteral("<file_type>user_info</file_type>") + CRLF +
                   QStringLiteral("<file_version>1</file_version>") + CRLF +
                   QStringLiteral("<contents>") + CRLF + fields.join(CRLF) + CRLF +
                   QStringLiteral("</contents>");
    // The order matters: empty tags go first, then the line breaks, and only then is the hash
    // taken over the remaining text plus vostid. Any change to the text after that would no longer
    // match the hash, which itself stands after the contents.
    text = Module_IO::Remove_Empty_Tags(text);
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    text += Tag_Element(QStringLiteral("hash"),
                        Module_Hash::Hash_Text(text + st.Settings.vostid, QString()));
    const QString folder = st.Data_Root + QStringLiteral("users/") + pin + QLatin1Char('/');
    return QDir().mkpath(folder) &&
           Module_IO::Write_File(folder + QStringLiteral("user_info.kv1"), text, false);
}

// Info.KV1 as a new practice's first one: who the practice is, no catalogue yet.
bool Write_First_Settings() {
    // The currency is stored as Base64 and the other fields as plain text. The vostid given here
    // is what the numbers start with once the settings are loaded.
    const QStringList fields = {
        Tag_Element(QStringLiteral("vostid"), QStringLiteral("1000")),
        Tag_Element(QStringLiteral("name"), QStringLiteral("Demo Dental Practice")),
        Tag_Element(QStringLiteral("email"), QStringLiteral("desk@demo-practice.example")),
        Tag_Element(QStringLiteral("country"), QStringLiteral("Saudi Arabia")),
        Tag_Element(QStringLiteral("currency"),
                    Module_Base64::Base64_Encode(QStringLiteral("$"), false)),
    };
    const QString text = QStringLiteral("<file_type>vostrika_info</file_type>") +
                         QStringLiteral("<file_version>1</file_version><contents>") +
                         fields.join(QString()) + QStringLiteral("</contents>");
    return Module_IO::Write_File(State().Data_Root + QStringLiteral("Info.KV1"),
                                 Module_Fun::Seal_Hash(text), false);
}

// The laboratories the practice works with, in place of the reader's "unknown" one.
void Set_Labs(Practice_Settings& s, Numbers& ids) {
    static const char* const labs[][3] = {
        {"Smile Dental Laboratory", "0112345678", "orders@smile-lab.example"},
        {"Crown Art Lab", "0119876543", "cases@crown-art.example"},
    };
    // The five lists are parallel: one index means one laboratory in all of them. They are
    // therefore cleared together, and each laboratory adds one entry to each, even an empty
    // message.
    for (Class_My_List* c :
         {&s.LAB_Name_List, &s.LAB_ID_List, &s.LAB_Phone_List, &s.LAB_Email_List, &s.LAB_MSG_List})
        c->Clear();
    for (const auto& lab : labs) {
        (void)s.LAB_Name_List.AddItem(QString::fromLatin1(lab[0]));
        (void)s.LAB_ID_List.AddItem(ids.Take(QStringLiteral("lab id")));
        (void)s.LAB_Phone_List.AddItem(QString::fromLatin1(lab[1]));
        (void)s.LAB_Email_List.AddItem(QString::fromLatin1(lab[2]));
        (void)s.LAB_MSG_List.AddItem(QString());
    }
}

// A few medications to try the prescription windows with; the catalogue of an installation
// is the practice's own, so every text says it is a demo.
bool Write_Demo_Medications(Numbers& ids) {
    struct Demo_Med {
        const char *Name, *Type, *Dose;
        QStringList Conditions;
        const char *Age_Less, *Age_More;
        QList<QPair<int, int>> Ranges;
    };
    const QList<Demo_Med> meds = {
        {"Amoxicillin (demo)",
         "Capsule",
         "500 mg",
         {"pencillin allergy"},
         "",
         "",
         {{0, 40}, {40, 200}}},
        {"Ibuprofen (demo)",
         "Tablet",
         "400 mg",
         {"asthma", "stomach ulcers"},
         "12",
         "",
         {{30, 200}}},
        {"Paracetamol syrup (demo)", "Syrup", "120 mg / 5 ml", {}, "", "12", {{5, 20}, {20, 40}}},
        {"Chlorhexidine mouthwash (demo)", "Mouthwash", "0.12%", {}, "6", "", {{15, 200}}},
        {"Metronidazole (demo)",
         "Tablet",
         "250 mg",
         {"pregnant", "breastfeeding"},
         "",
         "",
         {{40, 200}}},
    };
    // Base64 text contains neither ";" nor "#", so these can separate the parts of a field without
    // any escaping.
    const auto stored = [](const QString& text) {
        return Module_Base64::Base64_Encode(text, false);
    };
    const QString reason = stored(QStringLiteral("Demo entry, check before prescribing."));
    const QString usage = stored(QStringLiteral("Demo entry, not a dosing reference."));
    const QString folder = State().Data_Root + QStringLiteral("med/");
    if (!QDir().mkpath(folder)) return false;
    for (const Demo_Med& m : meds) {
        Med_File f;
        f.Name = stored(QString::fromUtf8(m.Name));
        f.Type = stored(QString::fromUtf8(m.Type));
        f.Dose = stored(QString::fromUtf8(m.Dose));
        QStringList health;
        for (const QString& c : m.Conditions) health << stored(c) + QLatin1Char(';') + reason;
        // Two conditions give "condition;reason#condition;reason", while none gives an empty
        // string.
        f.Contra_Health = health.join(QLatin1Char('#'));
        // The limit stays a plain number, as in "12;" plus the encoded reason. Without a limit the
        // separator alone is written, so the field still has its two parts.
        const auto age = [&reason](const char* limit) {
            return *limit ? QString::fromLatin1(limit) + QLatin1Char(';') + reason
                          : QStringLiteral(";");
        };
        f.Contra_Age_Less = age(m.Age_Less);
        f.Contra_Age_More = age(m.Age_More);
        for (const auto& r : m.Ranges)
            f.Ranges.push_back({QString::number(r.first), QString::number(r.second), usage});
        const QString file =
            folder + ids.Take(QStringLiteral("medication id")) + QStringLiteral(".kv1");
        if (!Module_IO::Write_File(file, Module_Med_File::Text(f), false)) return false;
    }
    return true;
}

}  // namespace

// Expects the result of a successful Build, since User_Name is filled only after the settings were
// saved. The administrator part is added only if a password was set in the options.
QString Sign_In_Line(const Result& result, const Options& options) {
    QString line = QStringLiteral("sign in: user \"%1\" (no password)").arg(result.User_Name);
    if (!options.Admin_Password.isEmpty())
        line += QStringLiteral("; administrator password: ") + options.Admin_Password;
    return line;
}

Result Build(const Options& options) {
    Result out;
    App_State& st = State();
    const QString root = Module_Fun::Add_Backslash(QDir(options.Root).absolutePath());
    // Checked before any state or file is touched, so a refused call changes nothing. A DB folder
    // that does not exist counts as empty.
    if (QFileInfo::exists(root + QStringLiteral("Info.KV1")) ||
        !QDir(root + QStringLiteral("DB")).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        out.Error = QStringLiteral("The folder already holds a practice: ") + root;
        return out;
    }
    // Must come before the loading and writing steps below, as the helpers build their paths from
    // it.
    st.Data_Root = root;
    for (const char* folder : {"DB", "users", "db_recover", "server", "tmp", "files/upload"})
        QDir().mkpath(root + QString::fromLatin1(folder));
    if (!options.Shipped_Data.isEmpty()) {
        const QString data = Module_Fun::Add_Backslash(options.Shipped_Data);
        if (!Copy_Folder(data + QStringLiteral("files"), root + QStringLiteral("files/")) ||
            !Copy_Folder(data + QStringLiteral("lng"), root + QStringLiteral("lng/")) ||
            !Copy_Folder(data + QStringLiteral("email_template"),
                         root + QStringLiteral("email_template/"))) {
            out.Error = QStringLiteral("The shipped files could not be copied.");
            return out;
        }
    }
    Module_Fun::Names_List_Load();
    Module_Fun::Load_Def_WH();

    // Read as at every start of the program, before anything is written back: the
    // practice's first settings file gives the built-in catalogues.
    if (!Write_First_Settings()) {
        out.Error = QStringLiteral("The practice settings could not be written.");
        return out;
    }
    Module_Fun::Load_Info_Settings();

    // Comes after loading the settings because Start compares with their vostid. Failures up to
    // and including Start return directly, since no number from Take is waiting to be recorded.
    Numbers ids;
    if (!ids.Start(options.Seed)) {
        out.Error = QStringLiteral("No unique number could be taken.");
        return out;
    }
    // Whatever happens below, the numbers taken are recorded.
    const auto fail = [&](const QString& text) {
        out.Error = text;
        (void)ids.Record();
        return out;
    };
    Practice_Settings& s = st.Settings;
    // Laboratories, phone prefix and administrator hash are set before Save_Info_Settings so that
    // this one save includes them.
    Set_Labs(s, ids);
    // The demo's mobile numbers are "05...": their national prefix, so a click-to-chat link
    // reaches "9665...".
    s.mobile_country_code_start_with = QStringLiteral("05");
    if (!options.Admin_Password.isEmpty())
        s.admin_hsh = Module_Hash::Hash_Text(options.Admin_Password, QString());
    if (!Module_Fun::Save_Info_Settings())
        return fail(QStringLiteral("The practice settings could not be written."));
    out.User_PIN = ids.First;
    // The PIN, name and e-mail are set before Write_User, which reads the name and e-mail from
    // State(), and before Fill, which stamps them as creator on patients and visits.
    st.User.PIN = out.User_PIN;
    st.User.Name = QStringLiteral("Demo_Dentist");
    out.User_Name = st.User.Name;
    st.User.Email = QStringLiteral("dentist@demo-practice.example");
    out.DB_ID = ids.Take(QStringLiteral("local database id"));
    // The conditions run left to right and stop at the first failure: the database is opened only
    // after its folder and the user file were written.
    if (!Module_DB::Make_DB_Folder(
            out.DB_ID, Module_DB::New_DB_Info_Text(QStringLiteral("Demo"), QStringLiteral("local"),
                                                   out.DB_ID, out.User_PIN)) ||
        !Write_User(out.User_PIN, out.DB_ID) ||
        Module_DB::Open_DB(out.DB_ID, false, false) != Module_DB::DB_Opened)
        return fail(QStringLiteral("The demo database could not be created."));

    Generator g(options, ids);
    const QString folder = Module_DB::Current_DB().DB_Folder;
    for (int i = 0; i < options.Patients; ++i) {
        // The reference is fetched anew for each patient and used only within this turn of the
        // loop.
        Class_Patient_Info& r = *Module_Profile::Patient(Module_Profile::Add_Patient_Slot());
        g.Fill(r, i);
        // The text is requested by PIN, so Fill must have run before. An empty text counts as a
        // failure and is not written.
        const QString text =
            Module_DB::Patient_File_Text(r.Patient_PIN, true, QStringLiteral("id_change"),
                                         ids.Take(QStringLiteral("last change time id")));
        const QString path = folder + r.Patient_PIN.Get() + QStringLiteral(".kv1");
        if (text.isEmpty() || !Module_IO::Write_File(path, text, false))
            return fail(QStringLiteral("A patient file could not be written: ") + path);
        // Set only after the write succeeded, so the record in memory names a file that exists and
        // holds the same text. With zero patients the loop is skipped and the build still
        // succeeds.
        r.Patient_FN = path;
        r.File_Data = text;
    }
    if (!Write_Demo_Medications(ids))
        return fail(QStringLiteral("The demo medications could not be written."));
    // The last step that can fail. Ok is set only after it, so a result marked Ok also has its
    // numbers recorded.
    if (!ids.Record()) {
        out.Error = QStringLiteral("The unique numbers could not be recorded.");
        return out;
    }
    out.Ok = true;
    return out;
}

}  // namespace Demo_Data
