// The address book's patient list over a generated table of 50,000 patients: read once,
// then rebuilt for every letter of a typed name, against its floor: the same texts read
// once and scanned for the same search texts.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "core/app_state.h"
#include "messaging/address_book.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"

namespace {

constexpr int Patients = 50000;
constexpr int Rounds = 3;

void Generate() {
    for (int p = 0; p < Patients; ++p) {
        Class_Patient_Info& r = *Module_Profile::Patient(Module_Profile::Add_Patient_Slot());
        r.Patient_PIN = QString::number(700000 + p);
        r.Patient_ID_First_Name = QStringLiteral("Name%1").arg(p % 997);
        r.Patient_ID_Sur_Name = QStringLiteral("Family%1").arg(p % 331);
        r.Patient_ID_Nick_Name = p % 5 == 0 ? QStringLiteral("Nick%1").arg(p) : QString();
        if (p % 7 != 0)
            r.Patient_ID_Mobile = QStringLiteral("0944%1").arg(p, 6, 10, QLatin1Char('0'));
        if (p % 3 == 0) r.Patient_ID_Telephone = QStringLiteral("011%1").arg(p);
        if (p % 4 == 0) r.Patient_ID_Email = QStringLiteral("p%1@mail.test").arg(p);
    }
}

// The same texts read once, then scanned for each search text.
size_t Floor(const QStringList& searches) {
    QStringList joined;
    const int n = Module_Profile::Patient_Count();
    joined.reserve(n);
    for (int i = 0; i < n; ++i) {
        const Class_Patient_Info& p = *Module_Profile::Patient(i);
        joined += p.Patient_ID_Mobile.Get() + p.Patient_ID_Telephone.Get() + p.Patient_ID_Email +
                  p.Patient_ID_Complete_Name() + p.Patient_ID_Nick_Name;
    }
    size_t found = 0;
    for (const QString& s : searches)
        for (const QString& j : joined) found += size_t(j.contains(s));
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    State().Data_Root = root.path() + QLatin1Char('/');
    Generate();
    const QString typed = QStringLiteral("Name42 Family");
    QStringList searches;
    for (int i = 1; i <= typed.size(); ++i) searches += typed.left(i);

    qint64 best_ours = -1, best_floor = -1;
    size_t ours_rows = 0, floor_rows = 0;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer t;
        t.start();
        floor_rows = Floor(searches);
        const qint64 floor = t.nsecsElapsed();
        t.restart();
        ours_rows = 0;
        const Module_Address_Book::Book_Index index =
            Module_Address_Book::Build_Index(Module_Address_Book::Patients);
        for (const QString& s : searches) ours_rows += Module_Address_Book::Filter(index, s).size();
        const qint64 ours = t.nsecsElapsed();
        if (best_ours < 0 || ours < best_ours) best_ours = ours;
        if (best_floor < 0 || floor < best_floor) best_floor = floor;
    }
    std::printf("patients %d, searches %lld, rows %zu (floor matches %zu)\n", Patients,
                static_cast<long long>(searches.size()), ours_rows, floor_rows);
    std::printf("ours %.1f ms, floor %.1f ms\n", double(best_ours) / 1e6, double(best_floor) / 1e6);
    std::printf("address_book ratio: %.2f\n", double(best_ours) / double(best_floor));
    return 0;
}
