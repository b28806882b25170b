// The programs that take what the converter writes read all of it: the built ravelle program
// converts two statement files of our own (four accounts: bank, credit card, a QIF account
// with a split and a non-ASCII payee, a brokerage account) into each format, and the reader
// of that format (tests/peers/, or the reader's own command) says what it found: every
// transaction with its facts, the sums of each account.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString Data(const QString& name)
{
    return QStringLiteral(RAVELLE_TEST_DATA "/") + name;
}

QByteArray Contents(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestPeerReaders : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir FDir;

    struct TRun
    {
        int ExitCode = -1;
        QByteArray Output;
    };

    // Runs the program in the test's folder, where the inputs are, with a settings folder of
    // its own.
    TRun Run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_CONFIG_HOME"_qs, FDir.filePath(u"config"_qs));
        environment.insert(u"HOME"_qs, FDir.path());
        environment.insert(u"LC_ALL"_qs, u"C.UTF-8"_qs);
        environment.insert(u"TZ"_qs, u"UTC"_qs);
        environment.insert(u"PEERS"_qs, QStringLiteral(RAVELLE_PEERS));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(FDir.path());
        process.start(program, arguments);
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
            return {};
        if (process.exitCode() != 0)
            qWarning("%s", process.readAllStandardError().constData());
        return {process.exitCode(), process.readAllStandardOutput()};
    }

private slots:
    void initTestCase()
    {
        for (const char* input :
             {"export/statement.ofx", "export/mixed.qif", "qif/investment-securities.qif"})
            QVERIFY(QFile::copy(Data(QLatin1StringView(input)),
                                FDir.filePath(QFileInfo(QLatin1StringView(input)).fileName())));
    }

    void readsEveryTransaction_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("expected");
        QTest::newRow("workbook: openpyxl")
            << u"out.xlsx"_qs << u"/usr/bin/python3 \"$PEERS/read_xlsx.py\" out.xlsx"_qs
            << u"peer-openpyxl.txt"_qs;
        QTest::newRow("QIF: Finance::QIF")
            << u"out.qif"_qs << u"perl \"$PEERS/read_qif.pl\" out.qif"_qs
            << u"peer-finance-qif.txt"_qs;
        QTest::newRow("OFX: ofxparse")
            << u"out.ofx"_qs << u"/usr/bin/python3 \"$PEERS/read_ofx.py\" out.ofx"_qs
            << u"peer-ofxparse.txt"_qs;
        QTest::newRow("OFX: libofx")
            << u"out.ofx"_qs
            << u"ofxdump out.ofx 2>/dev/null | grep -E '^ *(Account ID|Default Currency|Ledger "
               u"balance|Financial institution.s ID|Date posted|Total money|Name of payee|Extra "
               u"transaction)'"_qs
            << u"peer-libofx.txt"_qs;
        QTest::newRow("journal: hledger")
            << u"out.journal"_qs
            << u"hledger -f out.journal check && hledger -f out.journal balance --flat -N "
               u"-O csv && hledger -f out.journal register code:. -O csv | wc -l"_qs
            << u"peer-hledger.txt"_qs;
        QTest::newRow("Beancount: bean-check and its loader")
            << u"out.beancount"_qs
            << u"bean-check out.beancount && /usr/bin/python3 \"$PEERS/read_beancount.py\" "
               u"out.beancount"_qs
            << u"peer-beancount.txt"_qs;
    }

    void readsEveryTransaction()
    {
        QFETCH(QString, output);
        QFETCH(QString, reader);
        QFETCH(QString, expected);
        QFile::remove(FDir.filePath(output));
        // OFX leaves the brokerage account out, and says so (3).
        const int converted = Run(QStringLiteral(RAVELLE_EXECUTABLE),
                                  {u"-o"_qs, output, u"statement.ofx"_qs, u"mixed.qif"_qs})
                                  .ExitCode;
        QCOMPARE(converted, output.endsWith(u".ofx"_qs) ? 3 : 0);
        const TRun read = Run(u"/bin/sh"_qs, {u"-c"_qs, reader});
        QCOMPARE(read.ExitCode, 0);
        QCOMPARE(QString::fromUtf8(read.Output),
                 QString::fromUtf8(Contents(Data(u"export/"_qs + expected))));
    }

    // A lone investment account has its block, so that Finance::QIF takes its records and
    // its name, and every record its security and numbers.
    void loneInvestmentAccountInQif()
    {
        QFile::remove(FDir.filePath(u"lone.qif"_qs));
        QCOMPARE(Run(QStringLiteral(RAVELLE_EXECUTABLE),
                     {u"-o"_qs, u"lone.qif"_qs, u"investment-securities.qif"_qs})
                     .ExitCode,
                 0);
        const TRun read =
            Run(u"/bin/sh"_qs, {u"-c"_qs, u"perl \"$PEERS/read_qif.pl\" lone.qif"_qs});
        QCOMPARE(read.ExitCode, 0);
        const QList<QByteArray> lines = read.Output.split('\n');
        QCOMPARE(lines.value(0), QByteArray("account|Brokerage|Invst"));
        QCOMPARE(lines.value(1),
                 QByteArray("Type:Invst|03/10/2017|-129.95|||Buy||Acme Corp|12.5|10|4.95"));
    }

    // A workbook large enough to be made on two threads, in chunks compressed apart, reads
    // whole and in order.
    void largeWorkbookKeepsEveryRowInOrder()
    {
        constexpr int count = 30000;
        QFile qif(FDir.filePath(u"large.qif"_qs));
        QVERIFY(qif.open(QIODevice::WriteOnly));
        qif.write("!Type:Bank\n");
        for (int i = 1; i <= count; ++i)
            qif.write("D01/02/2020\nT-" + QByteArray::number(i) + ".25\nPPayee "
                      + QByteArray::number(i) + "\n^\n");
        qif.close();
        QFile::remove(FDir.filePath(u"large.xlsx"_qs));
        QCOMPARE(Run(QStringLiteral(RAVELLE_EXECUTABLE),
                     {u"--columns=payee,amount"_qs, u"large.qif"_qs, u"large.xlsx"_qs})
                     .ExitCode,
                 0);
        const TRun read = Run(
            u"/usr/bin/python3"_qs,
            {u"-c"_qs,
             u"import sys, openpyxl\n"
             u"sheet = openpyxl.load_workbook(sys.argv[1], read_only=True)['Transactions']\n"
             u"rows = list(sheet.iter_rows(min_row=2, values_only=True))\n"
             u"print(len(rows), rows == [(f'Payee {i}', -i - 0.25) for i in range(1, len(rows) + 1)])"_qs,
             u"large.xlsx"_qs});
        QCOMPARE(read.ExitCode, 0);
        QCOMPARE(read.Output, QByteArray::number(count) + " True\n");
    }

    // --columns chooses the workbook's columns as the CSV file's: typed cells, in the order
    // given, the filter over them alone.
    void workbookOfChosenColumns()
    {
        QFile::remove(FDir.filePath(u"chosen.xlsx"_qs));
        QCOMPARE(Run(QStringLiteral(RAVELLE_EXECUTABLE),
                     {u"--columns=payee,Date,AMOUNT"_qs, u"statement.ofx"_qs, u"chosen.xlsx"_qs})
                     .ExitCode,
                 0);
        const TRun read = Run(
            u"/bin/sh"_qs, {u"-c"_qs, u"/usr/bin/python3 \"$PEERS/read_xlsx.py\" chosen.xlsx"_qs});
        QCOMPARE(read.ExitCode, 0);
        const QList<QByteArray> lines = read.Output.split('\n');
        QCOMPARE(lines.value(0), QByteArray("sheet|Transactions|A2|A1:C8"));
        QCOMPARE(lines.value(2), QByteArray("text:Payee|text:Date|text:Amount"));
        QVERIFY2(lines.value(3).startsWith("text:"), lines.value(3).constData());
        QVERIFY2(lines.value(3).contains("|date:") && lines.value(3).contains("|number:"),
                 lines.value(3).constData());
    }
};

QTEST_GUILESS_MAIN(TestPeerReaders)
#include "TestPeerReaders.moc"
