/*
 * Derives language codes and readable captions from Qt's locale data. GetMyLocaleInfo combines the
 * codes with a native language name that is worked out once from all supported locales, so that
 * regional locales of one language share a caption when the country is left out.
 */
#include "i18n/LocaleInfo.h"

#include <QHash>
#include <QMap>

namespace {

QString LanguageCode(const QLocale& locale)
{
    return QLocale::languageToCode(locale.language()).toLower();
}

QString CountryCode(const QLocale& locale)
{
    return QLocale::territoryToCode(locale.territory()).toLower();
}

// The name most locales of a language give themselves: the regional variants ("British
// English", "español de México") are the exceptions.
QHash<QLocale::Language, QString> CommonNativeLanguageNames()
{
    // Counts, per language, how many locales use each name. The inner QMap keeps names sorted,
    // which makes the choice below repeatable.
    QHash<QLocale::Language, QMap<QString, int>> counts;
    for (const QLocale& locale : SupportedLocales()) {
        const QString name = locale.nativeLanguageName();
        if (!name.isEmpty())
            ++counts[locale.language()][name];
    }
    QHash<QLocale::Language, QString> names;
    for (auto language = counts.cbegin(); language != counts.cend(); ++language) {
        int best = 0;
        for (auto name = language->cbegin(); name != language->cend(); ++name) {
            // With counts of 1 for "British English" and 90 for "English", "English" wins. On a
            // tie the name that sorts first stays, because only a higher count replaces it.
            if (name.value() > best) {
                best = name.value();
                names[language.key()] = name.key();
            }
        }
    }
    return names;
}

} // namespace

QString GetLanguageForLocale(const QLocale& locale, bool addCountry)
{
    const QString language = LanguageCode(locale);
    return addCountry ? language + u'-' + CountryCode(locale) : language;
}

QString NativeLanguageName(QLocale::Language language)
{
    // Computed at the first call and kept, as it walks every locale.
    static const QHash<QLocale::Language, QString> names = CommonNativeLanguageNames();
    return names.value(language);
}

TMyLocaleInfo GetMyLocaleInfo(const QLocale& locale, bool captionCountry)
{
    TMyLocaleInfo info;
    info.LocaleID = locale;
    info.Language = LanguageCode(locale);
    info.Country = CountryCode(locale);
    QString languageName = NativeLanguageName(locale.language());
    // A language without a native name shows its code instead, so the caption is not left with a
    // gap.
    if (languageName.isEmpty())
        languageName = info.Language;
    if (captionCountry) {
        QString countryName = locale.nativeTerritoryName();
        if (countryName.isEmpty())
            countryName = info.Country;
        info.CountryLanguage = info.Language + u'-' + info.Country;
        // The arg call with several arguments fills all places in one pass, so a "%" inside a name
        // is not taken for a placeholder.
        info.Caption =
            QStringLiteral("%1 - %2 ( %3 )").arg(info.Language, languageName, countryName);
    } else {
        info.CountryLanguage = info.Language;
        info.Caption = QStringLiteral("%1 - %2").arg(info.Language, languageName);
    }
    return info;
}

QList<QLocale> SupportedLocales()
{
    QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    locales.removeIf([](const QLocale& locale) { return locale.language() == QLocale::C; });
    return locales;
}
