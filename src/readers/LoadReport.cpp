/*
 * Reads amount texts for the readers and keeps the tally of those that gave no usable amount, with
 * the first oversized one kept as an example.
 */
#include "readers/LoadReport.h"

#include "platform/TextRules.h"
#include "recognize/AmountHelper.h"

void TLoadReport::AddAmountOutOfRange(QStringView text, qint64 line)
{
    // Enough to find it by; the texts in question run to hundreds of digits.
    constexpr qsizetype Shown = 24;
    // Later amounts only raise the count, so text and line stay those of the first.
    if (AmountsOutOfRange++ > 0)
        return;
    const QStringView trimmed = TrimBlank(text);
    FirstAmountOutOfRange = trimmed.size() > Shown ? trimmed.first(Shown).toString() + QChar(0x2026)
                                                   : trimmed.toString();
    FirstAmountOutOfRangeLine = line;
}

TMoney ReportedAmount(QStringView text, TLoadReport& report, qint64 line)
{
    TMoney amount;
    switch (ReadAmount(text, amount, false)) {
    case TAmountReading::Amount:
        break;
    case TAmountReading::NotAnAmount:
        // A blank text is a value left out, not one misread, so it is not counted.
        if (!TrimBlank(text).isEmpty())
            ++report.AmountsMadeZero;
        break;
    case TAmountReading::BeyondMoney:
        report.AddAmountOutOfRange(text, line);
        break;
    }
    return amount;
}
