#pragma once

#include <QList>
#include <QLocale>
#include <QString>

// The codes and the caption that a locale stands for in lists of languages.
struct TMyLocaleInfo
{
    QLocale LocaleID;
    // Lower-case ISO 639 name ("de").
    QString Language;
    // Lower-case ISO 3166 name ("at").
    QString Country;
    // "de-at" with a country, "de" without.
    QString CountryLanguage;
    // "de - Deutsch ( Österreich )" with a country, "de - Deutsch" without.
    QString Caption;
};

// The language code of a locale: "de", or with its country "de-at".
QString GetLanguageForLocale(const QLocale& locale, bool addCountry);
TMyLocaleInfo GetMyLocaleInfo(const QLocale& locale, bool captionCountry);
// The language's own name for itself, without a regional flavour: "English" for every
// English locale, where the locale data says "Canadian English" for Canada.
QString NativeLanguageName(QLocale::Language language);
// Every locale the system knows, in its own order, without the C locale.
QList<QLocale> SupportedLocales();
