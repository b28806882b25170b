#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <vector>

class TItemListModel;
class TParsedTransaction;

// Completes the tickers of transaction rows that name a security without one, from the
// securities registered by name, after every load. A row that stays without a ticker waits
// under its security's key; later loads look again only at the new rows and at the waiting
// rows whose key was registered or changed since. Going over every loaded row after every
// file would grow with the square of the number of files.
class TSecurityCompletion
{
public:
    // refill(row) shows a row's new texts; empty when nobody shows them.
    void Complete(TItemListModel& transactions, const std::function<void(int row)>& refill);

private:
    void Restart(const TItemListModel& transactions);
    std::vector<TParsedTransaction*> CompleteChangedKeys();
    void CompleteNewRows(TItemListModel& transactions, const std::function<void(int row)>& refill);

    // Rows without a ticker under the folded key of their security's name.
    QHash<QString, std::vector<TParsedTransaction*>> FWaiting;
    // Rows before this one have been seen; valid while the list's generation stays.
    int FSeenRows = 0;
    int FGeneration = -1;
    qsizetype FSeenChanges = 0;
};
