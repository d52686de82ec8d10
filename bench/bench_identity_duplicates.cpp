// The identity editor's duplicate checks over 50,000 generated patients: every keystroke of
// a name, nick name, mobile and e-mail typed letter by letter runs its box's rules, against
// its floor: one plain pass comparing the typed text with the same texts of every record.
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "core/app_state.h"
#include "core/module_tables.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "patient_file/identity_model.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Patients = 50000;
constexpr int Rounds = 7;

const char* const First_Names[] = {"Omar", "Sami", "Karim", "Yusuf", "Adam",  "Hadi",  "Lina",
                                   "Nour", "Sara", "Maya",  "Rana",  "Huda",  "Ali",   "Hassan",
                                   "Mona", "Anna", "Peter", "Maria", "David", "Sophie"};
const char* const Sur_Names[] = {"Haddad", "Khoury", "Nasser", "Saleh",   "Farah",  "Mansour",
                                 "Karimi", "Rahimi", "Yilmaz", "Demir",   "Aziz",   "Hamdan",
                                 "Rossi",  "Novak",  "Weber",  "Schmidt", "Jansen", "Lindqvist"};

template <size_t N>
QString One(std::mt19937& rng, const char* const (&list)[N]) {
    // The distribution includes both ends, hence N - 1: a list of 20 names draws 0 to 19. N comes
    // from the array itself, so names can be added to a list without changing a count.
    return QString::fromLatin1(list[std::uniform_int_distribution<size_t>(0, N - 1)(rng)]);
}

// Every draw comes from the one generator in a fixed order, so adding, dropping or moving a draw
// changes all the records after it, and with them the texts that main types.
void Make_Table(std::mt19937& rng) {
    std::uniform_int_distribution<int> percent(0, 99);
    // Always eight digits, so each mobile is "05" plus eight, ten characters long.
    std::uniform_int_distribution<int> digits(10000000, 99999999);
    for (int n = 0; n < Patients; ++n) {
        Class_Patient_Info& r = *Module_Profile::Patient(Module_Profile::Add_Patient_Slot());
        r.Patient_PIN = QString::number(1000000 + n);
        r.Patient_ID_First_Name = One(rng, First_Names);
        if (percent(rng) < 50) r.Patient_ID_Father_Name = One(rng, First_Names);
        r.Patient_ID_Sur_Name = One(rng, Sur_Names);
        // Cut to three letters: "Sophie" gives "Sop", while "Ali" stays whole and can equal a
        // first name.
        if (percent(rng) < 30) r.Patient_ID_Nick_Name = One(rng, First_Names).left(3);
        r.Patient_ID_Mobile = QStringLiteral("05%1").arg(digits(rng));
        if (percent(rng) < 40) r.Patient_ID_Telephone = QStringLiteral("01%1").arg(digits(rng));
        if (percent(rng) < 70)
            r.Patient_ID_Email = r.Patient_ID_First_Name.toLower() + QLatin1Char('.') +
                                 r.Patient_ID_Sur_Name.toLower() + QStringLiteral("@example.org");
    }
    // First-name lists of a working practice's size.
    Tables_State& t = State().Slot<Tables_State>();
    // These names go only into the name lists, not into patient records, so the floor's pass never
    // meets them.
    for (int n = 0; n < 2000; ++n) {
        (void)t.Names_Male_List.AddItem(QStringLiteral("Male%1").arg(n));
        (void)t.Names_Female_List.AddItem(QStringLiteral("Female%1").arg(n));
    }
}

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// The floor: the typed text against each record's texts of that box, exactly.
int Floor_Pass(Id_Box box, const QString& typed) {
    int equal = 0;
    // Walks the table's slots directly, with no index and no early exit, so each call costs a full
    // pass whether or not the text is found.
    for (const auto& slot : Module_DB::DB_State().Patient_Array) {
        const Class_Patient_Info& r = *slot;
        switch (box) {
            // Both name boxes are compared with all three names. The joined test adds at most 1
            // per record, so a patient whose first and father's names are both "Omar" counts once.
            case Id_Box::First_Name:
            case Id_Box::Sur_Name:
                equal += r.Patient_ID_First_Name == typed || r.Patient_ID_Father_Name == typed ||
                         r.Patient_ID_Sur_Name == typed;
                break;
            case Id_Box::Nick_Name:
                equal += r.Patient_ID_Nick_Name == typed;
                break;
            case Id_Box::Mobile:
                equal += r.Patient_ID_Mobile.Get() == typed;
                break;
            // Of the boxes main types into, only Email is left for this case; a new box added
            // there would be compared with e-mails unless it gets a case of its own.
            default:
                equal += r.Patient_ID_Email == typed;
                break;
        }
    }
    return equal;
}

struct Keystroke {
    Id_Box Box;
    QString Text;
};

}  // namespace

int main() {
    // A fixed seed, so that runs of the same build work on the same table and keystrokes.
    std::mt19937 rng(20260314);
    Make_Table(rng);
    // A reference into the table, not a copy. Index 31337 exists only while Patients is larger
    // than that.
    const Class_Patient_Info& known = *Module_Profile::Patient(31337);
    const struct {
        Id_Box Box;
        QString Text;
    } typed[] = {
        {Id_Box::First_Name, known.Patient_ID_First_Name.toUpper()},
        {Id_Box::Sur_Name, known.Patient_ID_Sur_Name},
        {Id_Box::Nick_Name, QStringLiteral("Lulu")},
        {Id_Box::Mobile, known.Patient_ID_Mobile.Get()},
        {Id_Box::Email, QStringLiteral("someone.new@example.org")},
    };
    // One entry for each beginning of a text, as it stands in the box after each letter: "Lulu"
    // gives "L", "Lu", "Lul" and "Lulu". The boxes follow one another in the order listed above.
    std::vector<Keystroke> keys;
    for (const auto& t : typed)
        for (int n = 1; n <= t.Text.size(); ++n) keys.push_back({t.Box, t.Text.left(n)});

    // The best time is kept for each keystroke separately, so one disturbed moment spoils a single
    // sample and not a whole round.
    std::vector<double> ours(keys.size(), 1e300), floor(keys.size(), 1e300);
    int marks = 0, equal = 0;
    for (int round = 0; round < Rounds; ++round) {
        // A new patient's editor, opened on the last slot.
        Identity_Model model(Module_Profile::Patient(Patients - 1)->Patient_PIN);
        model.Load();
        // The last slot is a filled record with names of its own; both are emptied so that the
        // typing starts from blank name boxes.
        model.Set_Box(Id_Box::First_Name, QString(), Id_Box::First_Name);
        model.Set_Box(Id_Box::Sur_Name, QString(), Id_Box::Sur_Name);
        // All keystrokes go through the same model in order, so the first name is already typed in
        // full when the sur name begins. Shuffling the keys would give the rules other states to
        // check.
        for (size_t k = 0; k < keys.size(); ++k) {
            const auto t0 = Clock::now();
            // The reading t1 both ends the rules' time and starts the pass's, so nothing may be
            // put between the two calls without being charged to the floor.
            model.Set_Box(keys[k].Box, keys[k].Text, keys[k].Box);
            const auto t1 = Clock::now();
            equal += Floor_Pass(keys[k].Box, keys[k].Text);
            const auto t2 = Clock::now();
            // Read after the last clock reading, so it isn't timed. For a sur name keystroke the
            // mark is looked up on the First_Name box, for the others on the box typed into.
            marks += model.Mark(keys[k].Box == Id_Box::Sur_Name ? Id_Box::First_Name
                                                                : keys[k].Box) == Id_Mark::Error;
            // The two minimums are taken independently and may come from different rounds.
            ours[k] = std::min(ours[k], Ms(t0, t1));
            floor[k] = std::min(floor[k], Ms(t1, t2));
        }
    }

    double ours_total = 0, floor_total = 0;
    for (size_t k = 0; k < keys.size(); ++k) {
        std::printf("\"%s\": rules %.3f ms, pass %.3f ms, ratio %.2f\n", qPrintable(keys[k].Text),
                    ours[k], floor[k], ours[k] / floor[k]);
        ours_total += ours[k];
        floor_total += floor[k];
    }
    // Marks and equal texts were added up over all rounds, so they are divided back to one round:
    // 84 marks over 7 rounds print as 12.
    std::printf(
        "%d keystrokes over %d patients (%d duplicate marks, %d equal texts): rules "
        "%.2f ms, pass %.2f ms\n",
        int(keys.size()), Patients, marks / Rounds, equal / Rounds, ours_total, floor_total);
    std::printf("identity_duplicates ratio: %.2f\n", ours_total / floor_total);
    // Fails when no keystroke was ever marked as a duplicate, since the times would then say
    // nothing about finding one.
    return marks == 0 ? 1 : 0;
}
