/*
 * Keeps one set of regional settings for the whole process, built from the system locale on first
 * use and replaced as a whole by SetCurrent. FromLocale starts from the defaults and overwrites
 * them with what the locale offers, turning Qt's date format into the d/m/y notation. Each
 * replacement also raises a counter, by which holders of derived texts can tell that theirs are
 * out of date.
 */
#include "recognize/RegionalSettings.h"

#include <QLocale>

#include <atomic>

namespace {

std::atomic<quint64> SettingsGeneration{0};

TRegionalSettings& CurrentSettings()
{
    // Built on the first call, even when that call comes from SetCurrent, which then overwrites
    // the result.
    static TRegionalSettings settings = TRegionalSettings::FromLocale(QLocale::system());
    return settings;
}

QChar SingleCharacter(const QString& text, QChar fallback)
{
    // A locale may give a separator as an empty or longer text, which does not fit a single QChar;
    // the default stands in then.
    return text.size() == 1 ? text.at(0) : fallback;
}

// Qt writes months with "M"; the d/m/y notation is case-blind, so only the quoting of
// literal text needs care: quoted parts and anything that is not a date letter are kept.
// Qt's short formats write two-digit years ("M/d/yy", "dd.MM.yy") where desktops show four
// by default, and a statement's dates need the century: a two-digit year becomes four.
QString ToDateNotation(const QString& qtFormat)
{
    QString result;
    for (qsizetype i = 0; i < qtFormat.size(); ++i) {
        const QChar c = qtFormat[i];
        // Just the quote marks go, and the text between them stays: "d 'de' MMMM" becomes "d de
        // MMMM".
        if (c == u'\'')
            continue;
        if (c.toLower() == u'y') {
            // Counts the whole run of the same letter, so "dd.MM.yy" becomes "dd.MM.yyyy" while a
            // run of four is left at four.
            qsizetype run = 1;
            while (i + run < qtFormat.size() && qtFormat[i + run] == c)
                ++run;
            result.append(QString(run == 2 ? 4 : run, c));
            // The loop's own step moves past the last letter of the run.
            i += run - 1;
            continue;
        }
        result.append(c);
    }
    return result;
}

QChar FirstSeparator(const QString& format, QChar fallback)
{
    // The first character that is not a letter counts, be it a space: "dd.MM.yyyy" gives the full
    // stop.
    for (QChar c : format) {
        if (!c.isLetter())
            return c;
    }
    return fallback;
}

QStringList Names(const QLocale& locale, int count, bool months, QLocale::FormatType type)
{
    QStringList names;
    // QLocale numbers months and days from 1, with Monday as day 1, which gives the lists the same
    // order as the English defaults.
    for (int i = 1; i <= count; ++i)
        names.append(months ? locale.standaloneMonthName(i, type) : locale.dayName(i, type));
    return names;
}

} // namespace

QStringList TRegionalSettings::EnglishShortMonthNames()
{
    return {u"Jan"_qs, u"Feb"_qs, u"Mar"_qs, u"Apr"_qs, u"May"_qs, u"Jun"_qs,
            u"Jul"_qs, u"Aug"_qs, u"Sep"_qs, u"Oct"_qs, u"Nov"_qs, u"Dec"_qs};
}

QStringList TRegionalSettings::EnglishLongMonthNames()
{
    return {u"January"_qs,   u"February"_qs, u"March"_qs,    u"April"_qs,
            u"May"_qs,       u"June"_qs,     u"July"_qs,     u"August"_qs,
            u"September"_qs, u"October"_qs,  u"November"_qs, u"December"_qs};
}

QStringList TRegionalSettings::EnglishShortDayNames()
{
    return {u"Mon"_qs, u"Tue"_qs, u"Wed"_qs, u"Thu"_qs, u"Fri"_qs, u"Sat"_qs, u"Sun"_qs};
}

QStringList TRegionalSettings::EnglishLongDayNames()
{
    return {u"Monday"_qs, u"Tuesday"_qs,  u"Wednesday"_qs, u"Thursday"_qs,
            u"Friday"_qs, u"Saturday"_qs, u"Sunday"_qs};
}

TRegionalSettings TRegionalSettings::FromLocale(const QLocale& locale)
{
    TRegionalSettings settings;
    if (locale.language() == QLocale::C)
        return settings;
    settings.DecimalSeparator = SingleCharacter(locale.decimalPoint(), settings.DecimalSeparator);
    settings.ThousandSeparator =
        SingleCharacter(locale.groupSeparator(), settings.ThousandSeparator);
    // Needs the decimal separator set above. With a decimal comma the list takes a semicolon, so
    // that "1,5" is not mistaken for two entries.
    settings.ListSeparator = settings.DecimalSeparator == u',' ? u';' : u',';
    settings.ShortDateFormat = ToDateNotation(locale.dateFormat(QLocale::ShortFormat));
    // Taken from the converted format, so this has to follow the line that sets it.
    settings.DateSeparator = FirstSeparator(settings.ShortDateFormat, settings.DateSeparator);
    settings.ShortMonthNames = Names(locale, 12, true, QLocale::ShortFormat);
    settings.LongMonthNames = Names(locale, 12, true, QLocale::LongFormat);
    settings.ShortDayNames = Names(locale, 7, false, QLocale::ShortFormat);
    settings.LongDayNames = Names(locale, 7, false, QLocale::LongFormat);
    return settings;
}

const TRegionalSettings& TRegionalSettings::Current()
{
    // A reference to the shared object: after SetCurrent it shows the new settings, so a caller
    // that needs the old ones must copy them.
    return CurrentSettings();
}

void TRegionalSettings::SetCurrent(const TRegionalSettings& settings)
{
    CurrentSettings() = settings;
    // Raised after the assignment, so that a text made under the new number comes from the new
    // settings.
    ++SettingsGeneration;
}

quint64 TRegionalSettings::Generation()
{
    return SettingsGeneration;
}
