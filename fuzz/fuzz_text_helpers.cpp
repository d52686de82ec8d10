// Number, money, date, phone and line helpers on arbitrary text: no crash, no overflow, and the
// few results that must hold whatever the input.
#include <QDateTime>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "core/app_state.h"
#include "core/module_dates.h"
#include "core/module_fun_helpers.h"
#include "core/module_io_values.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString all = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // Fields separated by "|": text, adjustment, money format, delimiter.
    const QStringList f = all.split(QLatin1Char('|'));
    const QString text = f.value(0), other = f.value(1), format = f.value(2);
    const int number = int(size * 2654435761u);

    (void)Module_Fun::Price_After_Discount(text, other);
    State().User.currency_format = format;
    State().Settings.currency = QStringLiteral("$");
    if (!Module_Fun::Format_Money(text).endsWith(QStringLiteral(" $"))) __builtin_trap();
    (void)Module_Fun::Format_Money(Money(number) - Money::Read_Or_Zero(other));
    (void)Module_Fun::Wrap_Text(text, number % 50);
    (void)Module_Fun::Split_Field(text, f.value(3), number % 5, QString());
    (void)Module_Fun::Format_File_Size(number);
    // Sizes are 64-bit: the whole range, its ends included.
    (void)Module_Fun::Format_File_Size(qint64(size * 0x9E3779B97F4A7C15ull));
    (void)Module_Fun::Format_File_Size(std::numeric_limits<qint64>::min() + qint64(size % 3));
    (void)Module_Fun::Color_To_RGB(number);

    const QDateTime now(QDate(2024, 2, 29), QTime(23, 59, 59));
    (void)Module_Fun::Relative_Date_Text(text, size % 2 == 0, now);
    const QString ymd = Module_Fun::Date_To_YMD(text, now);
    // A date read back from its own "yyyy/mm/dd" form is the same date.
    if (!ymd.isEmpty() && Module_Fun::Date_To_YMD(ymd, now) != ymd) __builtin_trap();
    (void)Module_Fun::Date_Time_Text(text, now);
    (void)Module_Fun::Age_From_Birth(text, size % 2 == 1, now.date());

    State().Settings.mobile_country_code = other;
    State().Settings.mobile_country_code_start_with = format;
    QString phone = text;
    (void)Module_Fun::Intl_Phone_Number(phone);
    // A text made one line holds no break and stays as it is when made one line again; what
    // enters a one-line box leaves it holding what As_One_Line makes of its whole text.
    const QString line = Module_Fun::As_One_Line(text);
    if (Module_IO::Holds_Line_Break(line) || Module_Fun::As_One_Line(line) != line)
        __builtin_trap();
    const QString before = Module_Fun::As_One_Line(other), after = Module_Fun::As_One_Line(format);
    const QString entry = Module_Fun::As_One_Line_Entry(text, before.isEmpty(), after.isEmpty());
    if (before + entry + after != Module_Fun::As_One_Line(before + text + after)) __builtin_trap();
    (void)Module_Fun::Is_Valid_Identifier(text);
    (void)Module_Fun::Key_Name(text);
    (void)Module_Fun::Country_Dial_Code(text);
    return 0;
}
