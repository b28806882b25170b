#pragma once

#include <QString>

class QWidget;
class TItemListModel;

// The window's Convert and Print commands on the Transactions page: the statement report of
// the checked transactions, in the order the list shows them, from the built-in template.
// A failure (a missing template, a file that cannot be written) is told in a message box.

// True when the PDF file was written.
bool ExportReportPdf(QWidget* parent, const QString& fileName, TItemListModel& transactions);
// Shows the report in the print preview (ShowReportPreview), from which the user prints.
void PrintReport(QWidget* parent, TItemListModel& transactions);
