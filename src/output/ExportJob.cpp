#include "output/ExportJob.h"

#include "platform/UserTexts.h"

TWriteOutcome FileOutcome(bool written, const QString& systemReason)
{
    if (written)
        return {.Written = true};
    return {.Failure = UserText(TUserText::CannotSave) + u": "_qs + systemReason};
}
