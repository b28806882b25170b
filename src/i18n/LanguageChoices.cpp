/*
 * Builds the language lists for the menu and the editor by walking all supported locales, asking
 * the translator which codes have a text, and passing the survivors through a collector that drops
 * repeated captions and sorts the rest.
 */
#include "i18n/LanguageChoices.h"

#include "i18n/CorvaneTranslator.h"
#include "i18n/LocaleInfo.h"

#include <QSet>

#include <algorithm>

namespace {

// Collects choices one caption at a time; several locales often share one.
class TChoiceCollector
{
public:
    void Add(const TMyLocaleInfo& info)
    {
        const QString key = info.Caption.toCaseFolded();
        // The first locale with a caption decides the code that is kept; captions differing only
        // in letter case count as the same.
        if (FCaptions.contains(key))
            return;
        FCaptions.insert(key);
        FChoices.append({info.CountryLanguage, info.Caption});
    }

    QList<TLanguageChoice> Sorted()
    {
        std::stable_sort(FChoices.begin(), FChoices.end(),
                         [](const TLanguageChoice& a, const TLanguageChoice& b) {
                             return a.Caption.compare(b.Caption, Qt::CaseInsensitive) < 0;
                         });
        return FChoices;
    }

private:
    QSet<QString> FCaptions;
    QList<TLanguageChoice> FChoices;
};

} // namespace

QList<TLanguageChoice> MenuLanguageChoices(const TCorvaneTranslator& translator)
{
    TChoiceCollector choices;
    for (const QLocale& locale : SupportedLocales()) {
        TMyLocaleInfo info = GetMyLocaleInfo(locale, true);
        // With texts for "de" and "de-at" only, Austria keeps "de-at", while Germany and
        // Switzerland both fall back to "de" and end up as one entry.
        if (!translator.IsTranslationAvailable(info.CountryLanguage))
            info = GetMyLocaleInfo(locale, false);
        if (translator.IsTranslationAvailable(info.CountryLanguage))
            choices.Add(info);
    }
    return choices.Sorted();
}

QList<TLanguageChoice> EditorLanguageChoices(const TCorvaneTranslator& translator,
                                             bool onlyAvailable)
{
    TChoiceCollector choices;
    for (const QLocale& locale : SupportedLocales()) {
        for (bool withCountry : {false, true}) {
            const TMyLocaleInfo info = GetMyLocaleInfo(locale, withCountry);
            if (!onlyAvailable || translator.IsTranslationAvailable(info.CountryLanguage))
                choices.Add(info);
        }
    }
    return choices.Sorted();
}
