/*
 * Turns a report value into the text an object shows. Each factory checks its notation and sets
 * one half of the format, leaving the other at its default. Format then chooses by the value's
 * kind, so a date format still meets numbers and the reverse.
 */
#include "report/ReportDisplayFormat.h"

#include "report/ReportError.h"

#include <QRegularExpression>

TReportDisplayFormat::TReportDisplayFormat() = default;

TReportDisplayFormat TReportDisplayFormat::ForDates(const QString& format)
{
    TReportDisplayFormat result;
    result.FDates = TDateFormat(format);
    // Empty is refused here whatever IsValid says of it.
    if (format.isEmpty() || !result.FDates.IsValid())
        throw TReportError(u"Not a date format: \"%1\""_qs.arg(format));
    return result;
}

TReportDisplayFormat TReportDisplayFormat::ForNumbers(const QString& format)
{
    static const QRegularExpression pattern(u"^%(\\d*)\\.(\\d)([nf])$"_qs);
    const QRegularExpressionMatch match = pattern.match(format);
    if (!match.hasMatch())
        throw TReportError(u"Not a number format: \"%1\""_qs.arg(format));
    // A single digit, so 0 to 9: "%2.2n" becomes "#,##0.00" and "%2.0f" becomes "0", without a
    // point.
    const int decimals = match.captured(2).toInt();
    const QString grouping = match.captured(3) == u"n" ? u"#,##0"_qs : u"0"_qs;
    TReportDisplayFormat result;
    result.FNumbers =
        TNumberFormat(decimals > 0 ? grouping + u'.' + QString(decimals, u'0') : grouping);
    // Without this flag, Format would prefer a value's own text to the pattern.
    result.FFormatsNumbers = true;
    return result;
}

QString TReportDisplayFormat::Format(const TReportValue& value) const
{
    switch (value.Kind) {
    case TReportValue::TKind::Empty:
        return {};
    case TReportValue::TKind::Number:
        // Tested before the text, so a zero that comes with "0.00" is hidden too.
        if (FHideZeros && value.Number == 0)
            return {};
        return FFormatsNumbers || value.Text.isEmpty() ? FNumbers.Format(value.Number) : value.Text;
    case TReportValue::TKind::Money: {
        // A sum beyond any statement's shows nothing rather than a wrong number.
        if (value.Money.Overflowed() || (FHideZeros && value.Money.IsZero()))
            return {};
        if (!FFormatsNumbers && !value.Text.isEmpty())
            return value.Text;
        QString text;
        FNumbers.AppendTo(text, value.Money);
        return text;
    }
    case TReportValue::TKind::Date:
        // Dates carry their day in Number; hiding zeros does not affect them.
        return FDates.Format(value.Number);
    case TReportValue::TKind::Text:
        break;
    }
    return value.Text;
}
