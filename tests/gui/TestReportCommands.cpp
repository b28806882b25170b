// The window's Convert and Print commands for the statement report, answered by the
// message-box and preview sinks instead of a person.
#include "gui/ReportCommands.h"
#include "model/ParsedTransaction.h"
#include "platform/MessageBoxSink.h"
#include "presentation/ItemListModel.h"
#include "report/Report.h"
#include "report/ReportPreview.h"
#include "support/PdfReader.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Two checked transactions around an unchecked one.
void Fill(TItemListModel& list)
{
    for (const QString& payee : {u"First"_qs, u"Unchecked"_qs, u"Last"_qs}) {
        auto* T = new TParsedTransaction;
        T->SetPayee(payee);
        T->SetAmount(-2);
        list.AddItem(TListItem(T));
    }
    // Items count from 0, so this is the middle one. A report that ignored the check marks would
    // show 3 transactions and a total of 6.
    list.Item(1).SetChecked(false);
}

} // namespace

// All tests share one list, filled once and only read afterwards, while the recorded messages are
// cleared before each test.
class TestReportCommands : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir FDir;
    TItemListModel FList{1, [](int) { return false; }, nullptr};
    QStringList FMessages;

private slots:
    void initTestCase()
    {
        Fill(FList);
        // Stays installed for every test; it records the text and answers OK at once, so no box
        // waits for a click.
        SetMessageBoxSink([this](const QString& text, int, const QString&) {
            FMessages << text;
            return IDOK;
        });
    }

    void init() { FMessages.clear(); }

    void convertWritesThePdf()
    {
        const QString file = FDir.filePath(u"out.pdf"_qs);
        QVERIFY(ExportReportPdf(nullptr, file, FList));
        QCOMPARE(FMessages, QStringList());
        const QStringList lines = PdfReader::Lines(file, 1);
        // Two checked amounts of -2 are reported as 4: the total is printed without the minus
        // sign.
        QVERIFY2(lines.contains(u"2 transaction(s) Total: 4"_qs), qPrintable(lines.join(u'\n')));
        QVERIFY(!lines.join(u'\n').contains(u"Unchecked"_qs));
    }

    void convertFailureIsTold()
    {
        // The folder is never created, so the file cannot be opened for writing; one message and
        // no file must result.
        const QString file = FDir.filePath(u"no-folder/out.pdf"_qs);
        QVERIFY(!ExportReportPdf(nullptr, file, FList));
        QCOMPARE(FMessages.size(), 1);
        QVERIFY(FMessages[0].startsWith(u"Cannot save to this file"_qs));
        QVERIFY(!QFile::exists(file));
    }

    void printShowsThePreview()
    {
        QList<int> pages;
        // Prints the report into memory in place of the preview and notes the page count. The
        // expected list of a single 1 also proves that the sink ran exactly once.
        SetReportPreviewSink([&](TReport& report) {
            QBuffer pdf;
            pdf.open(QIODevice::WriteOnly);
            QPdfWriter writer(&pdf);
            pages << report.Print(writer);
        });
        PrintReport(nullptr, FList);
        // The sink refers to the local list of pages, so it must not outlive this test; the next
        // test also relies on no sink being set.
        SetReportPreviewSink({});
        QCOMPARE(pages, QList<int>{1});
        QCOMPARE(FMessages, QStringList());
    }

    void printWithoutPreviewIsTold()
    {
        // Test slots run in declaration order, so the preview sink is empty here and the command
        // must answer with exactly one message.
        PrintReport(nullptr, FList);
        QCOMPARE(FMessages.size(), 1);
    }
};

QTEST_MAIN(TestReportCommands)
#include "TestReportCommands.moc"
