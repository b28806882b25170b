/*
 * Tests CSV output from single fields up to files on disk. The field functions are checked against
 * fixed tables first, and then serve as the reference for BuildDataLine and AddCsvRow, which
 * handle a whole row at once. PrepareCSVField called with the field alone takes its separator from
 * the current TRegionalSettings, which is state shared by the whole process: UseSeparator sets it
 * and cleanup() puts the defaults back. The file tests go through WriteCSVLines and then look at
 * the bytes, and at what is left in the folder after a failed write.
 */
#include "model/ParsedAccount.h"
#include "output/CheckedRows.h"
#include "output/CsvWriter.h"
#include "output/TextSink.h"
#include "presentation/FilePresenter.h"
#include "recognize/RegionalSettings.h"
#include "support/FileSizeLimit.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The result of Commit() is the one sign of failure a caller gets, whether the folder is missing
// or the disk is full. Lines are passed without their endings, and the sink adds CR LF.
bool WriteCSVLines(const QString& fileName, const QStringList& lines)
{
    TTextSink file(fileName);
    for (const QString& line : lines)
        file.AddLine(line);
    return file.Commit();
}

// Each field protected as PrepareCSVField protects it, then joined.
QString JoinPrepared(const QStringList& cells, const TCsvFields& fields)
{
    QStringList prepared;
    // Cells are protected before the join, so a separator inside a cell is quoted or replaced
    // while those that the join adds stay bare.
    for (const QString& cell : cells)
        prepared.append(PrepareCSVField(cell, fields));
    return prepared.join(fields.Separator);
}

} // namespace

class TestCsvWriter : public QObject
{
    Q_OBJECT

private:
    // Starts from default settings, so nothing but the list separator differs from them. The
    // change lasts until cleanup().
    static void UseSeparator(QChar separator)
    {
        TRegionalSettings settings;
        settings.ListSeparator = separator;
        TRegionalSettings::SetCurrent(settings);
    }

private slots:
    // Qt Test calls this after each test function and each data row, so a separator set by one
    // test does not reach the next.
    void cleanup() { TRegionalSettings::SetCurrent(TRegionalSettings{}); }

    void prepareField_data()
    {
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<bool>("clean");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");

        QTest::newRow("plain") << QChar(u',') << false << u"ACME"_qs << u"ACME"_qs;
        QTest::newRow("empty stays bare") << QChar(u',') << false << QString() << QString();
        QTest::newRow("separator quoted")
            << QChar(u',') << false << u"Smith, John"_qs << u"\"Smith, John\""_qs;
        QTest::newRow("quote doubled")
            << QChar(u',') << false << u"5\" pipe"_qs << u"\"5\"\" pipe\""_qs;
        QTest::newRow("line break kept inside quotes")
            << QChar(u',') << false << u"a\r\nb"_qs << u"\"a\r\nb\""_qs;
        // This row and the next mark the limit for fields made of digits: twelve are quoted,
        // eleven are not.
        QTest::newRow("twelve digits quoted")
            << QChar(u',') << false << u"123456789012"_qs << u"\"123456789012\""_qs;
        QTest::newRow("eleven digits bare")
            << QChar(u',') << false << u"12345678901"_qs << u"12345678901"_qs;
        // Twelve digits again, but the minus means that the field is not digits throughout, so it
        // stays bare.
        QTest::newRow("sign is not a digit")
            << QChar(u',') << false << u"-123456789012"_qs << u"-123456789012"_qs;
        // With this separator it is the semicolon that calls for the quotes; a comma is then
        // ordinary text.
        QTest::newRow("semicolon separator")
            << QChar(u';') << false << u"1,5;2"_qs << u"\"1,5;2\""_qs;
        // Clean mode replaces characters and adds no quotes. Both quotes and the comma become
        // points here, one for one.
        QTest::newRow("clean: quotes, comma")
            << QChar(u',') << true << u"\"Smith, JJ\""_qs << u".Smith. JJ."_qs;
        // CR and LF are replaced one by one, hence two spaces.
        QTest::newRow("clean: line break") << QChar(u',') << true << u"a\r\nb"_qs << u"a  b"_qs;
        // A point cannot be the replacement when it is itself the separator, so the quotes and the
        // point become spaces.
        QTest::newRow("clean: point separator")
            << QChar(u'.') << true << u"\"1.5\""_qs << u" 1 5 "_qs;
        QTest::newRow("clean: long digits stay bare")
            << QChar(u',') << true << u"123456789012"_qs << u"123456789012"_qs;
    }

    void prepareField()
    {
        QFETCH(QChar, separator);
        QFETCH(bool, clean);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        QCOMPARE(PrepareCSVField(field, {.Separator = separator, .Clean = clean}), expected);
        // The call without options has no way to ask for clean mode, so it is compared for the
        // quoted rows alone, after the current settings have been given the same separator.
        if (!clean) {
            UseSeparator(separator);
            QCOMPARE(PrepareCSVField(field), expected);
        }
    }

    // A guarded field gets an apostrophe in front and is otherwise unchanged. The rows cover the
    // first characters that call for it, and the minus, which also begins ordinary amounts and so
    // depends on what follows.
    void guardFormula_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << u"ACME"_qs << u"ACME"_qs;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("equals") << u"=HYPERLINK(\"x\")"_qs << u"'=HYPERLINK(\"x\")"_qs;
        QTest::newRow("plus") << u"+1"_qs << u"'+1"_qs;
        QTest::newRow("at") << u"@SUM(A1)"_qs << u"'@SUM(A1)"_qs;
        QTest::newRow("tab") << u"\t=1"_qs << u"'\t=1"_qs;
        QTest::newRow("carriage return") << u"\r=1"_qs << u"'\r=1"_qs;
        QTest::newRow("minus before a letter") << u"-Fee"_qs << u"'-Fee"_qs;
        QTest::newRow("minus alone") << u"-"_qs << u"'-"_qs;
        // Digits with commas and points after the minus make a plain amount, in either decimal
        // style, and an apostrophe would turn it into text.
        QTest::newRow("negative number") << u"-12"_qs << u"-12"_qs;
        QTest::newRow("negative amount") << u"-1,234.56"_qs << u"-1,234.56"_qs;
        QTest::newRow("negative amount, decimal comma") << u"-0,50"_qs << u"-0,50"_qs;
        QTest::newRow("minus, digit, then text") << u"-5 items"_qs << u"'-5 items"_qs;
        // A digit after the minus is not enough: the whole rest must read as a number, or a
        // formula could follow it.
        QTest::newRow("minus, digit, then a formula")
            << u"-2+3+cmd|' /C calc'!A0"_qs << u"'-2+3+cmd|' /C calc'!A0"_qs;
        QTest::newRow("minus, digit, then a reference") << u"-1*A1"_qs << u"'-1*A1"_qs;
        // A point needs a digit on both sides to count as part of a number, so "-1." and "-.5" are
        // both guarded.
        QTest::newRow("minus, number, point") << u"-1."_qs << u"'-1."_qs;
        QTest::newRow("minus, point, number") << u"-.5"_qs << u"'-.5"_qs;
        QTest::newRow("formula later in the text") << u"a =1"_qs << u"a =1"_qs;
    }

    void guardFormula()
    {
        QFETCH(QString, field);
        QFETCH(QString, expected);
        QCOMPARE(GuardFormula(field), expected);
    }

    void joinFields()
    {
        QCOMPARE(JoinFields(u","_qs, {}), QString());
        // Empty fields keep their places: three of them leave two separators.
        QCOMPARE(JoinFields(u","_qs, {QString(), QString(), QString()}), u",,"_qs);
        QCOMPARE(JoinFields(u";"_qs, {u"a,b"_qs, u"c"_qs}), u"a,b;c"_qs); // no preparer: as is
        // PrepareCSVField as the preparer takes its separator from the settings, not from the
        // first argument of JoinFields, so the two have to agree.
        UseSeparator(u',');
        QCOMPARE(JoinFields(u","_qs, {u"a,b"_qs, u"c"_qs}, PrepareCSVField), u"\"a,b\",c"_qs);
    }

    // The line built in one pass reads as guarding, protecting and joining field by field.
    void dataLineAsFieldByField_data()
    {
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<bool>("clean");
        // Several of these collide with characters that the writer itself puts in: the apostrophe
        // of GuardFormula, the quotes around a field, and the point and space of clean mode.
        const QList<QChar> separators = {u',', u';', u'.', u'\'', u'"', u' '};
        for (const QChar separator : separators) {
            for (const bool clean : {false, true}) {
                QTest::addRow("%c %s", char(separator.unicode()), clean ? "clean" : "quoted")
                    << separator << clean;
            }
        }
    }

    void dataLineAsFieldByField()
    {
        QFETCH(QChar, separator);
        QFETCH(bool, clean);
        const TCsvFields fields{.Separator = separator, .Clean = clean};
        const QStringList cells = {u"=SUM(A1)"_qs, u"-Fee, \"late\""_qs, u"123456789012"_qs,
                                   QString(),      u"a.b c'd"_qs,        u"line\r\nbreak"_qs,
                                   u"-5"_qs,       u"+\"x\""_qs,         u"Caf\u00E9"_qs,
                                   u"12.50"_qs};
        // One flag for each cell, by position. The cell +"x" is left unguarded on purpose, so it
        // must come out without an apostrophe.
        const std::vector<bool> guarded = {true, true, true,  true, true,
                                           true, true, false, true, false};
        // Guarding comes before protecting. With the apostrophe as separator, =SUM(A1) first
        // becomes '=SUM(A1), and that added apostrophe must then be quoted or replaced too.
        QStringList expected;
        for (qsizetype i = 0; i < cells.size(); ++i)
            expected.append(guarded[size_t(i)] ? GuardFormula(cells[i]) : cells[i]);
        // The line starts with old text, so the comparison fails if BuildDataLine appends instead
        // of replacing.
        QString line = u"left over"_qs;
        BuildDataLine(line, TRowText(cells), fields, guarded);
        const QString joined = JoinPrepared(expected, fields);
        QCOMPARE(line, joined);
        // Rows added to a sink: written as bytes when all ASCII (without the last two
        // cells), encoded otherwise.
        TTextSink blocks;
        AddCsvRow(blocks, TRowText(cells), fields, guarded);
        // The flags still number ten for these eight cells; they are matched by position from the
        // start.
        AddCsvRow(blocks, TRowText(cells.mid(0, 8)), fields, guarded);
        const QString asciiJoined = JoinPrepared(expected.mid(0, 8), fields);
        // Both rows are expected in the first block, in the order they were added.
        QCOMPARE(blocks.Blocks().front(),
                 (joined + u"\r\n"_qs + asciiJoined + u"\r\n"_qs).toUtf8());
    }

    // Quotes, line breaks and separators are looked for in the whole row at once, 64
    // characters to a word; each field must still see only its own.
    void fieldsAcrossTheWordsOfTheSearch()
    {
        // The expected text takes its separator from the settings and BuildDataLine takes it from
        // its argument, so both are set to a comma.
        UseSeparator(u',');
        QStringList cells;
        // The lengths lie just below, at and above 8 and 64. A cell of 130 reaches into at least
        // three words wherever it starts.
        for (const int length : {1, 7, 8, 9, 63, 64, 65, 130}) {
            // No comma, a comma as the first character, and one as the last, where a field borders
            // on its neighbour. For length 1 the last two give the same cell.
            for (const int special : {-1, 0, length - 1}) {
                QString cell(length, u'a');
                if (special >= 0)
                    cell[special] = u',';
                cells.append(cell);
            }
        }
        const std::vector<bool> guarded(size_t(cells.size()), false);
        const QString expected = JoinFields(u","_qs, cells, PrepareCSVField);
        QString line;
        BuildDataLine(line, TRowText(cells), {.Separator = u','}, guarded);
        QCOMPARE(line, expected);
        TTextSink blocks;
        AddCsvRow(blocks, TRowText(cells), {.Separator = u','}, guarded);
        QCOMPARE(blocks.Blocks().front(), (expected + u"\r\n"_qs).toUtf8());
    }

    // What the CSV writers and the report take from a list: checked rows, in the order the
    // list shows after sorting.
    void checkedRowsInTheOrderShown()
    {
        const TScopedAccounts accounts;
        {
            TParsedFilePresenter presenter;
            presenter.ShowFile(Fixture(u"ofx/two-statements.ofx"_qs));
            TItemListModel& list = presenter.Transactions();
            QCOMPARE(list.Count(), 3);
            list.sort(TColumnSets::Position(TTransactionColumn::Amount), Qt::DescendingOrder);
            // Unchecked after the sort, so it is the middle row as shown that must be missing from
            // the result.
            list.Item(1).SetChecked(false);
            QList<double> amounts;
            ForEachCheckedRow<TParsedTransaction>(
                list, [&](const TParsedTransaction& T) { amounts.append(T.Amount().ToDouble()); });
            QCOMPARE(amounts, (QList<double>{list.Item(0).Transaction()->Amount().ToDouble(),
                                             list.Item(2).Transaction()->Amount().ToDouble()}));
            // The comparison above would hold for an unsorted list too; this shows that the sort
            // took effect.
            QVERIFY(amounts[0] > amounts[1]);
        }
    }

    void writesLinesWithCrLfAsUtf8()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(u"out.csv"_qs);
        // A broken surrogate pair (a cut UTF-16 file) is written as Qt writes it anywhere.
        const QString cut = u"Cut "_qs + QChar(0xD83D) + u",end "_qs + QChar(0xD83D);
        // The lone surrogate stands once before a comma and once at the end of the line, so both
        // places where its second half could be missing are covered.
        QVERIFY(WriteCSVLines(name, {u"Date,Payee"_qs, u"1/2/2017,Caf\u00E9 \u20AC"_qs, cut}));
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("Date,Payee\r\n1/2/2017,Caf\xC3\xA9 \xE2\x82\xAC\r\n")
                                     + cut.toUtf8() + "\r\n");
    }

    void failedWriteLeavesNoFile()
    {
        QTemporaryDir dir;
        const QString missingFolder = dir.filePath(u"missing/out.csv"_qs);
        QVERIFY(!WriteCSVLines(missingFolder, {u"a"_qs}));
        QVERIFY(!QFile::exists(missingFolder));

        // The second way to fail: the folder exists, but the target's name is already taken by a
        // folder.
        const QString folder = dir.filePath(u"folder.csv"_qs);
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(!WriteCSVLines(folder, {u"a"_qs}));
        // Directories are not listed, so folder.csv does not count, while a partly written file
        // left beside it would.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }

    // A disk that fills part of the way through: the write fails, and the file that was
    // there stays as it was.
    void failsWhenTheDiskFillsPartWay()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(u"out.csv"_qs);
        QVERIFY(WriteCSVLines(name, {u"earlier"_qs}));
        // Each line is 40 characters and CR LF, so the 2000 lines come to 84000 bytes, far beyond
        // the limit of 4096.
        const QStringList lines(2000, u"2017-03-01,A payee of some length,-12.50"_qs);
        {
            // The limit is held for this one write and is gone before the file is read back.
            TFileSizeLimit limit(4096);
            QVERIFY(!WriteCSVLines(name, lines));
        }
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("earlier\r\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"out.csv"_qs});
    }

    void replacesAnExistingFile()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(u"out.csv"_qs);
        // The first text is the longer one, so an overwrite that did not shorten the file would
        // leave its tail behind.
        QVERIFY(WriteCSVLines(name, {u"first version, longer"_qs}));
        QVERIFY(WriteCSVLines(name, {u"second"_qs}));
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("second\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestCsvWriter)
#include "TestCsvWriter.moc"
