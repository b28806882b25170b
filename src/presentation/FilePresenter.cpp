#include "presentation/FilePresenter.h"

#include "platform/UserTexts.h"
#include "presentation/LoadReportText.h"
#include "readers/ReaderDispatch.h"
#include "readers/TextFileReader.h"
#include "recognize/DateHelper.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

int LastCount(const QStringList& history)
{
    return history.isEmpty() ? 0 : history.last().toInt();
}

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

} // namespace

TParsedFilePresenter::TParsedFilePresenter()
    : FTransactions(
        TColumnSets::ColumnCount(TColumnSet::Transactions),
        [](int column) { return TColumnSets::IsRightAligned(TColumnSet::Transactions, column); },
        [this](const TListItem& item, int column) { return TransactionSortKey(item, column); },
        RowTextsOf(FTransactions)),
      FCategories(
          TColumnSets::ColumnCount(TColumnSet::Categories),
          [](int column) { return TColumnSets::IsRightAligned(TColumnSet::Categories, column); },
          [this](const TListItem& item, int column) { return CategorySortKey(item, column); },
          RowTextsOf(FCategories)),
      FMemorized(
          TColumnSets::ColumnCount(TColumnSet::Memorized),
          [](int column) { return TColumnSets::IsRightAligned(TColumnSet::Memorized, column); },
          [this](const TListItem& item, int column) { return MemorizedSortKey(item, column); },
          RowTextsOf(FMemorized))
{
    FCategories.SetSortIndicator(0, Qt::AscendingOrder);
    FMemorized.SetSortIndicator(0, Qt::AscendingOrder);
    RepopulateHeaders();
}

TParsedFilePresenter::~TParsedFilePresenter() = default;

void TParsedFilePresenter::Init(TPresenterOutlets outlets)
{
    FOutlets = std::move(outlets);
}

TLoadResult TParsedFilePresenter::ShowFile(const QString& aFileName, const QString& Currency,
                                           int DateFormatIndex, const TProgressOutlet& progress)
{
    Q_UNUSED(Currency);
    using TOutcome = TLoadResult::TOutcome;
    if (FLoading)
        return {.Outcome = TOutcome::Refused};
    FLoading = true;
    FLoadProgress = progress ? &progress : &FOutlets.Progress;
    for (TItemListModel* model : {&FTransactions, &FCategories, &FMemorized})
        model->SetSortingRefused(true);
    const auto loaded = qScopeGuard([this] {
        FLoading = false;
        FLoadProgress = nullptr;
        for (TItemListModel* model : {&FTransactions, &FCategories, &FMemorized})
            model->SetSortingRefused(false);
    });

    // The Source page shows the whole text; without it the file is read while it is parsed.
    TTextLines lines;
    TTextLinesSource linesInMemory(lines);
    TFileLines linesFromFile;
    QString failure;
    const bool read = FOutlets.Source ? ReadTextLines(aFileName, lines, &failure)
                                      : linesFromFile.Open(aFileName, &failure);
    TLineSource& source =
        FOutlets.Source ? static_cast<TLineSource&>(linesInMemory) : linesFromFile;
    const auto unreadable = [this, &failure] {
        ShowError(UserText(TUserText::CannotOpenFile));
        return TLoadResult{.Outcome = TOutcome::Unreadable, .ReadFailure = failure};
    };
    if (!read)
        return unreadable();
    const int transactionsBefore = FTransactions.Count();
    const int categoriesBefore = FCategories.Count();
    const int memorizedBefore = FMemorized.Count();
    int result = 0;
    TLoadReport report;
    {
        TUpdateBracket bracket{&FTransactions, &FCategories, &FMemorized};
        result = ParseByFileKind(
            source, aFileName, TDateHelper::GetDateFormatByIndex(DateFormatIndex),
            [this](int mode, int done) { return LoadingProgress(mode, done); },
            [this](TParsedTransaction* T) { TryImportCallback(T); },
            [this](TParsedCategory* C) { TryImportCategoryCallback(C); },
            [this](TParsedTransaction* M) { TryImportMemorizedCallback(M); },
            [this] { ChangeDateFormat(); }, QString(), FReaderOptions, &report);
        failure = linesFromFile.Finish();
        if (!failure.isEmpty()) {
            // Only part of the file could be read: none of it is kept.
            FTransactions.TruncateTo(transactionsBefore);
            FCategories.TruncateTo(categoriesBefore);
            FMemorized.TruncateTo(memorizedBefore);
        } else if (result <= 0) {
            SetStatusBar(UserText(TUserText::NoTransactions));
        } else {
            FLoadList.append(QString::number(FTransactions.Count()));
            FCategoriesLoadList.append(QString::number(FCategories.Count()));
            PopulateSecurityDetails();
        }
    }
    if (!failure.isEmpty())
        return unreadable();
    if (result > 0) {
        for (TItemListModel* model : {&FTransactions, &FCategories, &FMemorized})
            AdjustColumnWidthByHeader(*model);
    }
    // What the reader guessed, where the user looks after a load.
    if (const QString guessed = LoadReportText(report); !guessed.isEmpty())
        SetStatusBar(guessed);
    if (FOutlets.Source) {
        try {
            FOutlets.Source(lines);
        } catch (...) {
            // The Source page is a convenience; a load that worked stays loaded.
        }
    }
    return {.Outcome = result > 0 ? TOutcome::Loaded : TOutcome::NoTransactions,
            .TransactionsAdded = std::max(0, FTransactions.Count() - transactionsBefore),
            .CategoriesAdded = std::max(0, FCategories.Count() - categoriesBefore),
            .MemorizedAdded = std::max(0, FMemorized.Count() - memorizedBefore),
            .Report = report};
}

void TParsedFilePresenter::TryImportCallback(TParsedTransaction* T)
{
    AddTransactionItem(T);
    if (!T->SplitParent())
        return;
    // Split parts follow their parent and carry its date and payee.
    for (TParsedTransaction* part : T->Split()) {
        part->SetDate(T->Date());
        part->SetPayee(T->Payee());
        AddTransactionItem(part);
    }
}

void TParsedFilePresenter::AddTransactionItem(TParsedTransaction* T)
{
    T->SetRow(FTransactions.AddItem(TListItem(T)));
}

void TParsedFilePresenter::TryImportCategoryCallback(TParsedCategory* C)
{
    C->SetRow(FCategories.AddItem(TListItem(C)));
}

void TParsedFilePresenter::TryImportMemorizedCallback(TParsedTransaction* M)
{
    M->SetRow(FMemorized.AddItem(TListItem(M)));
}

TItemListModel::TRowTextsOf TParsedFilePresenter::RowTextsOf(const TItemListModel& lv)
{
    return [this, &lv](const TListItem& item, TRowText& cells, int onlyCell) {
        // A row without its list's kind of object shows no texts.
        if (&lv == &FCategories ? !item.Category() : !item.Transaction())
            cells.Clear();
        else
            PopulateCells(lv, &item, cells, onlyCell);
    };
}

void TParsedFilePresenter::PopulateCells(const TItemListModel& lv, const TListItem* item,
                                         TRowText& cells, int onlyCell)
{
    if (&lv == &FTransactions) {
        FColumns.PopulateRowText(cells, item ? item->Transaction() : nullptr, onlyCell);
    } else if (&lv == &FCategories) {
        FColumns.PopulateRowTextCategory(cells, item ? item->Category() : nullptr, onlyCell);
    } else {
        Q_ASSERT(&lv == &FMemorized);
        FColumns.PopulateRowTextMemorized(cells, item ? item->Transaction() : nullptr, onlyCell);
    }
}

bool TParsedFilePresenter::LoadingProgress(int loadmode, int progress)
{
    const TProgressOutlet& outlet = FLoadProgress ? *FLoadProgress : FOutlets.Progress;
    return outlet ? outlet(loadmode, progress) : true;
}

void TParsedFilePresenter::ChangeDateFormat()
{
    // Called by a reader in the middle of a load, so it bypasses the loading guard.
    FDateFormatIndex = (FDateFormatIndex + 1) % 3;
    UndoLastLoad();
}

int TParsedFilePresenter::GetLastLoadCount() const
{
    return LastCount(FLoadList);
}

int TParsedFilePresenter::GetLastLoadCountCategories() const
{
    return LastCount(FCategoriesLoadList);
}

void TParsedFilePresenter::ResetToPreviousState()
{
    if (!FLoading)
        UndoLastLoad();
}

void TParsedFilePresenter::UndoLastLoad()
{
    if (!FLoadList.isEmpty())
        FLoadList.removeLast();
    FTransactions.TruncateTo(GetLastLoadCount());
    if (!FCategoriesLoadList.isEmpty())
        FCategoriesLoadList.removeLast();
    FCategories.TruncateTo(GetLastLoadCountCategories());
}

void TParsedFilePresenter::ClearListView(TItemListModel* lv, int aLastCount)
{
    if (FLoading)
        return;
    if (lv) {
        lv->TruncateTo(aLastCount);
        return;
    }
    for (TItemListModel* model : {&FTransactions, &FCategories, &FMemorized})
        model->TruncateTo(0);
}

void TParsedFilePresenter::RepopulateItems(TItemListModel& lv)
{
    lv.ChangedAllRows();
}

void TParsedFilePresenter::RepopulateHeaders()
{
    for (TItemListModel* model : {&FTransactions, &FCategories, &FMemorized}) {
        TRowText header;
        PopulateCells(*model, nullptr, header, TColumnSets::EveryCell);
        model->SetHeader(header.ToList());
        RepopulateItems(*model);
    }
}

void TParsedFilePresenter::PopulateSecurityDetails()
{
    FSecurityCompletion.Complete(FTransactions, [this](int row) { FTransactions.ChangedRow(row); });
}

void TParsedFilePresenter::AdjustColumnWidthByHeader(TItemListModel& lv)
{
    if (lv.Count() > 0 && FOutlets.AdjustColumnWidths)
        FOutlets.AdjustColumnWidths(lv);
}

int TParsedFilePresenter::AdjustedColumnWidth(int fittedWidth, int headerTextWidth)
{
    return std::max(fittedWidth, headerTextWidth + 30);
}

TItemListModel::TSortKey TParsedFilePresenter::TransactionSortKey(const TListItem& Item,
                                                                  int Column) const
{
    const TParsedTransaction* T = Item.Transaction();
    if (!T)
        return TSortKey::None();
    auto at = [&](TTransactionColumn column) { return FColumns.ColumnPosition(column) == Column; };
    if (at(TTransactionColumn::RowNumber))
        return TSortKey::ByNumber(T->Row());
    if (at(TTransactionColumn::Date))
        return TSortKey::ByNumber(T->Date());
    if (at(TTransactionColumn::Amount))
        return TSortKey::ByNumber(T->Amount());
    if (at(TTransactionColumn::Price))
        return TSortKey::ByNumber(T->Price());
    if (at(TTransactionColumn::Quantity))
        return TSortKey::ByNumber(T->Quantity());
    if (at(TTransactionColumn::Commission))
        return TSortKey::ByNumber(T->Commission());
    return TSortKey::ByText();
}

TItemListModel::TSortKey TParsedFilePresenter::CategorySortKey(const TListItem& Item,
                                                               int Column) const
{
    const TParsedCategory* C = Item.Category();
    if (!C)
        return TSortKey::None();
    if (FColumns.ColumnPosition(TCategoryColumn::RowNumber) == Column)
        return TSortKey::ByNumber(C->Row());
    if (FColumns.ColumnPosition(TCategoryColumn::Budget) == Column)
        return TSortKey::ByNumber(C->Budget());
    return TSortKey::ByText();
}

TItemListModel::TSortKey TParsedFilePresenter::MemorizedSortKey(const TListItem& Item,
                                                                int Column) const
{
    const TParsedTransaction* M = Item.Transaction();
    if (!M)
        return TSortKey::None();
    if (FColumns.ColumnPosition(TMemorizedColumn::Row) == Column)
        return TSortKey::ByNumber(M->Row());
    if (FColumns.ColumnPosition(TMemorizedColumn::Amount) == Column)
        return TSortKey::ByNumber(M->Amount());
    return TSortKey::ByText();
}

int TParsedFilePresenter::CompareItems(const TListItem& Item1, const TListItem& Item2, int Column,
                                       Qt::SortOrder order, bool& DoDefault) const
{
    return TItemListModel::CompareKeys(TransactionSortKey(Item1, Column),
                                       TransactionSortKey(Item2, Column), order, DoDefault);
}

int TParsedFilePresenter::CompareCategoryItems(const TListItem& Item1, const TListItem& Item2,
                                               int Column, Qt::SortOrder order,
                                               bool& DoDefault) const
{
    return TItemListModel::CompareKeys(CategorySortKey(Item1, Column),
                                       CategorySortKey(Item2, Column), order, DoDefault);
}

int TParsedFilePresenter::CompareMemorizedItems(const TListItem& Item1, const TListItem& Item2,
                                                int Column, Qt::SortOrder order,
                                                bool& DoDefault) const
{
    return TItemListModel::CompareKeys(MemorizedSortKey(Item1, Column),
                                       MemorizedSortKey(Item2, Column), order, DoDefault);
}

void TParsedFilePresenter::SetStatusBar(const QString& s)
{
    if (FOutlets.Status)
        FOutlets.Status(s);
}

void TParsedFilePresenter::ShowError(const QString& text)
{
    if (FOutlets.Error)
        FOutlets.Error(text);
}

TParsedFilePresenter& FilePresenter()
{
    static TParsedFilePresenter presenter;
    return presenter;
}
