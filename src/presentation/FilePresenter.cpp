#include "presentation/FilePresenter.h"

#include "model/ParsedAccount.h"
#include "platform/UserTexts.h"
#include "readers/ReaderDispatch.h"
#include "readers/TextFileReader.h"
#include "recognize/DateHelper.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// Keeps the lists' update brackets balanced when a reader's callback throws.
class TUpdateBracket
{
public:
    explicit TUpdateBracket(std::initializer_list<TItemListModel*> models)
        : FModels(models)
    {
        for (TItemListModel* model : FModels)
            model->BeginUpdate();
    }
    ~TUpdateBracket()
    {
        for (TItemListModel* model : FModels)
            model->EndUpdate();
    }

private:
    std::vector<TItemListModel*> FModels;
};

template <TColumnSet Set>
bool RightAligned(int column)
{
    return TColumnSets::IsRightAligned(Set, column);
}

// Numeric columns sort by their values, the others by their texts; a row without the list's
// kind of object has no order.
template <TColumnSet Set>
TItemListModel::TSortKey SortKey(const TListItem& item, int column)
{
    using TSortKey = TItemListModel::TSortKey;
    const TRecordOf<Set>* record = item.Record<TRecordOf<Set>>();
    if (!record)
        return TSortKey::None();
    if (TColumnSets::Kind(Set, column) == TColumnKind::Text)
        return TSortKey::ByText();
    return TSortKey::ByNumber(TColumnSets::Value<Set>(*record, column));
}

} // namespace

TParsedFilePresenter::TParsedFilePresenter()
    : FTransactions(TColumnSets::ColumnCount(TColumnSet::Transactions),
                    RightAligned<TColumnSet::Transactions>, SortKey<TColumnSet::Transactions>,
                    RowTextsOf<TColumnSet::Transactions>()),
      FCategories(TColumnSets::ColumnCount(TColumnSet::Categories),
                  RightAligned<TColumnSet::Categories>, SortKey<TColumnSet::Categories>,
                  RowTextsOf<TColumnSet::Categories>()),
      FMemorized(TColumnSets::ColumnCount(TColumnSet::Memorized),
                 RightAligned<TColumnSet::Memorized>, SortKey<TColumnSet::Memorized>,
                 RowTextsOf<TColumnSet::Memorized>())
{
    FCategories.SetSortIndicator(0, Qt::AscendingOrder);
    FMemorized.SetSortIndicator(0, Qt::AscendingOrder);
    FTransactions.SetRowNote(
        [this](const TListItem& item) { return RepeatNote(item.Transaction()); });
    RepopulateHeaders();
}

TParsedFilePresenter::~TParsedFilePresenter() = default;

TItemListModel& TParsedFilePresenter::List(TColumnSet set)
{
    switch (set) {
    case TColumnSet::Transactions:
        return FTransactions;
    case TColumnSet::Categories:
        return FCategories;
    case TColumnSet::Memorized:
        return FMemorized;
    }
    Q_UNREACHABLE();
    return FTransactions;
}

void TParsedFilePresenter::Init(TPresenterOutlets outlets)
{
    FOutlets = std::move(outlets);
}

std::vector<TLoadResult> TParsedFilePresenter::LoadFiles(const QStringList& files,
                                                         const TLoadRequest& request)
{
    std::vector<TLoadResult> results;
    if (FLoading) {
        for (const QString& file : files)
            results.push_back({.FileName = file, .Outcome = TLoadResult::TOutcome::Refused});
        return results;
    }
    FLoading = true;
    FLoadProgress = request.Progress ? &request.Progress : &FOutlets.Progress;
    for (TItemListModel* model : {&FTransactions, &FCategories, &FMemorized})
        model->SetSortingRefused(true);
    const auto loaded = qScopeGuard([this] {
        FLoading = false;
        FLoadProgress = nullptr;
        for (TItemListModel* model : {&FTransactions, &FCategories, &FMemorized})
            model->SetSortingRefused(false);
    });
    FColumns.SetSplitAmounts(request.SplitAmounts);
    FSkipRepeats = request.SkipRepeats;
    for (const QString& file : files) {
        if (request.BeforeFile && !request.BeforeFile(file))
            break;
        results.push_back(LoadFile(file, request));
        if (request.AfterFile)
            request.AfterFile(results.back());
        // Cancel stops the whole load, not one file of it.
        if (results.back().Outcome == TLoadResult::TOutcome::Cancelled)
            break;
    }
    return results;
}

TLoadResult TParsedFilePresenter::ShowFile(const QString& fileName, const TLoadRequest& request)
{
    const std::vector<TLoadResult> results = LoadFiles({fileName}, request);
    return results.empty() ? TLoadResult{.FileName = fileName} : results.front();
}

// Every row the file brings carries the load's number, so that the load can be taken back
// wherever a sort has put its rows. An error that stops the reader (out of memory, mostly)
// ends this file's load, not the others': the rows read so far stay, and can be undone.
TLoadResult TParsedFilePresenter::LoadFile(const QString& fileName, const TLoadRequest& request)
{
    FCurrentLoad = ++FLastLoad;
    FCancelled = false;
    FRepeatedInLoad = 0;
    FChangedInLoad.clear();
    FRepeats.BeginLoad(FCurrentLoad);
    const int transactionsBefore = FTransactions.Count();
    const int categoriesBefore = FCategories.Count();
    const int memorizedBefore = FMemorized.Count();
    TLoadResult result;
    try {
        result = ReadFile(fileName, request);
    } catch (const std::exception& error) {
        result = {.FileName = fileName,
                  .Outcome = TLoadResult::TOutcome::Failed,
                  .Failure = QString::fromLocal8Bit(error.what())};
    }
    result.TransactionsAdded = FTransactions.Count() - transactionsBefore;
    result.CategoriesAdded = FCategories.Count() - categoriesBefore;
    result.MemorizedAdded = FMemorized.Count() - memorizedBefore;
    result.Repeated = FRepeatedInLoad;
    result.Changed = std::move(FChangedInLoad);
    FChangedInLoad.clear();
    FRepeats.EndLoad();
    if (const int rows = result.TransactionsAdded + result.CategoriesAdded + result.MemorizedAdded;
        rows > 0)
        FLoads.push_back(
            {FCurrentLoad, fileName, rows, AccountsOf(transactionsBefore, FTransactions.Count())});
    // Last: sorting and setting rows aside reorder the lists, where the load's rows were the
    // last ones. A list sorted by a column takes the new rows into their places.
    for (TItemListModel* model : {&FTransactions, &FCategories, &FMemorized})
        model->KeepSorted();
    SetAsideOtherDays();
    FCurrentLoad = 0;
    return result;
}

TLoadResult TParsedFilePresenter::ReadFile(const QString& aFileName, const TLoadRequest& request)
{
    using TOutcome = TLoadResult::TOutcome;

    // The loading dialog is told from the start, so that it shows within half a second also
    // while a large file's whole text is read for the Source page, before its reader starts.
    LoadingProgress(TLoadMode::Start, 0);
    const auto ended = qScopeGuard([this] { LoadingProgress(TLoadMode::End, 0); });

    // The Source page shows the whole text; without it the file is read while it is parsed.
    TTextLines lines;
    TTextLinesSource linesInMemory(lines);
    TFileLines linesFromFile;
    QString failure;
    const bool read =
        FOutlets.Source ? ReadTextLines(aFileName, lines, &failure,
                                        [this] { return LoadingProgress(TLoadMode::Progress, 0); })
                        : linesFromFile.Open(aFileName, &failure);
    TLineSource& source =
        FOutlets.Source ? static_cast<TLineSource&>(linesInMemory) : linesFromFile;
    const auto unreadable = [&failure, &aFileName] {
        return TLoadResult{
            .FileName = aFileName, .Outcome = TOutcome::Unreadable, .Failure = failure};
    };
    if (!read && FCancelled)
        return {.FileName = aFileName, .Outcome = TOutcome::Cancelled};
    if (!read)
        return unreadable();
    const int accountsBefore = ParsedAccountList::Count();
    int result = 0;
    TLoadReport report;
    {
        TUpdateBracket bracket{&FTransactions, &FCategories, &FMemorized};
        result = ParseByFileKind(
            source, aFileName,
            // The start and end of the load are told around the reader.
            {.Progress =
                 [this](TLoadMode mode, int done) {
                     return mode != TLoadMode::Progress || LoadingProgress(mode, done);
                 },
             .Transaction = [this](TParsedTransaction* T) { TryImportCallback(T); },
             .Category = [this](TParsedCategory* C) { TryImportCategoryCallback(C); },
             .Memorized = [this](TParsedTransaction* M) { TryImportMemorizedCallback(M); }},
            {.QifDateOrder = TDateHelper::GetDateFormatByIndex(request.QifDateOrder),
             .QifDateOrderForWholeFile = request.QifDateOrderForWholeFile},
            &report);
        failure = linesFromFile.Finish();
        // Only part of the file could be read, or the user stopped the load: none of it is
        // kept.
        if (!failure.isEmpty() || FCancelled)
            DiscardLoad(accountsBefore);
    }
    if (!failure.isEmpty())
        return unreadable();
    if (FCancelled)
        return {.FileName = aFileName, .Outcome = TOutcome::Cancelled};
    if (result > 0) {
        PopulateSecurityDetails();
    }
    ShowSource(lines);
    return {.FileName = aFileName,
            .Outcome = result > 0 ? TOutcome::Loaded : TOutcome::NoTransactions,
            .Report = report};
}

void TParsedFilePresenter::ShowSource(const TTextLines& lines)
{
    if (!FOutlets.Source)
        return;
    try {
        FOutlets.Source(lines);
    } catch (...) {
        // The Source page is a convenience; a load that worked stays loaded.
    }
}

void TParsedFilePresenter::TryImportCallback(TParsedTransaction* T)
{
    const TRepeatRule repeat = FRepeats.Add(*T).Rule;
    if (IsRepeat(repeat))
        ++FRepeatedInLoad;
    else if (repeat == TRepeatRule::SameIdChanged)
        FChangedInLoad.push_back(T);
    AddTransactionItem(T, repeat);
    if (!T->SplitParent())
        return;
    // Split parts follow their parent and carry its date, payee and fate.
    for (TParsedTransaction* part : T->Split()) {
        part->SetDate(T->Date());
        part->SetPayee(T->Payee());
        AddTransactionItem(part, repeat);
    }
}

void TParsedFilePresenter::AddTransactionItem(TParsedTransaction* T, TRepeatRule repeat)
{
    TListItem item(T, FCurrentLoad);
    item.SetRepeat(repeat);
    if (IsRepeat(repeat) && FSkipRepeats)
        item.SetChecked(false);
    T->SetRow(FTransactions.AddItem(std::move(item)));
}

void TParsedFilePresenter::TryImportCategoryCallback(TParsedCategory* C)
{
    C->SetRow(FCategories.AddItem(TListItem(C, FCurrentLoad)));
}

void TParsedFilePresenter::TryImportMemorizedCallback(TParsedTransaction* M)
{
    M->SetRow(FMemorized.AddItem(TListItem(M, FCurrentLoad)));
}

template <TColumnSet Set>
TItemListModel::TRowTextsOf TParsedFilePresenter::RowTextsOf() const
{
    return [this](const TListItem& item, TRowText& cells, int onlyCell) {
        // A row without its list's kind of object shows no texts.
        if (const TRecordOf<Set>* record = item.Record<TRecordOf<Set>>())
            FColumns.Populate<Set>(cells, record, onlyCell);
        else
            cells.Clear();
    };
}

// Once the user has cancelled, every later check of the load says stop, so that a reader
// that looks again before it ends stops too.
bool TParsedFilePresenter::LoadingProgress(TLoadMode loadmode, int progress)
{
    if (loadmode == TLoadMode::Progress && FCancelled)
        return false;
    const TProgressOutlet& outlet = FLoadProgress ? *FLoadProgress : FOutlets.Progress;
    if (!outlet)
        return true;
    const bool goOn = outlet(loadmode, progress);
    if (loadmode == TLoadMode::Progress && !goOn)
        FCancelled = true;
    return goOn;
}

void TParsedFilePresenter::ResetToPreviousState()
{
    if (!FLoads.empty())
        RemoveFromLists(FLoads.back().Load);
}

void TParsedFilePresenter::RemoveFromLists(quint32 load)
{
    const auto entry = std::find_if(FLoads.begin(), FLoads.end(),
                                    [load](const TLoadEntry& e) { return e.Load == load; });
    if (FLoading || entry == FLoads.end())
        return;
    FLoads.erase(entry);
    FRepeats.Forget(load);
    RemoveLoad(load);
    FollowRepeats();
}

// After a load is forgotten, its rows are no longer earlier rows: a row that repeated one of
// them and no other is unmarked, and comes back checked when repeats arrive unchecked; one
// that changed one of them is no longer marked either.
void TParsedFilePresenter::FollowRepeats()
{
    bool changed = false;
    FTransactions.VisitEveryItem([&](TListItem& item) {
        const TRepeatRule repeat = FRepeats.VerdictOf(item.Transaction()).Rule;
        if (repeat == item.Repeat())
            return;
        if (IsRepeat(item.Repeat()) && !IsRepeat(repeat) && FSkipRepeats)
            item.SetChecked(true);
        item.SetRepeat(repeat);
        changed = true;
    });
    if (changed)
        FTransactions.ChangedAllRows();
}

// The accounts of the transactions in the rows from first to last, each once, in order. A
// file may hold an account per row: both are looked up in sets, not in the lists.
QStringList TParsedFilePresenter::AccountsOf(int first, int last) const
{
    QSet<const TParsedAccount*> seen;
    QSet<QString> named;
    QStringList accounts;
    for (int row = first; row < last; ++row) {
        const TParsedTransaction* T = FTransactions.Item(row).Transaction();
        const TParsedAccount* account = T->Account();
        if (!account || seen.contains(account))
            continue;
        seen.insert(account);
        const QString name = (T->AccountID() + u' ' + T->AccountRawType()).trimmed();
        if (!name.isEmpty() && !named.contains(name)) {
            named.insert(name);
            accounts.append(name);
        }
    }
    return accounts;
}

// The rows of the load that runs, and the accounts it made with the transactions that were
// never shown (a reader that was stopped hands over no more).
void TParsedFilePresenter::DiscardLoad(int accountsBefore)
{
    FChangedInLoad.clear();
    FRepeats.Forget(FCurrentLoad);
    RemoveLoad(FCurrentLoad);
    while (ParsedAccountList::Count() > accountsBefore)
        delete ParsedAccountList::Accounts().last();
}

void TParsedFilePresenter::RemoveLoad(quint32 load)
{
    for (TItemListModel* model : {&FTransactions, &FCategories, &FMemorized})
        model->RemoveLoad(load);
}

void TParsedFilePresenter::Clear()
{
    if (FLoading)
        return;
    for (TItemListModel* model : {&FTransactions, &FCategories, &FMemorized})
        model->TruncateTo(0);
    FLoads.clear();
    FRepeats.Clear();
}

void TParsedFilePresenter::ShowOnlyDays(const TDayRange& days)
{
    FDaysShown = days;
    SetAsideOtherDays();
}

void TParsedFilePresenter::SetAsideOtherDays()
{
    if (FDaysShown.IsOpen() && FTransactions.SetAsideCount() == 0)
        return;
    FTransactions.SetAside([this](const TListItem& item) {
        return !FDaysShown.Holds(std::floor(item.Transaction()->Date()));
    });
}

QString TParsedFilePresenter::RepeatNote(const TParsedTransaction* T) const
{
    const TRepeatVerdict verdict = FRepeats.VerdictOf(T);
    const QString file = LoadFileName(verdict.EarlierLoad);
    switch (verdict.Rule) {
    case TRepeatRule::None:
        return {};
    case TRepeatRule::SameId:
        return UserText(TUserText::RepeatSameId).arg(file);
    case TRepeatRule::SameDayAmountPayee:
        return UserText(TUserText::RepeatSameDayAmountPayee).arg(file);
    case TRepeatRule::SameIdChanged:
        // The earlier day and amount as the table shows them.
        return UserText(TUserText::ChangedSameId)
            .arg(file, CellText(*verdict.Earlier, TTransactionColumn::Date),
                 CellText(*verdict.Earlier, TTransactionColumn::Amount));
    }
    Q_UNREACHABLE();
    return {};
}

// The name of the file of a load in the history, without its folder.
QString TParsedFilePresenter::LoadFileName(quint32 load) const
{
    const auto entry = std::find_if(FLoads.begin(), FLoads.end(),
                                    [load](const TLoadEntry& e) { return e.Load == load; });
    return entry == FLoads.end() ? QString() : QFileInfo(entry->FileName).fileName();
}

QString TParsedFilePresenter::CellText(const TParsedTransaction& T, TTransactionColumn column) const
{
    const int position = TColumnSets::Position(column);
    TRowText cells;
    FColumns.Populate<TColumnSet::Transactions>(cells, &T, position);
    return cells.At(position).toString();
}

void TParsedFilePresenter::RepopulateItems(TItemListModel& lv)
{
    lv.ChangedAllRows();
}

void TParsedFilePresenter::RepopulateHeaders()
{
    FTransactions.SetHeader(FColumns.Texts<TColumnSet::Transactions>(nullptr));
    FCategories.SetHeader(FColumns.Texts<TColumnSet::Categories>(nullptr));
    FMemorized.SetHeader(FColumns.Texts<TColumnSet::Memorized>(nullptr));
    for (TItemListModel* model : {&FTransactions, &FCategories, &FMemorized})
        RepopulateItems(*model);
}

void TParsedFilePresenter::PopulateSecurityDetails()
{
    FSecurityCompletion.Complete(FTransactions, [this](int row) { FTransactions.ChangedRow(row); });
}

TParsedFilePresenter& FilePresenter()
{
    static TParsedFilePresenter presenter;
    return presenter;
}
