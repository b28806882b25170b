#pragma once

#include "presentation/ColumnChoice.h"
#include "report/ReportTable.h"

#include <QString>

#include <memory>

class TColumnSets;
class TItemListModel;

// The built-in template of the statement report, among the program's resources.
inline const QString StatementReportTemplate = QStringLiteral("REP_PARSED_TRANSACTIONS");

// The statement report of the checked transactions: copies them, account by account and in
// the order the list shows them, into a table, and prints that table with a report template
// of the program's resources, to a PDF file or into the print preview.
//
// The table has a field for each transaction column, named by its English header ("Date",
// "Check #") and labelled with the header in force; it holds the cell as the list shows it
// (at most 255 characters), and a money column (In, Out, Balance, ...) its number too, to
// be summed in the currency format in force. A column left out of the column choice is
// there, without label or values. After the columns come the report's own fields, which
// every choice keeps: file (the transaction's file), account (what tells its account
// apart), currency (the account's) and group (the same for the rows of one account, and only
// for them). The template reads them from the data source "frDB".
class TTransactionPrinter
{
public:
    TTransactionPrinter();
    ~TTransactionPrinter();

    // Made on the first call, with the fields of every column and no records.
    TReportTable* GetDataset();
    // Makes the table's fields anew and adds every checked row of the list that shows a
    // transaction: the rows of each account together, the accounts in the order their first
    // rows show, each account's rows in the list's order.
    void AddTransactions(TReportTable* aDataSet, const TItemListModel& aListView,
                         const TColumnSets& columns, const TColumnChoice& choice = {});

    // Writes the report without asking anything. With no table nothing happens. Throws
    // TReportError when the template is missing or broken or the file cannot be written;
    // nothing is written then.
    void PDF(const QString& aFileName, const QString& aResourceName, const QString& aTitle,
             TReportTable* aDataset);
    // Shows the report in the print preview (ShowReportPreview). With no table nothing
    // happens. Throws TReportError as PDF does.
    void Print(const QString& aResourceName, const QString& aTitle, TReportTable* aDataset);

private:
    std::unique_ptr<TReportTable> FDataset;
};
