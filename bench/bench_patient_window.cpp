// The patient file window's redraw (Refresh_Info) of a patient with 301 visits, against its
// floor: measuring the same timeline texts with QFontMetrics, as the rows' labels need.
#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_measure.h"
#include "core/app_state.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "patient_file/form_patient_profile.h"
#include "patient_file/form_patient_profile_views.h"
#include "patient_file/profile_timeline.h"

namespace {

constexpr int Rounds = 15;

// Builds one patient with 301 visits, two procedures in each, six agreements and four health
// entries. Dates count from the current day, so their texts differ from day to day while their
// length stays the same.
void Fill(Class_Patient_Info& p) {
    p.Patient_PIN = QStringLiteral("1001");
    p.Patient_ID_First_Name = QStringLiteral("Rana");
    p.Patient_ID_Sur_Name = QStringLiteral("Aziz");
    const QDate today = QDate::currentDate();
    for (int i = 0; i < 301; ++i) {
        const int v = p.Add_Visit();
        p.Set_Visit_IN(v, QStringLiteral("V%1").arg(i));
        // Visits run from 301 days ago (i = 0) to yesterday (i = 300), oldest first.
        p.Set_Visit_Date(v, today.addDays(i - 301).toString(QStringLiteral("yyyy/MM/dd")));
        p.Set_Visit_Time(v, QStringLiteral("10:30:00"));
        p.Set_Visit_Pay(v, QString::number(100 + i));
        p.Set_Visit_Complain(v, QStringLiteral("Pain on the lower left side"));
        p.Set_Visit_Note(v, QStringLiteral("Patient calm; review in two weeks"));
        // Every third visit, 101 of them, has a next date, from today up to 300 days ahead. Every
        // fifth has a next note, so the rows hold differing sets of texts.
        if (i % 3 == 0)
            p.Set_Visit_Next(v, today.addDays(i).toString(QStringLiteral("yyyy/MM/dd")));
        if (i % 5 == 0) p.Set_Visit_Next_Note(v, QStringLiteral("bring the x-ray"));
        for (int k = 0; k < 2; ++k)
            (void)p.Add_Visit_Proc(v, QStringLiteral("Root canal treatment"), QStringLiteral("36"),
                                   k ? QStringLiteral("second canal") : QString(), "", "", "", "",
                                   "", "", "", "", "", "", "", "");
    }
    for (int d = 0; d < 6; ++d)
        (void)p.Add_New_Deal(QStringLiteral("D%1").arg(d), QStringLiteral("Crown"),
                             QStringLiteral("16"), QStringLiteral("2024/05/01"), QString(),
                             QStringLiteral("500"), QStringLiteral("-10%"), QString());
    for (int h = 0; h < 4; ++h)
        (void)p.Add_Health(QStringLiteral("Diabetes"), QString(), QString());
}

}  // namespace

int main(int argc, char** argv) {
    // This must come before QApplication, whose constructor picks the platform. A value already
    // set by the caller is kept; otherwise the run needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir root;
    State().Data_Root = root.path() + QLatin1Char('/');
    Class_Patient_Info& p = *Module_Profile::Patient(Module_Profile::Add_Patient_Slot());
    Fill(p);
    // The window is given no patient when it is built, so the PIN is put into the shared values
    // first.
    Profile_Open_Values().Patient_Profile_Form_PIN = p.Patient_PIN;

    Form_Patient_Profile window;
    window.Refresh_Info();  // warm: fonts, pictures

    // The floor: the same texts, each line measured in its label's face.
    std::vector<Profile_Timeline::Row_Texts> texts;
    // The texts are composed once, before the timing, so the floor covers splitting and measuring
    // them but not making them.
    for (int i = 0; i < 301; ++i) texts.push_back(Profile_Timeline::Texts(p, i));
    using Profile_Timeline::Text_Kind;
    std::vector<QFontMetrics> metrics;
    // One entry per Text_Kind, in the order of the enum up to Next. The closure below picks the
    // font by position, so its list of seven parts has to follow the same order.
    for (int k = 0; k <= int(Text_Kind::Next); ++k)
        metrics.emplace_back(Profile_Views::Timeline_Font(Text_Kind(k)));
    // Gathers the widths and heights and is printed at the end, so the measuring has a result that
    // is used and cannot be dropped as idle work.
    long long sink = 0;
    const auto measure = [&] {
        for (const auto& t : texts) {
            const QString* parts[] = {&t.Date, &t.Time,       &t.Payed, &t.Complain,
                                      &t.Proc, &t.Note_Presc, &t.Next};
            for (int k = 0; k < 7; ++k)
                for (const QString& line : parts[k]->split(QStringLiteral("\r\n")))
                    sink +=
                        metrics[size_t(k)].horizontalAdvance(line) + metrics[size_t(k)].height();
        }
    };
    // An untimed pass, matching the window's warm-up, so that neither side pays for its first use
    // of the fonts in the samples.
    measure();

    std::vector<qint64> ours, floor;
    // The two sides take turns within a round, so a slow spell of the machine tends to touch both.
    // The medians then set aside single outliers.
    for (int r = 0; r < Rounds; ++r) {
        QElapsedTimer t;
        t.start();
        window.Refresh_Info();
        ours.push_back(t.nsecsElapsed());
        t.restart();
        measure();
        floor.push_back(t.nsecsElapsed());
    }
    const double ours_ms = double(Median(ours)) / 1e6, floor_ms = double(Median(floor)) / 1e6;
    std::printf("Refresh_Info, 301 visits: %.2f ms\n", ours_ms);
    std::printf("measuring the texts with QFontMetrics: %.2f ms (%lld)\n", floor_ms, sink % 10);
    std::printf("patient_window ratio: %.2f\n", ours_ms / floor_ms);
    return 0;
}
