#pragma once

#include <QList>
#include <QString>

class TCorvaneTranslator;

// One language in a list of languages: its code and its caption ("de - Deutsch").
struct TLanguageChoice
{
    QString Code;
    QString Caption;
};

// The languages of the Language menu: every locale's code with its country when that has a
// text, else without; one entry per caption, sorted by caption.
QList<TLanguageChoice> MenuLanguageChoices(const TCorvaneTranslator& translator);

// The languages of the translation editor: every locale's code without and with its
// country; with onlyAvailable only those that have a text. One entry per caption, sorted.
QList<TLanguageChoice> EditorLanguageChoices(const TCorvaneTranslator& translator,
                                             bool onlyAvailable);
