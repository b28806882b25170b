#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

class QLocale;

// The user's regional settings, read once from the system locale. Tests and callers that
// need fixed values replace them with SetCurrent.
struct TRegionalSettings
{
    QChar DecimalSeparator = u'.';
    QChar ThousandSeparator = u',';
    QChar ListSeparator = u',';
    // In the d/m/y letter notation, e.g. "M/d/yyyy" or "dd.MM.yyyy".
    QString ShortDateFormat = u"M/d/yyyy"_qs;
    QChar DateSeparator = u'/';
    // January first.
    QStringList ShortMonthNames = EnglishShortMonthNames();
    QStringList LongMonthNames = EnglishLongMonthNames();
    // Monday first.
    QStringList ShortDayNames = EnglishShortDayNames();
    QStringList LongDayNames = EnglishLongDayNames();

    // The C/POSIX locale counts as "no regional settings" and gives the defaults above.
    static TRegionalSettings FromLocale(const QLocale& locale);

    static const TRegionalSettings& Current();
    static void SetCurrent(const TRegionalSettings& settings);
    // Changes whenever SetCurrent is called, so that texts made with the settings in force
    // can be kept until then.
    static quint64 Generation();

    static QStringList EnglishShortMonthNames();
    static QStringList EnglishLongMonthNames();
    static QStringList EnglishShortDayNames();
    static QStringList EnglishLongDayNames();
};
