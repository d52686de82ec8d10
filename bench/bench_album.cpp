// The album layout of a patient with a full attachment list (301 radiographs and pictures
// with visible teeth and stored slot choices), against its floor: reading the type, teeth,
// IN, title and extension of every attachment into plain vectors.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <vector>

#include "attachments/module_att.h"
#include "patient_db/class_patient_info.h"

namespace {

constexpr int Rounds = 200;

// Types repeat every 5 attachments and teeth every 13, so a pairing of the two comes back only
// after 65. Attachment 12, for one, is a panoramic with no visible teeth.
Class_Patient_Info Generate() {
    Class_Patient_Info p;
    p.Patient_PIN = QStringLiteral("5503");
    const char* types[] = {"periapical", "bitewing", "panoramic", "photograph", "other"};
    const char* teeth[] = {"18.17.16", "15.14", "13.12.11", "21.22.23", "24.25.26",
                           "27.28",    "38.37", "36.35.34", "33.32.31", "41.42.43",
                           "44.45.46", "47.48", ""};
    // Runs to the list's own limit, so the benchmark follows if Max_Items changes. The stored
    // choices below name attachments 300 and 7, which exist only while the limit is above 300.
    for (int i = 0; i < Class_Small_List::Max_Items; ++i)
        (void)p.Add_New_Att(QStringLiteral("5503_%1").arg(i), QString(), QString(), QString(),
                            QStringLiteral("jpg"), QString(), QStringLiteral("scan %1").arg(i),
                            QString(), QString(), QString(), QString::fromLatin1(types[i % 5]),
                            QString::fromLatin1(teeth[i % 13]), QString(), QString());
    // The choices mix cases: 5503_300 is a periapical showing 15.14 (300 % 5 = 0, 300 % 13 = 1),
    // -1 matches no generated name, and 5503_7 is a panoramic put in a bitewing slot.
    p.Att_Album_Peri_18 = QStringLiteral("5503_300");
    p.Att_Album_Peri_38 = QStringLiteral("-1");
    p.Att_Album_Bite_25 = QStringLiteral("5503_7");
    return p;
}

size_t Read_Floor(const Class_Patient_Info& p) {
    std::vector<QString> cols[5];
    // The count is kept as text. It is turned into a number once, before the loop, and text that
    // is no number would give 0 and empty columns.
    const int n = p.Get_Att_Count().toInt();
    for (int i = 0; i < n; ++i) {
        cols[0].push_back(p.Get_Att_Type(i));
        cols[1].push_back(p.Get_Att_Teeth_Visible(i));
        cols[2].push_back(p.Get_Att_IN(i));
        cols[3].push_back(p.Get_Att_Title(i));
        cols[4].push_back(p.Get_Att_Ext(i));
    }
    // The returned size gives the caller a result to print, so the reading has a visible use.
    return cols[0].size();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Class_Patient_Info p = Generate();
    // -1 stands for no time yet; the first round fills both.
    qint64 best_ours = -1, best_floor = -1;
    size_t read = 0, shown = 0;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer t;
        t.start();
        read = Read_Floor(p);
        const qint64 floor = t.nsecsElapsed();
        t.restart();
        const Module_Att::Album_Layout layout = Module_Att::Layout_Album(p);
        const qint64 ours = t.nsecsElapsed();
        // Added up after the clock is read, so the counting isn't timed. The layout also lives
        // until the end of the round, which keeps its release out of the measured time.
        shown = layout.Lists[0].size() + layout.Lists[1].size() + layout.Lists[2].size() +
                layout.Lists[3].size();
        if (best_ours < 0 || ours < best_ours) best_ours = ours;
        if (best_floor < 0 || floor < best_floor) best_floor = floor;
    }
    std::printf("attachments read: %zu, placed: %zu\n", read, shown);
    std::printf("layout: %.3f ms, floor: %.3f ms\n", double(best_ours) / 1e6,
                double(best_floor) / 1e6);
    // Fastest round against fastest round; above 1 the layout costs more than just reading the
    // attachments.
    std::printf("album ratio: %.2f\n", double(best_ours) / double(best_floor));
    return 0;
}
