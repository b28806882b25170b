#pragma once

#include "model/ParsedTransaction.h"

#include <QString>

#include <unordered_map>
#include <tuple>

// Payees and memos repeat from transaction to transaction (a reader's text pool makes
// equal ones share their characters), and so does what EnhanceMemo makes of them: each
// pair of shared texts is looked at once.
class TMemoEnhancer
{
public:
    // The same as T.EnhanceMemo().
    void Enhance(TParsedTransaction& T);

private:
    // Where the payee's and the memo's characters are, and how many.
    using TKey = std::tuple<const QChar*, qsizetype, const QChar*, qsizetype>;
    struct TKeyHash
    {
        size_t operator()(const TKey& key) const;
    };
    struct TEntry
    {
        // The texts looked at, kept so that no other text takes their characters' place.
        QString Payee, Memo;
        QString EnhancedPayee, EnhancedMemo;
    };

    static constexpr size_t MostKept = 4096;
    std::unordered_map<TKey, TEntry, TKeyHash> FSeen;
};
