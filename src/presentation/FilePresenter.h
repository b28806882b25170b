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
// nothing. Every outlet may stay empty.
struct TPresenterOutlets
{
    std::function<void(const QString& text)> Status = {};
    std::function<void(const TTextLines& lines)> Source = {};
    // A failure the user must be told about ("Cannot open the file"). Empty: the system
    // message box.
    std::function<void(const QString& text)> Error = {};
    // After a load: the view widens its columns (AdjustedColumnWidth gives the rule).
    std::function<void(TItemListModel& model)> AdjustColumnWidths = {};
    // Drives the loading dialog; False means "cancel". Empty: always go on.
    std::function<bool(int loadmode, int progress)> Progress = {};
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

    void Init(TPresenterOutlets outlets);
    // Without a view (the command line) nobody reads the transaction rows' cell texts:
    // rows then keep only their objects, which halves the memory a large file takes.
    void SetKeepsRowTexts(bool keeps) { FKeepsRowTexts = keeps; }

    TItemListModel& Transactions() { return FTransactions; }
    TItemListModel& Categories() { return FCategories; }
    TItemListModel& Memorized() { return FMemorized; }
    TColumnSets& Columns() { return FColumns; }

    // Loads one file on top of what the lists hold. DateFormatIndex is the QIF date order
    // (0 "m/d/y", 1 "d/m/y", 2 "y/m/d"); Currency is not used.
    void ShowFile(const QString& aFileName, const QString& Currency, int DateFormatIndex);
    // What the reader of the last ShowFile had to guess (empty when it read everything).
    const TLoadReport& LastLoadReport() const { return FLastLoadReport; }
    // How the readers may read beyond the chosen settings (the QIF whole-file date order).
    void SetReaderOptions(const TReaderOptions& options) { FReaderOptions = options; }
    // The system's reason why the last ShowFile could not read its file; empty after a read.
    const QString& LastReadFailure() const { return FLastReadFailure; }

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
    void ResetToPreviousState();
    // With a list: removes rows from its end until aLastCount remain. Without: empties
    // all three lists. The load history stays as it is.
    void ClearListView(TItemListModel* lv, int aLastCount);

    void RepopulateItems(TItemListModel& lv);
    void RepopulateCategoryItems(TItemListModel& lv);
    void RepopulateMemorizedItems(TItemListModel& lv);
    // The column headers of the three lists, from the current header texts.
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
    void FillTransactionItem(int row);
    void ShowError(const QString& text);

    int FDateFormatIndex = 0;
    TColumnSets FColumns;
    TItemListModel FTransactions;
    TItemListModel FCategories;
    TItemListModel FMemorized;
    QStringList FLoadList;
    QStringList FCategoriesLoadList;
    TPresenterOutlets FOutlets;
    TReaderOptions FReaderOptions;
    TLoadReport FLastLoadReport;
    QStringList FCells; // reused for every row's cell texts
    TSecurityCompletion FSecurityCompletion;
    QString FLastReadFailure;
    bool FKeepsRowTexts = true;
};

// The process-wide presenter, created on first use.
TParsedFilePresenter& FilePresenter();
