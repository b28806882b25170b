/*
 * Feeds the current language's main-window entries to both the column names and the shared message
 * texts, through a translatable object that exists for one pass.
 */
#include "i18n/ColumnHeaderTexts.h"

#include "i18n/CorvaneTranslator.h"
#include "platform/UserTexts.h"
#include "presentation/ParsedTransactionColumnNames.h"

void TColumnHeaderTexts::Translate(quint16 iKey, const QString& value)
{
    GetColumnNames().Translate(iKey, value);
    SetUserText(GetTranslateSectionName(), iKey, value);
}

QString TColumnHeaderTexts::GetTranslateSectionName() const
{
    return u"TfmMain"_qs;
}

void TranslateColumnHeaders(TCorvaneTranslator& translator)
{
    TColumnHeaderTexts headers;
    translator.Translate(&headers);
    // Translate has registered this local object; without the removal the next SetLanguage would
    // call through a dangling pointer.
    translator.RemoveForm(&headers);
}
