/*
 * Swaps Qt's own translation file after a language pass, using FInstalled to tell whether FQtTexts
 * is currently installed and for which language.
 */
#include "i18n/QtTranslations.h"

#include "i18n/CorvaneTranslator.h"

#include <QCoreApplication>
#include <QLibraryInfo>

TQtTranslations::TQtTranslations(const TCorvaneTranslator& translator)
    : FTranslator(translator)
{
}

// Must not use FTranslator: as a static in CreateProcessTranslator, this object outlives the
// process translator.
TQtTranslations::~TQtTranslations()
{
    if (!FInstalled.isEmpty())
        QCoreApplication::removeTranslator(&FQtTexts);
}

QString TQtTranslations::GetTranslateSectionName() const
{
    return u"QtTranslations"_qs;
}

void TQtTranslations::PostTranslate()
{
    const QString language =
        FTranslator.IsTranslationAvailable() ? FTranslator.Language() : QString();
    if (language == FInstalled)
        return;
    if (!FInstalled.isEmpty())
        QCoreApplication::removeTranslator(&FQtTexts);
    // Cleared before loading, so a failed load leaves the state at built-in English and the next
    // pass tries again.
    FInstalled.clear();
    // Qt names its files after locales ("qtbase_pt_BR"); QLocale("pt") finds the nearest.
    if (!language.isEmpty()
        && FQtTexts.load(QLocale(language), u"qtbase"_qs, u"_"_qs,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(&FQtTexts)) {
        FInstalled = language;
    }
}
