/*
 * Checks a decimal money type through its text form: literals are parsed, run through sums,
 * products, rounding or discounts, and the result is mostly compared with the exact text expected.
 * Comparing text shows lost digits, stray trailing zeros or a minus on zero. M turns literals that
 * must parse into values for the tests, while the tables of odd input call the reading functions
 * directly. The tests share only constant text, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "core/money.h"
#include "qt_print.h"

// Amounts in failure messages as their text.
void PrintTo(const Money& m, std::ostream* os) {
    *os << m.Text().toStdString();
}

namespace {

// For text that must parse. A failure is recorded and zero returned, so the test goes on;
// ASSERT_TRUE can't be used here, because it returns without a value.
Money M(const QString& text) {
    const std::optional<Money> m = Money::Read(text);
    EXPECT_TRUE(m.has_value()) << text;
    return m.value_or(Money());
}

QString Zeros(int n) {
    return QString(n, QLatin1Char('0'));
}

// 100 digits, the longest amount the reading test accepts. The last digit differs from the rest,
// so a dropped or rounded end shows in the text.
const QString Digits_100 = QString(99, QLatin1Char('7')) + QLatin1Char('1');

}  // namespace

// White space around a number is dropped, but inside it ("5 0") it makes the text unreadable.
// Text() gives one form per value: "007" becomes "7", ".5" becomes "0.5", and "-0.00" becomes "0"
// without its sign.
TEST(Money, Reads_Plain_Decimals_Only) {
    struct Case {
        QString text;
        const char* value;  // nullptr: no number
    } cases[] = {
        {"150", "150"},
        {" 150 ", "150"},
        {"\t-3\r\n", "-3"},
        {"+5", "5"},
        {"12.50", "12.5"},
        {"007", "7"},
        {".5", "0.5"},
        {"5.", "5"},
        {"-0.00", "0"},
        {"2.5000000001", "2.5000000001"},
        {"0.25000000004", "0.25000000004"},
        {"9223372036854775807", "9223372036854775807"},
        {"9223372036854775808", "9223372036854775808"},
        {"-9223372036854775808", "-9223372036854775808"},
        {"1,000", nullptr},
        {"1e2", nullptr},
        {"-1e1", nullptr},
        {"1e30", nullptr},
        {"1e400", nullptr},
        {"1.2.3", nullptr},
        {"5 0", nullptr},
        {"abc", nullptr},
        {"12a", nullptr},
        {"", nullptr},
        {"   ", nullptr},
        {"-", nullptr},
        {".", nullptr},
        {"-.", nullptr},
        {"%", nullptr},
        {"5%", nullptr},
        {"$5", nullptr},
        {QString::fromUtf8("\u0661\u0662"), nullptr},  // Arabic-Indic digits
        {"inf", nullptr},
        {"nan", nullptr},
        {"0x10", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<Money> m = Money::Read(c.text);
        // Is_Number has to agree with Read on every row, so a caller can test with one and convert
        // with the other.
        EXPECT_EQ(Money::Is_Number(c.text), c.value != nullptr) << c.text;
        if (c.value) {
            // ASSERT leaves the test here, since the next line dereferences m.
            ASSERT_TRUE(m) << c.text;
            EXPECT_EQ(m->Text(), QString::fromLatin1(c.value)) << c.text;
        } else {
            EXPECT_FALSE(m) << c.text;
            EXPECT_TRUE(Money::Read_Or_Zero(c.text).Is_Zero()) << c.text;
        }
    }
    // Up to 100 digits are kept to the last digit, zeros before the whole part's first digit
    // not counted, and the text written reads back; 101 or 400 digits are no amount.
    EXPECT_EQ(M("-" + Digits_100).Text(), "-" + Digits_100);
    EXPECT_EQ(M("0." + Zeros(98) + "1").Text(), "0." + Zeros(98) + "1");
    // Trailing zeros count towards the limit when read (1 + 99 = 100 digits) even though Text()
    // drops them.
    EXPECT_EQ(M("1." + Zeros(99)).Text(), "1");
    EXPECT_EQ(M(Zeros(300) + Digits_100).Text(), Digits_100);
    // Each of these has exactly 100 decimals: the first is 17 + 1 + 78 + 4. Text() puts a "0"
    // before the point, making 101 digits in all, and this must still read back because that zero
    // isn't counted.
    for (const QString& read : {" ." + Zeros(17) + "2" + QString(78, QLatin1Char('9')) + "2372",
                                "-00." + Zeros(99) + "5", "." + Digits_100}) {
        const QString text = M(read).Text();
        EXPECT_TRUE(text.startsWith("0.") || text.startsWith("-0.")) << text;
        EXPECT_EQ(Money::Read(text), M(read)) << read;
    }
    // One digit too many is enough to refuse the text. "0.0" + Digits_100 has 101 decimals, as
    // zeros after the point do count, unlike those in front of the whole part.
    for (const QString& text : {QString(400, QLatin1Char('9')), "1." + Zeros(100),
                                "0." + Zeros(399) + "1", "1" + Digits_100, "0.0" + Digits_100}) {
        EXPECT_FALSE(Money::Is_Number(text)) << text.size();
        EXPECT_FALSE(Money::Read(text)) << text.size();
    }
}

TEST(Money, Sums_Exactly_Past_64_Bits_And_Back) {
    Money sum;
    // In binary floating point this sum leaves a small remainder, about 5.6e-17, so a zero here
    // needs decimal arithmetic.
    for (const char* a : {"0.1", "0.2", "-0.3"}) sum += M(a);
    EXPECT_TRUE(sum.Is_Zero());
    EXPECT_EQ(sum.Text(), "0");

    // The largest qint64. One more must carry on exactly instead of wrapping round, and To_Int64
    // then gives nullopt until the value fits again.
    const Money top = M("9223372036854775807");
    Money over = top + Money(1);
    EXPECT_EQ(over.Text(), "9223372036854775808");
    EXPECT_EQ((over - Money(1)).Text(), "9223372036854775807");
    // A value that went past 64 bits and came back equals one that never left.
    EXPECT_EQ(over - Money(1), top);
    EXPECT_EQ(over.To_Int64(), std::nullopt);
    EXPECT_EQ((over - Money(1)).To_Int64(), std::numeric_limits<qint64>::max());
    // The smallest qint64 has no positive counterpart in 64 bits, so negating it must widen.
    EXPECT_EQ((-M("-9223372036854775808")).Text(), "9223372036854775808");

    // Decimals of any length, mixed with huge whole amounts, lose nothing.
    Money mixed = M("0.25000000004") + M("0.25000000004");
    EXPECT_EQ(mixed.Text(), "0.50000000008");
    mixed += M("1" + Zeros(30));
    EXPECT_EQ(mixed.Text(), "1" + Zeros(30) + ".50000000008");
    mixed -= M("1" + Zeros(30));
    EXPECT_EQ(mixed, M("0.50000000008"));
    // 10^-41 times 10^40 is 10^-1.
    EXPECT_EQ((M("0." + Zeros(40) + "1") * M("1" + Zeros(40))).Text(), "0.1");

    // The 100-digit limit holds for reading only: big + big has 101 digits and big * big has 200,
    // and neither is cut.
    const Money big = Money::Read(Digits_100).value();
    EXPECT_EQ((big + big - big).Text(), Digits_100);
    EXPECT_EQ((big * big).Text().size(), 200);
}

TEST(Money, Sums_A_Column_Of_Stored_Texts) {
    struct Case {
        QStringList Amounts;
        const char* Sum;
    } cases[] = {
        {{"100", "50.5"}, "150.5"},
        {{"0.1", "0.2"}, "0.3"},
        {{"0.5", "0.5"}, "1"},
        {{"", "abc", "75kg", "1e2", "1,000"}, "0"},
        {{"-3", "1.25"}, "-1.75"},
        {{" 7 ", "+2"}, "9"},
        {{"99999999999999999999", "1"}, "100000000000000000000"},
    };
    for (const Case& c : cases) {
        Money sum;
        // Unreadable text adds zero, and no leading part of it is used: "75kg" counts as 0, not
        // 75.
        for (const QString& a : c.Amounts) sum += Money::Read_Or_Zero(a);
        EXPECT_EQ(sum.Text(), QString::fromLatin1(c.Sum)) << c.Amounts.join(' ');
    }
}

// An exact half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, and the sign doesn't
// change that. Any digit beyond the half decides instead: 2.5000000001 gives 3. With two decimals,
// 9.995 is 999.5 hundredths, which goes to the even 1000 and is written "10".
TEST(Money, Rounds_Halves_To_Even_Only_When_Asked) {
    struct Case {
        const char* value;
        int decimals;
        const char* rounded;
    } cases[] = {
        {"2.5", 0, "2"},
        {"3.5", 0, "4"},
        {"-2.5", 0, "-2"},
        {"-3.5", 0, "-4"},
        {"94.5", 0, "94"},
        {"0.5", 0, "0"},
        {"1.5", 0, "2"},
        {"-0.4", 0, "0"},
        {"1.4999999999", 0, "1"},
        {"2.5000000001", 0, "3"},
        {"0.50000000008", 0, "1"},
        {"0.125", 2, "0.12"},
        {"0.135", 2, "0.14"},
        {"9.995", 2, "10"},
        {"7", 2, "7"},
        // Past 18 decimals, and past 64 bits.
        {"0.9223372036854775807", 0, "1"},
        {"0.0000000000000000000005", 0, "0"},
        {"0.5000000000000000000001", 0, "1"},
        {"1000000000000000000000000000000.5", 0, "1000000000000000000000000000000"},
        {"1000000000000000000000000000001.5", 0, "1000000000000000000000000000002"},
        {"-1000000000000000000000000000001.5", 0, "-1000000000000000000000000000002"},
    };
    for (const Case& c : cases) {
        const Money m = M(c.value);
        EXPECT_EQ(m.Rounded(c.decimals).Text(), QString::fromLatin1(c.rounded)) << c.value;
        // Rounded returns a new value; m must keep all its decimals.
        EXPECT_EQ(m.Text(), Money::Read(c.value)->Text()) << "unchanged " << c.value;
    }
    EXPECT_EQ(M("12.000").To_Int64(), 12);
    // A fraction gives nullopt rather than being cut off, while 12.000 above counts as whole.
    EXPECT_EQ(M("12.5").To_Int64(), std::nullopt);
}

// The sign belongs to the adjustment: "-10%" takes 10 off 100, and "10" adds a flat 10. Text that
// can't be read as an adjustment leaves the price as it was. Results aren't rounded to cents: 10
// less 33.3333% is 10 - 3.33333 = 6.66667.
TEST(Money, Discount_Or_Tax) {
    struct Case {
        const char *price, *discount, *net;
    } cases[] = {
        {"100", "-10%", "90"},    {"100", "10", "110"},           {"100", "%", "100"},
        {"100", "abc", "100"},    {"100", "abc%", "100"},         {"100", "", "100"},
        {"105", "-10%", "94.5"},  {"200", "5%", "210"},           {"200", "-50", "150"},
        {"200", "1,000%", "200"}, {"200", "-1e1%", "200"},        {"200", "1e1", "200"},
        {"200", "5%%", "200"},    {"200", "%5", "200"},           {"200", " -5 %", "190"},
        {"30", "5%", "31.5"},     {"10", "-33.3333%", "6.66667"}, {"0.1", "0.2", "0.3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(M(c.price).After_Discount(c.discount).Text(), QString::fromLatin1(c.net))
            << c.price << " " << c.discount;

    const auto d = Money::Read_Discount("-10%");
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->Percent);
    // The minus stays in Value, so adding the adjustment lowers the price.
    EXPECT_EQ(d->Value.Sign(), -1);
    EXPECT_FALSE(Money::Read_Discount("-1,000"));
    EXPECT_FALSE(Money::Read_Discount("%"));
    // A space after the percent sign is refused here, whereas the " -5 %" row above has its spaces
    // before the sign and is applied.
    EXPECT_FALSE(Money::Read_Discount("5% "));
}

TEST(Money, Compares_By_Value) {
    EXPECT_EQ(M("1.50"), M("1.5"));
    EXPECT_LT(M("-1"), M("0.5"));
    // These differ by 0.01 at 10^20, where neighbouring doubles lie thousands apart, so comparing
    // through double would call them equal.
    EXPECT_GT(M("100000000000000000000"), M("99999999999999999999.99"));
    EXPECT_LT(M("-100000000000000000000"), Money(-5));
    EXPECT_EQ(Money(), M("0.000"));
    EXPECT_NE(M("0.1"), M("0.10000000000000000000001"));
}
