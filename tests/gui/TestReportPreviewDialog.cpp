// The print preview of the statement report, shown without blocking (the Print command shows
// it modally through the preview sink, which tests replace).
#include "gui/ReportPreviewDialog.h"
#include "model/ParsedTransaction.h"
#include "presentation/ColumnSets.h"
#include "presentation/ItemListModel.h"
#include "report/Report.h"
#include "report/ReportPreview.h"
#include "report/TransactionPrinter.h"
#include "support/MoneyValues.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTest>

class TestReportPreviewDialog : public QObject
{
    Q_OBJECT

private slots:
    void showsEveryPageAtFullSize()
    {
        TItemListModel list(1, [](int) { return false; }, {});
        // A hundred rows are enough to run past one page, which the page count check below depends
        // on.
        for (int i = 0; i < 100; ++i) {
            auto* T = new TParsedTransaction;
            T->SetPayee(u"Payee %1"_qs.arg(i));
            T->SetMemo(u"Memo %1"_qs.arg(i));
            T->SetAmount(Money(-1));
            list.AddItem(TListItem(T));
        }
        TTransactionPrinter printer;
        TReportTable* table = printer.GetDataset();
        printer.AddTransactions(table, list, TColumnSets());
        TReport report(LoadReportTemplate(u"REP_PARSED_TRANSACTIONS"_qs), *table, u"frDB"_qs);

        // Printer and report are declared before the dialog, so they are destroyed after it; a
        // QPrintPreviewDialog keeps a pointer to its printer.
        QPrinter paper;
        const std::unique_ptr<QPrintPreviewDialog> dialog =
            MakeReportPreviewDialog(report, paper, nullptr);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        auto* preview = dialog->findChild<QPrintPreviewWidget*>();
        QVERIFY(preview);
        // The pages are laid out after the window appears, so the check is retried while events
        // run instead of being made once.
        QTRY_VERIFY(preview->pageCount() > 1);
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        QPdfWriter writer(&pdf);
        // Printing the same report to a PDF in memory returns its own page count, which the
        // preview has to match.
        QCOMPARE(preview->pageCount(), report.Print(writer));
        QCOMPARE(preview->zoomFactor(), 1.0);
        QCOMPARE(paper.pageLayout().pageSize().id(), QPageSize::Letter);
        dialog->close();
    }

    void installedPreviewIsTheSinkOfPrint()
    {
        // Replacing the installed preview is what keeps the modal dialog out of tests.
        InstallWidgetReportPreview();
        int shown = 0;
        // Counts the call and returns at once, where a modal dialog would wait for somebody to
        // close it.
        SetReportPreviewSink([&](TReport&) { ++shown; });
        TTransactionPrinter printer;
        printer.Print(u"REP_PARSED_TRANSACTIONS"_qs, QString(), printer.GetDataset());
        QCOMPARE(shown, 1);
        // The sink refers to the local counter, so it is replaced before the counter goes out of
        // scope.
        SetReportPreviewSink({});
    }
};

QTEST_MAIN(TestReportPreviewDialog)
#include "TestReportPreviewDialog.moc"
