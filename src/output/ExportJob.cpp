/*
 * Turns the result of a save into an outcome, and decides for record formats which transactions
 * they write.
 */
#include "output/ExportJob.h"

#include "model/ParsedTransaction.h"
#include "platform/UserTexts.h"

TWriteOutcome FileOutcome(bool written, const QString& systemReason)
{
    if (written)
        return {.Written = true};
    return {.Failure = UserText(TUserText::CannotSave) + u": "_qs + systemReason};
}

bool WritesRecord(const TParsedTransaction& T, TWriteOutcome& outcome)
{
    // Tested before the date, so that an undated split part is not counted as left out.
    if (T.SplitPart())
        return false;
    if (T.Date() == 0) {
        ++outcome.UndatedLeftOut;
        return false;
    }
    return true;
}
