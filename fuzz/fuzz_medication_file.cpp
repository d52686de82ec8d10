// The medication file reader on arbitrary text: what it takes writes back, and that text
// reads again as the same medication with nothing left out and writes the same text.
#include <QString>
#include <cstddef>
#include <cstdint>

#include "core/medication_file.h"

namespace {
// The text as Module_IO::Read_File gives it with both flags.
QString As_Read(QString text) {
    if (text.endsWith(QLatin1String("\r\n"))) text.chop(2);
    text.remove(QLatin1Char('\r'));
    for (int i = 0; i < 2 && text.endsWith(QLatin1Char('\n')); ++i) text.chop(1);
    return text;
}

bool Same(const Med_File& a, const Med_File& b) {
    if (a.Name != b.Name || a.Type != b.Type || a.Dose != b.Dose ||
        a.Contra_Health != b.Contra_Health || a.Contra_Age_Less != b.Contra_Age_Less ||
        a.Contra_Age_More != b.Contra_Age_More || a.Other_Elements != b.Other_Elements ||
        a.Contra_Med != b.Contra_Med || a.Ranges.size() != b.Ranges.size())
        return false;
    for (size_t k = 0; k < a.Ranges.size(); ++k)
        if (a.Ranges[k].Kg_Min != b.Ranges[k].Kg_Min || a.Ranges[k].Kg_Max != b.Ranges[k].Kg_Max ||
            a.Ranges[k].Usage != b.Ranges[k].Usage)
            return false;
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // Most inputs get the head the reader asks for, so the values behind it are read.
    if (size % 4 != 0)
        text = QStringLiteral("<file_type>medication</file_type><file_version>1</file_version>") +
               text;
    Med_File first;
    if (Module_Med_File::Parse(As_Read(text), first) != Module_Med_File::Check::Ok) return 0;
    const QString written = Module_Med_File::Text(first);
    Med_File again;
    if (Module_Med_File::Parse(As_Read(written + QStringLiteral("\r\n")), again) !=
        Module_Med_File::Check::Ok)
        __builtin_trap();
    if (!again.Left_Out.isEmpty() || !Same(first, again)) __builtin_trap();
    if (Module_Med_File::Text(again) != written) __builtin_trap();
    return 0;
}
