#include "model/MemoEnhancer.h"

#include <functional>

size_t TMemoEnhancer::TKeyHash::operator()(const TKey& key) const
{
    return std::hash<const void*>()(key.first) * 31 + std::hash<const void*>()(key.second);
}

void TMemoEnhancer::Enhance(TParsedTransaction& T)
{
    const TKey key{T.FPayee.constData(), T.FMemo.constData()};
    if (const auto seen = FSeen.find(key); seen != FSeen.end()) {
        T.FPayee = seen->second.EnhancedPayee;
        T.FMemo = seen->second.EnhancedMemo;
        return;
    }
    const QString payee = T.FPayee;
    const QString memo = T.FMemo;
    T.EnhanceMemo();
    if (FSeen.size() < MostKept)
        FSeen.emplace(key, TEntry{payee, memo, T.FPayee, T.FMemo});
}
