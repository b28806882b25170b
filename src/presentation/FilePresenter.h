#pragma once

#include "model/ParsedCategory.h"
#include "model/ParsedTransaction.h"
#include "presentation/ColumnSets.h"
#include "presentation/ItemListModel.h"
#include "readers/LoadReport.h"
#include "presentation/SecurityCompletion.h"
#include "readers/TextLines.h"

#include <QString>
#include <QStringList>

#include <functional>

// Where the presenter's messages and the loaded text go. The window connects them to its
// status bar, Source page and message boxes; the command line to standard error or
// nothing. Every outlet may stay empty, and each can be set on its own.
using TTextOutlet = std::function<void(const QString& text)>;
using TSourceOutlet = std::function<void(const TTextLines& lines)>;
using TColumnWidthsOutlet = std::function<void(TItemListModel& model)>;
// Drives the loading dialog; False means "cancel". Empty: always go on.
using TProgressOutlet = std::function<bool(int loadmode, int progress)>;

struct TPresenterOutlets
{
    TTextOutlet Status = {};
    TSourceOutlet Source = {};
    // A failure the user must be told about ("Cannot open the file"). Empty: nobody is
    // told, and ShowFile's result is all that reports it.
    TTextOutlet Error = {};
    // After a load: the view widens its columns (AdjustedColumnWidth gives the rule).
    TColumnWidthsOutlet AdjustColumnWidths = {};
    TProgressOutlet Progress = {};
};

// What one ShowFile did.
struct TLoadResult
{
    enum class TOutcome {
        Loaded,         // the file brought transactions; the load history grew by one
        NoTransactions, // read, but without transactions (categories may have come)
        Unreadable,     // the file could not be read; nothing changed
        Refused,        // another load was running; nothing changed
    };
    TOutcome Outcome = TOutcome::Refused;
    // Rows the lists gained (a reader's date-order reset may have taken rows away).
    int TransactionsAdded = 0;
    int CategoriesAdded = 0;
    int MemorizedAdded = 0;
    // Unreadable: the system's reason, when it gave one.
    QString ReadFailure = {};
    // What the reader had to guess (empty when it read everything as written).
    TLoadReport Report = {};
};

// Loads statement files into the three lists (transactions, QIF categories, QIF memorized
// transactions), keeps the history of loads for undo, and sorts. One per process, reached
// through FilePresenter(); the window and the command line load files through ShowFile.
class TParsedFilePresenter
{
public:
    TParsedFilePresenter();
    ~TParsedFilePresenter();

    TParsedFilePresenter(const TParsedFilePresenter&) = delete;
    TParsedFilePresenter& operator=(const TParsedFilePresenter&) = delete;

    // Sets every outlet at once; the setters below change one and keep the others.
    void Init(TPresenterOutlets outlets);
    void SetStatusOutlet(TTextOutlet outlet) { FOutlets.Status = std::move(outlet); }
    void SetSourceOutlet(TSourceOutlet outlet) { FOutlets.Source = std::move(outlet); }
    void SetErrorOutlet(TTextOutlet outlet) { FOutlets.Error = std::move(outlet); }
    void SetColumnWidthsOutlet(TColumnWidthsOutlet outlet)
    {
        FOutlets.AdjustColumnWidths = std::move(outlet);
    }
    void SetProgressOutlet(TProgressOutlet outlet) { FOutlets.Progress = std::move(outlet); }

    TItemListModel& Transactions() { return FTransactions; }
    TItemListModel& Categories() { return FCategories; }
    TItemListModel& Memorized() { return FMemorized; }
    TColumnSets& Columns() { return FColumns; }

    // Loads one file on top of what the lists hold. DateFormatIndex is the QIF date order
    // (0 "m/d/y", 1 "d/m/y", 2 "y/m/d"); Currency is not used. A progress outlet given here
    // drives this load alone, in place of the one set before.
    TLoadResult ShowFile(const QString& aFileName, const QString& Currency, int DateFormatIndex,
                         const TProgressOutlet& progress = {});
    // True while ShowFile runs. Progress lets window events run meanwhile, and a command
    // they start must not change the lists under the reader: a second load, Undo
    // (ResetToPreviousState), Clear (ClearListView) and sorting are refused until it ends.
    bool IsLoading() const { return FLoading; }
    // How the readers may read beyond the chosen settings (the QIF whole-file date order).
    void SetReaderOptions(const TReaderOptions& options) { FReaderOptions = options; }
    // The two reading choices the user keeps in the settings, applied alike by the window and
    // the command line: the QIF whole-file date order and the split parts' own amounts.
    void SetReadingChoices(bool qifDateOrderForWholeFile, bool splitAmounts)
    {
        SetReaderOptions({.QifDateOrderForWholeFile = qifDateOrderForWholeFile});
        FColumns.SetSplitAmounts(splitAmounts);
    }

    void TryImportCallback(TParsedTransaction* T);
    void TryImportCategoryCallback(TParsedCategory* C);
    void TryImportMemorizedCallback(TParsedTransaction* M);
    bool LoadingProgress(int loadmode, int progress);
    // Moves to the next QIF date order and undoes the last load.
    void ChangeDateFormat();
    int DateFormatIndex() const { return FDateFormatIndex; }

    const QStringList& LoadList() const { return FLoadList; }
    const QStringList& CategoriesLoadList() const { return FCategoriesLoadList; }
    int GetLastLoadCount() const;
    int GetLastLoadCountCategories() const;
    // Undoes the last load (refused while loading).
    void ResetToPreviousState();
    // With a list: removes rows from its end until aLastCount remain. Without: empties
    // all three lists. The load history stays as it is. Refused while loading.
    void ClearListView(TItemListModel* lv, int aLastCount);

    // Tells one of the three lists that every row's texts changed.
    void RepopulateItems(TItemListModel& lv);
    // The column headers of the three lists from the current header texts, and their rows
    // again, as a change of language or of a display format needs.
    void RepopulateHeaders();
    // Completes missing tickers from the securities registered by name (see
    // TSecurityCompletion: each row is looked at again only when its security changed).
    void PopulateSecurityDetails();
    void AdjustColumnWidthByHeader(TItemListModel& lv);
    // The rule a view applies: a column fitted to its cells is widened so that its header
    // text fits with 30 pixels to spare.
    static int AdjustedColumnWidth(int fittedWidth, int headerTextWidth);

    // Comparisons behind the lists' sorting, made from the rows' sort keys below. A result
    // of 0 with doDefault set asks for the default comparison of the cell texts.
    int CompareItems(const TListItem& Item1, const TListItem& Item2, int Column,
                     Qt::SortOrder order, bool& DoDefault) const;
    int CompareCategoryItems(const TListItem& Item1, const TListItem& Item2, int Column,
                             Qt::SortOrder order, bool& DoDefault) const;
    int CompareMemorizedItems(const TListItem& Item1, const TListItem& Item2, int Column,
                              Qt::SortOrder order, bool& DoDefault) const;

    void SetStatusBar(const QString& s);

private:
    using TSortKey = TItemListModel::TSortKey;

    // Numeric columns sort by their values, the others by their texts; a row without the
    // list's kind of object has no order.
    TSortKey TransactionSortKey(const TListItem& Item, int Column) const;
    TSortKey CategorySortKey(const TListItem& Item, int Column) const;
    TSortKey MemorizedSortKey(const TListItem& Item, int Column) const;
    void AddTransactionItem(TParsedTransaction* T);
    // How the list lv builds its rows' texts.
    TItemListModel::TRowTextsOf RowTextsOf(const TItemListModel& lv);
    // The cell texts of item (or only one of them); the header's without an item. May run
    // on several threads.
    void PopulateCells(const TItemListModel& lv, const TListItem* item, TRowText& cells,
                       int onlyCell);
    void UndoLastLoad();
    void ShowError(const QString& text);

    int FDateFormatIndex = 0;
    TColumnSets FColumns;
    TItemListModel FTransactions;
    TItemListModel FCategories;
    TItemListModel FMemorized;
    QStringList FLoadList;
    QStringList FCategoriesLoadList;
    TPresenterOutlets FOutlets;
    // The progress outlet of the load that runs; FOutlets.Progress unless ShowFile got one.
    const TProgressOutlet* FLoadProgress = nullptr;
    bool FLoading = false;
    TReaderOptions FReaderOptions;
    TSecurityCompletion FSecurityCompletion;
};

// The process-wide presenter, created on first use.
TParsedFilePresenter& FilePresenter();
