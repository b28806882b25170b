/*
 * Remembers what EnhanceMemo made of a payee and memo and hands it out again when the same shared
 * characters come back; once MostKept pairs are stored, new pairs are worked out each time.
 */
#include "model/MemoEnhancer.h"

#include <functional>

size_t TMemoEnhancer::TKeyHash::operator()(const TKey& key) const
{
    const auto& [payee, payeeSize, memo, memoSize] = key;
    return (std::hash<const void*>()(payee) * 31 + std::hash<const void*>()(memo)) * 31
           + size_t(payeeSize) * 7 + size_t(memoSize);
}

void TMemoEnhancer::Enhance(TParsedTransaction& T)
{
    const TKey key{T.FPayee.constData(), T.FPayee.size(), T.FMemo.constData(), T.FMemo.size()};
    if (const auto seen = FSeen.find(key); seen != FSeen.end()) {
        T.FPayee = seen->second.EnhancedPayee;
        T.FMemo = seen->second.EnhancedMemo;
        return;
    }
    // Must be taken before EnhanceMemo, which may replace both fields.
    const QString payee = T.FPayee;
    const QString memo = T.FMemo;
    T.EnhanceMemo();
    if (FSeen.size() < MostKept)
        FSeen.emplace(key, TEntry{payee, memo, T.FPayee, T.FMemo});
}
