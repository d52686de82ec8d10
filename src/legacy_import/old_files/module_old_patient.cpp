/*
 * Turns the decoded text of small "#"-separated files into tag titles, a record number,
 * agreements, health conditions and body measures. No state is kept and no file is opened: callers
 * pass the text in, and the Module_Old_Fun helpers split it into lines, decode coded notes and
 * convert dates. Fields are taken with value() or after a size check, so a short line gives empty
 * text instead of failing.
 */
#include "legacy_import/old_files/module_old_patient.h"

#include "core/module_fun_helpers.h"
#include "patient_db/patient_db_state.h"

namespace {

using namespace Module_Old_Fun;

// An index past the last field gives "", so callers need no length check.
QString Field(const QString& line, int index) {
    return line.split(QLatin1Char('#')).value(index);
}

QString Number_Or(const QString& text, const QString& otherwise) {
    return Old_Is_Number(text) ? text : otherwise;
}

}  // namespace

namespace Module_Old_Patient {

QStringList Old_Tags(const QString& tag_text) {
    return Old_Lines(tag_text);
}

QString Old_Record_Number(const QString& in_text) {
    const QString number = Old_Line_At(in_text, 0).trimmed();
    return Module_Fun::Is_Plain_Name(number) ? number : QString();
}

}  // namespace Module_Old_Patient

namespace Module_Old_Deal {

namespace {

int Count_Of(int lines) {
    return lines >= 5 ? (lines - 2) / 3 : 0;
}

}  // namespace

int Old_Deal_Count(const QString& deal_text) {
    return Count_Of(Old_Line_Count(deal_text));
}

std::vector<Old_Deal> Old_Deals(const QString& deal_text) {
    const QStringList lines = Old_Lines(deal_text);
    const int count = Count_Of(int(lines.size()));
    const QString line0 = lines.value(0);
    const QString default_date = line0.isEmpty() ? QString() : Old_YMD(Field(line0, 0));
    std::vector<Old_Deal> deals;
    deals.reserve(size_t(count));
    for (int d = 0; d < count; ++d) {
        Old_Deal deal;
        const QString proc = lines.value(2 + 3 * d);
        deal.Proc = Old_Proc_Name_Of(proc);
        deal.Teeth = Old_Proc_Teeth_Of(proc);
        const QString status_line = lines.value(3 + 3 * d);
        const QStringList status = status_line.split(QLatin1Char('#'));
        const QString own_date = status.size() == 2 ? Old_YMD(status[1]) : QString();
        deal.Date = own_date.isEmpty() ? default_date : own_date;
        deal.Readable = !status_line.isEmpty();
        // Splitting an empty line still gives one empty element, so status[0] exists for an
        // unreadable agreement too.
        deal.Status = status[0] == QLatin1String("1") ? QStringLiteral("finish") : QString();
        deal.Price = lines.value(4 + 3 * d);
        if (deal.Price.isEmpty()) deal.Price = QStringLiteral("0");
        deals.push_back(std::move(deal));
    }
    return deals;
}

QString Old_Deal_Note_Total(const QString& deal_text, Code_Page page) {
    return Old_Decode_Codes(Field(Old_Line_At(deal_text, 1), 0), page);
}

QString Old_Deal_Discount_Total(const QString& deal_text) {
    const QString line = Old_Line_At(deal_text, 1);
    const QStringList fields = line.split(QLatin1Char('#'));
    // "n#x#15" gives field 2, "15"; a line "15" without separators is tested as a whole.
    return Number_Or(fields.size() >= 3 ? fields[2] : line, QStringLiteral("0"));
}

}  // namespace Module_Old_Deal

namespace Module_Old_Med {

std::vector<Old_Condition> Old_Health(const QString& med_text, Code_Page page) {
    std::vector<Old_Condition> out;
    for (const QString& line : Old_Lines(med_text)) {
        if (line.isEmpty()) continue;
        const QStringList fields = line.split(QLatin1Char('#'));
        out.push_back({fields.value(1), Old_Decode_Codes(fields.value(5), page)});
    }
    return out;
}

QString Old_Height(const QString& medgi_text) {
    return Number_Or(Field(Old_Line_At(medgi_text, 0), 0), QString());
}

QString Old_Weight(const QString& medgi_text) {
    return Number_Or(Field(Old_Line_At(medgi_text, 0), 1), QString());
}

}  // namespace Module_Old_Med
