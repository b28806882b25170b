/*
 * Turns money, decimal numbers, dates and currencies into the texts that export files hold. The
 * Append functions add to the end of the caller's string, so a line can be built up in one buffer,
 * while the others return a text of their own. The date functions share PartsOf for the calendar
 * parts and AppendDigits for the zero padding, and differ in order and separators.
 */
#include "output/ExportValues.h"

#include "platform/TextRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr int SignificantDigits = 15;

// Pads with zeros on the left: 7 at width 2 gives "07". A value longer than width is written
// whole.
void AppendDigits(QString& out, int value, int width)
{
    char digits[8];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    for (qsizetype n = written.ptr - digits; n < width; ++n)
        out += u'0';
    out.append(QLatin1StringView(digits, written.ptr - digits));
}

struct TDateParts
{
    int Year = 0, Month = 0, Day = 0;
};

TDateParts PartsOf(TDate date)
{
    TDateParts parts;
    DecodeDate(date, parts.Year, parts.Month, parts.Day);
    return parts;
}

} // namespace

void AppendMoney(QString& out, const TMoneyTotal& value)
{
    // The caller must rule out an overflowed total before asking for its text.
    Q_ASSERT(!value.Overflowed());
    AppendExact(out, value.Digits(), 2);
}

void AppendDecimal(QString& out, double value, int minDecimals)
{
    // Readers refuse figures beyond what money holds, so none is infinite; no file format
    // reads "inf" as a number.
    Q_ASSERT(std::isfinite(value));
    const double size = std::fabs(value);
    // A size below 1 counts as one integer digit, which also keeps zero away from log10. 1234.5
    // has 4 integer digits, so it gets 11 decimals.
    const int integerDigits = size < 1 ? 1 : int(std::floor(std::log10(size))) + 1;
    const int decimals = std::max(0, SignificantDigits - integerDigits);
    // Room for the longest finite double, which has 309 integer digits, and its sign.
    char digits[400];
    auto written =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    char* end = written.ptr;
    if (const char* point = std::find(digits, end, '.'); point != end) {
        // Trailing zeros go, but not those within the first minDecimals places: 1234.5 becomes
        // "1234.50" with 2 and "1234.5" with 0.
        char* const kept = const_cast<char*>(point) + 1 + minDecimals;
        while (end > kept && end[-1] == '0')
            --end;
        // With minDecimals 0 a whole number has lost all its decimals, so its point goes too:
        // "12." becomes "12".
        if (end == point + 1)
            end = const_cast<char*>(point);
    }
    const QLatin1StringView text(digits, end - digits);
    // Rounding can leave "-0" or "-0.00": a zero has no sign.
    const bool negativeZero =
        text.startsWith(u'-') && text.size() > 1
        && std::all_of(text.begin() + 1, text.end(), [](char c) { return c == '0' || c == '.'; });
    out.append(negativeZero ? text.sliced(1) : text);
}

// Like the other Append date functions, it does not test for date 0, which means no date; callers
// with undated rows check first or use IsoDateOrNone.
void AppendIsoDate(QString& out, TDate date)
{
    const TDateParts parts = PartsOf(date);
    AppendDigits(out, parts.Year, 4);
    out += u'-';
    AppendDigits(out, parts.Month, 2);
    out += u'-';
    AppendDigits(out, parts.Day, 2);
}

QString IsoDateOrNone(TDate date)
{
    QString text;
    if (date != 0)
        AppendIsoDate(text, date);
    return text;
}

void AppendUsDate(QString& out, TDate date)
{
    const TDateParts parts = PartsOf(date);
    AppendDigits(out, parts.Month, 2);
    out += u'/';
    AppendDigits(out, parts.Day, 2);
    out += u'/';
    AppendDigits(out, parts.Year, 4);
}

void AppendCompactDate(QString& out, TDate date)
{
    const TDateParts parts = PartsOf(date);
    AppendDigits(out, parts.Year, 4);
    AppendDigits(out, parts.Month, 2);
    AppendDigits(out, parts.Day, 2);
}

// Only an empty currency is replaced; any other text is passed on as it stands, unlike in
// IsoCurrency.
QString CurrencyOrDefault(const QString& currency)
{
    return currency.isEmpty() ? u"USD"_qs : currency;
}

QString IsoCurrency(const QString& currency)
{
    struct TSign
    {
        QStringView Sign;
        QStringView Code;
    };
    // Signs that several currencies use ("kr", "Fr", the yen's and yuan's) are not among
    // them, but for "$", which stands for the dollar that OFX assumes.
    static constexpr TSign Signs[] = {
        {u"\u20AC", u"EUR"}, {u"$", u"USD"},      {u"US$", u"USD"},    {u"\u00A3", u"GBP"},
        {u"\u20B9", u"INR"}, {u"\u20BD", u"RUB"}, {u"\u20B4", u"UAH"}, {u"z\u0142", u"PLN"},
        {u"R$", u"BRL"},     {u"\u20A9", u"KRW"}, {u"\u20BA", u"TRY"},
    };
    const QStringView text = TrimBlank(currency);
    // Any three ASCII letters pass as a code, without a check against a list: "eur" gives "EUR".
    // "US$" also has three characters, but "$" is no letter, so it goes on to the signs.
    const bool letters = text.size() == 3 && std::all_of(text.begin(), text.end(), [](QChar c) {
                             return c.unicode() < 0x80 && c.isLetter();
                         });
    if (letters)
        return AsciiUpper(text);
    const auto sign = std::find_if(std::begin(Signs), std::end(Signs),
                                   [&](const TSign& s) { return s.Sign == text; });
    // An empty result means that the currency was not recognised, or that there was none.
    return sign == std::end(Signs) ? QString() : sign->Code.toString();
}
