// A medication name typed letter by letter into the picker over 5,000 generated medications
// for a patient with 10 health conditions, Arabic active: the picker's row model prepared
// once and rebuilt at every letter, against its floor: the same substring tests on the
// untranslated texts, and for each medication when it is first listed its contraindication
// text worked out by plain loops over the stored contraindications.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "core/app_state.h"
#include "core/medication_file.h"
#include "core/module_base64.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "prescriptions/class_med.h"
#include "prescriptions/med_picker_model.h"
#include "prescriptions/module_med.h"

namespace {

constexpr int Medications = 5000;
constexpr int Rounds = 5;

// The generator below picks from these tables with literal divisors: 20 words, 8 types, 10 doses,
// 10 usages and 12 diseases. Shortening a table without changing its divisor would read past its
// end.
const char* const Words[] = {"Amoxicillin", "Ibuprofen",    "Paracetamol", "Metronidazole",
                             "Clindamycin", "Azithromycin", "Naproxen",    "Diclofenac",
                             "Cefalexin",   "Doxycycline",  "Ketorolac",   "Tramadol",
                             "Codeine",     "Lidocaine",    "Articaine",   "Benzocaine",
                             "Nystatin",    "Fluconazole",  "Aciclovir",   "Chlorhexidine"};
const char* const Types[] = {"Tablet", "Capsule", "Syrup", "Mouthwash",
                             "Gel",    "Drops",   "Spray", "Injection"};
const char* const Doses[] = {"100 mg", "200 mg", "250 mg", "400 mg", "500 mg",
                             "5 ml",   "10 ml",  "1 g",    "2%",     "0.12%"};
const char* const Usages[] = {"Once a day",        "Twice a day",
                              "Three times a day", "Every 8 hours",
                              "Every 6 hours",     "Before sleep",
                              "After food",        "Rinse for a minute",
                              "Apply to the gum",  "When in pain, at most four a day"};
// The first ten become the patient's conditions in main, so "latex allergy" and "jaundice" occur
// in medications but are never among those conditions.
const char* const Diseases[] = {
    "asthma",         "Diabetes",          "pregnant",      "breastfeeding",
    "kidney trouble", "stomach ulcers",    "heart attack",  "high blood pressure",
    "hepatitis",      "pencillin allergy", "latex allergy", "jaundice"};

// Base64 text contains none of the characters '$', '#', ';' and '<' that separate fields in the
// generated files, so any text can be stored between them.
QString S(const QString& text) {
    return Module_Base64::Base64_Encode(text, false);
}

// An Arabic vocabulary of every type, dose, usage and disease (a made-up "translation").
bool Write_Language(const QString& root) {
    QString vocabulary;
    // Appends one entry as '$', the English text, '#', then its translation. "Tablet" is paired
    // with the Arabic letter, a space and "TABLET", so the translated text always differs from the
    // English one.
    const auto add = [&vocabulary](const char* english) {
        vocabulary += QLatin1Char('$') + S(QString::fromLatin1(english)) + QLatin1Char('#') +
                      S(QStringLiteral("ع ") + QString::fromLatin1(english).toUpper());
    };
    for (const char* t : Types) add(t);
    for (const char* d : Doses) add(d);
    for (const char* u : Usages) add(u);
    for (const char* d : Diseases) add(d);
    QDir().mkpath(root + QStringLiteral("lng"));
    return Module_IO::Write_File(
        root + QStringLiteral("lng/ar.kv1"),
        QStringLiteral("<file_type>language</file_type><code>ar</code><version>1</version>"
                       "<right_to_left>1</right_to_left><vocabulary>") +
            vocabulary + QStringLiteral("</vocabulary>"),
        false);
}

// Writes one file per medication from a fixed seed, so each run has the same catalogue. It stops
// at the first file that cannot be written and returns false.
bool Write_Medications(const QString& root) {
    QDir().mkpath(root + QStringLiteral("med"));
    quint32 seed = 4711;
    const auto next = [&seed](quint32 n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int i = 0; i < Medications; ++i) {
        Med_File f;
        // The number makes every name distinct: i = 4321 takes word 4321 % 20 = 1 and gives
        // "Ibuprofen 4321".
        f.Name = S(QStringLiteral("%1 %2").arg(QLatin1String(Words[i % 20])).arg(i));
        f.Type = S(QLatin1String(Types[next(8)]));
        f.Dose = S(QLatin1String(Doses[next(10)]));
        // Zero to three entries of the form disease;reason, joined by '#'. Diseases are drawn
        // independently, so one medication can name the same disease twice.
        QStringList contra;
        for (quint32 k = next(4); k > 0; --k)
            contra << S(QLatin1String(Diseases[next(12)])) + QLatin1Char(';') +
                          S(QStringLiteral("Check first"));
        f.Contra_Health = contra.join(QLatin1Char('#'));
        if (next(3) == 0) f.Contra_Age_Less = QStringLiteral("12;") + S(QStringLiteral("Child"));
        // The split lies between 20 and 79, and the second range starts where the first ends,
        // leaving no gap from 0 to 200. Main's weight of 50 therefore falls into the first range
        // for some medications and the second for others.
        const int split = 20 + int(next(60));
        f.Ranges.push_back(
            {QStringLiteral("0"), QString::number(split), S(QLatin1String(Usages[next(10)]))});
        f.Ranges.push_back(
            {QString::number(split), QStringLiteral("200"), S(QLatin1String(Usages[next(10)]))});
        // The number is padded to five digits, as in m00042.kv1, so sorting by file name gives the
        // numeric order.
        if (!Module_IO::Write_File(
                root + QStringLiteral("med/m%1.kv1").arg(i, 5, 10, QLatin1Char('0')),
                Module_Med_File::Text(f), false))
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    // Set before the catalogue and language are loaded, since those calls are not given the
    // folder.
    State().Data_Root = root;
    if (!dir.isValid() || !Write_Language(root) || !Write_Medications(root)) {
        std::fprintf(stderr, "med_picker: the generated catalogue could not be written\n");
        return 1;
    }
    Module_Med::Med_Load_All();
    // Stops unless every generated file was loaded, because the measured work depends on the
    // catalogue's size and a fixed index is read below. The language is loaded only once the count
    // is right.
    if (Module_Med::Med_Count() != Medications || Module_LNG::LNG_Load(QStringLiteral("ar")) != 0) {
        std::fprintf(stderr, "med_picker: catalogue or language not loaded\n");
        return 1;
    }
    const QString age = QStringLiteral("30"), weight = QStringLiteral("50");
    QStringList conditions;
    for (int k = 0; k < 10; ++k) conditions << QString::fromLatin1(Diseases[k]);
    const QString typed = Module_Med::Med_Name(4321);

    // The floor's texts: the stored name, type and dose, the usage of the weight's range and
    // the stored contraindications.
    struct Raw {
        QString Name, Type, Dose, Usage;
        QString Age_Less, Age_Less_Reason, Age_More, Age_More_Reason;
        QStringList Health, Health_Reason;
    };
    // Built before any timing, so the floor does not pay for reading the catalogue. Position i is
    // the medication's index, which the final comparison relies on.
    std::vector<Raw> raw;
    for (int i = 0; i < Medications; ++i) {
        const Class_Med& m = Module_Med::Med(i);
        // The values follow the order in which Raw declares its members. Nearly all are plain
        // strings, so reordering the members would swap texts without a compile error.
        Raw r{Module_Med::Med_Name(i),
              Module_Med::Med_Type(i),
              Module_Med::Med_Dose(i),
              Module_Med::Med_Usage(i, Module_Med::Med_Usage_Index(weight, i)),
              m.Get_Med_Contra_AgeLess(),
              m.Get_Med_Contra_AgeLess_Reason(),
              m.Get_Med_Contra_AgeMore(),
              m.Get_Med_Contra_AgeMore_Reason(),
              {},
              {}};
        for (int k = 0; k < m.Get_Med_Contra_Health_Count(); ++k) {
            r.Health << m.Get_Med_Contra_Health(k);
            r.Health_Reason << m.Get_Med_Contra_Health_Reason(k);
        }
        raw.push_back(std::move(r));
    }
    // The contraindication text: age limits, then each condition the medication names.
    const auto contra_of = [&](const Raw& r, const QStringList& shown, const QStringList& english,
                               double years) {
        QString text;
        const auto add = [&text](const QString& line) {
            if (!text.isEmpty()) text += QStringLiteral("\r\n");
            text += line;
        };
        const auto age_line = [&](const char* words, const QString& limit, const QString& why) {
            QString line =
                Module_LNG::Translate(QString::fromLatin1(words)) + QLatin1Char(' ') + limit;
            if (!why.isEmpty()) line += QStringLiteral(": ") + Module_LNG::Translate(why);
            add(line);
        };
        // An unset limit converts to 0 with ok false. Without the check on ok, an age of 30 would
        // count as over an empty upper limit and add a line to every medication.
        bool ok = false;
        const double less = r.Age_Less.toDouble(&ok);
        // The limit itself counts as a match. The patient here is 30 and the generated limit is
        // 12, so this line is not added in this run.
        if (ok && years <= less) age_line("Age less than", r.Age_Less, r.Age_Less_Reason);
        const double more = r.Age_More.toDouble(&ok);
        if (ok && years >= more) age_line("Age more than", r.Age_More, r.Age_More_Reason);
        // Conditions form the outer loop, so lines follow the patient's order rather than the
        // medication's. An empty condition is skipped because every text contains the empty
        // string.
        for (qsizetype c = 0; c < english.size(); ++c)
            for (qsizetype k = 0; !english[c].isEmpty() && k < r.Health.size(); ++k)
                if (r.Health[k].contains(english[c], Qt::CaseInsensitive)) {
                    QString line = shown[c];
                    if (!r.Health_Reason[k].isEmpty())
                        line += QStringLiteral(": ") + Module_LNG::Translate(r.Health_Reason[k]);
                    add(line);
                    // One line per condition at most: if a medication names the disease twice, the
                    // first entry supplies the reason.
                    break;
                }
        return text;
    };

    qint64 ours = -1, floor = -1;
    size_t ours_rows = 0, floor_rows = 0;
    std::vector<QString> floor_contra;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer t;
        t.start();
        // The model is created and loaded inside the timed part, so its one-time preparation
        // counts along with the rebuild at each letter.
        Med_Picker_Model model;
        model.Load(age, weight, conditions, false);
        for (int n = 1; n <= typed.size(); ++n) model.Rebuild(typed.left(n));
        const qint64 o = t.nsecsElapsed();
        ours_rows = model.Rows().size();

        t.restart();
        QStringList shown, english;
        for (const QString& c : conditions) {
            // Translating the conditions is timed for the floor too, since the model receives the
            // same untranslated list in Load.
            shown << Module_LNG::Translate(c.toLower());
            english << Module_LNG::Translate_Back(c.toLower()).trimmed();
        }
        const double years = age.toDouble();
        std::vector<QString> contra(raw.size());
        // Marks texts already worked out, so later letters reuse them. A separate flag is needed
        // because a medication without contraindications has an empty text.
        std::vector<bool> known(raw.size(), false);
        size_t matched = 0;
        for (int n = 1; n <= typed.size(); ++n) {
            const QString key = typed.left(n);
            // Reset at each letter, so after the loop it holds the count for the full name,
            // comparable with the model's last rebuild.
            matched = 0;
            for (size_t i = 0; i < raw.size(); ++i) {
                const Raw& r = raw[i];
                if (!r.Name.contains(key, Qt::CaseInsensitive) &&
                    !r.Type.contains(key, Qt::CaseInsensitive) &&
                    !r.Dose.contains(key, Qt::CaseInsensitive) &&
                    !r.Usage.contains(key, Qt::CaseInsensitive))
                    continue;
                ++matched;
                if (!known[i]) {
                    contra[i] = contra_of(r, shown, english, years);
                    known[i] = true;
                }
            }
        }
        const qint64 f = t.nsecsElapsed();
        floor_rows = matched;
        // Taken after the clock is read, so handing over the texts is not timed; the last round's
        // texts remain for the comparison.
        floor_contra = std::move(contra);
        ours = ours < 0 ? o : std::min(ours, o);
        floor = floor < 0 ? f : std::min(floor, f);
    }
    // Every row the first letter lists carries the text the floor worked out.
    bool same = true;
    // A name, type, dose or usage that contains a longer prefix also contains its first letter, so
    // the first letter gives the widest list. The floor has worked out a text for each medication
    // it matched there.
    Med_Picker_Model check;
    check.Load(age, weight, conditions, false);
    check.Rebuild(typed.left(1));
    for (const Med_Picker_Row& row : check.Rows())
        same = same && floor_contra[size_t(row.Med_Index)] == row.Contra;
    std::printf(
        "medications: %d, conditions: %lld, typed \"%s\": %zu row(s), floor %zu, texts agree: %s\n",
        Medications, static_cast<long long>(conditions.size()), qPrintable(typed), ours_rows,
        floor_rows, same ? "yes" : "NO");
    std::printf("row model: %.2f ms, floor: %.2f ms (best of %d)\n", double(ours) / 1e6,
                double(floor) / 1e6, Rounds);
    std::printf("med_picker ratio: %.2f\n", double(ours) / double(floor));
    // Only a difference in the contraindication texts makes the run fail; the row counts and the
    // ratio are just printed.
    return same ? 0 : 1;
}
