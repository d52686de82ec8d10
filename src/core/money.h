#pragma once

#include <QString>
#include <compare>
#include <memory>
#include <optional>

struct Money_Big;

// An exact amount of money: a signed decimal of any length, without floating point. Every
// money text of the program is read by Read (a plain decimal), sums and percentages are
// exact, and only Rounded rounds (halves to the even neighbour), so every window shows one
// figure for the same money. Cheap to copy; amounts beyond 64 bits are held out of line.
class Money {
  public:
    Money() = default;  // 0
    explicit Money(qint64 whole) : Small(whole) {}

    // A plain decimal: blanks around, an optional sign, digits with an optional "." and
    // digits ("5." and ".5" count). No grouping separator, no exponent, no currency. At most
    // 100 digits, zeros leading the whole part not counted: the Text of an amount read reads.
    static bool Is_Number(const QString& text);
    static std::optional<Money> Read(const QString& text);
    // 0 for a text that is no number (the empty text too).
    static Money Read_Or_Zero(const QString& text);

    // A discount or tax: a number (an amount added: negative a discount) or a number
    // followed by one "%" (that percentage of the amount). None for any other text.
    struct Discount;
    static std::optional<Discount> Read_Discount(const QString& text);
    // The amount with the discount or tax applied, exactly; unchanged when the text is none.
    Money After_Discount(const QString& discount) const;

    Money& operator+=(const Money& other);
    Money& operator-=(const Money& other);
    Money operator-() const;
    friend Money operator+(Money a, const Money& b) { return a += b; }
    friend Money operator-(Money a, const Money& b) { return a -= b; }
    friend Money operator*(const Money& a, const Money& b);

    // -1, 0 or 1.
    int Sign() const;
    bool Is_Zero() const { return Sign() == 0; }
    friend bool operator==(const Money& a, const Money& b);
    friend std::strong_ordering operator<=>(const Money& a, const Money& b);

    // To that many decimals (0: a whole number), halves to the even neighbour.
    Money Rounded(int decimals = 0) const;
    // The plain decimal text without trailing zeros: "150.5", "-3", "0".
    QString Text() const;
    // The value when it is a whole number within 64 bits.
    std::optional<qint64> To_Int64() const;

  private:
    // The value is Units / 10^Scale; Units live in Small while they fit 64 bits, else in Big.
    qint64 Small = 0;
    qint64 Scale = 0;
    std::shared_ptr<const Money_Big> Big;

    friend struct Money_Ops;
};

struct Money::Discount {
    Money Value;
    bool Percent = false;
};
