#include "recognize/DateHelper.h"

#include <cstdint>

// The first byte picks the date order (or the preferred one), the rest is the date text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const bool pinned = (TDateHelper::InitCurrentYear(2017), true);
    Q_UNUSED(pinned);
    const QString format = TDateHelper::GetDateFormatByIndex(data[0] % 4);
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    TDate date = -1;
    const bool found = TDateHelper::ConvertDate(text, date, format);
    if (!found && date != 0)
        __builtin_trap();
    // A leading "#" is removed before anything else looks at the text (a colon aside, whose
    // distance from the start counts), so plain dates that take the short cut must give
    // what the whole chain gives.
    if (!text.contains(u':') && (text.isEmpty() || text[0] > u' ')) {
        TDate chained = -1;
        if (TDateHelper::ConvertDate(u'#' + text, chained, format) != found || chained != date)
            __builtin_trap();
    }
    const int month = TDateHelper::LocateMonth(text);
    if (month < 0 || month > 12)
        __builtin_trap();
    TDateHelper::GetDateFormatIndex(text);
    return 0;
}
