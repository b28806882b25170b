#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>
#include <optional>

// Money as an exact decimal: a whole number (the mantissa) over a power of ten (the scale),
// packed into one 64-bit word: the mantissa in the upper 60 bits, the scale (0 to 15
// decimals) in the lower 4. A transaction holds four amounts, so money costs no more than the
// doubles it replaces, and the sums of a million rows are exact where doubles drift.
//
// The value is kept in its shortest form (no trailing zero decimals: "12.50" is 1250 over
// 100 when read and 125 over 10 once held), so two equal values have equal words: comparing
// and hashing them compares the words.
class TMoney
{
public:
    static constexpr int MostDecimals = 15;
    // The largest mantissa either way: 2^59 - 1, some 5.7 * 10^17.
    static constexpr qint64 MostMantissa = (qint64(1) << 59) - 1;

    constexpr TMoney() = default;

    // mantissa / 10^scale (scale 0 or more), or nothing when that is beyond what money holds:
    // more than MostDecimals decimals, or a mantissa beyond MostMantissa once trailing zero
    // decimals are dropped.
    static constexpr std::optional<TMoney> Of(qint64 mantissa, int scale)
    {
        Q_ASSERT(scale >= 0);
        if (mantissa == 0)
            return TMoney();
        while (scale > 0 && mantissa % 10 == 0) {
            mantissa /= 10;
            --scale;
        }
        if (scale > MostDecimals || mantissa > MostMantissa || mantissa < -MostMantissa)
            return std::nullopt;
        return TMoney(mantissa, scale);
    }
    // For values known to fit, such as constants: asserts that they do.
    static constexpr TMoney Exactly(qint64 mantissa, int scale)
    {
        const std::optional<TMoney> money = Of(mantissa, scale);
        Q_ASSERT(money);
        return money.value_or(TMoney());
    }

    qint64 Mantissa() const { return FWord >> ScaleBits; }
    int Scale() const { return int(FWord & ScaleMask); }

    bool IsZero() const { return FWord == 0; }
    bool IsNegative() const { return FWord < 0; }
    // Always held: the range is the same either way.
    TMoney Negated() const { return TMoney(-Mantissa(), Scale()); }
    TMoney Magnitude() const { return IsNegative() ? Negated() : *this; }

    // The double nearest to the exact value.
    double ToDouble() const;
    // The exact value with at least minDecimals decimals and a full stop: "-12.50".
    QString ToString(int minDecimals = 0) const;

    bool operator==(const TMoney&) const = default;
    friend std::strong_ordering operator<=>(TMoney a, TMoney b);

private:
    static constexpr int ScaleBits = 4;
    static constexpr qint64 ScaleMask = (qint64(1) << ScaleBits) - 1;

    // mantissa and scale as they are, already in the shortest form and within range.
    constexpr TMoney(qint64 mantissa, int scale)
        : FWord(mantissa * (ScaleMask + 1) + scale)
    {
    }

    qint64 FWord = 0;
};

// a + b, exactly where it has up to 17 significant digits or none past the cent; else
// rounded (halves to even) to the decimals money keeps, never to fewer than two. Nothing
// when even that is beyond what money holds.
std::optional<TMoney> Sum(TMoney a, TMoney b);
// a - b in the same way.
std::optional<TMoney> Difference(TMoney a, TMoney b);

size_t qHash(TMoney money, size_t seed = 0) noexcept;

// A sum of any number of amounts, kept exactly in a 128-bit count of 10^-15: a total of
// amounts below 10^15 each stays exact up to some 10^23, far beyond what a statement holds
// (a million rows of the largest amount add up to 10^21). Past that it does not wrap round:
// it says that it overflowed and holds nothing.
class TMoneyTotal
{
public:
    TMoneyTotal() = default;
    explicit TMoneyTotal(TMoney money) { Add(money); }

    void Add(TMoney money);
    void Subtract(TMoney money) { Add(money.Negated()); }

    bool Overflowed() const { return FOverflowed; }
    bool IsZero() const { return FUnits == 0; }
    // The total as money, or nothing when it overflowed or lies beyond what money holds.
    std::optional<TMoney> Money() const;
    // The double nearest to the exact total (0 when it overflowed).
    double ToDouble() const;

    // The decimal digits of the total's size: Count digits, the point after the first
    // Count - Scale of them (Scale may exceed Count: "5" with Scale 3 is 0.005), no trailing
    // zero decimals.
    struct TDigits
    {
        char Digits[40] = {};
        int Count = 0;
        int Scale = 0;
        bool Negative = false;
    };
    TDigits Digits() const;

private:
    __int128 FUnits = 0;
    bool FOverflowed = false;
};

// The same digits for a single amount, cheaper than through a total.
TMoneyTotal::TDigits DigitsOf(TMoney money);
// Appends the exact value to out with at least minDecimals decimals and a full stop, never
// an exponent, a zero without a sign: "-12.50", "0.00", "1234567.891".
void AppendExact(QString& out, const TMoneyTotal::TDigits& digits, int minDecimals);

// What a plain decimal text holds.
enum class TDecimalReading : quint8 { NotANumber, Money, BeyondMoney };
// Reads an optional sign, digits and at most one decimal separator ("-12.50", "+3", ".5",
// "7.") exactly, never through a double. A number with more digits than money holds (after
// leading zeros and trailing zero decimals are dropped) is BeyondMoney, and value stays 0.
TDecimalReading ReadDecimal(QStringView text, QChar decimalSeparator, TMoney& value);
