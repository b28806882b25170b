#pragma once

#include "recognize/Money.h"

#include <QString>
#include <QStringView>

// What a reader guessed while it read one file. The readers keep going where a value cannot
// be read, as users and other programs expect, but they say so here.
struct TLoadReport
{
    // QIF date texts that are no date in any order: each became today's date.
    int DatesMadeToday = 0;
    // QIF dates that the chosen order could not read, each read in another order.
    int DatesInOtherOrder = 0;
    // Amount texts that are not empty but no amount (or above the largest one): each became 0.
    int AmountsMadeZero = 0;
    // Amounts of 10^15 or more either way, or with more digits than money keeps (a ledger
    // balance too), which money does not hold: each became 0 (a balance: none). The first of them
    // as written, cut to a few characters, and its line, counted from 1 (0 where the reader counts
    // no lines).
    int AmountsOutOfRange = 0;
    QString FirstAmountOutOfRange;
    qint64 FirstAmountOutOfRangeLine = 0;
    // Rows whose running balance went beyond what money holds: from the first of them on,
    // the account's rows show a balance of 0.
    qint64 BalancesBeyondMoney = 0;
    // The file ended inside a transaction or a statement; what was read is kept.
    bool EndedInsideRecord = false;
    // QIF: the one order that reads every date of the file ("d/m/y"), when the chosen order
    // does not and one does.
    QString WholeFileDateOrder;
    // The file was read in WholeFileDateOrder from the start, in place of the chosen order.
    bool ReadInWholeFileDateOrder = false;

    bool IsEmpty() const
    {
        return DatesMadeToday == 0 && DatesInOtherOrder == 0 && AmountsMadeZero == 0
               && AmountsOutOfRange == 0 && BalancesBeyondMoney == 0 && !EndedInsideRecord
               && WholeFileDateOrder.isEmpty();
    }

    // Counts an amount beyond what money holds, keeping where the first one stands.
    void AddAmountOutOfRange(QStringView text, qint64 line);
};

// How the user has chosen to read files.
struct TReaderOptions
{
    // QIF: the date order of the file's dates, one of TDateHelper's ("m/d/y", "d/m/y",
    // "y/m/d").
    QString QifDateOrder = QStringLiteral("m/d/y");
    // QIF: read the whole file in the one date order that reads every date, starting the
    // search with the chosen order; without such an order, date by date.
    bool QifDateOrderForWholeFile = false;
};

// StrToAmount that counts, in the report, a text that is not empty and converts to no amount,
// and refuses (0) an amount beyond what money holds, naming it and its line (0: not counted).
TMoney ReportedAmount(QStringView text, TLoadReport& report, qint64 line = 0);
// The same for a price, a quantity or another figure that is kept as a double.
inline double ReportedFigure(QStringView text, TLoadReport& report, qint64 line = 0)
{
    return ReportedAmount(text, report, line).ToDouble();
}
