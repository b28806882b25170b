// An OFX file that the program writes passes ofxtools, which checks every element against the
// type and length that OFX gives it and refuses the whole file on the first fault, and the
// program's own reader reads from it the facts that ofxtools reads: for the statement files of
// the tests, and for a statement with a hostile text put into one of its transactions.
#include "model/ParsedAccount.h"
#include "model/ParsedTransaction.h"
#include "output/Export.h"
#include "output/ExportValues.h"
#include "presentation/FilePresenter.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Either Read is true and Facts holds the lines, or Read is false and Error says why. The default
// values let PeerFacts name just the members that it sets.
struct TRead
{
    bool Read = false;
    QStringList Facts = {};
    QString Error = {};
};

// What ofxtools reads from the file, in the lines of tests/peers/ofxtools_facts.py.
TRead PeerFacts(const QString& fileName)
{
    QProcess process;
    // A copy of the test's own environment with PYTHONPATH set for the child process alone, so
    // Python finds ofxtools while everything else stays as it was.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"PYTHONPATH"_qs, QStringLiteral(RAVELLE_OFXTOOLS));
    process.setProcessEnvironment(environment);
    process.start(u"/usr/bin/python3"_qs,
                  {QStringLiteral(RAVELLE_PEERS "/ofxtools_facts.py"), fileName});
    // A time-out, a failed start and a crash are dealt with first, because the exit code means
    // something only after a normal exit.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {.Error = u"ofxtools did not finish"_qs};
    const QString error = QString::fromUtf8(process.readAllStandardError());
    if (process.exitCode() != 0)
        return {.Error = error.split(u'\n', Qt::SkipEmptyParts).value(-1, error)};
    return {
        .Read = true,
        .Facts =
            QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)};
}

// The same facts as the program reads them.
QStringList OwnFacts(const TItemListModel& list)
{
    // Gives a line for the statement and then one for each of its transactions. The lines are
    // compared as text with those of the script, so the order of the fields and the form of dates
    // and amounts must match it exactly.
    QStringList facts;
    const TParsedAccount* account = nullptr;
    for (int row = 0; row < list.Count(); ++row) {
        const TParsedTransaction& T = *list.Item(row).Transaction();
        // The statement line is written when the account differs from that of the row before: rows
        // of accounts A, A, B give statement, row, row, statement, row. Accounts are compared by
        // address, not by ID, and the list must keep the rows of an account together.
        if (T.Account() != account) {
            account = T.Account();
            QString balance;
            AppendMoney(balance, account->Balance());
            facts << QStringList{u"statement"_qs, account->GetAccountID(), account->Currency(),
                                 balance}
                         .join(u'|');
        }
        QString date, amount;
        AppendIsoDate(date, T.Date());
        AppendMoney(amount, T.Amount());
        facts << QStringList{date, amount, T.Reference(), T.CheckNum(), T.Payee(), T.Memo()}.join(
            u'|');
    }
    return facts;
}

} // namespace

// Both tests end in WriteAndCompare(), which exports, lets ofxtools read the file and compares its
// facts with those of the program's own reader. They differ in where the rows come from: statement
// files as they are, or one statement with a single field changed.
class TestOfxStrictReader : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir FDir;
    std::unique_ptr<TScopedAccounts> FAccounts;
    // Fixes the time that the exporter sees, so that the files do not depend on when the test
    // runs.
    std::unique_ptr<TScopedClock> FClock;

    // The caller has to keep the returned presenter for as long as it uses references to its
    // transactions.
    static std::unique_ptr<TParsedFilePresenter> Loaded(const QStringList& files)
    {
        auto presenter = std::make_unique<TParsedFilePresenter>();
        presenter->LoadFiles(files);
        return presenter;
    }

    // Writes the presenter's rows as OFX and checks the file with both readers.
    TExportResult WriteAndCompare(TParsedFilePresenter& presenter)
    {
        const QString file = FDir.filePath(u"out.ofx"_qs);
        const TExportResult result =
            ExportList(presenter, {.Format = TExportFormat::Ofx, .FileName = file});
        if (!result.Written)
            qFatal("not written: %s", qPrintable(result.Message));
        // A refusal is logged here with the reader's message, since the check below would say no
        // more than that Read is false.
        const TRead peer = PeerFacts(file);
        if (!peer.Read)
            qWarning("ofxtools: %s", qPrintable(peer.Error));
        // QVERIFY and QCOMPARE leave the enclosing function with a plain return, which cannot be
        // used in a method that returns a value, so they stand in a lambda. A failure is recorded
        // and ends the lambda alone; the caller still gets the result and goes on.
        [&] {
            QVERIFY(peer.Read);
            // Without this, two readers that both found nothing would count as agreeing.
            QVERIFY(!peer.Facts.isEmpty());
            QCOMPARE(OwnFacts(Loaded({file})->Transactions()), peer.Facts);
        }();
        return result;
    }

private slots:
    void initTestCase()
    {
        // A skip in initTestCase() skips all the tests of the class, so a machine without ofxtools
        // reports no failures.
        if (!QDir(QStringLiteral(RAVELLE_OFXTOOLS "/ofxtools")).exists())
            QSKIP("ofxtools is not where RAVELLE_OFXTOOLS_DIR points");
        QVERIFY(QDir::setCurrent(QStringLiteral(RAVELLE_TEST_DATA)));
    }

    void init()
    {
        FAccounts = std::make_unique<TScopedAccounts>();
        FClock =
            std::make_unique<TScopedClock>(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC));
    }

    void cleanup()
    {
        // Released in the reverse of the order in which init() made them.
        FClock.reset();
        FAccounts.reset();
    }

    void statementFilesOfTheTests_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::newRow("OFX and QIF, four accounts")
            << QStringList{u"export/statement.ofx"_qs, u"export/mixed.qif"_qs};
        // The path serves as the name of the row, so a failure names its file.
        for (const char* file :
             {"ofx/checking-sgml.ofx", "ofx/checking-xml.ofx", "ofx/two-statements.ofx",
              "ofx/long-statement.ofx", "ofx/cdata-values.ofx", "ofx/decimal-comma.ofx",
              "qif/bank-splits.qif", "qif/ccard-accounts.qif", "qif/currency-codes.qif",
              "qif/guessed-values.qif", "cli/quoting.ofx", "cli/formulas.ofx"})
            QTest::newRow(file) << QStringList{QString::fromLatin1(file)};
    }

    void statementFilesOfTheTests()
    {
        QFETCH(QStringList, files);
        const auto presenter = Loaded(files);
        // Makes sure that the files were found and read before anything is written from them.
        QVERIFY(presenter->Transactions().Count() > 0);
        WriteAndCompare(*presenter);
    }

    // A text that OFX cannot hold as it is is cut to the element's length, or cleaned of the
    // characters that readers refuse, and the result's note says so.
    void hostileTexts_data()
    {
        // The column field picks the setter that gets the text, and fitted says whether the export
        // must report in its note that it changed something.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fitted");
        const QString long300 = QString(300, u'm');
        // The literal is split because a hexadecimal escape takes in all the hex digits that
        // follow, and B would be one of them.
        QTest::newRow("a control character in the payee") << u"payee"_qs
                                                          << u"A\x01"
                                                             "B"_qs
                                                          << true;
        QTest::newRow("a tab and a line break in the memo") << u"memo"_qs << u"a\tb\nc"_qs << true;
        QTest::newRow("DEL and a C1 control") << u"payee"_qs << u"x\x7f\u0085y"_qs << true;
        QTest::newRow("half of a surrogate pair") << u"memo"_qs << u"a\xd800z"_qs << true;
        QTest::newRow("a non-character") << u"payee"_qs << u"a\uffffz"_qs << true;
        QTest::newRow("a memo of 300") << u"memo"_qs << long300 << true;
        // NAME holds 32 characters and this payee has 40, but the rest goes into the memo. Nothing
        // is lost, so no note is due, unlike the payee of 300 below.
        QTest::newRow("a payee of 40 goes on in the memo")
            << u"payee"_qs << u"Northern Electric & Gas Company Ltd <ok>"_qs << false;
        QTest::newRow("a payee of 300") << u"payee"_qs << long300 << true;
        // The emoji takes two UTF-16 units, the 32nd and 33rd, so a plain cut at 32 would split
        // the pair.
        QTest::newRow("an emoji where NAME ends")
            << u"payee"_qs << QString(31, u'p') + u"\U0001F600 rest"_qs << false;
        // Sixteen characters are too many for a check number and twelve are not, so this row
        // expects a note and the next does not.
        QTest::newRow("a check number of 16") << u"check"_qs << u"1234567890123456"_qs << true;
        QTest::newRow("a check number of 12") << u"check"_qs << u"123456789012"_qs << false;
        QTest::newRow("an ID of 300") << u"id"_qs << QString(300, u'i') << true;
        QTest::newRow("a bank ID of 12") << u"bank"_qs << u"123456789012"_qs << true;
        QTest::newRow("an account of 30") << u"account"_qs << QString(30, u'7') << true;
        // Turning a sign or small letters into the currency's code is not reported; a currency
        // that has no code is, as in the row for Gold.
        QTest::newRow("the euro sign") << u"currency"_qs << u"\u20ac"_qs << false;
        QTest::newRow("a currency in small letters") << u"currency"_qs << u"chf"_qs << false;
        QTest::newRow("no currency OFX knows") << u"currency"_qs << u"Gold"_qs << true;
        // Markup is escaped, not removed, so the text stays whole and there is no note.
        QTest::newRow("markup and references") << u"payee"_qs << u"&amp; <b> &#1; ]]>"_qs << false;
    }

    void hostileTexts()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, fitted);
        const auto presenter = Loaded({u"export/statement.ofx"_qs});
        TParsedTransaction& T = *presenter->Transactions().Item(0).Transaction();
        TParsedAccount& account = *T.Account();
        // Currency is what remains for the last branch, so a new name in the table needs a branch
        // of its own above it.
        if (field == u"payee"_qs)
            T.SetPayee(text);
        else if (field == u"memo"_qs)
            T.SetMemo(text);
        else if (field == u"check"_qs)
            T.SetCheckNum(text);
        else if (field == u"id"_qs)
            T.SetReference(text);
        else if (field == u"bank"_qs)
            account.SetBankID(text);
        else if (field == u"account"_qs)
            account.SetAccountID(text);
        else
            account.SetCurrency(text);
        const TExportResult result = WriteAndCompare(*presenter);
        // Checked in both directions: a note must appear when the text was fitted, and must not
        // when it was kept.
        QCOMPARE(!result.Note.isEmpty(), fitted);
    }
};

QTEST_GUILESS_MAIN(TestOfxStrictReader)
#include "TestOfxStrictReader.moc"
