#pragma once

#include "i18n/Translatable.h"

// The column names of the three column sets, and the messages of the layers below the
// windows (UserTexts.h), as the main window's section translates them.
// The quiet conversion, which has no window, uses it so that its CSV header reads as the
// window's would.
class TColumnHeaderTexts : public ITranslatable
{
public:
    void Translate(quint16 iKey, const QString& value) override;
    QString GetTranslateSectionName() const override;
    void PostTranslate() override {}
};

class TCorvaneTranslator;

// One pass of the current language over the column names.
void TranslateColumnHeaders(TCorvaneTranslator& translator);
