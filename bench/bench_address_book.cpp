// The address book's patient list over a generated table of 50,000 patients, read once, then
// rebuilt for every letter of a typed name as the window does (the search, the list's rows
// replaced, the texts and pictures of the first screen of rows read as a view paints them),
// against its floor: a substring scan of the same texts for the same search texts.
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>

#include "core/app_state.h"
#include "messaging/address_book.h"
#include "messaging/address_book_model.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"

namespace {

constexpr int Patients = 50000;
constexpr int Rounds = 5;
// Rows a list of the window's size shows at once.
constexpr int Screen_Rows = 12;
// Keeps the texts read from being optimised away.
volatile size_t Shown_Chars = 0;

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

// The floor: each search text looked for in each of the texts.
size_t Scan(const std::vector<QString>& texts, const QStringList& searches) {
    size_t found = 0;
    for (const QString& s : searches)
        for (const QString& t : texts) found += size_t(t.contains(s, Qt::CaseSensitive));
    return found;
}

// Ours: each search rebuilds the list, and the first screen of it is read.
size_t Type(Address_Book_Model& list, const QStringList& searches) {
    size_t rows = 0, shown = 0;
    for (const QString& s : searches) {
        list.Show(s);
        const int n = list.rowCount();
        rows += size_t(n);
        for (int r = 0; r < n && r < Screen_Rows; ++r) {
            shown += size_t(list.data(list.index(r)).toString().size());
            shown += size_t(list.data(list.index(r), Qt::DecorationRole).value<QImage>().width());
        }
    }
    Shown_Chars = shown;
    return rows;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    State().Data_Root = root.path() + QLatin1Char('/');
    // The age icon the generated patients show, a real picture to draw.
    QDir().mkpath(root.filePath(QStringLiteral("img")));
    QImage icon(96, 96, QImage::Format_ARGB32);
    icon.fill(QColor(30, 110, 200));
    if (!icon.save(root.filePath(QStringLiteral("img/96_baby.png")))) return 1;
    Generate();
    const QString typed = QStringLiteral("Name42 Family");
    QStringList searches;
    for (int i = 1; i <= typed.size(); ++i) searches += typed.left(i);

    QElapsedTimer t;
    t.start();
    Address_Book_Model list;
    list.Load(Module_Address_Book::Patients);
    const qint64 load = t.nsecsElapsed();
    // The same texts the list searches, as its own copy.
    const std::vector<QString> texts =
        Module_Address_Book::Build_Index(Module_Address_Book::Patients).Joined;

    qint64 best_ours = -1, best_floor = -1;
    size_t ours_rows = 0, floor_rows = 0;
    for (int round = 0; round < Rounds; ++round) {
        t.restart();
        floor_rows = Scan(texts, searches);
        const qint64 floor = t.nsecsElapsed();
        t.restart();
        ours_rows = Type(list, searches);
        const qint64 ours = t.nsecsElapsed();
        if (best_ours < 0 || ours < best_ours) best_ours = ours;
        if (best_floor < 0 || floor < best_floor) best_floor = floor;
    }
    std::printf("patients %d, listed %zu, searches %lld, rows %zu (floor matches %zu)\n", Patients,
                texts.size(), static_cast<long long>(searches.size()), ours_rows, floor_rows);
    std::printf("list read once %.1f ms; typing: ours %.1f ms, floor %.1f ms\n", double(load) / 1e6,
                double(best_ours) / 1e6, double(best_floor) / 1e6);
    std::printf("address_book ratio: %.2f\n", double(best_ours) / double(best_floor));
    return ours_rows == floor_rows ? 0 : 1;
}
