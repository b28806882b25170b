#pragma once

#include "report/ReportTable.h"

#include <QString>

#include <memory>

class TItemListModel;
class TParsedTransaction;

// The built-in template of the statement report, among the program's resources.
inline const QString StatementReportTemplate = QStringLiteral("REP_PARSED_TRANSACTIONS");

// The statement report of the checked transactions: copies them, in the order the list
// shows them, into a table of ten fields, and prints that table with a report template
// of the program's resources, to a PDF file or into the print preview.
//
// Fields: tdate (date), amount, inflow, outflow, balance (currency; empty for a split
// part), payee, memo, category, checknum, filename, currency (text, at most 255 characters).
// The template reads them from the data source "frDB".
class TTransactionPrinter
{
public:
    TTransactionPrinter();
    ~TTransactionPrinter();

    // Made on the first call.
    TReportTable* GetDataset();
    // Empties the table and adds every checked row of the list that shows a transaction,
    // in the list's order.
    void AddTransactions(TReportTable* aDataSet, const TItemListModel& aListView);
    void AddTransaction(TReportTable* aDataSet, const TParsedTransaction& T);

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
