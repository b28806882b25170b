/*
 * Adds, compares, prints and reads exact decimal amounts in whole-number arithmetic, going to 128
 * bits where two scales have to be lined up. Sum and Difference share Combined, which brings both
 * operands to one scale and leaves it to Fitted to round what is too long. TMoneyTotal instead
 * counts units of 10^-15, so adding needs no rounding and one overflow marks the total for good.
 * Text is made in two steps, first a TDigits and then AppendExact, and conversions to double that
 * need more than one exact division go through that text.
 */
#include "recognize/Money.h"

#include "platform/TextRules.h"

#include <QHashFunctions>

#include <algorithm>
#include <array>
#include <charconv>

namespace {

constexpr int TotalScale = TMoney::MostDecimals;

constexpr qint64 PowerOfTen(int exponent)
{
    qint64 power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

constexpr auto PowersOfTen = [] {
    std::array<qint64, TMoney::MostDecimals + 1> powers{};
    for (int i = 0; i <= TMoney::MostDecimals; ++i)
        powers[size_t(i)] = PowerOfTen(i);
    return powers;
}();

// The mantissa of a value brought to a larger scale: at most 2^59 * 10^15, some 2^109.
__int128 Scaled(TMoney money, int scale)
{
    // The scale asked for must be no smaller than the amount's own, or the index turns negative.
    // An amount of 12.5 (125, scale 1) brought to scale 3 is 125 * 100 = 12500.
    return __int128(money.Mantissa()) * PowersOfTen[size_t(scale - money.Scale())];
}

// Sums keep every cent. Only the decimals past it, of amounts written with a dozen or more
// of them ("-536.53479227500345"), give way when a running balance needs more digits than
// money keeps: it is rounded there, halves to even.
constexpr int KeptDecimals = 2;

std::optional<TMoney> Fitted(__int128 mantissa, int scale)
{
    const auto fits = [](__int128 m) {
        return m <= TMoney::MostMantissa && m >= -TMoney::MostMantissa;
    };
    // The divisor grows while the mantissa stays whole, so the rounding below happens once on the
    // full remainder. Rounding digit by digit could turn 2.449 into 2.45 and then into 2.5.
    __int128 divisor = 1;
    while (!fits(mantissa / divisor) && scale > KeptDecimals) {
        divisor *= 10;
        --scale;
    }
    // No decimals past the cent are left to give up, so the amount is refused rather than rounded
    // to fewer than two.
    if (!fits(mantissa / divisor))
        return std::nullopt;
    __int128 rounded = mantissa / divisor;
    const __int128 remainder = mantissa % divisor;
    // The remainder has the sign of the mantissa, so its size is what gets compared with half the
    // divisor. With divisor 10, 25 gives 2 and stays there because 2 is even, while 35 gives 3 and
    // goes up to 4. With divisor 1 the remainder is 0 and nothing is rounded.
    const __int128 twice = 2 * (remainder < 0 ? -remainder : remainder);
    if (twice > divisor || (twice == divisor && rounded % 2 != 0))
        rounded += mantissa < 0 ? -1 : 1;
    // Rounding away from zero can lift a mantissa from MostMantissa to one past it. The second
    // pass then drops one more decimal, or gives nothing when only two are left.
    return fits(rounded) ? TMoney::Of(qint64(rounded), scale) : Fitted(rounded, scale);
}

// A sum or difference at the larger scale of its two operands.
std::optional<TMoney> Combined(TMoney a, TMoney b, bool subtract)
{
    if (a.Scale() == b.Scale()) {
        // Each mantissa is below 2^59, so neither the sum nor the difference overflows.
        const qint64 result = subtract ? a.Mantissa() - b.Mantissa() : a.Mantissa() + b.Mantissa();
        // Of drops trailing zero decimals before it checks the range, so a sum just past the limit
        // may still be held exactly; rounding is the last resort.
        if (const std::optional<TMoney> money = TMoney::Of(result, a.Scale()))
            return money;
        return Fitted(result, a.Scale());
    }
    const int scale = std::max(a.Scale(), b.Scale());
    // Each scaled operand stays below about 2^109, so their sum or difference is far from the
    // 128-bit limit.
    return Fitted(subtract ? Scaled(a, scale) - Scaled(b, scale)
                           : Scaled(a, scale) + Scaled(b, scale),
                  scale);
}

// The digits of a magnitude below 2^64.
void AppendDigits(TMoneyTotal::TDigits& digits, quint64 magnitude, int width = 0)
{
    // The largest quint64 has 20 digits, so to_chars always has room here.
    char text[24];
    const auto written = std::to_chars(text, text + sizeof text, magnitude);
    const int count = int(written.ptr - text);
    // Zeros in front fill the lower half of a split number up to its width: a low half of 5 must
    // add eighteen zeros and the 5, or the digits of the high half would move to the wrong places.
    for (int pad = count; pad < width; ++pad)
        digits.Digits[digits.Count++] = '0';
    std::copy(text, written.ptr, digits.Digits + digits.Count);
    digits.Count += count;
}

// Count and Scale fall together, which keeps the point in place: 12500 with Scale 3 becomes 125
// with Scale 1. It stops at Scale 0, so the zeros of a whole number such as 100 stay.
void DropTrailingZeroDecimals(TMoneyTotal::TDigits& digits)
{
    while (digits.Scale > 0 && digits.Count > 0 && digits.Digits[digits.Count - 1] == '0') {
        --digits.Count;
        --digits.Scale;
    }
}

} // namespace

double TMoney::ToDouble() const
{
    // Both are exact doubles, and one division rounds their quotient to the nearest double.
    constexpr qint64 ExactInDouble = qint64(1) << 53;
    const qint64 mantissa = Mantissa();
    if (mantissa < ExactInDouble && mantissa > -ExactInDouble)
        return double(mantissa) / double(PowersOfTen[size_t(Scale())]);
    // A mantissa of 2^53 or more may not be exact as a double, and dividing it would round twice.
    // Parsing the exact text rounds once.
    const QByteArray text = ToString().toLatin1();
    double value = 0;
    std::from_chars(text.constData(), text.constData() + text.size(), value);
    return value;
}

QString TMoney::ToString(int minDecimals) const
{
    QString text;
    AppendExact(text, DigitsOf(*this), minDecimals);
    return text;
}

std::strong_ordering operator<=>(TMoney a, TMoney b)
{
    if (a.Scale() == b.Scale())
        return a.Mantissa() <=> b.Mantissa();
    // Mantissas compare only at a common scale: 12.5 and 12.45 are 125 and 1245 as held, but 1250
    // and 1245 at scale 2.
    const int scale = std::max(a.Scale(), b.Scale());
    const __int128 left = Scaled(a, scale);
    const __int128 right = Scaled(b, scale);
    return left < right   ? std::strong_ordering::less
           : left > right ? std::strong_ordering::greater
                          : std::strong_ordering::equal;
}

std::optional<TMoney> Sum(TMoney a, TMoney b)
{
    return Combined(a, b, false);
}

std::optional<TMoney> Difference(TMoney a, TMoney b)
{
    return Combined(a, b, true);
}

size_t qHash(TMoney money, size_t seed) noexcept
{
    // The shortest form makes equal values equal words.
    return ::qHash(quint64(money.Mantissa()) * 16 + quint64(money.Scale()), seed);
}

void TMoneyTotal::Add(TMoney money)
{
    // An overflow is final: later amounts are ignored, even those that would bring the total back
    // into range.
    if (FOverflowed)
        return;
    FOverflowed = __builtin_add_overflow(FUnits, Scaled(money, TotalScale), &FUnits);
    // The builtin stores the wrapped result, which must not be taken for a total. IsZero is true
    // from here on, so a caller that has to tell this from a real zero asks Overflowed.
    if (FOverflowed)
        FUnits = 0;
}

std::optional<TMoney> TMoneyTotal::Money() const
{
    if (FOverflowed)
        return std::nullopt;
    __int128 units = FUnits;
    int scale = TotalScale;
    // A total of 12.5 is 125 followed by 14 zeros in units, so 14 steps leave 125 at scale 1. A
    // zero total runs down to scale 0.
    while (scale > 0 && units % 10 == 0) {
        units /= 10;
        --scale;
    }
    // Unlike Sum, a total with too many digits is not rounded; the caller gets nothing.
    if (units > TMoney::MostMantissa || units < -TMoney::MostMantissa)
        return std::nullopt;
    return TMoney::Of(qint64(units), scale);
}

double TMoneyTotal::ToDouble() const
{
    QString text;
    AppendExact(text, Digits(), 0);
    const QByteArray ascii = text.toLatin1();
    double value = 0;
    std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), value);
    return value;
}

TMoneyTotal::TDigits TMoneyTotal::Digits() const
{
    TDigits digits;
    if (FUnits == 0)
        return digits;
    digits.Negative = FUnits < 0;
    // Negated as unsigned, because the size of the most negative 128-bit value does not fit the
    // signed type.
    const unsigned __int128 magnitude =
        digits.Negative ? -static_cast<unsigned __int128>(FUnits) : FUnits;
    // A 128-bit magnitude is two 64-bit halves of decimal digits: below 10^19 and above.
    constexpr quint64 Half = 10'000'000'000'000'000'000ULL;
    // At most about 1.7 * 10^19, which still fits 64 bits; the two halves together give no more
    // than 39 digits, within the 40 of TDigits.
    const quint64 high = quint64(magnitude / Half);
    const quint64 low = quint64(magnitude % Half);
    if (high > 0) {
        AppendDigits(digits, high);
        AppendDigits(digits, low, 19);
    } else {
        AppendDigits(digits, low);
    }
    digits.Scale = TotalScale;
    DropTrailingZeroDecimals(digits);
    return digits;
}

TMoneyTotal::TDigits DigitsOf(TMoney money)
{
    TMoneyTotal::TDigits digits;
    if (money.IsZero())
        return digits;
    digits.Negative = money.IsNegative();
    // No trailing zeros need dropping here, since a TMoney is already in its shortest form.
    AppendDigits(digits, quint64(money.Magnitude().Mantissa()));
    digits.Scale = money.Scale();
    return digits;
}

void AppendExact(QString& out, const TMoneyTotal::TDigits& digits, int minDecimals)
{
    if (digits.Negative && digits.Count > 0)
        out += u'-';
    // Zero or negative for values below one: the digit 5 with Scale 3 gives 1 - 3 = -2, and a
    // single 0 is written before the point.
    const int integerDigits = digits.Count - digits.Scale;
    if (integerDigits <= 0)
        out += u'0';
    for (int i = 0; i < integerDigits; ++i)
        out += QChar(char16_t(digits.Digits[i]));
    const int decimals = std::max(digits.Scale, minDecimals);
    if (decimals == 0)
        return;
    out += u'.';
    for (int i = 0; i < decimals; ++i) {
        const int at = integerDigits + i;
        // Positions outside the digits are zeros. For 5 with Scale 3, positions -2 and -1 give
        // "00" and position 0 gives the 5, so the text is "0.005"; positions past the end pad up
        // to minDecimals.
        out += QChar(char16_t(at >= 0 && at < digits.Count ? digits.Digits[at] : '0'));
    }
}

TDecimalReading ReadDecimal(QStringView text, QChar decimalSeparator, TMoney& value)
{
    // 18 digits stay below 10^18 and so within a 64-bit count; money holds no more.
    constexpr int MostDigits = 18;
    // Cleared first, so that every early return leaves a zero behind.
    value = TMoney();
    const bool hasSign = !text.isEmpty() && (text[0] == u'-' || text[0] == u'+');
    const bool negative = hasSign && text[0] == u'-';
    const QStringView number = hasSign ? text.mid(1) : text;
    qsizetype point = -1;
    qsizetype digits = 0;
    for (qsizetype i = 0; i < number.size(); ++i) {
        if (IsAsciiDigit(number[i]))
            ++digits;
        else if (number[i] == decimalSeparator && point < 0)
            point = i;
        else
            return TDecimalReading::NotANumber;
    }
    if (digits == 0)
        return TDecimalReading::NotANumber;
    // Trailing zero decimals say nothing: "12.500" is 12.5.
    qsizetype end = number.size();
    // Only zeros behind the point are cut; without a point, "100" must keep its own.
    if (point >= 0) {
        while (end > point + 1 && number[end - 1] == u'0')
            --end;
    }
    const qsizetype decimals = point >= 0 && end > point + 1 ? end - point - 1 : 0;
    if (decimals > TMoney::MostDecimals)
        return TDecimalReading::BeyondMoney;
    qint64 mantissa = 0;
    int significant = 0;
    for (qsizetype i = 0; i < end; ++i) {
        if (i == point)
            continue;
        const int digit = number[i].unicode() - u'0';
        // Leading zeros do not use up the 18 digits, yet they still count as decimals: "0.005" has
        // mantissa 5 and three decimals.
        if (mantissa == 0 && digit == 0)
            continue;
        if (++significant > MostDigits)
            return TDecimalReading::BeyondMoney;
        mantissa = mantissa * 10 + digit;
    }
    // Eighteen digits can still exceed MostMantissa, so Of has the last word on the range.
    const std::optional<TMoney> money = TMoney::Of(negative ? -mantissa : mantissa, int(decimals));
    if (!money)
        return TDecimalReading::BeyondMoney;
    value = *money;
    return TDecimalReading::Money;
}
