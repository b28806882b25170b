// The three writers over lists loaded as the window loads them: header, checked rows only,
// in the order the list shows, compared byte for byte.
#include "i18n/ColumnHeaderTexts.h"
#include "i18n/CorvaneTranslator.h"
#include "model/ParsedAccount.h"
#include "output/Export.h"
#include "output/CsvWriter.h"
#include "presentation/FilePresenter.h"
#include "presentation/ParsedTransactionColumnNames.h"
#include "recognize/RegionalSettings.h"

#include "support/Fixture.h"
#include "support/FileBytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QString Data(const QString& name)
{
    return QStringLiteral(RAVELLE_TEST_DATA "/") + name;
}

// A file that cannot be opened reads as empty, so a missing output shows up as a failed
// comparison.
QByteArray Contents(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Rows count in the order the list shows now, so sort before calling this. A failing QVERIFY
// returns from this helper alone; the calling test goes on, already marked as failed.
void Uncheck(TItemListModel& list, std::initializer_list<int> rows)
{
    for (int row : rows)
        QVERIFY(list.setData(list.index(row, 0), Qt::Unchecked, Qt::CheckStateRole));
}

} // namespace

class TestCsvExport : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TParsedFilePresenter> FPresenter;
    QTemporaryDir FDir;

    QString Output() const { return FDir.filePath(u"out.csv"_qs); }

    // The header is cut from a full export, up to the first line end. A failed save gives an empty
    // array instead of a header left by an earlier test, which writes to the same path.
    QByteArray HeaderLine(const TTableOptions& options = {})
    {
        if (!Save(TColumnSet::Transactions, options))
            return QByteArray();
        const QByteArray contents = Contents(Output());
        return contents.left(contents.indexOf("\r\n"));
    }

    bool Save(TColumnSet set, const TTableOptions& options = {})
    {
        const TExportResult result =
            ExportList(*FPresenter, {.Set = set, .FileName = Output(), .Table = options});
        if (!result.Written)
            qWarning("not written: %s", qPrintable(result.Message));
        return result.Written;
    }

private slots:
    // Runs before each test and each data row. The regional settings are global and
    // headerNamesAreProtected changes the list separator without putting it back, so they are
    // reset here.
    void init()
    {
        TRegionalSettings::SetCurrent(TRegionalSettings{});
        FPresenter = std::make_unique<TParsedFilePresenter>();
        FPresenter->Init({});
    }

    void cleanup()
    {
        // The presenter goes first, since its lists refer to transactions of the accounts deleted
        // next. Deleting an account takes it off the global list, which is what ends the loop.
        FPresenter.reset();
        while (ParsedAccountList::Count() > 0)
            delete ParsedAccountList::Accounts().last();
    }

    // Unchecked rows are left out wherever they stand: first, in the middle, last.
    void transactionsSkipUncheckedRows()
    {
        FPresenter->ShowFile(Data(u"ofx/two-statements.ofx"_qs));
        FPresenter->ShowFile(Data(u"ofx/checking-sgml.ofx"_qs));
        TItemListModel& list = FPresenter->Transactions();
        QCOMPARE(list.Count(), 6);
        Uncheck(list, {0, 2, 5});
        QVERIFY(Save(TColumnSet::Transactions));
        COMPARE_WITH_FIXTURE(Contents(Output()), u"csv/transactions-checked.csv"_qs);
    }

    void categories()
    {
        FPresenter->ShowFile(Data(u"qif/categories.qif"_qs));
        TItemListModel& list = FPresenter->Categories();
        QCOMPARE(list.Count(), 3);
        Uncheck(list, {1});
        // The R prefix belongs to transactions; a category list never gets it.
        QVERIFY(Save(TColumnSet::Categories, {.AddRToReferences = true}));
        COMPARE_WITH_FIXTURE(Contents(Output()), u"csv/categories-checked.csv"_qs);
    }

    // In the order the list shows: sorted by payee, descending.
    void memorized()
    {
        FPresenter->ShowFile(Data(u"qif/memorized.qif"_qs));
        TItemListModel& list = FPresenter->Memorized();
        QCOMPARE(list.Count(), 5);
        // Sorting comes before unchecking: row 4 is then the last row as shown, not the last one
        // in the file.
        list.sort(TColumnSets::Position(TMemorizedColumn::Payee), Qt::DescendingOrder);
        Uncheck(list, {4});
        QVERIFY(Save(TColumnSet::Memorized));
        COMPARE_WITH_FIXTURE(Contents(Output()), u"csv/memorized-checked.csv"_qs);
    }

    // A large list is written by two threads, each taking half of the rows: the file must
    // read as the rows do one by one, in order, across the middle too, with the references
    // that the writers prefix on the way.
    void largeListReadsAsItsRowsInOrder()
    {
        constexpr int Count = 25000;
        QString ofx = u"<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><CURDEF>USD<BANKACCTFROM>"
                      u"<ACCTID>1234<ACCTTYPE>CHECKING</BANKACCTFROM><BANKTRANLIST>\n"_qs;
        for (int i = 1; i <= Count; ++i) {
            // Every seventh payee starts like a formula and others hold a comma, so guarding and
            // quoting are both exercised; 35 fits both cases and takes the formula. The quotes and
            // the accented letter in the memos test escaping and UTF-8.
            const QString payee = i % 7 == 0   ? u"=1+%1"_qs.arg(i)
                                  : i % 5 == 0 ? u"Shop, no. %1"_qs.arg(i)
                                               : u"Payee %1"_qs.arg(i);
            // i % 9 + 1 keeps the day to one digit, so the date has eight. For i = 107 the date is
            // 20170109 and the amount -107.07.
            ofx += u"<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>2017010%1<TRNAMT>-%2.%3<FITID>%4"
                   u"<NAME>%5<MEMO>Caf\u00E9 \"%4\"</STMTTRN>\n"_qs.arg(i % 9 + 1)
                       .arg(i)
                       .arg(i % 100, 2, 10, QChar(u'0'))
                       .arg(i)
                       .arg(payee);
        }
        ofx += u"</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n"_qs;
        const QString input = FDir.filePath(u"large.ofx"_qs);
        QFile file(input);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ofx.toUtf8());
        file.close();

        FPresenter->ShowFile(input);
        TItemListModel& list = FPresenter->Transactions();
        QCOMPARE(list.Count(), Count);
        // With 25000 rows these are 0, 12498, 12503 and 24999: both ends and one row on either
        // side of the middle, where the two halves must join without losing or repeating a row.
        Uncheck(list, {0, Count / 2 - 2, Count / 2 + 3, Count - 1});
        const TColumnSets& columns = FPresenter->Columns();
        QVERIFY(Save(TColumnSet::Transactions, {.AddRToReferences = true}));

        // The expected text is built row by row in one thread with shared helper functions, so
        // what is tested is mainly the order and the joining. A null transaction makes Texts
        // return the column names.
        QByteArray expected =
            (JoinFields(u","_qs, columns.Texts<TColumnSet::Transactions>(nullptr)) + u"\r\n"_qs)
                .toUtf8();
        for (int row = 0; row < list.Count(); ++row) {
            if (!list.Item(row).Checked())
                continue;
            // The order of steps counts: the R goes on before the guard looks at the cell, and
            // quoting comes last, in JoinFields, so it encloses the finished text. The payee =1+7
            // becomes '=1+7 this way.
            QStringList cells =
                columns.Texts<TColumnSet::Transactions>(list.Item(row).Transaction());
            cells[TColumnSets::Position(TTransactionColumn::Reference)].prepend(u'R');
            for (int i = 0; i < cells.size(); ++i) {
                if (TColumnSets::Kind(TColumnSet::Transactions, i) == TColumnKind::Text)
                    cells[i] = GuardFormula(cells[i]);
            }
            expected += (JoinFields(u","_qs, cells, PrepareCSVField) + u"\r\n"_qs).toUtf8();
        }
        // The prefix is the file's: the statement's reference stays as it was read.
        QCOMPARE(list.Item(1).Transaction()->Reference(), u"2"_qs);
        QCOMPARE(Contents(Output()), expected);
    }

    // Header names come from language files that anyone may write: the "Row #" name
    // (key 10017) as the file gives it, and the header cell that it makes.
    void headerNamesAreProtected_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<bool>("guard");
        QTest::addColumn<QByteArray>("cell");
        QTest::newRow("comma") << QByteArray("a,b") << QChar(u',') << true << QByteArray("\"a,b\"");
        QTest::newRow("quote") << QByteArray("q\"uote") << QChar(u',') << true
                               << QByteArray("\"q\"\"uote\"");
        // A semicolon needs quotes when it separates the fields and none when a comma does.
        QTest::newRow("semicolon separator")
            << QByteArray("a;b") << QChar(u';') << true << QByteArray("\"a;b\"");
        QTest::newRow("semicolon, comma separator")
            << QByteArray("a;b") << QChar(u',') << true << QByteArray("a;b");
        QTest::newRow("equals") << QByteArray("=1+1") << QChar(u',') << true << QByteArray("'=1+1");
        QTest::newRow("at") << QByteArray("@SUM(1)") << QChar(u',') << true
                            << QByteArray("'@SUM(1)");
        QTest::newRow("plus") << QByteArray("+1") << QChar(u',') << true << QByteArray("'+1");
        QTest::newRow("guard off")
            << QByteArray("@SUM(1)") << QChar(u',') << false << QByteArray("@SUM(1)");
        // The length is given because a NUL would otherwise end the literal. The export drops it
        // from the name.
        QTest::newRow("NUL") << QByteArray("N\0o.", 4) << QChar(u',') << true << QByteArray("No.");
    }

    void headerNamesAreProtected()
    {
        QFETCH(QByteArray, name);
        QFETCH(QChar, separator);
        QFETCH(bool, guard);
        QFETCH(QByteArray, cell);
        TRegionalSettings settings;
        settings.ListSeparator = separator;
        TRegionalSettings::SetCurrent(settings);
        FPresenter->ShowFile(Data(u"ofx/checking-sgml.ofx"_qs));
        // Column names are global as well. They are reset before the built-in header is read, and
        // again before the comparison, because a failing QCOMPARE returns at once and would leave
        // the translated name to later tests.
        GetColumnNames().Reset();
        const QByteArray builtIn = HeaderLine();
        QVERIFY(builtIn.startsWith("Row #"));

        WriteFileBytes(FDir.filePath(u"xx.lng"_qs), "[TfmMain]\r\n10017=" + name + "\r\n");
        TCorvaneTranslator translator(u"Ravelle"_qs, FDir.path(), QLocale::c());
        translator.SetLanguage(u"xx"_qs);
        TranslateColumnHeaders(translator);
        const QByteArray translated = HeaderLine({.FormulaGuard = guard});
        GetColumnNames().Reset();
        // mid(5) drops the five characters of Row #, so the other columns must come out just as in
        // the built-in header.
        QCOMPARE(translated, cell + builtIn.mid(5));
    }

    void nothingCheckedGivesTheHeaderAlone()
    {
        FPresenter->ShowFile(Data(u"qif/memorized.qif"_qs));
        TItemListModel& list = FPresenter->Memorized();
        // Leaving every row out is no error: Save must succeed, and the header keeps its line end.
        Uncheck(list, {0, 1, 2, 3, 4});
        QVERIFY(Save(TColumnSet::Memorized));
        QCOMPARE(Contents(Output()), QByteArray("Row,Payee,Memo,Amount,Type\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestCsvExport)
#include "TestCsvExport.moc"
