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

const TWindowText Headers[] = {
    TWindowText::AccountFile,   TWindowText::Account,        TWindowText::AccountType,
    TWindowText::Currency,      TWindowText::AccountRows,    TWindowText::FirstDay,
    TWindowText::LastDay,       TWindowText::OpeningBalance, TWindowText::ClosingBalance,
    TWindowText::LedgerBalance, TWindowText::Repeated,       TWindowText::Changed,
};
constexpr int ColumnCount = int(std::size(Headers));
// The columns that hold numbers, and so stand at the right.
constexpr int FirstNumberColumn = 4;

QString Money(double amount)
{
    return QLocale().toString(amount == 0 ? 0.0 : amount, 'f', 2);
}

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
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStretchLastSection(true);
}

void TAccountsTable::Show(const std::vector<TAccountSummary>& accounts)
{
    setRowCount(int(accounts.size()));
    for (int row = 0; row < rowCount(); ++row) {
        const QStringList cells = Cells(accounts[size_t(row)]);
        for (int column = 0; column < ColumnCount; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            if (column >= FirstNumberColumn)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (column == 0)
                item->setToolTip(PlainToolTip(accounts[size_t(row)].FileName));
            setItem(row, column, item);
        }
    }
    resizeColumnsToContents();
}

void TAccountsTable::Retranslate()
{
    QStringList captions;
    for (TWindowText header : Headers)
        captions.append(WindowText(header));
    setHorizontalHeaderLabels(captions);
    resizeColumnsToContents();
}
