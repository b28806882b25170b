#include "recognize/RegionalSettings.h"

#include <QLocale>

namespace {

TRegionalSettings& CurrentSettings()
{
    static TRegionalSettings settings = TRegionalSettings::FromLocale(QLocale::system());
    return settings;
}

QChar SingleCharacter(const QString& text, QChar fallback)
{
    return text.size() == 1 ? text.at(0) : fallback;
}

} // namespace

TRegionalSettings TRegionalSettings::FromLocale(const QLocale& locale)
{
    TRegionalSettings settings;
    if (locale.language() == QLocale::C)
        return settings;
    settings.DecimalSeparator = SingleCharacter(locale.decimalPoint(), settings.DecimalSeparator);
    settings.ThousandSeparator = SingleCharacter(locale.groupSeparator(), settings.ThousandSeparator);
    return settings;
}

const TRegionalSettings& TRegionalSettings::Current()
{
    return CurrentSettings();
}

void TRegionalSettings::SetCurrent(const TRegionalSettings& settings)
{
    CurrentSettings() = settings;
}
