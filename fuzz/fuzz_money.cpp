// Exact amounts on arbitrary text: the one reading, sums, products, percentages and the
// rounding hold their laws whatever the digits, in 64 bits and beyond.
#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "core/app_state.h"
#include "core/module_fun_helpers.h"
#include "core/money.h"
#include "fuzz_support.h"

namespace {

Money Power_Of_Ten(int n) {
    return *Money::Read(QStringLiteral("1") + QString(n, QLatin1Char('0')));
}

void Check_Rounding(const Money& a, int decimals) {
    const Money r = a.Rounded(decimals);
    Fuzz_Check(r.Rounded(decimals) == r);
    // |a - r| is at most half a unit of the last kept place; on a tie r is even there.
    const Money scale = Power_Of_Ten(decimals);
    const Money twice = (a - r) * Money(2) * scale;
    Fuzz_Check(twice >= Money(-1) && twice <= Money(1));
    const Money units = r * scale;
    Fuzz_Check(units.Rounded() == units);
    if (twice == Money(1) || twice == Money(-1))
        Fuzz_Check(!(units * Money(5)).Text().endsWith(QLatin1Char('5')));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString all = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // Fields separated by "|": two amounts and a number of decimals.
    const QStringList f = all.split(QLatin1Char('|'));
    const QString x = f.value(0), y = f.value(1);
    const int decimals = f.value(2).size() % 4;

    const std::optional<Money> a = Money::Read(x);
    Fuzz_Check(a.has_value() == Money::Is_Number(x));
    (void)Money::Read_Or_Zero(y).After_Discount(x);
    State().Settings.currency = QStringLiteral("$");
    State().User.currency_format = f.value(3);
    Fuzz_Check(Module_Fun::Format_Money(x).endsWith(QStringLiteral(" $")));
    if (!a) return 0;
    // Its text reads back as the same amount, and as the same text.
    const std::optional<Money> back = Money::Read(a->Text());
    Fuzz_Check(back && *back == *a && back->Text() == a->Text());
    Check_Rounding(*a, decimals);

    const std::optional<Money> b = Money::Read(y);
    if (!b) return 0;
    Fuzz_Check((*a + *b) - *b == *a);
    Fuzz_Check(*a + *b == *b + *a);
    Fuzz_Check(*a * *b == *b * *a);
    Fuzz_Check((*a - *b).Sign() == (*a < *b ? -1 : *a == *b ? 0 : 1));
    Fuzz_Check(-(-*a) == *a);
    // A percentage is the amount times it over a hundred, exactly.
    const Money with = a->After_Discount(y + QLatin1Char('%'));
    Fuzz_Check((with - *a) * Money(100) == *a * *b);
    Check_Rounding(*a * *b, decimals);
    return 0;
}
