/*
 * Fills a read-only table with one row per account summary. Cells turns a summary into texts in
 * the same order as Headers, and that shared order is what ties a value to its column. Show
 * replaces the rows and Retranslate the headers, so the columns show plain numbers until
 * Retranslate has run. Both end by fitting the column widths, since either can change the widest
 * text.
 */
#include "gui/AccountsTable.h"

#include "gui/ListView.h"
#include "gui/PlainText.h"
#include "gui/WindowTexts.h"
#include "output/ExportValues.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>

#include <iterator>

namespace {

// A new column needs an entry here and one at the same place in Cells. ColumnCount follows this
// array and Show indexes the cells by it, so a shorter list in Cells would be read past its end.
const TWindowText Headers[] = {
    TWindowText::AccountFile,   TWindowText::Account,        TWindowText::AccountType,
    TWindowText::Currency,      TWindowText::AccountRows,    TWindowText::FirstDay,
    TWindowText::LastDay,       TWindowText::OpeningBalance, TWindowText::ClosingBalance,
    TWindowText::LedgerBalance, TWindowText::Repeated,       TWindowText::Changed,
};
constexpr int ColumnCount = int(std::size(Headers));
// The columns that hold numbers, and so stand at the right.
constexpr int FirstNumberColumn = 4;

// The double serves for display only; 1234.5 reads "1,234.50" in a US English locale.
QString Money(const TMoneyTotal& amount)
{
    return QLocale().toString(amount.ToDouble(), 'f', 2);
}

// An account without a ledger balance gets an empty cell, so that it can't be taken for a balance
// of zero.
QStringList Cells(const TAccountSummary& account)
{
    return {QFileInfo(account.FileName).fileName(),
            account.Name,
            account.AccountType,
            account.Currency,
            QLocale().toString(account.Transactions),
            IsoDateOrNone(account.FirstDate),
            IsoDateOrNone(account.LastDate),
            Money(account.OpeningBalance),
            Money(account.ClosingBalance),
            account.HasLedgerBalance ? Money(account.LedgerBalance) : QString(),
            QLocale().toString(account.Repeated),
            QLocale().toString(account.Changed)};
}

} // namespace

TAccountsTable::TAccountsTable(QWidget* parent)
    : QTableWidget(0, ColumnCount, parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(TListView::RowHeight);
}

// Numbers and days stand at the right, under headers at the right.
Qt::Alignment TAccountsTable::AlignmentOf(int column)
{
    return (column >= FirstNumberColumn ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

void TAccountsTable::Show(const std::vector<TAccountSummary>& accounts)
{
    setRowCount(int(accounts.size()));
    for (int row = 0; row < rowCount(); ++row) {
        const QStringList cells = Cells(accounts[size_t(row)]);
        for (int column = 0; column < ColumnCount; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            item->setTextAlignment(AlignmentOf(column));
            if (column == 0)
                item->setToolTip(PlainToolTip(accounts[size_t(row)].FileName));
            // The table owns the item and deletes the one it replaces. Filling by row number
            // relies on sorting being off; otherwise a row could move halfway through.
            setItem(row, column, item);
        }
    }
    resizeColumnsToContents();
}

void TAccountsTable::Retranslate()
{
    for (int column = 0; column < ColumnCount; ++column) {
        auto* header = new QTableWidgetItem(WindowText(Headers[column]));
        header->setTextAlignment(AlignmentOf(column));
        setHorizontalHeaderItem(column, header);
    }
    resizeColumnsToContents();
}
