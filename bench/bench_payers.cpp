// The payers overview over a generated table of 10,000 patients, 200 of them patient
// payers: listing the payers and the exact sums of twenty of them, against their floor:
// reading the payer field, the agreement prices and the payments of every patient once
// per payer shown, without summing them.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "core/app_state.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "visits/module_payers.h"

namespace {

constexpr int Patients = 10000;
constexpr int Payers = 200;
constexpr int Shown = 20;
constexpr int Rounds = 5;

void Generate() {
    for (int p = 0; p < Patients; ++p) {
        Class_Patient_Info& r = *Module_Profile::Patient(Module_Profile::Add_Patient_Slot());
        r.Patient_PIN = QString::number(500000 + p);
        r.Patient_ID_First_Name = QStringLiteral("Name%1").arg(p % 300);
        // The first 200 patients hold the word "payer"; the others hold the PIN of one of those.
        // Patient 450 gives 450 % 200 = 50 and so 500050. Each payer ends up with 49 others.
        r.Patient_Deal_Payer =
            p < Payers ? QStringLiteral("payer") : QString::number(500000 + p % Payers);
        // Prices are 100.25, 101.25 and 102.25, and the third agreement carries the text
        // "removed".
        for (int d = 0; d < 3; ++d)
            (void)r.Add_New_Deal(
                QStringLiteral("%1-%2").arg(p).arg(d), QStringLiteral("Crown"), QString(),
                QStringLiteral("2024/05/01"), d == 2 ? QStringLiteral("removed") : QString(),
                QStringLiteral("%1.25").arg(100 + d), QStringLiteral("-5%"), QString());
        for (int v = 0; v < 4; ++v) {
            const int vi = r.Add_Visit();
            r.Set_Visit_Pay(vi, QStringLiteral("%1.5").arg(10 + v));
        }
    }
}

// Goes through the whole table once per payer shown, 20 times 10,000 patients, and reads the
// amounts of the 50 who belong to each. Counting the texts that are not empty uses what was read
// without turning it into numbers.
size_t Read_Floor() {
    size_t read = 0;
    const int count = Module_Profile::Patient_Count();
    for (int shown = 0; shown < Shown; ++shown) {
        const QString key = QString::number(500000 + shown);
        for (int p = 0; p < count; ++p) {
            const Class_Patient_Info& r = *Module_Profile::Patient(p);
            // A payer's own record holds the word "payer" and not a PIN, so it is matched by its
            // Patient_PIN instead.
            if (r.Patient_Deal_Payer != key && r.Patient_PIN != key) continue;
            for (int d = 0; d < r.Get_Deal_Count(); ++d) {
                read += size_t(r.Get_Deal_Price(d).size() > 0);
                read += size_t(r.Get_Deal_Discount(d).size() > 0);
            }
            // The count arrives as text; one that is not a number becomes 0 and the visits are
            // passed over.
            const int visits = r.Get_Visit_Count().toInt();
            for (int v = 0; v < visits; ++v) read += size_t(r.Get_Visit_Pay(v).size() > 0);
        }
    }
    return read;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    State().Data_Root = root.path() + QLatin1Char('/');
    Generate();
    // A negative best means that nothing has been measured yet, so the first round is taken
    // whatever its time.
    qint64 best_ours = -1, best_floor = -1;
    size_t fields = 0, related = 0;
    QString due;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer t;
        t.start();
        fields = Read_Floor();
        const qint64 floor = t.nsecsElapsed();
        t.restart();
        // Listing the payers is part of the timed work, along with the details of those shown.
        const QList<Module_Payers::Payer_Row> rows = Module_Payers::Payer_Rows();
        related = 0;
        // The second bound guards against a list shorter than 20. The floor always reads for 20
        // payers, so the ratio compares like with like only when at least that many rows come
        // back.
        for (int i = 0; i < Shown && i < rows.size(); ++i) {
            const Module_Payers::Payer_Details d = Module_Payers::Details(rows[i]);
            related += size_t(d.Names.size());
            // Only the last payer's sum is kept. Making its text is timed too, and printing it
            // puts the result to use.
            due = d.Due.Text();
        }
        const qint64 ours = t.nsecsElapsed();
        if (best_ours < 0 || ours < best_ours) best_ours = ours;
        if (best_floor < 0 || floor < best_floor) best_floor = floor;
    }
    std::printf("fields read: %zu, related patients: %zu, last due: %s\n", fields, related,
                qPrintable(due));
    std::printf("overview: %.1f ms, floor: %.1f ms\n", double(best_ours) / 1e6,
                double(best_floor) / 1e6);
    std::printf("payers ratio: %.2f\n", double(best_ours) / double(best_floor));
    return 0;
}
