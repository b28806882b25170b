#pragma once

#include "i18n/Translatable.h"

#include <QTranslator>

class TCorvaneTranslator;

// Keeps Qt's own texts (the buttons of message boxes, the file dialogs, the print preview)
// in the language in force: registered with the translator like a window, it loads Qt's
// translations for the current language after every pass, and English when the language has
// no text of ours.
class TQtTranslations : public ITranslatable
{
public:
    explicit TQtTranslations(const TCorvaneTranslator& translator);
    ~TQtTranslations() override;

    void Translate(quint16, const QString&) override {}
    QString GetTranslateSectionName() const override;
    void PostTranslate() override;

    // The language whose Qt texts are installed; empty for Qt's built-in English.
    QString InstalledLanguage() const { return FInstalled; }

private:
    const TCorvaneTranslator& FTranslator;
    QTranslator FQtTexts;
    QString FInstalled;
};
