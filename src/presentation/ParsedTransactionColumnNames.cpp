/*
 * Keeps replacement header texts as id and text pairs in one shared object, searched linearly; an
 * id without an entry falls back to the English its caller passes.
 */
#include "presentation/ParsedTransactionColumnNames.h"

#include "presentation/ColumnSets.h"

#include <algorithm>

QString TParsedTransactionColumnNames::Text(quint16 id, QStringView english) const
{
    const auto text = std::find_if(FTexts.begin(), FTexts.end(),
                                   [id](const auto& entry) { return entry.first == id; });
    // An entry whose text is empty still counts: the header is then empty, not English.
    return id != 0 && text != FTexts.end() ? text->second : english.toString();
}

bool TParsedTransactionColumnNames::Translate(quint16 id, const QString& value)
{
    if (id == 0 || !TColumnSets::IsHeaderTextId(id))
        return false;
    const auto text = std::find_if(FTexts.begin(), FTexts.end(),
                                   [id](const auto& entry) { return entry.first == id; });
    // Overwriting keeps one entry per id, so the last translation wins.
    if (text == FTexts.end())
        FTexts.emplace_back(id, value);
    else
        text->second = value;
    return true;
}

TParsedTransactionColumnNames& GetColumnNames()
{
    static TParsedTransactionColumnNames names;
    return names;
}
