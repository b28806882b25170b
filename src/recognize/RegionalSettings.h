#pragma once

#include <QChar>

class QLocale;

// The user's regional number settings, read once from the system locale. Tests and
// callers that need a fixed notation replace them with SetCurrent.
struct TRegionalSettings
{
    QChar DecimalSeparator = u'.';
    QChar ThousandSeparator = u',';

    // The C/POSIX locale counts as "no regional settings" and gives the defaults above.
    static TRegionalSettings FromLocale(const QLocale& locale);

    static const TRegionalSettings& Current();
    static void SetCurrent(const TRegionalSettings& settings);
};
