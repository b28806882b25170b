#pragma once

#include <QString>

// A window whose texts come from the language files. The translator hands it the entries
// of its section one by one, then calls PostTranslate once.
class ITranslatable
{
public:
    virtual ~ITranslatable() = default;

    // Applies one entry; keys the window does not know are ignored.
    virtual void Translate(quint16 iKey, const QString& value) = 0;
    // The window's section in the language files: its class name ("TfmMain").
    virtual QString GetTranslateSectionName() const = 0;
    // Runs after every pass, also when the language gave no entries.
    virtual void PostTranslate() = 0;
};
