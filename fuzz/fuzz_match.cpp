#include "recognize/MatchHelper.h"

#include <QStringList>

#include <cstdint>

// Input: flags byte, then text, key list and extra value separated by newlines.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QString input =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QStringList parts = input.split(u'\n');
    TMatchHelper::Match(parts.value(0), parts.value(1), data[0] & 1, data[0] & 2, parts.value(2));
    return 0;
}
