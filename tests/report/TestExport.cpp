// The one export path of the window and the command line: the format table, and writing the
// checked rows of a list as the report or as CSV, whole or not at all, with a result that
// says what happened instead of a message box.
#include "model/ParsedCategory.h"
#include "model/ParsedTransaction.h"
#include "platform/MessageBoxSink.h"
#include "presentation/FilePresenter.h"
#include "output/Export.h"
#include "report/Report.h"
#include "report/ReportOutput.h"
#include "report/ReportPreview.h"
#include "support/MoneyValues.h"
#include "support/PdfReader.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Lets the column "set" of formatsOfEachList hold this enum.
Q_DECLARE_METATYPE(TColumnSet)

namespace {

// Returns an empty array when the file cannot be opened. A check that some text is absent would
// pass on that, so callers also check for text that must be there.
QByteArray Contents(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestExport : public QObject
{
    Q_OBJECT

private:
    // One folder serves the whole run and is removed with the test object. Files of earlier tests
    // stay in it, so the tests use names that do not collide.
    QTemporaryDir FDir;
    std::unique_ptr<TParsedFilePresenter> FPresenter;
    // Texts of message boxes that the code under test tried to show; an empty list means that it
    // stayed silent.
    QStringList FMessages;

    // Two checked transactions around an unchecked one, on a day (the formats of statements
    // leave an undated one out), and one category.
    void Fill()
    {
        TItemListModel& list = FPresenter->Transactions();
        for (const QString& payee : {u"First"_qs, u"Unchecked"_qs, u"Last"_qs}) {
            auto* T = new TParsedTransaction;
            T->SetPayee(payee);
            T->SetAmount(Money(-2));
            T->SetDate(Day(2017, 1, 2));
            list.AddItem(TListItem(T));
        }
        // The unchecked row is the middle one, so code that merely dropped the first or the last
        // row would not pass.
        list.Item(1).SetChecked(false);
        auto* C = new TParsedCategory;
        C->SetName(u"Auto:Fuel"_qs);
        FPresenter->Categories().AddItem(TListItem(C));
    }

private slots:
    // QTest calls this once before the first test, whereas init and cleanup run around each test
    // and each data row.
    void initTestCase() { RegisterStatementReport(); }

    void init()
    {
        FPresenter = std::make_unique<TParsedFilePresenter>();
        Fill();
        FMessages.clear();
        // Takes the place of real message boxes, which would block an unattended run. IDOK lets
        // the caller go on as if the user had confirmed.
        SetMessageBoxSink([this](const QString& text, int, const QString&) {
            FMessages << text;
            return IDOK;
        });
    }

    void cleanup()
    {
        // The sink holds a pointer to this object, so it is taken out after each row, also when a
        // check has failed.
        SetMessageBoxSink({});
        FPresenter.reset();
    }

    void formatOfFile_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("extension");
        QTest::newRow("csv") << u"out.csv"_qs << u"csv"_qs;
        QTest::newRow("PDF in capitals") << u"/tmp/OUT.PDF"_qs << u"pdf"_qs;
        // A name needs nothing before the dot to match.
        QTest::newRow("a name that is only the extension") << u".csv"_qs << u"csv"_qs;
        QTest::newRow("workbook") << u"out.XLSX"_qs << u"xlsx"_qs;
        QTest::newRow("JSON") << u"out.json"_qs << u"json"_qs;
        QTest::newRow("journal") << u"2017.journal"_qs << u"journal"_qs;
        QTest::newRow("no extension") << u"out"_qs << QString();
        QTest::newRow("extension without its dot") << u"outcsv"_qs << QString();
        // The end of the name decides: ".csv" in the middle does not count.
        QTest::newRow("another extension") << u"out.csv.txt"_qs << QString();
    }

    void formatOfFile()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, extension);
        // The pointer is null when no format matches; the test turns that into an empty extension,
        // which is what the last rows expect.
        const TExportFormatInfo* format = ExportFormatOfFile(fileName);
        QCOMPARE(format ? format->Extension.toString() : QString(), extension);
    }

    // The report is made of transactions; every list can be written as CSV. The dialog
    // names each format the list can be written in, the report first.
    void formatsOfEachList_data()
    {
        QTest::addColumn<TColumnSet>("set");
        QTest::addColumn<qsizetype>("formats");
        QTest::addColumn<QString>("defaultExtension");
        // The count comes from the format table itself, so a new transaction format does not break
        // this row.
        QTest::newRow("transactions")
            << TColumnSet::Transactions << qsizetype(ExportFormats().size()) << u"pdf"_qs;
        QTest::newRow("categories") << TColumnSet::Categories << qsizetype(1) << u"csv"_qs;
        QTest::newRow("memorized") << TColumnSet::Memorized << qsizetype(1) << u"csv"_qs;
    }

    void formatsOfEachList()
    {
        QFETCH(TColumnSet, set);
        QFETCH(qsizetype, formats);
        QFETCH(QString, defaultExtension);
        // Two semicolons separate the filters of a Qt file dialog, so each part is one format.
        const QStringList filters = ExportDialogFilter(set).split(u";;"_qs);
        QCOMPARE(filters.size(), formats);
        QCOMPARE(DefaultExportFormat(set).Extension.toString(), defaultExtension);
        // The default format has to be the first filter, for instance one ending in "(*.pdf)" for
        // transactions.
        QVERIFY2(filters.first().endsWith(u"(*."_qs + defaultExtension + u')'),
                 qPrintable(filters.first()));
        QVERIFY(filters.contains(u"CSV (*.csv)"_qs));
        // Compares two booleans: the journal must be offered for transactions and must be absent
        // for the other lists.
        QVERIFY(filters.contains(u"hledger or ledger journal (*.journal)"_qs)
                == (set == TColumnSet::Transactions));
    }

    void reportHoldsTheCheckedTransactions()
    {
        const QString file = FDir.filePath(u"out.pdf"_qs);
        const TExportResult result = ExportList(
            *FPresenter,
            {.Set = TColumnSet::Transactions, .Format = TExportFormat::Pdf, .FileName = file});
        QVERIFY(result.Written);
        QCOMPARE(result.FileName, file);
        const QStringList lines = PdfReader::Lines(file, 1);
        // Two checked rows of -2 give a count of 2 and a total of 4.00, printed without a sign.
        // Had the unchecked row slipped in, the line would say 3 and 6.00.
        QVERIFY2(lines.contains(u"2 transaction(s) Total: 4.00"_qs), qPrintable(lines.join(u'\n')));
        QVERIFY(!lines.join(u'\n').contains(u"Unchecked"_qs));
        QCOMPARE(FMessages, QStringList());
    }

    // The columns chosen for the file are the report's: the others leave their places blank.
    void reportTakesTheColumnChoice()
    {
        const QString file = FDir.filePath(u"chosen.pdf"_qs);
        QStringList unknown;
        const TExportResult result = ExportList(
            *FPresenter,
            {.Set = TColumnSet::Transactions,
             .Format = TExportFormat::Pdf,
             .FileName = file,
             .Table = {.Columns = TransactionColumnsNamed(
                           {u"Out"_qs, u"Date"_qs, u"Payee"_qs, u"Balance"_qs}, unknown)}});
        QVERIFY(result.Written);
        const QStringList lines = PdfReader::Lines(file, 1);
        // The columns were asked for as Out, Date, Payee, Balance; the heading shows that the
        // report keeps its own order and takes from the request just which columns appear.
        QVERIFY2(lines.contains(u"Date Payee Out Balance"_qs), qPrintable(lines.join(u'\n')));
        QVERIFY(!lines.contains(u"Memo"_qs));
    }

    // Every format writes the checked transactions alone.
    void everyFormatWritesTheCheckedRows_data()
    {
        QTest::addColumn<int>("format");
        for (const TExportFormatInfo& format : ExportFormats()) {
            // The PDF is left out because its text cannot be searched as plain bytes;
            // reportHoldsTheCheckedTransactions reads it through PdfReader.
            if (format.Format != TExportFormat::Pdf)
                QTest::newRow(qPrintable(format.Name.toString())) << int(format.Format);
        }
    }

    void everyFormatWritesTheCheckedRows()
    {
        QFETCH(int, format);
        const TExportFormatInfo& info = ExportFormatInfo(TExportFormat(format));
        const QString file = FDir.filePath(u"out."_qs + info.Extension.toString());
        const TExportResult result =
            ExportList(*FPresenter,
                       {.Set = TColumnSet::Transactions, .Format = info.Format, .FileName = file});
        QVERIFY2(result.Written, qPrintable(result.Message));
        // All rows carry a date, so no format has a reason to leave one out.
        QCOMPARE(result.LeftOut, QString());
        const QByteArray written = Contents(file);
        // A workbook is a ZIP archive with compressed contents, so the payees cannot be found in
        // its bytes. The test settles for the "PK" that starts such an archive.
        if (info.Format == TExportFormat::Xlsx) {
            QVERIFY(written.startsWith("PK"));
            return;
        }
        QVERIFY(written.contains("First"));
        QVERIFY(written.contains("Last"));
        QVERIFY(!written.contains("Unchecked"));
    }

    void csvOfAnyList()
    {
        const QString file = FDir.filePath(u"categories.csv"_qs);
        const TExportResult result = ExportList(
            *FPresenter,
            {.Set = TColumnSet::Categories, .Format = TExportFormat::Csv, .FileName = file});
        QVERIFY(result.Written);
        QVERIFY(Contents(file).contains("Auto:Fuel"));
    }

    // Nothing is written and nothing is shown: the result names the file and the reason,
    // and a file that was there stays as it was.
    void failureComesBackWithTheReason_data()
    {
        QTest::addColumn<int>("format");
        // The PDF is included here, since a failure needs no look inside the file.
        for (const TExportFormatInfo& format : ExportFormats())
            QTest::newRow(qPrintable(format.Name.toString())) << int(format.Format);
    }

    void failureComesBackWithTheReason()
    {
        QFETCH(int, format);
        // The folder "no-folder" is not created anywhere in this class, so opening the file fails
        // for each format, whatever rights the user has.
        const QString file = FDir.filePath(u"no-folder/out"_qs);
        const TExportResult result =
            ExportList(*FPresenter, {.Format = TExportFormat(format), .FileName = file});
        QVERIFY(!result.Written);
        QCOMPARE(result.FileName, file);
        QVERIFY2(result.Message.startsWith(u"Cannot save to this file: "_qs),
                 qPrintable(result.Message));
        // The prefix checked above is 26 characters long, so a longer message means that a reason
        // follows it.
        QVERIFY(result.Message.size() > 26);
        QVERIFY(!QFile::exists(file));
        QCOMPARE(FMessages, QStringList());
    }

    void printShowsThePreview()
    {
        QList<int> pages;
        // Stands in for the preview window: the report is printed into a PDF in memory and the
        // page count is recorded. One entry in the list also proves that the preview was opened
        // exactly once.
        SetReportPreviewSink([&](TReport& report) {
            QBuffer pdf;
            pdf.open(QIODevice::WriteOnly);
            QPdfWriter writer(&pdf);
            pages << report.Print(writer);
        });
        const TExportResult result = PrintTransactions(*FPresenter, {});
        // Taken out before the first check, because a failing QVERIFY returns at once and would
        // leave behind a lambda that refers to the local list. The next test also relies on there
        // being no preview sink.
        SetReportPreviewSink({});
        QVERIFY(result.Written);
        QCOMPARE(pages, QList<int>{1});
    }

    void printWithoutPreviewSaysWhy()
    {
        // With no preview sink set, the call has to report the failure in its result and must not
        // open a message box.
        const TExportResult result = PrintTransactions(*FPresenter, {});
        QVERIFY(!result.Written);
        QVERIFY(!result.Message.isEmpty());
        QCOMPARE(FMessages, QStringList());
    }
};

// Painting text to a PDF needs fonts and so a GUI application object, which the guiless variant
// does not create.
QTEST_MAIN(TestExport)
#include "TestExport.moc"
