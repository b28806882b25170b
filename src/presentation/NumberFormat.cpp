#include "presentation/NumberFormat.h"

#include "presentation/FormatText.h"
#include "recognize/RegionalSettings.h"

#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

template <typename TOutput>
void AppendDigit(TOutput& out, char digit)
{
    out.append(QChar(char16_t(digit)));
}

template <typename TOutput>
void AppendOutput(QString& target, const TOutput& out)
{
    target.append(out.constData(), out.size());
}

} // namespace

// The significant decimal digits of a magnitude, without leading or trailing zeros. The
// value is 0.Digits times ten to the power PointPos: PointPos counts the digits before the
// decimal point and may be negative (small values) or exceed Count (large ones).
//
// Taking 15 significant digits first, as the general format shows them, makes 1.005 round
// to 1.01 the way the user reads the number, not to 1.00 the way its binary value would.
struct TNumberFormat::TDigits
{
    static constexpr int Precision = 15;

    char Digits[sizeof TMoneyTotal::TDigits::Digits] = {};
    int Count = 0;
    int PointPos = 0;

    // decimals < 0: the 15 significant digits, as the general format shows them; otherwise
    // those digits rounded to that many decimals.
    TDigits(double magnitude, int decimals)
    {
        if (magnitude == 0)
            return;
        if (decimals >= 0 ? FromNearlyWhole(magnitude, decimals) : FromWholeCents(magnitude))
            return;
        FromSignificant(magnitude);
        if (decimals >= 0)
            RoundTo(decimals);
    }

    // The exact digits of money, rounded to that many decimals when decimals >= 0.
    TDigits(TMoney value, int decimals)
    {
        if (value.IsZero())
            return;
        SetDigitsOf(quint64(value.Magnitude().Mantissa()), value.Scale());
        if (decimals >= 0)
            RoundTo(decimals);
    }

    TDigits(const TMoneyTotal& value, int decimals)
    {
        const TMoneyTotal::TDigits exact = value.Digits();
        std::copy_n(exact.Digits, exact.Count, Digits);
        Count = exact.Count;
        PointPos = exact.Count - exact.Scale;
        StripTrailingZeros();
        if (decimals >= 0)
            RoundTo(decimals);
    }

    void FromSignificant(double magnitude)
    {
        char text[32];
        const auto written = std::to_chars(text, text + sizeof text, magnitude,
                                           std::chars_format::scientific, Precision - 1);
        const char* p = text;
        for (; p != written.ptr && *p != 'e'; ++p) {
            if (*p != '.')
                Digits[Count++] = *p;
        }
        int exponent = 0;
        std::from_chars(p + (p[1] == '+' ? 2 : 1), written.ptr, exponent);
        PointPos = exponent + 1;
        StripTrailingZeros();
    }

    // Most amounts are whole cents. When the value is the double nearest to n / 100 for a
    // whole n below 10^15, its 15 significant digits are those of n (a double keeps 15
    // significant digits through a round trip), and no printing in scientific notation is
    // needed to find them.
    bool FromWholeCents(double magnitude)
    {
        if (!(magnitude < 1e12))
            return false;
        const long long cents = std::llround(magnitude * 100);
        if (cents == 0 || double(cents) / 100 != magnitude)
            return false;
        SetDigitsOf(quint64(cents), 2);
        return true;
    }

    // Most amounts lie on or very near a whole number of cents: a running balance gathers
    // the binary error of every sum. The 15 significant digits differ from the magnitude by
    // at most 5e-15 of it, so when magnitude * 10^decimals is nearer than that (with room
    // for the product's own rounding) to a whole n than to a half, those digits round to n
    // as well, and n's digits are the result.
    bool FromNearlyWhole(double magnitude, int decimals)
    {
        static constexpr double PowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
        if (decimals >= int(std::size(PowersOfTen)))
            return false;
        const double scaled = magnitude * PowersOfTen[decimals];
        if (!(scaled < 1e14))
            return false;
        // Adding and taking away 2^52 rounds a smaller double to a whole number exactly.
        const double nearest = (scaled + 0x1p52) - 0x1p52;
        if (!(std::fabs(scaled - nearest) < 0.5 - 6e-15 * scaled))
            return false;
        if (nearest != 0)
            SetDigitsOf(quint64(nearest), decimals);
        return true;
    }

    // The digits of whole / 10^decimals.
    void SetDigitsOf(quint64 whole, int decimals)
    {
        const auto written = std::to_chars(Digits, Digits + sizeof Digits, whole);
        Count = int(written.ptr - Digits);
        PointPos = Count - decimals;
        StripTrailingZeros();
    }

    bool IsZero() const { return Count == 0; }
    char At(int index) const { return index >= 0 && index < Count ? Digits[index] : '0'; }

    void StripTrailingZeros()
    {
        while (Count > 0 && Digits[Count - 1] == '0')
            --Count;
    }

    // Halves go away from zero: the digits are a magnitude, so rounding up is away from 0.
    void RoundTo(int decimals)
    {
        const int keep = PointPos + decimals;
        if (keep >= Count)
            return;
        if (keep < 0) {
            Count = 0;
            return;
        }
        const bool up = Digits[keep] >= '5';
        Count = keep;
        if (up) {
            int last = keep - 1;
            while (last >= 0 && Digits[last] == '9')
                --last;
            if (last < 0) {
                Digits[0] = '1';
                Count = 1;
                ++PointPos;
            } else {
                ++Digits[last];
                Count = last + 1;
            }
        }
        StripTrailingZeros();
    }
};

TNumberFormat::TNumberFormat(QStringView format)
{
    qsizetype pos = 0;
    do {
        pos = ReadSection(format, pos, FSections[FSectionCount]);
        ++FSectionCount;
    } while (pos < format.size() && FSectionCount < int(FSections.size()));
    for (TSection& section : FSections)
        section.Plain = IsPlain(section);
    // A positive or negative value must show up somewhere; a zero section may be all text.
    for (int i = 0; i < std::min(FSectionCount, 2); ++i) {
        if (!FSections[i].Empty && !FSections[i].HasPlaceholders())
            FValid = false;
    }
}

qsizetype TNumberFormat::ReadSection(QStringView format, qsizetype pos, TSection& section)
{
    int firstZero = -1;
    while (pos < format.size() && format.at(pos) != u';') {
        const QChar c = format.at(pos);
        section.Empty = false;
        const qsizetype textStart = section.Text.size();
        if (IsQuote(c)) {
            FValid = ReadQuotedText(format, pos, section.Text) && FValid;
            AddTextElement(section.Elements, section.Text, textStart);
            continue;
        }
        ++pos;
        if (c == u'0' || c == u'#') {
            if (section.HasDecimalPoint) {
                ++section.Decimals;
                if (c == u'0')
                    section.MinDecimals = section.Decimals;
                section.Elements.push_back({TElementKind::FractionDigit});
            } else {
                if (c == u'0' && firstZero < 0)
                    firstZero = section.IntegerPlaceholders;
                ++section.IntegerPlaceholders;
                section.Elements.push_back({TElementKind::IntegerDigit});
            }
        } else if (c == u'.') {
            // Only the first point counts; further ones are dropped.
            if (!section.HasDecimalPoint)
                section.Elements.push_back({TElementKind::DecimalPoint});
            section.HasDecimalPoint = true;
        } else if (c == u',') {
            section.Grouping = true;
        } else {
            section.Text.append(c);
            AddTextElement(section.Elements, section.Text, textStart);
        }
    }
    section.MinIntegerDigits = firstZero < 0 ? 0 : section.IntegerPlaceholders - firstZero;
    return pos < format.size() ? pos + 1 : pos;
}

// Digit placeholders after text, if any, and nothing after them: the common shapes
// ("#,##0.00", "-0.00"), whose text is then simply the text, the digits and the fraction.
bool TNumberFormat::IsPlain(const TSection& section)
{
    if (section.Empty || !section.HasPlaceholders())
        return false;
    const auto firstPlaceholder =
        std::find_if(section.Elements.begin(), section.Elements.end(),
                     [](const TElement& element) { return element.Kind != TElementKind::Text; });
    return std::none_of(firstPlaceholder, section.Elements.end(),
                        [](const TElement& element) { return element.Kind == TElementKind::Text; });
}

const TNumberFormat::TSection& TNumberFormat::SectionFor(bool negative, bool zero) const
{
    const int index = zero ? 2 : negative ? 1 : 0;
    return index < FSectionCount && !FSections[index].Empty ? FSections[index] : FSections[0];
}

QString TNumberFormat::Format(double value) const
{
    QString text;
    AppendTo(text, value);
    return text;
}

void TNumberFormat::AppendTo(QString& target, double value) const
{
    if (std::isnan(value)) {
        target.append(u"NAN");
        return;
    }
    if (std::isinf(value)) {
        target.append(value < 0 ? u"-INF" : u"INF");
        return;
    }
    const bool negative = value < 0;
    const double magnitude = std::fabs(value);
    const TSection* section = &SectionFor(negative, magnitude == 0);
    AppendDigits(target, section, TDigits(magnitude, section->Empty ? -1 : section->Decimals),
                 negative);
}

QString TNumberFormat::Format(TMoney value) const
{
    QString text;
    AppendTo(text, value);
    return text;
}

void TNumberFormat::AppendTo(QString& target, TMoney value) const
{
    AppendExact(target, value, value.IsNegative(), value.IsZero());
}

void TNumberFormat::AppendTo(QString& target, const TMoneyTotal& value) const
{
    const TMoneyTotal::TDigits exact = value.Digits();
    AppendExact(target, value, exact.Negative, exact.Count == 0);
}

template <typename TExact>
void TNumberFormat::AppendExact(QString& target, const TExact& value, bool negative,
                                bool zero) const
{
    const TSection* section = &SectionFor(negative, zero);
    AppendDigits(target, section, TDigits(value, section->Empty ? -1 : section->Decimals),
                 negative);
}

void TNumberFormat::AppendDigits(QString& target, const TSection* section, const TDigits& digits,
                                 bool negative) const
{
    // A value that rounds to zero reads as zero, without a sign.
    if (!section->Empty && digits.IsZero())
        section = &SectionFor(false, true);
    const bool minus = negative && !digits.IsZero() && section == &FSections[0];
    if (section->Plain) {
        AppendPlain(target, *section, digits, minus);
        return;
    }
    TOutput out;
    if (section->Empty)
        FormatGeneral(out, digits, minus);
    else
        FormatSection(out, *section, digits, minus);
    AppendOutput(target, out);
}

int TNumberFormat::FractionShown(const TSection& section, const TDigits& digits)
{
    int shown = section.Decimals;
    while (shown > section.MinDecimals && digits.At(digits.PointPos + shown - 1) == '0')
        --shown;
    return shown;
}

// What FormatSection writes for a plain section, written in one pass straight into target.
void TNumberFormat::AppendPlain(QString& target, const TSection& section, const TDigits& digits,
                                bool minus)
{
    const int integerDigits = digits.IsZero() ? 0 : std::max(digits.PointPos, 0);
    const int shown = std::max(integerDigits, section.MinIntegerDigits);
    const int padding = shown - integerDigits;
    const int fractionShown = FractionShown(section, digits);
    const qsizetype length = qsizetype(minus) + section.Text.size() + shown
                             + (section.Grouping && shown > 0 ? (shown - 1) / 3 : 0)
                             + (fractionShown > 0 ? 1 + fractionShown : 0);
    const qsizetype start = target.size();
    target.resize(start + length);
    char16_t* const first = reinterpret_cast<char16_t*>(target.data()) + start;
    char16_t* out = first;
    const TRegionalSettings& regional = TRegionalSettings::Current();
    if (minus)
        *out++ = u'-';
    out = std::copy_n(reinterpret_cast<const char16_t*>(section.Text.constData()),
                      section.Text.size(), out);
    for (int index = 0; index < shown; ++index) {
        *out++ = char16_t(index < padding ? '0' : digits.At(index - padding));
        const int following = shown - 1 - index;
        if (section.Grouping && following > 0 && following % 3 == 0)
            *out++ = regional.ThousandSeparator.unicode();
    }
    if (fractionShown > 0) {
        *out++ = regional.DecimalSeparator.unicode();
        for (int index = 0; index < fractionShown; ++index)
            *out++ = char16_t(digits.At(digits.PointPos + index));
    }
    Q_ASSERT(out - first == length);
}

void TNumberFormat::FormatSection(TOutput& out, const TSection& section, const TDigits& digits,
                                  bool minus)
{
    const TRegionalSettings& regional = TRegionalSettings::Current();
    if (minus)
        out.append(u'-');

    // The integer digits to show, zero-padded to the minimum; digits beyond the placeholders
    // all go where the first placeholder stands.
    const int integerDigits = digits.IsZero() ? 0 : std::max(digits.PointPos, 0);
    const int shown = std::max(integerDigits, section.MinIntegerDigits);
    const int padding = shown - integerDigits;
    const int excess = shown - section.IntegerPlaceholders;
    const auto appendInteger = [&](int index) {
        AppendDigit(out, index < padding ? '0' : digits.At(index - padding));
        const int following = shown - 1 - index;
        if (section.Grouping && following > 0 && following % 3 == 0)
            out.append(regional.ThousandSeparator);
    };

    const int fractionShown = FractionShown(section, digits);

    int integerIndex = 0;
    int fractionIndex = 0;
    for (const TElement& element : section.Elements) {
        switch (element.Kind) {
        case TElementKind::Text:
            out.append(section.Text.constData() + element.TextStart, element.TextLength);
            break;
        case TElementKind::IntegerDigit:
            // Placeholder i shows digit excess + i; the first one also shows those before.
            for (int index = integerIndex == 0 ? 0 : excess + integerIndex;
                 index <= excess + integerIndex; ++index) {
                if (index >= 0)
                    appendInteger(index);
            }
            ++integerIndex;
            break;
        case TElementKind::DecimalPoint:
            // With no integer placeholder at all the integer digits stand before the point.
            for (int index = 0; section.IntegerPlaceholders == 0 && index < shown; ++index)
                appendInteger(index);
            if (fractionShown > 0)
                out.append(regional.DecimalSeparator);
            break;
        case TElementKind::FractionDigit:
            if (fractionIndex < fractionShown)
                AppendDigit(out, digits.At(digits.PointPos + fractionIndex));
            ++fractionIndex;
            break;
        }
    }
}

// Fixed notation while the integer part has at most 15 digits and the value is at least
// 0.00001, scientific notation ("1.5E20", "1E-7") otherwise.
void TNumberFormat::FormatGeneral(TOutput& out, const TDigits& digits, bool minus)
{
    const QChar decimalSeparator = TRegionalSettings::Current().DecimalSeparator;
    if (minus)
        out.append(u'-');
    if (digits.IsZero()) {
        out.append(u'0');
        return;
    }
    const bool scientific = digits.PointPos > TDigits::Precision || digits.PointPos < -4;
    const int pointPos = scientific ? 1 : digits.PointPos;
    if (pointPos <= 0)
        out.append(u'0');
    for (int index = 0; index < pointPos; ++index)
        AppendDigit(out, digits.At(index));
    if (digits.Count > pointPos)
        out.append(decimalSeparator);
    for (int index = pointPos; index < digits.Count; ++index)
        AppendDigit(out, digits.At(index));
    if (scientific) {
        char exponent[8];
        const auto written =
            std::to_chars(exponent, exponent + sizeof exponent, digits.PointPos - 1);
        out.append(u'E');
        for (const char* p = exponent; p != written.ptr; ++p)
            out.append(QChar(char16_t(*p)));
    }
}
