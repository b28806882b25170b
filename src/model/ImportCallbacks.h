#pragma once

#include <functional>

class TParsedTransaction;
class TParsedCategory;

// How readers hand progress and finished items to their caller. An empty callback is
// allowed: a load callback that is not set answers "go on".

// loadmode 0 announces a start, 1 reports progress, 2 announces the end. For loadmode 1
// a False result asks the reader to stop; the other results are ignored.
using TLoadCallback = std::function<bool(int loadmode, int progress)>;
using TImportItemCallback = std::function<void(TParsedTransaction*)>;
using TImportCategoryItemCallback = std::function<void(TParsedCategory*)>;
using TImportMemorizedItemCallback = std::function<void(TParsedTransaction*)>;

// Everything a reader reports to its caller while it reads one file. Each may be empty: a
// transaction nobody takes stays with its account, a category nobody takes is freed.
struct TReaderCallbacks
{
    TLoadCallback Progress = {};
    TImportItemCallback Transaction = {};
    TImportCategoryItemCallback Category = {};
    TImportMemorizedItemCallback Memorized = {};
};

inline bool ReportLoad(const TLoadCallback& callback, int loadmode, int progress)
{
    return callback ? callback(loadmode, progress) : true;
}

// A reader's run between the start and end reports. cleanup runs before the end is
// reported, also when a callback throws; the error then travels on to the caller.
template <typename TWork, typename TCleanup>
void RunBetweenLoadReports(const TLoadCallback& callback, TWork&& work, TCleanup&& cleanup)
{
    ReportLoad(callback, 0, 0);
    try {
        work();
    } catch (...) {
        cleanup();
        ReportLoad(callback, 2, 0);
        throw;
    }
    cleanup();
    ReportLoad(callback, 2, 0);
}
