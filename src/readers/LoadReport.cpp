#include "readers/LoadReport.h"

#include "platform/TextRules.h"
#include "recognize/AmountHelper.h"

double ReportedAmount(QStringView text, TLoadReport& report)
{
    double amount = 0;
    if (!ConvertAmount(text, amount, false) && !TrimBlank(text).isEmpty())
        ++report.AmountsMadeZero;
    return amount;
}
