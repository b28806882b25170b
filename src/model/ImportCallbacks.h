#pragma once

#include <QtGlobal>

#include <functional>

class TParsedTransaction;
class TParsedCategory;

// How readers hand progress and finished items to their caller. An empty callback is
// allowed: a load callback that is not set answers "go on".

// What a load callback is told: a load starts, it goes on (progress counts what was read so
// far), it ended.
enum class TLoadMode : quint8 { Start, Progress, End };

// For Progress a False result asks the reader to stop; the other results are ignored.
using TLoadCallback = std::function<bool(TLoadMode loadmode, int progress)>;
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

inline bool ReportLoad(const TLoadCallback& callback, TLoadMode loadmode, int progress)
{
    return callback ? callback(loadmode, progress) : true;
}

// A reader's run between the start and end reports. cleanup runs before the end is
// reported, also when a callback throws; the error then travels on to the caller.
template <typename TWork, typename TCleanup>
void RunBetweenLoadReports(const TLoadCallback& callback, TWork&& work, TCleanup&& cleanup)
{
    ReportLoad(callback, TLoadMode::Start, 0);
    try {
        work();
    } catch (...) {
        cleanup();
        ReportLoad(callback, TLoadMode::End, 0);
        throw;
    }
    cleanup();
    ReportLoad(callback, TLoadMode::End, 0);
}
