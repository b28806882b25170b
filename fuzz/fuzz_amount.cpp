/*
 * Feeds arbitrary text to ConvertAmount under one of four decimal separators, in both modes of its
 * last argument, and traps when the first result breaks a rule.
 */
#include "recognize/AmountHelper.h"
#include "recognize/RegionalSettings.h"

#include <cstdint>
#include <cstring>

// The first byte picks the decimal separator, the rest is the amount text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const char16_t separators[] = {u'.', u',', u' ', u'\''};
    TRegionalSettings settings;
    settings.DecimalSeparator = separators[data[0] % 4];
    TRegionalSettings::SetCurrent(settings);
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    TMoney amount;
    const bool accepted = ConvertAmount(text, amount, false);
    // A refused text must leave amount at zero; accepted or not, it must pass IsMoney.
    if ((!accepted && !amount.IsZero()) || !IsMoney(amount))
        __builtin_trap();
    ConvertAmount(text, amount, true);
    return 0;
}
