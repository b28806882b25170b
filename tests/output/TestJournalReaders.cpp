// hledger, ledger and Beancount read back from the program's journals what the statement
// said: the payee, the memo and the transaction's ID of a transaction with a hostile text,
// each once, with no tag, status or code that the text did not have. Where a format cannot
// carry a character where it stands, the character written is the look-alike that
// docs/formats.md names.
#include "model/ParsedAccount.h"
#include "model/ParsedTransaction.h"
#include "output/Export.h"
#include "presentation/FilePresenter.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The entries of one reader whose first field (the ID) is id.
QList<QStringList> EntriesOf(const QJsonObject& read, const QString& reader, const QString& id)
{
    // All matches are collected, not just the first, so a transaction that a reader sees twice
    // fails the caller's comparison with a list of one. A reader missing from the object gives an
    // empty list.
    QList<QStringList> found;
    for (const QJsonValue& entry : read.value(reader).toArray()) {
        QStringList fields;
        for (const QJsonValue& field : entry.toArray())
            fields << field.toString();
        if (fields.value(0) == id)
            found << fields;
    }
    return found;
}

} // namespace

// Each test loads the same statement, changes it in memory, exports it with Write() and lets
// outside programs judge the file. Files in FDir keep their names from row to row, so each row
// replaces those of the row before.
class TestJournalReaders : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir FDir;
    // Made anew before each data row and released after it, when the presenter, a local of the
    // test, is already gone.
    std::unique_ptr<TScopedAccounts> FAccounts;

    // Returns the path, so that calls can be nested in the arguments of Read(). A failed export
    // ends the program at once: going on could hand the readers the file of an earlier row.
    QString Write(TParsedFilePresenter& presenter, TExportFormat format, const QString& name)
    {
        const QString file = FDir.filePath(name);
        if (!ExportList(presenter, {.Format = format, .FileName = file}).Written)
            qFatal("not written: %s", qPrintable(file));
        return file;
    }

    // Gives both files to one run of the script and returns the JSON object it prints. Output that
    // is not a JSON object yields an empty one, which the caller has to check for.
    static QJsonObject Read(const QString& journal, const QString& beancount)
    {
        QProcess process;
        process.start(u"/usr/bin/python3"_qs,
                      {QStringLiteral(RAVELLE_PEERS "/read_journals.py"), journal, beancount});
        // False also when Python cannot be started. This is no more than a warning, to put the
        // script's own message in the log; the test fails later, on the result.
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            qWarning("%s", process.readAllStandardError().constData());
        return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    }

private slots:
    // The tests name their input relative to the data folder, such as export/statement.ofx.
    void initTestCase() { QVERIFY(QDir::setCurrent(QStringLiteral(RAVELLE_TEST_DATA))); }

    void init() { FAccounts = std::make_unique<TScopedAccounts>(); }

    void cleanup() { FAccounts.reset(); }

    // The first three columns go into the transaction and the last four are what the journal
    // readers must give back. Beancount has no columns of its own, because it must return the
    // input unchanged.
    void hostileTexts_data()
    {
        QTest::addColumn<QString>("payee");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("id");
        // What hledger and ledger read (ledger names an empty payee its own way).
        QTest::addColumn<QString>("journalPayee");
        QTest::addColumn<QString>("ledgerPayee");
        QTest::addColumn<QString>("journalMemo");
        QTest::addColumn<QString>("journalId");
        const QString plain = u"Corner Market"_qs;
        // The one row where the two journal readers differ, and the reason why each has its own
        // payee column.
        QTest::newRow("an empty payee") << QString() << u"a memo"_qs << u"E1"_qs << QString()
                                        << u"<Unspecified payee>"_qs << u"a memo"_qs << u"E1"_qs;
        // In a journal a star or an exclamation mark before the payee is a status, and text in
        // round brackets is a code. This row and the next two check that such a payee is still
        // read as a payee.
        QTest::newRow("a payee of stars")
            << u"****"_qs << u"m"_qs << u"S1"_qs << u"****"_qs << u"****"_qs << u"m"_qs << u"S1"_qs;
        QTest::newRow("a payee like a pending mark")
            << u"! urgent"_qs << u"m"_qs << u"S2"_qs << u"! urgent"_qs << u"! urgent"_qs << u"m"_qs
            << u"S2"_qs;
        QTest::newRow("a payee like a code")
            << u"(123) Shop"_qs << u"m"_qs << u"S3"_qs << u"(123) Shop"_qs << u"(123) Shop"_qs
            << u"m"_qs << u"S3"_qs;
        // A word with a colon directly after it would be a tag in a journal comment, so the colon
        // is written as U+A789.
        QTest::newRow("a memo like a tag")
            << plain << u"Transfer: to savings"_qs << u"T1"_qs << plain << plain
            << u"Transfer\uA789 to savings"_qs << u"T1"_qs;
        QTest::newRow("a memo that adds an ID")
            << plain << u"note, fitid: EVIL"_qs << u"T2"_qs << plain << plain
            << u"note, fitid\uA789 EVIL"_qs << u"T2"_qs;
        // The colon at the start stays, since no word comes before it; those after a and b are
        // replaced. Of the square brackets only the opening ones change, which is enough to stop
        // them being read as dates.
        QTest::newRow("a memo of ledger tags and a date")
            << plain << u":a:b: [2020-01-01] [=2020/01/01]"_qs << u"T3"_qs << plain << plain
            << u":a\uA789b\uA789 \uFF3B2020-01-01] \uFF3B=2020/01/01]"_qs << u"T3"_qs;
        // A semicolon changes in the payee, where it could begin a comment, and stands in the
        // memo.
        QTest::newRow("semicolons")
            << u"A; B  ;C"_qs << u"x; y  ;z"_qs << u"T4"_qs << u"A\uFF1B B  \uFF1BC"_qs
            << u"A\uFF1B B  \uFF1BC"_qs << u"x; y  ;z"_qs << u"T4"_qs;
        QTest::newRow("a comma in the ID")
            << plain << u"m"_qs << u"A,1"_qs << plain << plain << u"m"_qs << u"A,1"_qs;
        // Only the closing bracket is replaced, by U+FF09; the opening one and the quotes stand.
        QTest::newRow("brackets and quotes in the ID")
            << plain << u"m"_qs << u"(x) \"q\""_qs << plain << plain << u"m"_qs
            << u"(x\uFF09 \"q\""_qs;
        // The counterpart of the tag rows: a colon at the start or after a space follows no word,
        // so the memo keeps both, and a payee may hold any colon.
        QTest::newRow("a colon at the start and after a space")
            << u"a: b"_qs << u": b :c"_qs << u"T5"_qs << u"a: b"_qs << u"a: b"_qs << u": b :c"_qs
            << u"T5"_qs;
        QTest::newRow("quotes and not ASCII")
            << u"Caf\u00e9 \"Z\u00fcrich\""_qs << u"\U0001F600 'x'"_qs << u"T6"_qs
            << u"Caf\u00e9 \"Z\u00fcrich\""_qs << u"Caf\u00e9 \"Z\u00fcrich\""_qs
            << u"\U0001F600 'x'"_qs << u"T6"_qs;
    }

    void hostileTexts()
    {
        QFETCH(QString, payee);
        QFETCH(QString, memo);
        QFETCH(QString, id);
        QFETCH(QString, journalPayee);
        QFETCH(QString, ledgerPayee);
        QFETCH(QString, journalMemo);
        QFETCH(QString, journalId);
        TParsedFilePresenter presenter;
        presenter.LoadFiles({u"export/statement.ofx"_qs});
        // A reference into the presenter's list, so the changes below are in both exports.
        TParsedTransaction& T = *presenter.Transactions().Item(0).Transaction();
        T.SetPayee(payee);
        T.SetMemo(memo);
        T.SetReference(id);
        const QJsonObject read =
            Read(Write(presenter, TExportFormat::Journal, u"out.journal"_qs),
                 Write(presenter, TExportFormat::Beancount, u"out.beancount"_qs));
        // Stops here if the script gave nothing, since an empty object would also pass the two
        // checks for tags at the end.
        QVERIFY(!read.isEmpty());
        // Exactly one entry may carry the ID, with the texts in their journal form.
        QCOMPARE(EntriesOf(read, u"hledger"_qs, journalId),
                 QList<QStringList>({{journalId, journalPayee, journalMemo}}));
        QCOMPARE(EntriesOf(read, u"ledger"_qs, journalId),
                 QList<QStringList>({{journalId, ledgerPayee, journalMemo}}));
        // Looked up by the ID as it was put in, not by its journal form.
        QCOMPARE(EntriesOf(read, u"beancount"_qs, id), QList<QStringList>({{id, payee, memo}}));
        QCOMPARE(read.value(u"hledger tags"_qs).toArray(), QJsonArray());
        QCOMPARE(read.value(u"ledger tags"_qs).toArray(), QJsonArray());
    }

    // Every currency becomes a commodity that bean-check takes: an ISO code for a code or
    // a sign of one, else its letters and digits in capitals, at most 24 of them.
    void beancountCommodities_data()
    {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("commodity");
        QTest::newRow("the euro sign") << u"\u20ac"_qs << u"EUR"_qs;
        QTest::newRow("a code in small letters") << u"chf"_qs << u"CHF"_qs;
        // The space is dropped and the letters are joined.
        QTest::newRow("a name") << u"Gold bars"_qs << u"GOLDBARS"_qs;
        QTest::newRow("longer than 24") << QString(30, u'k') << QString(24, u'K');
        // A commodity has to begin with a letter, so CUR goes in front: 1x becomes CUR1X. The next
        // two rows get the same prefix, one because nothing of the sign is left to use, the other
        // because a single letter is too short.
        QTest::newRow("a digit first") << u"1x"_qs << u"CUR1X"_qs;
        QTest::newRow("a sign of no one currency") << u"\u20bf"_qs << u"CUR"_qs;
        QTest::newRow("one letter") << u"q"_qs << u"CURQ"_qs;
    }

    void beancountCommodities()
    {
        QFETCH(QString, currency);
        QFETCH(QString, commodity);
        TParsedFilePresenter presenter;
        presenter.LoadFiles({u"export/statement.ofx"_qs});
        // Rows that share an account set it more than once, which does no harm. Afterwards every
        // account in the list has the currency under test.
        for (int row = 0; row < presenter.Transactions().Count(); ++row)
            presenter.Transactions().Item(row).Transaction()->Account()->SetCurrency(currency);
        const QString file = Write(presenter, TExportFormat::Beancount, u"money.beancount"_qs);
        QProcess check;
        check.start(u"bean-check"_qs, {file});
        // Also false when bean-check is not installed, so the test then fails and is not skipped.
        QVERIFY(check.waitForFinished(60000));
        QVERIFY2(check.exitCode() == 0, check.readAllStandardError().constData());
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The amount before it and the line break after it pin the commodity down: a name of 25
        // letters would not match the one cut to 24.
        QVERIFY(written.readAll().contains(" -87.42 " + commodity.toLatin1() + '\n'));
    }
};

QTEST_GUILESS_MAIN(TestJournalReaders)
#include "TestJournalReaders.moc"
