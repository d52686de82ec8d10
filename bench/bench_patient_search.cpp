// The patient list's search over 50,000 generated patients, typed letter by letter, each
// keystroke against its floor: a plain substring scan over the same lower-cased
// quick-search texts, in one run.
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "core/app_state.h"
#include "main_window/module_patient_search.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Patients = 50000;
constexpr int Rounds = 7;

const char* const First_Names[] = {
    "Omar",  "Sami",   "Karim",  "Yusuf",  "Adam",    "Hadi",  "Lina",   "Nour",    "Sara",
    "Maya",  "Rana",   "Huda",   "Ali",    "Hassan",  "Mona",  "Layla",  "Tariq",   "Ziad",
    "Rami",  "Dina",   "Farid",  "Nadia",  "Walid",   "Samir", "Amira",  "Bilal",   "Jamal",
    "Salma", "Yasmin", "Khalid", "Reem",   "Fadi",    "Joud",  "Malak",  "Ibrahim", "Hiba",
    "Anna",  "Peter",  "Maria",  "Thomas", "Johanna", "David", "Sophie", "Lukas",   "Elena"};
const char* const Sur_Names[] = {
    "Haddad", "Khoury",  "Nasser",  "Saleh",    "Farah",   "Mansour", "Karimi",   "Rahimi",
    "Yilmaz", "Demir",   "Aziz",    "Hamdan",   "Taher",   "Sabbagh", "Rossi",    "Novak",
    "Levi",   "Barakat", "Jaber",   "Omran",    "Darwish", "Qasim",   "Fakhoury", "Shams",
    "Weber",  "Schmidt", "Moretti", "Kowalski", "Horvat",  "Petrov",  "Jansen",   "Lindqvist"};
const char* const Tags[] = {"VIP",     "Orthodontics", "Child",    "Insurance", "Recall",
                            "Anxious", "Implant",      "Diabetic", "Smoker",    "Referral"};
// The empty note stands twice among six entries, so about a third of the patients have no note.
const char* const Notes[] = {"",
                             "",
                             "Prefers morning appointments.",
                             "Allergic to penicillin",
                             "Call before the visit",
                             "Works abroad in summer"};
const char* const Streets[] = {"Cedar Street", "Olive Road", "Harbour Lane", "Station Square"};

// The distribution includes its upper bound, hence n - 1. The list must not be empty: with n at 0
// the unsigned subtraction would wrap round to a huge index.
QString One(std::mt19937& rng, const char* const* list, size_t n) {
    return QString::fromLatin1(list[std::uniform_int_distribution<size_t>(0, n - 1)(rng)]);
}

// Takes the length from the array's type, so a list can grow or shrink without a count to keep in
// step.
template <size_t N>
QString One(std::mt19937& rng, const char* const (&list)[N]) {
    return One(rng, list, N);
}

// Every field draws from the one generator, and some draws happen only when an earlier one allows
// it. Adding, removing or moving a draw therefore changes all the patients after it, and figures
// from before and after such a change come from different tables.
void Make_Table(std::mt19937& rng) {
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> digits(10000000, 99999999);
    for (int n = 0; n < Patients; ++n) {
        // The main function reads the patients back as slots 0 to 49,999, so nothing else may take
        // a slot before this loop.
        const int slot = Module_Profile::Add_Patient_Slot();
        Class_Patient_Info& r = *Module_Profile::Patient(slot);
        r.Patient_PIN = QString::number(1000000 + n);
        r.Patient_ID_First_Name = One(rng, First_Names);
        if (percent(rng) < 50) r.Patient_ID_Father_Name = One(rng, First_Names);
        r.Patient_ID_Sur_Name = One(rng, Sur_Names);
        r.Patient_ID_Mobile = QStringLiteral("05%1").arg(digits(rng));
        if (percent(rng) < 40) r.Patient_ID_Telephone = QStringLiteral("01%1").arg(digits(rng));
        if (percent(rng) < 20) r.Patient_ID_Mobile_Note = QStringLiteral("after 5 pm");
        // Years run from 1940 to 2019; a draw of 85 gives 85 % 80 = 5 and so 1945. Days stop at
        // 28, which makes the date valid in every month, and months and days are padded to two
        // digits.
        r.Patient_ID_Birthday = QStringLiteral("%1/%2/%3")
                                    .arg(1940 + percent(rng) % 80)
                                    .arg(1 + percent(rng) % 12, 2, 10, QLatin1Char('0'))
                                    .arg(1 + percent(rng) % 28, 2, 10, QLatin1Char('0'));
        if (percent(rng) < 70)
            r.Patient_ID_Email = r.Patient_ID_First_Name.toLower() + QLatin1Char('.') +
                                 r.Patient_ID_Sur_Name.toLower() + QStringLiteral("@example.org");
        if (percent(rng) < 60)
            r.Patient_ID_Adress =
                QStringLiteral("%1 ").arg(1 + percent(rng) * 2) + One(rng, Streets);
        r.Patient_ID_Note = One(rng, Notes);
        const int tags = percent(rng) % 4;
        // Between none and three tags are tried. The same tag may be drawn twice, and the result
        // of adding it is ignored.
        for (int t = 0; t < tags; ++t) (void)r.Add_Tag(One(rng, Tags));
        r.Health_Weight = QString::number(40 + percent(rng) % 60);
        r.Health_Height = QString::number(120 + percent(rng) % 70);
        // Called once the fields are filled in, because the floor scans the Fast_Search_String of
        // each patient and has to see the finished record.
        r.Fast_Search_Srtring_Create();
    }
}

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// The floor: every quick-search text, already lower-cased, tested with a plain contains.
int Floor_Scan(const QStringList& texts, const QString& key) {
    // The count is not capped here; the caller limits it to Max_Results before comparing.
    int found = 0;
    for (const QString& t : texts)
        if (t.contains(key)) ++found;
    return found;
}

}  // namespace

int main() {
    // A fixed seed gives the same table on every run of the same build, so runs can be compared.
    std::mt19937 rng(20260314);
    Make_Table(rng);
    // Lower-casing happens once, outside the timing, so that the floor pays for nothing but the
    // substring tests.
    QStringList lowered;
    lowered.reserve(Patients);
    for (int i = 0; i < Patients; ++i)
        lowered << Module_Profile::Patient(i)->Fast_Search_String.toLower();

    // Names as the staff type them: whole names, a surname, a phone number's start.
    const QStringList typed = {Module_Profile::Patient(123)->Patient_ID_Complete_Name(),
                               Module_Profile::Patient(40000)->Patient_ID_Complete_Name(),
                               QStringLiteral("Fakhoury"),
                               QStringLiteral("Jo"),
                               Module_Profile::Patient(777)->Patient_ID_Mobile.Get().left(7),
                               QStringLiteral("Maria Lindqvist")};
    std::vector<QString> keys;
    std::vector<int> starts;  // where each name begins among the keys
    // Each name becomes one key per letter: "Jo" gives "j" and "jo". The keys of a name stay
    // together in typing order, and the timed loop relies on that.
    for (const QString& name : typed) {
        starts.push_back(int(keys.size()));
        for (int n = 1; n <= name.size(); ++n) keys.push_back(name.left(n).toLower());
    }

    Module_Patient_Search::Patient_Search search;
    int bar = 0;
    // As the window calls it: the progress bar follows the scan.
    const Module_Patient_Search::Progress progress = [&bar](int k, int total) {
        // Scales the scan's position to a bar of 356 steps: 25,000 of 50,000 gives 178. A total of
        // 0 would divide by zero, so it gives an empty bar.
        bar = total > 0 ? 356 * k / total : 0;
    };
    // The database's opening lists every patient first.
    (void)search.Search(QString(), true, progress);

    // The times start at a value no measurement reaches, so the first round always replaces it.
    std::vector<double> ours(keys.size(), 1e300), floor(keys.size(), 1e300);
    std::vector<int> found(keys.size(), 0), visited(keys.size(), 0);
    for (int round = 0; round < Rounds; ++round) {
        // The keys must run in this order. One search object is kept throughout, so each key
        // follows the one a letter shorter, as in real typing; shuffled keys would measure another
        // use. The box is emptied before the clock is read, so that step is not counted.
        for (size_t k = 0; k < keys.size(); ++k) {
            // Each name starts in an emptied box (Escape), as the window does it.
            if (std::find(starts.begin(), starts.end(), int(k)) != starts.end())
                (void)search.Search(QString(), false, progress);
            const auto t0 = Clock::now();
            const size_t n = search.Search(keys[k], false, progress).size();
            const auto t1 = Clock::now();
            const int f = Floor_Scan(lowered, keys[k]);
            const auto t2 = Clock::now();
            // A wrong answer must not be reported as a fast one, so a differing count ends the run
            // with 1. The search returns at most Max_Results patients, hence the limit on the
            // scan's count. Only the numbers are compared, not which patients were found.
            if (int(n) != std::min(f, Module_Patient_Search::Max_Results)) {
                std::fprintf(stderr, "\"%s\": %d found, the scan %d\n", qPrintable(keys[k]), int(n),
                             f);
                return 1;
            }
            // The best of the seven rounds is kept for each key, which leaves out rounds slowed by
            // other work on the machine.
            ours[k] = std::min(ours[k], Ms(t0, t1));
            floor[k] = std::min(floor[k], Ms(t1, t2));
            found[k] = f;
            visited[k] = search.Last_Visited();
        }
    }

    double ours_total = 0, floor_total = 0, worst = 0;
    size_t worst_key = 0;
    for (size_t k = 0; k < keys.size(); ++k) {
        // The ratio is taken per key, so a slow first letter cannot hide behind many quick later
        // ones, as it could in the totals. On a tie the earlier key is kept.
        const double ratio = ours[k] / floor[k];
        std::printf("\"%s\": %d found, %d tested: search %.3f ms, scan %.3f ms, ratio %.2f\n",
                    qPrintable(keys[k]), found[k], visited[k], ours[k], floor[k], ratio);
        ours_total += ours[k];
        floor_total += floor[k];
        if (ratio > worst) {
            worst = ratio;
            worst_key = k;
        }
    }
    std::printf("%d keystrokes over %d patients: search %.2f ms, scan %.2f ms (%.2f)\n",
                int(keys.size()), Patients, ours_total, floor_total, ours_total / floor_total);
    // Every keystroke must keep up, the first letter of a name as much as the later ones:
    // the figure is the worst of them.
    std::printf("worst keystroke \"%s\"\n", qPrintable(keys[worst_key]));
    std::printf("patient_search ratio: %.2f\n", worst);
    // The bar is never negative while the scan reports positions of 0 or more, so a finished run
    // returns 0.
    return bar < 0 ? 1 : 0;
}
