#pragma once

#include "model/ImportCallbacks.h"
#include "model/ParsedCategory.h"
#include "model/ParsedTransaction.h"
#include "presentation/ColumnSets.h"
#include "presentation/DayRange.h"
#include "presentation/ItemListModel.h"
#include "presentation/RepeatIndex.h"
#include "readers/LoadReport.h"
#include "presentation/SecurityCompletion.h"
#include "readers/TextLines.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Where the loaded text goes, and what drives the loading dialog. The window connects them
// to its Source page and dialog; the command line leaves them empty. Each can be set on its
// own. What a load has to say comes back in its TLoadResult, never through an outlet.
using TSourceOutlet = std::function<void(const TTextLines& lines)>;
// Drives the loading dialog; False means "cancel". Empty: always go on.
using TProgressOutlet = std::function<bool(TLoadMode loadmode, int progress)>;

struct TPresenterOutlets
{
    TSourceOutlet Source = {};
    TProgressOutlet Progress = {};
};

// What loading one file did, and everything it has to tell: the window and the command line
// each word it for their user from these facts alone. A load whose file brought rows to any
// list joins the load history, from which Undo takes it back.
struct TLoadResult
{
    enum class TOutcome {
        Loaded,         // the file brought transactions
        NoTransactions, // read, but without transactions (categories may have come, or no
                        // reader knew the file)
        Unreadable,     // the file could not be opened or read whole; nothing changed
        Failed,         // an error stopped the reader (out of memory, mostly); what it read
                        // stays, as a load that can be undone
        Cancelled,      // the user stopped the load; nothing of the file stays, and the
                        // files after it are not loaded
        Refused,        // another load was running; nothing changed
    };
    QString FileName = {};
    TOutcome Outcome = TOutcome::Refused;
    // Rows the lists gained.
    int TransactionsAdded = 0;
    int CategoriesAdded = 0;
    int MemorizedAdded = 0;
    // Transactions of the file that repeat ones of earlier loads (split parts not counted).
    int Repeated = 0;
    // Transactions of the file with the ID of one of an earlier load but another day or
    // amount: the bank's corrections, kept and marked (split parts not counted). Valid
    // while the load's rows are in the lists.
    std::vector<const TParsedTransaction*> Changed = {};
    // Unreadable: the system's reason, when it gave one. Failed: what stopped the reader.
    QString Failure = {};
    // What the reader had to guess (empty when it read everything as written).
    TLoadReport Report = {};
};

// How a load reads its files, and what it tells its caller on the way.
struct TLoadRequest
{
    // The QIF date order: 0 "m/d/y", 1 "d/m/y", 2 "y/m/d".
    int QifDateOrder = 0;
    // The reading choices the user keeps in the settings: the QIF whole-file date order, and
    // the split parts' own amounts in the Amount column (of every row, from this load on).
    bool QifDateOrderForWholeFile = false;
    bool SplitAmounts = false;
    // Rows that repeat those of earlier loads arrive unchecked, so that an export leaves
    // them out; marked they are in any case.
    bool SkipRepeats = false;
    // Drives the loading dialog during each file, in place of the outlet set with Init.
    TProgressOutlet Progress = {};
    // Called before each file; False ends the load there, that file and the rest unread.
    std::function<bool(const QString& fileName)> BeforeFile = {};
    // Called after each file with what it did.
    std::function<void(const TLoadResult& result)> AfterFile = {};
};

// Loads statement files into the three lists (transactions, QIF categories, QIF memorized
// transactions), keeps the history of loads for undo, and sorts. One per process, reached
// through FilePresenter(); the window and the command line load files through LoadFiles.
class TParsedFilePresenter
{
public:
    TParsedFilePresenter();
    ~TParsedFilePresenter();

    TParsedFilePresenter(const TParsedFilePresenter&) = delete;
    TParsedFilePresenter& operator=(const TParsedFilePresenter&) = delete;

    // Sets every outlet at once; the setters below change one and keep the others.
    void Init(TPresenterOutlets outlets);
    void SetSourceOutlet(TSourceOutlet outlet) { FOutlets.Source = std::move(outlet); }
    void SetProgressOutlet(TProgressOutlet outlet) { FOutlets.Progress = std::move(outlet); }

    TItemListModel& Transactions() { return FTransactions; }
    TItemListModel& Categories() { return FCategories; }
    TItemListModel& Memorized() { return FMemorized; }
    TItemListModel& List(TColumnSet set);
    TColumnSets& Columns() { return FColumns; }

    // Loads the files one after the other, each on top of what the lists hold, and returns
    // what each did, in order; files that BeforeFile kept from loading are left out. While
    // another load runs, every file is refused.
    std::vector<TLoadResult> LoadFiles(const QStringList& files, const TLoadRequest& request = {});
    // LoadFiles with one file.
    TLoadResult ShowFile(const QString& fileName, const TLoadRequest& request = {});
    // True while a load runs. Progress lets window events run meanwhile, and a command they
    // start must not change the lists under the reader: a second load, Undo
    // (ResetToPreviousState), Clear and sorting are refused until it ends.
    bool IsLoading() const { return FLoading; }

    void TryImportCallback(TParsedTransaction* T);
    void TryImportCategoryCallback(TParsedCategory* C);
    void TryImportMemorizedCallback(TParsedTransaction* M);
    bool LoadingProgress(TLoadMode loadmode, int progress);

    // A load whose rows the lists hold, by the number its rows carry (TListItem::Load).
    struct TLoadEntry
    {
        quint32 Load;
        QString FileName;
        // The rows it brought to the lists, and its accounts ("1234 CHECKING"), as loaded.
        int Rows = 0;
        QStringList Accounts = {};
    };
    // The history, oldest first.
    const std::vector<TLoadEntry>& Loads() const { return FLoads; }
    // Takes the rows of the last load out of every list, wherever they stand (refused while
    // loading).
    void ResetToPreviousState();
    // Takes the rows of one load out of every list, wherever they stand, and the load out of
    // the history; the others stay (refused while loading).
    void RemoveFromLists(quint32 load);
    // Empties the three lists and the history (refused while loading).
    void Clear();
    // Shows only the transactions dated inside the range, now and in the loads to come: the
    // others are set aside, so that no view or export has them. Their balances stay those of
    // the whole statement.
    void ShowOnlyDays(const TDayRange& days);
    // What a row repeats or changes, said for its tooltip ("Repeats a transaction of FILE
    // (same transaction ID)"); empty for a row that does neither.
    QString RepeatNote(const TParsedTransaction* T) const;

    // Tells one of the three lists that every row's texts changed.
    void RepopulateItems(TItemListModel& lv);
    // The column headers of the three lists from the current header texts, and their rows
    // again, as a change of language or of a display format needs.
    void RepopulateHeaders();
    // Completes missing tickers from the securities registered by name (see
    // TSecurityCompletion: each row is looked at again only when its security changed).
    void PopulateSecurityDetails();

private:
    // How the set's list builds its rows' texts; may run on several threads.
    template <TColumnSet Set>
    TItemListModel::TRowTextsOf RowTextsOf() const;
    TLoadResult LoadFile(const QString& fileName, const TLoadRequest& request);
    TLoadResult ReadFile(const QString& fileName, const TLoadRequest& request);
    void ShowSource(const TTextLines& lines);
    void AddTransactionItem(TParsedTransaction* T, TRepeatRule repeat);
    void FollowRepeats();
    void SetAsideOtherDays();
    void RemoveLoad(quint32 load);
    void DiscardLoad(int accountsBefore);
    QStringList AccountsOf(int first, int last) const;
    QString LoadFileName(quint32 load) const;
    QString CellText(const TParsedTransaction& T, TTransactionColumn column) const;

    TColumnSets FColumns;
    TItemListModel FTransactions;
    TItemListModel FCategories;
    TItemListModel FMemorized;
    std::vector<TLoadEntry> FLoads;
    // The number of the load that runs (0 between loads), and of the last one.
    quint32 FCurrentLoad = 0;
    quint32 FLastLoad = 0;
    // The load that runs was cancelled: a progress outlet answered "stop".
    bool FCancelled = false;
    TPresenterOutlets FOutlets;
    // The progress outlet of the load that runs; FOutlets.Progress unless the request
    // brought one.
    const TProgressOutlet* FLoadProgress = nullptr;
    bool FLoading = false;
    TSecurityCompletion FSecurityCompletion;
    TRepeatIndex FRepeats;
    // The choice of the last load, which the rows that stop repeating follow after an undo.
    bool FSkipRepeats = false;
    TDayRange FDaysShown;
    int FRepeatedInLoad = 0;
    std::vector<const TParsedTransaction*> FChangedInLoad;
};

// The process-wide presenter, created on first use.
TParsedFilePresenter& FilePresenter();
