/*
 * Makes tooth records in the chart's text form, for tests that need filled charts with varied
 * colours, tapers and notes.
 */
#include "endo_full_chart.h"

#include "core/module_base64.h"
#include "root_canal/endo_chart.h"
#include "root_canal/endo_renderer.h"

namespace {
// Red, white, green, blue, black, yellow, light grey, purple.
const qint64 Colours[] = {255, 16777215, 65280, 16711680, 0, 65535, 12632256, 8388736};
const char* const Tapers[] = {"F2", "SX", "S1", "F5"};
}  // namespace

// The form is count$length;colour;taper@...$note, with taper and note in Base64. Two canals from
// colour 0 give 2$21;255;(F2 encoded)@20;16777215;(empty)$(note). first_colour must not be
// negative, as it indexes the tables.
QString Endo_Record(int canals, int first_colour, const QString& note) {
    QStringList entries;
    for (int k = 0; k < canals; ++k) {
        const QString taper =
            k % 2 == 0 ? QString::fromLatin1(Tapers[(first_colour + k) % 4]) : QString();
        entries << QStringLiteral("%1;%2;%3")
                       .arg(QString::number(21 - k))
                       .arg(Colours[(first_colour + k) % 8])
                       .arg(Module_Base64::Base64_Encode(taper, false));
    }
    return QStringLiteral("%1$%2$%3")
        .arg(canals)
        .arg(entries.join(QLatin1Char('@')), Module_Base64::Base64_Encode(note, false));
}

// The slot number serves as the first colour, so neighbouring teeth start on different colours.
// The number of entries in Counts_Of is taken as the tooth's canal count.
QStringList Full_Chart_Records() {
    QStringList records;
    for (int slot = 0; slot < Endo_Chart::Slot_Count; ++slot) {
        const int tooth = Endo_Chart::Tooth_Of_Slot(slot);
        const int highest = int(Endo_Renderer_Engine::Counts_Of(tooth).size());
        records << Endo_Record(highest, slot, QStringLiteral("Note %1: calcified").arg(tooth));
    }
    return records;
}
