// The ISO 20022 reader: statements (camt.053), account reports (camt.052) and notifications
// (camt.054) of any version, on our own small files and on real files read in place.
#include "model/ParsedAccount.h"
#include "model/ParsedTransaction.h"
#include "output/ExportValues.h"
#include "platform/UserTexts.h"
#include "readers/CamtParser.h"
#include "readers/TextFileReader.h"
#include "support/MoneyValues.h"
#include "support/ReaderRun.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

namespace {

// The macro has to be a string literal, because it joins with the literal after it at compile
// time. The path ends in a slash, so the tests append a bare file name.
const QString Fixtures = QStringLiteral(RAVELLE_TEST_DATA "/camt/");

// The lines as the program reads them from the file: decoded as any statement is.
TTextLines LinesOf(const QString& path)
{
    QFile file(path);
    // qFatal ends the whole test program. A check such as QVERIFY could not stand here: it leaves
    // with a plain return, and this function has to return lines.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing file: %s", qPrintable(path));
    // The bytes go in undecoded, so the row on the ISO-8859-1 file covers the choice of the
    // encoding as well as the reader.
    return DecodeTextLines(file.readAll());
}

// Hands the lines over one at a time, also to a reader that asks for many: the XML then
// arrives in pieces, as from a large file.
class TLineByLineSource final : public TLineSource
{
public:
    explicit TLineByLineSource(const TTextLines& lines)
        : FLines(lines)
    {
    }
    bool Next(QStringView& line) override { return FLines.Next(line); }
    // Gives one line for each call, although the interface lets a source hand over a larger block.
    // The view points into FLine, so it is good only until the next call or the end of this
    // object.
    bool NextLines(QStringView& text) override
    {
        if (!FLines.Next(text))
            return false;
        // The copy must be a member: a local string would be gone by the time the caller reads the
        // view. The line break is added so that words on either side of a line end do not run
        // together.
        FLine = text.toString() + u'\n';
        text = FLine;
        return true;
    }
    // Only the wrapped source has a position to reset; FLine is overwritten by the next NextLines
    // call.
    void Rewind() override { FLines.Rewind(); }

private:
    TTextLinesSource FLines;
    QString FLine;
};

// A run of the reader over a file; a refusal's message is kept.
struct TCamtRun
{
    // Null after a refusal, and then Refusal holds the message. After a successful read it is the
    // other way round: Run is set and Refusal stays empty.
    std::unique_ptr<TReaderRun> Run;
    QString Refusal;

    explicit TCamtRun(const QString& path)
    {
        // Only a refusal is turned into text. Another exception leaves the constructor and fails
        // the test that started the run.
        try {
            Run = std::make_unique<TReaderRun>(&TCamtParser::ParseLines, LinesOf(path), path);
        } catch (const TCamtRefusal& refusal) {
            // The message is taken as local 8-bit text, so refused() can match it only while the
            // parser encodes it the same way.
            Refusal = QString::fromLocal8Bit(refusal.what());
        }
    }
    // For tests that expect the file to load: a refusal ends the program with its message, so no
    // test goes on with a null Run. The reference is valid as long as this object lives.
    const TReaderRun& Read() const
    {
        if (!Run)
            qFatal("refused: %s", qPrintable(Refusal));
        return *Run;
    }
};

// Dates are compared as text, so the tables can hold plain strings and a failed check prints a
// readable day.
QString DayText(TDate date)
{
    return IsoDateOrNone(date);
}

} // namespace

// Qt Test pairs a function with the table its _data twin fills, and calls it once for each table
// row. QFETCH and QTEST find the columns by name and type, so a renamed or retyped column has to
// change in both functions.
class TestCamtParser : public QObject
{
    Q_OBJECT

private slots:
    // Row by row: what each element of an entry becomes.
    void rows_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("settleDate");
        QTest::addColumn<TMoney>("amount");
        QTest::addColumn<QString>("payee");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("type");
        QTest::addColumn<TMoney>("balance");
        const QString stmt = u"statement-053.xml"_qs, rpt = u"report-052-v08.xml"_qs;
        // The balance column runs on from row to row. 3500.12345 after a credit of 2500.12345
        // means the statement opened at 1000; the debits of 60, 70 and 30 then give 3440.12345,
        // 3370.12345 and 3340.12345.
        QTest::newRow("credit: the debtor, Ustrd parts joined, the bank's reference, five decimals")
            << stmt << 0 << u"2024-03-04"_qs << u"2024-03-05"_qs << Money(u"2500.12345")
            << u"Acme GmbH"_qs << u"Salary March 2024 staff no 42 SEPA credit transfer"_qs
            << u"BANKREF-1"_qs << u"CREDIT"_qs << Money(u"3500.12345");
        QTest::newRow("debit: the ultimate creditor, creditor reference, end-to-end ID")
            << stmt << 1 << u"2024-03-10"_qs << u"2024-03-10"_qs << Money(-60)
            << u"Insurance Holding"_qs << u"RF18539007547034 Direct debit"_qs << u"E2E-INSURANCE"_qs
            << u"DEBIT"_qs << Money(u"3440.12345");
        // One entry with two details becomes rows 2 and 3 with the same dates. A detail without a
        // reference of its own gets the entry's with its number added, here BATCH-7 and 1; the
        // next one keeps its end-to-end ID.
        QTest::newRow("batch: the first detail's own amount, the entry's reference numbered")
            << stmt << 2 << u"2024-03-15"_qs << u"2024-03-15"_qs << Money(-70) << u"Landlord Ltd"_qs
            << u"Rent share"_qs << u"BATCH-7/1"_qs << u"DEBIT"_qs << Money(u"3370.12345");
        QTest::newRow("batch: the instructed amount, the detail's end-to-end ID")
            << stmt << 3 << u"2024-03-15"_qs << u"2024-03-15"_qs << Money(-30) << u"City Power"_qs
            << u"Power bill"_qs << u"E2E-POWER"_qs << u"DEBIT"_qs << Money(u"3340.12345");
        // Had the pending 5.5 been counted, the balance would read 3334.62345 instead of repeating
        // that of the row before.
        QTest::newRow("pending: last, not counted into the balance")
            << stmt << 4 << u"2024-03-31"_qs << u"2024-03-31"_qs << Money(u"-5.5") << QString()
            << u"Card payment Bakery"_qs << QString() << u"PENDING"_qs << Money(u"3340.12345");
        // 150 after a credit of 200 means that counting began at -50, the previous closing
        // balance.
        QTest::newRow("report: party under Pty, detail's reference, from the previous closing")
            << rpt << 0 << u"2024-05-02"_qs << u"2024-05-03"_qs << Money(200) << u"Hans Muster"_qs
            << QString() << u"CH-REF-9"_qs << u"CREDIT"_qs << Money(150);
        // The 20 is not taken off: the balance stays at the 150 of the row before, as it does for
        // a pending entry.
        QTest::newRow("report: information only, dated by its value date")
            << rpt << 1 << u"2024-05-06"_qs << u"2024-05-06"_qs << Money(-20) << QString()
            << QString() << QString() << u"INFO"_qs << Money(150);
        // Row numbers run through the whole file, so row 2 is the first one of the second account.
        // Its balance stays 0; 1.5 would mean that counting had started from an assumed zero.
        QTest::newRow("report: a second account")
            << rpt << 2 << u"2024-05-07"_qs << u"2024-05-07"_qs << Money(u"1.5") << QString()
            << u"Interest"_qs << QString() << u"CREDIT"_qs << Money(0);
        QTest::newRow("notification in ISO-8859-1")
            << u"notification-054-latin1.xml"_qs << 0 << u"2024-06-01"_qs << u"2024-06-01"_qs
            << Money(u"-12.3") << u"B\u00e4ckerei Gro\u00df"_qs
            << u"Br\u00f6tchen f\u00fcr J\u00fcrgen"_qs << QString() << u"DEBIT"_qs << Money(0);
    }

    void rows()
    {
        QFETCH(QString, file);
        QFETCH(int, row);
        const TCamtRun run(Fixtures + file);
        // The index is the place in the order of delivery, counted from 0 over all accounts of the
        // file.
        const TParsedTransaction* T = run.Read()[size_t(row)];
        QTEST(DayText(T->Date()), "date");
        QTEST(DayText(T->SettleDate()), "settleDate");
        QTEST(T->Amount(), "amount");
        QTEST(T->Payee(), "payee");
        QTEST(T->Memo(), "memo");
        QTEST(T->Reference(), "id");
        QTEST(T->TransType(), "type");
        QTEST(T->Balance(), "balance");
    }

    // The statement's account, and its ledger balance: the closing balance, else the
    // opening one with the booked entries.
    void accounts_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("accounts");
        QTest::newRow("statement")
            << u"statement-053.xml"_qs
            << QStringList{u"DE89370400440532013000 EUR Erika Mustermann COBADEFFXXX camt.053 "
                           u"3340.12345 rows 5"_qs};
        // Empty fields still take their separator. With neither owner name nor bank ID, three
        // blanks stand between CHF and camt.052.
        QTest::newRow("two reports, prefixed, namespace a little off")
            << u"report-052-v08.xml"_qs
            << QStringList{u"0012345678 CHF   camt.052 150 rows 2"_qs,
                           u"CH9300762011623852957 CHF   camt.052 0 rows 1"_qs};
        QTest::newRow("notification")
            << u"notification-054-latin1.xml"_qs
            << QStringList{u"AT611904300234573201 EUR   camt.054 0 rows 1"_qs};
    }

    void accounts()
    {
        QFETCH(QString, file);
        const TCamtRun run(Fixtures + file);
        QStringList accounts;
        // Joins ID, currency, name, bank ID, raw type, balance and row count into one text, so a
        // single comparison covers the number of accounts, their order and their fields.
        for (const TParsedAccount* account : run.Read().Accounts)
            accounts.append(QStringList{account->AccountID(), account->Currency(),
                                        account->AccountName(), account->BankID(),
                                        account->AccountRawType(), account->Balance().ToString(),
                                        u"rows"_qs, QString::number(account->Transactions().size())}
                                .join(u' '));
        QTEST(accounts, "accounts");
        // The parser's return value has to equal the number of transactions it handed over, over
        // all accounts together.
        QCOMPARE(run.Read().Result, int(run.Read().Delivered.size()));
        QVERIFY(run.Read().Report.IsEmpty());
    }

    // A file the reader cannot take is refused whole, with its name and the reason.
    void refused_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        QTest::newRow("truncated")
            << u"truncated.xml"_qs << UserText(TUserText::CamtTruncated).arg(35);
        // A foreign XML file and a camt file without a statement get the same reason; the reader
        // does not tell them apart.
        QTest::newRow("not camt") << u"not-camt.xml"_qs << UserText(TUserText::CamtNoStatement);
        QTest::newRow("no statement")
            << u"no-statement.xml"_qs << UserText(TUserText::CamtNoStatement);
        QTest::newRow("entity declarations")
            << u"entity-declarations.xml"_qs << UserText(TUserText::CamtDeclarations);
        QTest::newRow("deep nesting")
            << u"deep-nesting.xml"_qs << UserText(TUserText::CamtTooDeep).arg(64);
        // The two arguments fill the message in order, the number first and then the XML error's
        // own sentence. The whole text is compared, so a change in that wording fails this row.
        QTest::newRow("broken tag") << u"broken-tag.xml"_qs
                                    << UserText(TUserText::CamtBrokenXml)
                                           .arg(3)
                                           .arg(u"Opening and ending tag mismatch."_qs);
    }

    void refused()
    {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        // Counted before the run, because the list is shared by the whole program. A refusal must
        // not leave a half-built account in it.
        const int accountsBefore = ParsedAccountList::Count();
        const TCamtRun run(Fixtures + file);
        // Both values go in with one arg call, so a percent sign in the path is not taken for a
        // place marker. Had the file loaded, Refusal would be empty and this check would fail.
        QCOMPARE(run.Refusal, UserText(TUserText::CamtRefused).arg(Fixtures + file, reason));
        QCOMPARE(ParsedAccountList::Count(), accountsBefore);
    }

    // The XML arriving line by line reads as it does whole.
    void readsInPieces()
    {
        const QString path = Fixtures + u"statement-053.xml"_qs;
        const TTextLines lines = LinesOf(path);
        TLineByLineSource source(lines);
        std::vector<TParsedTransaction*> delivered;
        const TScopedAccounts accounts;
        // The parser is called directly, since TCamtRun hands over whole lines and takes no
        // source. Only the transaction callback is set.
        const int count = TCamtParser::ParseLines(
            source, path, {.Transaction = [&](TParsedTransaction* T) { delivered.push_back(T); }});
        QCOMPARE(count, 5);
        // The third row comes from the first detail of the batch, so its payee is found only if
        // the nesting of elements survives the breaks between pieces.
        QCOMPARE(delivered.at(2)->Payee(), u"Landlord Ltd"_qs);
    }

    // A text longer than any camt text is cut: what a file holds does not decide the memory.
    void cutsAnEndlessText()
    {
        const QString text =
            u"<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><BkToCstmrStmt>"
            u"<Stmt><Ntry><Amt Ccy=\"EUR\">1</Amt><AddtlNtryInf>"_qs
            + QString(100000, u'x')
            + u"</AddtlNtryInf></Ntry></Stmt></BkToCstmrStmt></Document>"_qs;
        const TReaderRun run(&TCamtParser::ParseLines, TTextLines(text), u"long.xml"_qs);
        // 64 * 1024 is 65536, so 34464 of the 100000 characters are dropped. The exact size shows
        // that the text is cut rather than emptied, and that the row is still delivered.
        QCOMPARE(run[0]->Memo().size(), 64 * 1024);
    }

    // Real statements of banks and of other programs' tests, read where they lie: rows, the
    // first and last day, one row's payee and amount, the ledger balance of the first
    // account.
    void realFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("firstDay");
        QTest::addColumn<QString>("lastDay");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("payee");
        QTest::addColumn<TMoney>("amount");
        QTest::addColumn<TMoney>("balance");
        QTest::newRow("053: a debit to the creditor")
            << u"camt_parser__053_valid_example.xml"_qs << 5 << u"2013-12-27"_qs << u"2013-12-27"_qs
            << 0 << u"Testkonto Nummer 2"_qs << Money(-2) << Money(u"23.06");
        // The first and last day follow the order of delivery, not the calendar, so here the first
        // is the later one.
        QTest::newRow("053 version 4, newest first")
            << u"camt_parser__053_valid_example_v4.xml"_qs << 32 << u"2016-04-30"_qs
            << u"2016-04-10"_qs << 0 << QString() << Money(-24) << Money(u"322689.77");
        QTest::newRow("053 version 8")
            << u"camt_parser__053_valid_example_v8.xml"_qs << 3 << u"2023-06-20"_qs
            << u"2023-06-20"_qs << 2 << u"DHL Express (Schweiz) AG"_qs << Money(u"-20.97")
            << Money(u"84515.25");
        QTest::newRow("053 with an entry without details")
            << u"camt_parser__053_valid_example_with_batch.xml"_qs << 3 << u"2019-05-21"_qs
            << u"2019-06-18"_qs << 2 << u"Bedrijf BV"_qs << Money(5000) << Money(u"23038.2");
        QTest::newRow("054: a batch of two credits")
            << u"camt_parser__054_valid_example.xml"_qs << 5 << u"2016-04-10"_qs << u"2016-04-10"_qs
            << 1 << u"Bernasconi Maria"_qs << Money(9) << Money(0);
        QTest::newRow("052 version 4: pending")
            << u"genkgo__camt052.v4.xml"_qs << 1 << u"2007-10-18"_qs << u"2007-10-18"_qs << 0
            << u"UNIFITS GmbH"_qs << Money(u"-200000") << Money(0);
        // The balance is that of the first account, whichever row is picked for the payee and the
        // amount.
        QTest::newRow("two statements")
            << u"genkgo__camt053.v2.multi.statement.xml"_qs << 2 << u"2014-12-31"_qs
            << u"2014-12-31"_qs << 1 << u"Company Name 2"_qs << Money(-7) << Money(27);
        // The row keeps the entry's amount. Splitting it by details would give rows whose amounts
        // are not in the account's currency.
        QTest::newRow("054 version 8: details in another currency stay one row")
            << u"genkgo__camt054.v8.xml"_qs << 1 << u"2007-10-18"_qs << u"2007-10-18"_qs << 0
            << u"Example Creditor 3 - V1"_qs << Money(u"-200000") << Money(0);
    }

    void realFiles()
    {
        QFETCH(QString, file);
        const QString path = QStringLiteral(RAVELLE_REAL_FILES "/camt/") + file;
        // In a test with a table QSKIP leaves only the current row, so one absent file does not
        // stop the others.
        if (!QFile::exists(path))
            QSKIP("the real statements are not on this machine");
        const TCamtRun run(path);
        const TReaderRun& read = run.Read();
        // This check has to stay first. QTEST returns on a mismatch, so front(), back() and the
        // index below are reached only with the expected number of rows, which is at least one and
        // above the picked index.
        QTEST(int(read.Delivered.size()), "rows");
        QTEST(DayText(read.Delivered.front()->Date()), "firstDay");
        QTEST(DayText(read.Delivered.back()->Date()), "lastDay");
        QFETCH(int, row);
        QTEST(read[size_t(row)]->Payee(), "payee");
        QTEST(read[size_t(row)]->Amount(), "amount");
        QTEST(read.Accounts.front()->Balance(), "balance");
    }

    // Every real camt file loads, or is refused with a reason; none crashes the reader.
    void everyRealFileLoadsOrIsRefused()
    {
        const QDir folder(QStringLiteral(RAVELLE_REAL_FILES "/camt"));
        if (!folder.exists())
            QSKIP("the real statements are not on this machine");
        int loaded = 0, refused = 0;
        for (const QString& name : folder.entryList({u"*.xml"_qs}, QDir::Files)) {
            const TCamtRun run(folder.filePath(name));
            if (run.Run) {
                ++loaded;
            } else {
                ++refused;
                // A refusal passes only if its message names the file.
                QVERIFY2(run.Refusal.contains(name), qPrintable(name));
            }
        }
        qInfo("%d real camt files loaded, %d refused", loaded, refused);
        // Without this a reader that refuses everything would pass. An empty folder fails here
        // too.
        QVERIFY(loaded > 0);
    }
};

// Runs the tests without a GUI application. The moc file has to be included below, because the
// class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCamtParser)
#include "TestCamtParser.moc"
