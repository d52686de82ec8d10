/*
 * Converts between the stored chart text and its 32 tooth records, maps teeth to slots and
 * editors, and works out drawing colours. Slot_Teeth underlies the slot lookups, and Split_Chart
 * reads what Join_Chart writes.
 */
#include "root_canal/endo_chart.h"

#include <QRegularExpression>
#include <cmath>

#include "core/module_base64.h"

namespace Endo_Chart {

namespace {
// Records are stored by position, so changing this order would give saved ones to other teeth.
constexpr int Slot_Teeth[Slot_Count] = {18, 17, 16, 15, 14, 13, 12, 11, 21, 22, 23,
                                        24, 25, 26, 27, 28, 48, 47, 46, 45, 44, 43,
                                        42, 41, 31, 32, 33, 34, 35, 36, 37, 38};
}  // namespace

int Tooth_Of_Slot(int slot) {
    return slot >= 0 && slot < Slot_Count ? Slot_Teeth[slot] : 0;
}

int Slot_Of_Tooth(int tooth) {
    for (int k = 0; k < Slot_Count; ++k)
        if (Slot_Teeth[k] == tooth) return k;
    return -1;
}

int Slot_Of_Code(const QString& code) {
    for (int k = 0; k < Slot_Count; ++k)
        if (code == QString::number(Slot_Teeth[k])) return k;
    return -1;
}

QStringList Split_Parts(const QString& text, QChar separator) {
    // Qt splits an empty text into one empty part; callers test for an empty list instead.
    if (text.isEmpty()) return {};
    return text.split(separator);
}

QStringList Split_Chart(const QString& chart) {
    const QStringList parts = Split_Parts(chart, QLatin1Char('#'));
    QStringList records;
    for (int k = 0; k < Slot_Count; ++k)
        records << (k < parts.size() ? Module_Base64::Base64_Decode(parts[k]) : QString());
    return records;
}

QString Join_Chart(const QStringList& records) {
    QString chart;
    for (int k = 0; k < Slot_Count; ++k) {
        if (k < records.size() && !records[k].isEmpty())
            chart += Module_Base64::Base64_Encode(records[k], false);
        // An empty slot still writes its #, so later slots keep their place. The last # makes a
        // 33rd part, which Split_Chart ignores.
        chart += QLatin1Char('#');
    }
    return chart;
}

QString Hover_Code(qint64 pixel) {
    const QString text = QString::number(pixel);
    return text.size() <= 2 ? text : text.right(2);
}

Editor_Kind Editor_For(const QString& code) {
    static const struct {
        Editor_Kind Kind;
        int Teeth[14];
    } table[] = {
        {Editor_Kind::One, {11, 13, 21, 23, 33, 43}},
        {Editor_Kind::Premolar, {12, 14, 15, 22, 24, 25, 31, 32, 34, 35, 41, 42, 44, 45}},
        {Editor_Kind::Molar_Up, {16, 17, 18, 26, 27, 28}},
        {Editor_Kind::Molar_Down, {36, 37, 38, 46, 47, 48}},
    };
    // Zeros fill up the shorter rows; without the test the code "0" would match one.
    for (const auto& row : table)
        for (int tooth : row.Teeth)
            if (tooth != 0 && code == QString::number(tooth)) return row.Kind;
    return Editor_Kind::None;
}

void Color_To_RGB(qint64 colour, int& red, int& green, int& blue) {
    const qint64 r = colour % 256;  // keeps the sign of the colour
    // Rounds down for negative colours too: -1 gives -1, where plain division gives 0.
    const qint64 b = colour >= 0 ? colour / 65536 : -((-colour + 65535) / 65536);
    const qint64 g = std::llround(double(colour - b * 65536 - r) / 256.0);
    auto limit = [](qint64 v) { return int(v < 0 ? 0 : (v > 256 ? 256 : v)); };
    red = limit(r);
    green = limit(g);
    blue = limit(b);
}

namespace {
int Brightness(qint64 colour) {
    int r = 0, g = 0, b = 0;
    Color_To_RGB(colour, r, g, b);
    return int(std::lround(double(r + g + b) / 3.0));
}
}  // namespace

qint64 OppositeColor(qint64 colour) {
    // Pure red (255) has brightness 85 and so gets white.
    return Brightness(colour) <= 100 ? 16777215 : 0;
}

qint64 ClearColor(qint64 colour) {
    // White has brightness 255 and becomes a mid grey, 120 in each channel.
    return Brightness(colour) > 150 ? 7895160 : colour;
}

bool Valid_Length(const QString& length) {
    // "7" and "20,5" pass; an empty text, "1234" and "20,555" do not.
    static const QRegularExpression pattern(QStringLiteral("^\\d{1,3}([.,]\\d{1,2})?$"));
    return pattern.match(length).hasMatch();
}

}  // namespace Endo_Chart
