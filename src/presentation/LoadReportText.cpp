/*
 * Turns the counters and flags of a load report into one line of text. A counter above zero or a
 * set flag adds a phrase, in a fixed order, and the phrases are joined with semicolons behind a
 * single "guessed: ". The helpers word singular and plural, name date orders and locate the first
 * amount out of range.
 */
#include "presentation/LoadReportText.h"

#include "recognize/DateHelper.h"

#include <QStringList>

namespace {

// The order as the QIF date order box names it.
QString OrderCaption(const QString& order)
{
    static const QString captions[] = {u"MM/DD/YYYY"_qs, u"DD/MM/YYYY"_qs, u"YYYY/MM/DD"_qs};
    // The captions pair by position with GetDefaultDateFormats(), so that list and this array must
    // keep the same order, and the list may not grow past three entries. An order it doesn't
    // contain is shown as it stands.
    const qsizetype index = TDateHelper::GetDefaultDateFormats().indexOf(order);
    return index >= 0 ? captions[index] : order;
}

QString Counted(qint64 count, const char16_t* one, const char16_t* many)
{
    return QString::fromUtf16(count == 1 ? one : many).arg(count);
}

// Where the first amount beyond money stands: its line where the reader counts them, and
// the text.
QString FirstOutOfRange(const TLoadReport& report)
{
    return report.FirstAmountOutOfRangeLine > 0
               ? u"line %1: %2"_qs.arg(report.FirstAmountOutOfRangeLine)
                     .arg(report.FirstAmountOutOfRange)
               : report.FirstAmountOutOfRange;
}

} // namespace

QString LoadReportText(const TLoadReport& report)
{
    QStringList parts;
    if (report.ReadInWholeFileDateOrder) {
        parts.append(u"every date read as %1, the one order that reads them all"_qs.arg(
            OrderCaption(report.WholeFileDateOrder)));
    }
    if (report.DatesInOtherOrder > 0) {
        QString text =
            Counted(report.DatesInOtherOrder, u"%1 date read in another order than the chosen one",
                    u"%1 dates read in another order than the chosen one");
        // The order that fits the whole file is a hint, added only when the report names one.
        if (!report.WholeFileDateOrder.isEmpty())
            text += u" (%1 reads every date of the file)"_qs.arg(
                OrderCaption(report.WholeFileDateOrder));
        parts.append(text);
    }
    if (report.DatesMadeToday > 0)
        parts.append(Counted(report.DatesMadeToday, u"%1 date that is no date became today's date",
                             u"%1 dates that are no dates became today's date"));
    if (report.AmountsMadeZero > 0)
        parts.append(Counted(report.AmountsMadeZero, u"%1 amount that is no amount became 0",
                             u"%1 amounts that are no amounts became 0"));
    if (report.AmountsOutOfRange > 0)
        parts.append(Counted(report.AmountsOutOfRange,
                             u"%1 amount of 10^15 or more (or of more digits than money keeps), "
                             u"beyond what money holds, became 0",
                             u"%1 amounts of 10^15 or more (or of more digits than money keeps), "
                             u"beyond what money holds, became 0")
                     + u" (%1)"_qs.arg(FirstOutOfRange(report)));
    if (report.BalancesBeyondMoney > 0)
        parts.append(Counted(report.BalancesBeyondMoney,
                             u"%1 running balance beyond what money holds became 0",
                             u"%1 running balances beyond what money holds became 0"));
    if (report.EndedInsideRecord)
        parts.append(u"the file ends inside a transaction or statement; what was read is kept"_qs);
    // With no phrases the result is a null string, without a bare "guessed: ".
    return parts.isEmpty() ? QString() : u"guessed: "_qs + parts.join(u"; "_qs);
}
