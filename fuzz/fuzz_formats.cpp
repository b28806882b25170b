#include "presentation/ColumnSets.h"
#include "presentation/DateFormat.h"
#include "presentation/NumberFormat.h"
#include "recognize/AmountHelper.h"
#include "recognize/RegionalSettings.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Separator pairs as regional settings have them; always distinct, so output can be read back.
void UseRegionalSettings(uint8_t selector)
{
    static const char16_t separators[][3] = {
        {u'.', u',', u'/'}, {u',', u'.', u'.'}, {u',', u' ', u'-'}, {u'.', u'\'', u'/'}};
    TRegionalSettings settings;
    settings.DecimalSeparator = separators[selector % 4][0];
    settings.ThousandSeparator = separators[selector % 4][1];
    settings.DateSeparator = separators[selector % 4][2];
    if (selector & 4) {
        // Short or missing name lists must not be read past their end.
        settings.ShortDayNames.clear();
        settings.LongMonthNames.removeLast();
    }
    TRegionalSettings::SetCurrent(settings);
}

bool IsPlainNumberFormat(const QString& format)
{
    if (format.size() > 24 || (!format.contains(u'0') && !format.contains(u'#')))
        return false;
    for (QChar c : format) {
        if (c != u'0' && c != u'#' && c != u'.' && c != u',')
            return false;
    }
    return true;
}

// A one-section format of placeholders only shows the value rounded to its decimals, and
// nothing else: reading the text back must give that value.
void CheckReadsBack(const QString& format, const QString& text, double value)
{
    if (!IsPlainNumberFormat(format) || !std::isfinite(value) || std::fabs(value) > 1e12)
        return;
    const TRegionalSettings& regional = TRegionalSettings::Current();
    QString number = text;
    number.remove(regional.ThousandSeparator);
    double parsed = 0;
    if (!number.isEmpty() && number != u"-"_qs)
        Check(ParseDecimalNumber(number, regional.DecimalSeparator, parsed));
    const qsizetype point = format.indexOf(u'.');
    int decimals = 0;
    for (qsizetype i = point + 1; point >= 0 && i < format.size(); ++i)
        decimals += format.at(i) == u'0' || format.at(i) == u'#';
    const double tolerance =
        0.5 * std::pow(10.0, -decimals) * (1 + 1e-9) + std::fabs(value) * 1e-14;
    Check(std::fabs(parsed - value) <= tolerance);
}

void FuzzNumber(const QString& format, double value)
{
    const TNumberFormat parsed(format);
    Check(TColumnSets::IsValidNumberFormat(format) == parsed.IsValid());
    for (double v : {value, 1234.5678, -1234.5678, 0.0}) {
        const QString text = parsed.Format(v);
        Check(text.size() <= 2 * format.size() + 500);
        Check(text == parsed.Format(v));
        CheckReadsBack(format, text, v);
    }
}

void FuzzDate(const QString& format, double value)
{
    const TDateFormat parsed(format);
    Check(TColumnSets::IsValidDateFormat(format) == parsed.IsValid());
    // The raw value is mostly out of range; folded, it lands on days of the years 1 to 9999.
    const double folded = std::isfinite(value) ? std::fmod(value, 3.6e6) - 6.9e5 : 0;
    for (double date : {value, folded}) {
        const QString text = parsed.Format(date);
        Check(text.size() <= 16 * format.size() + 64);
    }
}

} // namespace

// Input: 8 bytes of a double (any bit pattern), a byte that picks the regional settings,
// then the format text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 9)
        return 0;
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    UseRegionalSettings(data[8]);
    const QString format =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 9), qsizetype(size - 9));
    FuzzNumber(format, value);
    FuzzDate(format, value);
    return 0;
}
