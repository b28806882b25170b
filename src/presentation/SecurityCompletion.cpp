/*
 * Fills in missing tickers in two passes per call: first over waiting rows whose key changed in
 * the registry, then over rows added since the last call. A row still without a ticker after its
 * lookup is parked in FWaiting. FSeenRows and FSeenChanges carry the position from call to call,
 * until a new list generation or a shrunken list resets them.
 */
#include "presentation/SecurityCompletion.h"

#include "model/ParsedTransaction.h"
#include "model/SecurityRegistry.h"
#include "presentation/ItemListModel.h"

#include <QSet>

#include <algorithm>

namespace {

// Looking up a transaction without a security name would only erase the security identifier
// read from the file.
bool LacksTicker(const TParsedTransaction* T)
{
    return T && !T->SecurityName().isEmpty() && T->Ticker().isEmpty();
}

} // namespace

void TSecurityCompletion::Complete(TItemListModel& transactions,
                                   const std::function<void(int row)>& refill)
{
    // Rows were removed or reordered: the waiting rows may be gone, so every row is new again.
    if (transactions.Generation() != FGeneration || transactions.Count() < FSeenRows)
        Restart(transactions);
    // Taken before CompleteNewRows moves FSeenRows; that pass refills its own rows, so the loop
    // below covers only older ones.
    const int oldRows = FSeenRows;
    const std::vector<TParsedTransaction*> completed = CompleteChangedKeys();
    CompleteNewRows(transactions, refill);
    if (completed.empty() || !refill)
        return;
    const QSet<const TParsedTransaction*> changed(completed.begin(), completed.end());
    for (int row = 0; row < oldRows; ++row) {
        if (changed.contains(transactions.Item(row).Transaction()))
            refill(row);
    }
}

void TSecurityCompletion::Restart(const TItemListModel& transactions)
{
    // The pointers are dropped without being followed, as their transactions may be freed.
    FWaiting.clear();
    FSeenRows = 0;
    FGeneration = transactions.Generation();
    FSeenChanges = SecurityRegistry::ChangeCount();
}

std::vector<TParsedTransaction*> TSecurityCompletion::CompleteChangedKeys()
{
    std::vector<TParsedTransaction*> completed;
    const QStringList changed = SecurityRegistry::ChangedKeysSince(FSeenChanges);
    // Must come after the read above, or the changes since the last call would be skipped.
    FSeenChanges = SecurityRegistry::ChangeCount();
    for (const QString& key : changed) {
        const auto waiting = FWaiting.find(key);
        if (waiting == FWaiting.end())
            continue;
        std::vector<TParsedTransaction*>& rows = waiting.value();
        for (TParsedTransaction* T : rows) {
            T->PopulateSecurityByName();
            if (!LacksTicker(T))
                completed.push_back(T);
        }
        // Erased after the loop, because erasing inside it would invalidate its iterators.
        std::erase_if(rows, [](TParsedTransaction* T) { return !LacksTicker(T); });
        if (rows.empty())
            FWaiting.erase(waiting);
    }
    return completed;
}

void TSecurityCompletion::CompleteNewRows(TItemListModel& transactions,
                                          const std::function<void(int row)>& refill)
{
    for (int row = FSeenRows; row < transactions.Count(); ++row) {
        TParsedTransaction* T = transactions.Item(row).Transaction();
        if (!LacksTicker(T))
            continue;
        T->PopulateSecurityByName();
        // The folded key must match what CompleteChangedKeys looks up, or the row would wait on
        // unnoticed.
        if (LacksTicker(T))
            FWaiting[SecurityRegistry::FoldedKey(T->SecurityNameKey())].push_back(T);
        else if (refill)
            refill(row);
    }
    FSeenRows = transactions.Count();
}
