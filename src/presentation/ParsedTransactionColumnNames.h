#pragma once

#include <QString>
#include <QStringView>

#include <utility>
#include <vector>

// The column headers that the language in force gives: each column names its built-in
// English header and the language-file id of its text (ColumnSets.cpp); a language that has
// the id replaces the English. One id may head columns of several sets ("Row #", "Payee",
// "Memo", "Amount"), so translating it renames all of them.
class TParsedTransactionColumnNames
{
public:
    // The text in force for the id: the language's, or english when it has none (and always
    // for id 0, a header that no language replaces).
    QString Text(quint16 id, QStringView english) const;
    // Takes a language-file entry; False when no column header has that id.
    bool Translate(quint16 id, const QString& value);
    // Back to the built-in English texts.
    void Reset() { FTexts.clear(); }

private:
    std::vector<std::pair<quint16, QString>> FTexts;
};

// The one set of header texts, created on first use.
TParsedTransactionColumnNames& GetColumnNames();
