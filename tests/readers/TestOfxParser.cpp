/*
 * Runs the OFX reader over fixture files and short texts written in the tests, and checks the
 * accounts, transactions, balances and reports that come out. Most tests build a TParse, which
 * reads its input on construction and keeps the delivered transactions, accounts, load modes and
 * report for the checks. Larger comparisons turn the transactions into text first, with Describe
 * for the fields and CsvLines for the exported line, so that two ways of writing the same
 * statement can be held against each other. Two tests depend on state shared by the whole program:
 * the regional settings, which cleanup() resets after each test, and the account list, which the
 * callback test compares and tidies itself.
 */
#include "model/ParsedAccount.h"
#include "output/CsvWriter.h"
#include "presentation/ColumnSets.h"
#include "readers/OfxParser.h"
#include "support/MoneyValues.h"
#include "support/ReaderRun.h"
#include "platform/DayNumbers.h"
#include "recognize/RegionalSettings.h"

#include <QFile>
#include <QStringDecoder>
#include <QTest>

#include <memory>
#include <stdexcept>

namespace {

// A date is a number of days with the time as its fraction: 1 February 2017 is 42767, and noon
// adds 0.5. Tests can therefore compare dates as plain numbers.
TDate Day(int year, int month, int day, int hour = 0, int minute = 0)
{
    TDate date = 0;
    TryEncodeDateTime(year, month, day, hour, minute, 0, 0, date);
    return date;
}

// Decodes the fixture as UTF-8 whatever its header says, so the encoding is no part of these
// tests.
TTextLines ReadFixture(const QString& name)
{
    QFile file(QStringLiteral(RAVELLE_TEST_DATA "/ofx/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture");
    return TTextLines(QString::fromUtf8(file.readAll()));
}

TTextLines Lines(const char16_t* text)
{
    return TTextLines(QString::fromUtf16(text));
}

// One run of the OFX reader.
struct TParse : TReaderRun
{
    // Reads at once, so the results are there as soon as the object exists. The default name
    // serves tests that do not look at it; load lets a test watch the progress or stop the run.
    explicit TParse(const TTextLines& lines,
                    const QString& fileName = u"/home/user/statement.ofx"_qs,
                    const TLoadCallback& load = {})
        : TReaderRun(&TOFXParser::ParseLines, lines, fileName, {}, load)
    {
    }
};

// Everything a reader sets, as one comparable text per transaction.
QString Describe(const TParsedTransaction* T)
{
    // Six decimals of a day are about 0.09 seconds, so a difference in the time of day shows as
    // well. The amounts are printed with QString's default of six significant digits, enough for
    // small fixture amounts but not for telling large ones apart.
    return QStringList{QString::number(T->Row()),
                       QString::number(T->Date(), 'f', 6),
                       QString::number(T->InitiatedDate(), 'f', 6),
                       QString::number(T->SettleDate(), 'f', 6),
                       QString::number(T->TradeDate(), 'f', 6),
                       QString::number(T->AmountIn().ToDouble()),
                       QString::number(T->AmountOut().ToDouble()),
                       QString::number(T->Balance().ToDouble()),
                       T->Payee(),
                       T->Memo(),
                       T->Reference(),
                       T->CheckNum(),
                       T->TransType(),
                       T->InvestmentAction(),
                       T->AccountID(),
                       T->BankID(),
                       T->Currency(),
                       T->AccountName(),
                       QString::number(T->AccountType())}
        .join(u'|');
}

// The CSV lines of a parse, as the command line would write them.
QStringList CsvLines(const TParse& parse)
{
    // Goes through the real column set and field joining, so a difference in any exported column
    // shows up, not only in the fields a test thinks of.
    TColumnSets columns;
    QStringList lines;
    for (const TParsedTransaction* T : parse.Delivered)
        lines.append(JoinFields(u","_qs, columns.Texts<TColumnSet::Transactions>(T)));
    return lines;
}

// The file with its body (from the "<OFX>" line on) cut into lines of `width` characters,
// as some banks write it, without regard to where a tag or value ends.
TTextLines WrappedAt(const TTextLines& file, qsizetype width)
{
    QString header;
    QString body;
    for (qsizetype i = 0; i < file.Count(); ++i) {
        const QStringView line = file.Line(i);
        // The body starts at the first line that begins with the marker. Once body holds text,
        // each further line belongs to it, even one that would look like a header.
        if (body.isEmpty() && !line.startsWith(u"<OFX>"))
            header += line.toString() + u'\n';
        else
            body += line.trimmed();
    }
    QString wrapped = header;
    // Cuts by count alone, so a break may fall inside a tag, a value or a character reference. A
    // body of 50 characters at width 20 gives lines of 20, 20 and 10; mid() returns just the rest
    // at the end.
    for (qsizetype at = 0; at < body.size(); at += width)
        wrapped += body.mid(at, width) + u'\n';
    return TTextLines(wrapped);
}

// Opens a statement for account 1 and leaves it open: the tests append transactions and the
// closing STMTRS tag themselves.
const char16_t* const BankHeader = u"<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><CURDEF>USD\n"
                                   u"<BANKACCTFROM><ACCTID>1</BANKACCTFROM>\n";

} // namespace

class TestOfxParser : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each table row, also when a check failed and
    // returned early. Settings changed by one test therefore never reach the next.
    void cleanup() { TRegionalSettings::SetCurrent(TRegionalSettings{}); }

    void sgmlStatement()
    {
        TParse parse(ReadFixture(u"checking-sgml.ofx"_qs), u"/tmp/in/checking-sgml.ofx"_qs);
        QCOMPARE(parse.Result, 3);
        QCOMPARE(parse.Delivered.size(), size_t(3));
        QCOMPARE(parse.Accounts.size(), size_t(1));

        const TParsedAccount* account = parse.Accounts.front();
        QCOMPARE(account->AccountID(), u"0123456789"_qs);
        QCOMPARE(account->BankID(), u"121000248"_qs);
        QCOMPARE(account->BranchID(), u"001"_qs);
        QCOMPARE(account->Currency(), u"USD"_qs);
        QCOMPARE(account->AccountName(), u"CHECKING"_qs);
        QCOMPARE(account->AccountRawType(), u"CHECKING"_qs);
        // CHECKING becomes type 1. Further down, credit-card statements give 2 and investment
        // statements 4.
        QCOMPARE(int(account->AccountType()), 1);
        // Only the last part of the path given above is kept.
        QCOMPARE(account->FileName(), u"checking-sgml.ofx"_qs);
        QCOMPARE(account->RawBalance(), u"2354.50"_qs); // the available balance is not taken
        // Sign-on data ahead of the statement is not the account's.
        QCOMPARE(account->FinancialOrganization(), QString());
        QCOMPARE(account->IntuBID(), QString());

        const TParsedTransaction* phone = parse[0];
        // Row numbers count from 1, while the index into the run counts from 0.
        QCOMPARE(phone->Row(), 1);
        QCOMPARE(phone->Date(), Day(2017, 3, 3, 12));
        // The user date differs from the posted one here and fills only the initiated date; settle
        // and trade date fall back to the posted date.
        QCOMPARE(phone->InitiatedDate(), Day(2017, 3, 2));
        QCOMPARE(phone->SettleDate(), phone->Date());
        QCOMPARE(phone->TradeDate(), phone->Date());
        // The outgoing amount is held without its sign.
        QCOMPARE(phone->AmountOut(), Money(25.0));
        QCOMPARE(phone->Payee(), u"AT&T WIRELESS"_qs);
        QCOMPARE(phone->TransType(), u"DEBIT"_qs);
        QCOMPARE(phone->InvestmentAction(), QString());

        const TParsedTransaction* check = parse[1];
        QCOMPARE(check->CheckNum(), u"1042"_qs);
        QCOMPARE(check->InitiatedDate(), check->Date()); // not the first one's user date

        const TParsedTransaction* payroll = parse[2];
        QCOMPARE(payroll->Date(), Day(2017, 3, 15, 9, 30));
        QCOMPARE(payroll->AmountIn(), Money(1500.0));
        QCOMPARE(payroll->Reference(), u"2017031501&A"_qs); // as written by the bank, decoded
        // A generic payee gives way to the memo, and double spaces go.
        QCOMPARE(payroll->Payee(), u"PAYROLL ACME CORP"_qs);
        QCOMPARE(payroll->Memo(), u"PAYROLL ACME CORP"_qs);

        // Oldest first: each balance is the one after the transaction.
        QCOMPARE(phone->Balance(), Money(975.0));
        // The balances count back from the ledger balance. 2354.50 less the payroll of 1500 is
        // 854.50 after the check, and the check's 120.50 put back gives 975 after the phone bill.
        QCOMPARE(check->Balance(), Money(854.5));
        QCOMPARE(payroll->Balance(), Money(2354.5));
        // The load callback gets Start first and End last, so a view can open and close its
        // progress display by them.
        QCOMPARE(parse.LoadModes.first(), TLoadMode::Start);
        QCOMPARE(parse.LoadModes.last(), TLoadMode::End);
    }

    void xmlFormReadsAsSgmlForm()
    {
        TParse sgml(ReadFixture(u"checking-sgml.ofx"_qs));
        TParse xml(ReadFixture(u"checking-xml.ofx"_qs));
        QCOMPARE(xml.Result, sgml.Result);
        // The sizes are compared first, because the loop below indexes both runs by the length of
        // one.
        QCOMPARE(xml.Delivered.size(), sgml.Delivered.size());
        for (size_t i = 0; i < sgml.Delivered.size(); ++i)
            QCOMPARE(Describe(xml[i]), Describe(sgml[i]));
        QCOMPARE(xml.Accounts.front()->RawBalance(), sgml.Accounts.front()->RawBalance());
    }

    void twoStatements()
    {
        TParse parse(ReadFixture(u"two-statements.ofx"_qs));
        QCOMPARE(parse.Result, 3);
        QCOMPARE(parse.Accounts.size(), size_t(2)); // the empty third statement leaves none
        QCOMPARE(parse.Accounts[0]->AccountID(), u"CHK-1"_qs);
        QCOMPARE(parse.Accounts[0]->Transactions().size(), size_t(2));
        QCOMPARE(parse.Accounts[1]->AccountID(), u"SAV-2"_qs);
        QCOMPARE(int(parse.Accounts[1]->AccountType()), 8);
        QCOMPARE(parse.Accounts[1]->Transactions().size(), size_t(1));
        QCOMPARE(parse[2]->Payee(), u"Interest"_qs);
        // Rows number on through the file, so the first transaction of the second account is row
        // 3.
        QCOMPARE(parse[2]->Row(), 3);
        QCOMPARE(parse[2]->Balance(), Money(1001.25));
    }

    // A transfer names the other account inside the transaction; the statement's own
    // account stays that of every row.
    void transferTargetIsNotTheAccount()
    {
        TParse parse(ReadFixture(u"transfer-target.ofx"_qs));
        QCOMPARE(parse.Result, 2);
        QCOMPARE(parse.Accounts.size(), size_t(1));
        const TParsedAccount* account = parse.Accounts.front();
        QCOMPARE(account->AccountID(), u"CHK-100"_qs);
        QCOMPARE(account->AccountRawType(), u"CHECKING"_qs);
        QCOMPARE(int(account->AccountType()), 1);
        QCOMPARE(account->BankID(), u"30004"_qs);
        QCOMPARE(account->BranchID(), u"00123"_qs);
        // The other account is kept, but in fields of its own, so it cannot overwrite the number
        // and type the statement gave.
        QCOMPARE(account->TargetAccountID(), u"SAV-200"_qs);
        QCOMPARE(account->TargetAccountRawType(), u"SAVINGS"_qs);
        QCOMPARE(parse[0]->AccountID(), u"CHK-100"_qs);
        QCOMPARE(parse[1]->AccountID(), u"CHK-100"_qs);
    }

    // A CDATA section is the value as it stands: markup characters and all.
    void cdataSectionsAreValues()
    {
        TParse parse(ReadFixture(u"cdata-values.ofx"_qs));
        QCOMPARE(parse.Result, 2);
        QCOMPARE(parse.Accounts.front()->AccountID(), u"123-456"_qs);
        QCOMPARE(parse[0]->Payee(), u"EFTPOS ALDI STORE"_qs);
        // The reference inside the section stays as written, while the same text in an ordinary
        // value would be decoded to a bare ampersand.
        QCOMPARE(parse[0]->Memo(), u"Transfer from checking &<> & &amp; <b>etc.</b>"_qs);
        QCOMPARE(parse[1]->Payee(), u"CORNERCAFE"_qs); // lines join as everywhere else
        QCOMPARE(parse[1]->Memo(), u"Plain & simple"_qs);
        QCOMPARE(parse[1]->Balance(), Money(100.0));
    }

    // The references a value may hold are decoded once, in every value and in either form of
    // the file; a bare "&", as banks write it, and what names no character stay.
    void characterReferencesAreDecoded_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("read");
        QTest::newRow("markup characters") << u"A &lt; B &amp; C &gt; D"_qs << u"A < B & C > D"_qs;
        QTest::newRow("quotes") << u"&quot;Q&quot; Joe&apos;s"_qs << u"\"Q\" Joe's"_qs;
        QTest::newRow("decimal") << u"Line&#10;two&#32;words"_qs << u"Line\ntwo words"_qs;
        QTest::newRow("hexadecimal, with either x") << u"&#x41;&#X42;&#x00e9;"_qs << u"AB\u00e9"_qs;
        // The hexadecimal 1F600 and the decimal 128512 are the same character. It lies above FFFF,
        // so it has to become two UTF-16 units in the string.
        QTest::newRow("beyond the first plane")
            << u"&#x1F600; &#128512;"_qs << u"\U0001F600 \U0001F600"_qs;
        QTest::newRow("names in capitals") << u"AT&AMP;T &LT;1&GT;"_qs << u"AT&T <1>"_qs;
        QTest::newRow("names in mixed case") << u"a&AmP;b"_qs << u"a&b"_qs;
        // Decoding the result again would turn the remaining references into markup characters. A
        // single pass takes away one level only.
        QTest::newRow("decoded once")
            << u"TPAY &amp;lt;DEFTPYMT&amp;gt; &amp;amp;"_qs << u"TPAY &lt;DEFTPYMT&gt; &amp;"_qs;
        QTest::newRow("bare ampersands stay")
            << u"PG&E K&L R&&amp;D& AT&T"_qs << u"PG&E K&L R&&D& AT&T"_qs;
        // The last reference lacks its semicolon, so it stays as it is, even though the complete
        // ones before it are decoded.
        QTest::newRow("runs, ends and cut references")
            << u"&amp;&amp;x&amp;&amp"_qs << u"&&x&&amp"_qs;
        QTest::newRow("other names stay")
            << u"&nbsp; &eacute; &ampx; &lt"_qs << u"&nbsp; &eacute; &ampx; &lt"_qs;
        // These are zero, a lone surrogate, a number above 10FFFF, two references without digits
        // and one with a letter among them. The last would be an A by its value, but it stays as
        // well, so the length of the number counts too.
        QTest::newRow("numbers of no character stay")
            << u"&#0; &#xD800; &#x110000; &#; &#x; &#12a; &#000000065;"_qs
            << u"&#0; &#xD800; &#x110000; &#; &#x; &#12a; &#000000065;"_qs;
        QTest::newRow("at both ends") << u"&lt;b&gt;"_qs << u"<b>"_qs;
    }

    void characterReferencesAreDecoded()
    {
        QFETCH(QString, written);
        QFETCH(QString, read);
        // A single arg call fills each %1, so the same text is tried as account number, reference,
        // payee and memo. In this form a value ends at the next tag; in the one below it has a
        // closing tag.
        const QString sgml = u"<OFX><STMTRS><ACCTID>%1<STMTTRN><TRNAMT>1<FITID>%1<NAME>%1"
                             u"<MEMO>%1</STMTTRN></STMTRS>"_qs.arg(written);
        const QString xml = u"<OFX><STMTRS><BANKACCTFROM><ACCTID>%1</ACCTID></BANKACCTFROM>"
                            u"<STMTTRN><TRNAMT>1</TRNAMT><FITID>%1</FITID><NAME>%1</NAME>"
                            u"<MEMO>%1</MEMO></STMTTRN></STMTRS></OFX>"_qs.arg(written);
        for (const QString& text : {sgml, xml}) {
            // The braces matter: with round brackets the line would declare a function that takes
            // a parameter named text, and nothing would be read.
            TParse parse{TTextLines(text)};
            QCOMPARE(parse.Delivered.size(), size_t(1));
            QCOMPARE(parse[0]->Payee(), read);
            QCOMPARE(parse[0]->Memo(), read);
            QCOMPARE(parse[0]->Reference(), read);
            QCOMPARE(parse[0]->AccountID(), read);
        }
    }

    // Commented-out markup is no data, whether it spans lines, holds a ">" or interrupts
    // a value.
    void commentsAreSkipped()
    {
        TParse parse(ReadFixture(u"commented-out.ofx"_qs));
        QCOMPARE(parse.Result, 2);
        const TParsedAccount* account = parse.Accounts.front();
        QCOMPARE(account->AccountID(), u"CHK-1"_qs);
        QCOMPARE(account->AccountRawType(), u"CHECKING"_qs);
        QCOMPARE(parse[0]->Payee(), u"Grocer"_qs);
        QCOMPARE(parse[0]->Date(), Day(2013, 8, 24));
        QCOMPARE(parse[1]->AmountOut(), Money(9.0));
        QCOMPARE(parse[1]->Payee(), u"Corner Shop"_qs);
        QCOMPARE(parse[1]->Balance(), Money(500.0));
    }

    void investmentWithSecurityList()
    {
        TParse parse(ReadFixture(u"investment-seclist.ofx"_qs));
        QCOMPARE(parse.Result, 3);
        QCOMPARE(int(parse.Accounts.front()->AccountType()), 4);
        QCOMPARE(parse.Accounts.front()->AccountRawType(), u"Investment"_qs);

        const TParsedTransaction* buy = parse[0];
        QCOMPARE(buy->InvestmentAction(), u"BUYSTOCK"_qs);
        QCOMPARE(buy->Quantity(), 10.0);
        QCOMPARE(buy->Price(), 150.25);
        QCOMPARE(buy->Commission(), 4.95);
        // 10 shares at 150.25 make 1502.50, and the commission of 4.95 brings the amount to
        // 1507.45.
        QCOMPARE(buy->AmountOut(), Money(1507.45));
        QCOMPARE(buy->SecurityID(), u"123456789"_qs);
        QCOMPARE(buy->SecurityType(), u"CUSIP"_qs);
        // The name can be filled in only once the list at the end has been read, so a transaction
        // must not be handed over the moment its closing tag is met.
        QCOMPARE(buy->SecurityName(), u"Acme Corp"_qs); // listed after the statement
        QCOMPARE(buy->Ticker(), u"ACME"_qs);
        QCOMPARE(buy->Date(), Day(2017, 3, 13)); // no posted or user date: the settle date
        QCOMPARE(buy->TradeDate(), Day(2017, 3, 10));
        QCOMPARE(buy->Memo(), u"Buy Acme"_qs);

        QCOMPARE(parse[1]->InvestmentAction(), u"INCOME"_qs);
        QCOMPARE(parse[1]->SecurityName(), u"Widget Fund"_qs);
        QCOMPARE(parse[1]->AmountIn(), Money(12.34));
        // A plain cash movement within an investment statement has a payee but no action.
        QCOMPARE(parse[2]->InvestmentAction(), QString());
        QCOMPARE(parse[2]->Payee(), u"Deposit"_qs);
    }

    void inlineStatements_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("result");
        // One text for each delivered transaction. The word before the equals sign tells
        // inlineStatements() which fields to compare, so a row checks only what it is about.
        QTest::addColumn<QStringList>("descriptions");

        QTest::newRow("value continued on the next line")
            << QString::fromUtf16(BankHeader)
                   + u"<STMTTRN><DTPOSTED>20170101<MEMO>PART\nONE</STMTTRN></STMTRS>"_qs
            << 1 << QStringList{u"memo=PARTONE"_qs};
        QTest::newRow("lower-case marker is not read")
            << u"<ofx><STMTRS><STMTTRN><TRNAMT>5</STMTTRN></STMTRS>"_qs << 0 << QStringList{};
        QTest::newRow("rest of the marker line is read")
            << u"garbage<OFX><STMTRS><ACCTID>77<STMTTRN><TRNAMT>5</STMTTRN></STMTRS>"_qs << 1
            << QStringList{u"account=77"_qs};
        // Text ahead of the marker is not read, even if it looks like a statement: account 1
        // leaves no trace and account 3 is the one found.
        QTest::newRow("marker of a money file on a later line")
            << u"<STMTRS><ACCTID>1\n<OFC><STMTRS><ACCTID>3<STMTTRN><TRNAMT>1</STMTTRN></STMTRS>"_qs
            << 1 << QStringList{u"account=3"_qs};
        // The first transaction is skipped although its marker comes first, because reading starts
        // at the OFX marker wherever it stands in the line.
        QTest::newRow("OFX marker later in the line goes before a money file's")
            << u"x<OFC><STMTRS><ACCTID>1<STMTTRN><TRNAMT>5</STMTTRN>"
               u"<OFX><STMTRS><ACCTID>2<STMTTRN><TRNAMT>6</STMTTRN></STMTRS>"_qs
            << 1 << QStringList{u"account=2"_qs};
        // 5000 different names that the reader does not know. Meeting them must not keep it from
        // recognising the known tags that follow, here in lower case.
        QString junkTags;
        for (int i = 0; i < 5000; ++i)
            junkTags += u"<J%1>x"_qs.arg(i);
        QTest::newRow("tags of a statement after thousands of junk tags")
            << u"<OFX>"_qs + junkTags
                   + u"<stmtrs><stmttrn><name>late</name><trnamt>1</stmttrn></STMTRS>"_qs
            << 1 << QStringList{u"payee=late"_qs};
        // The ledger balance stands after the newest row, here the first. The row below it is
        // older by the debit of 10, so its balance is 1000 plus 10.
        QTest::newRow("newest first counts back from the ledger balance")
            << QString::fromUtf16(BankHeader)
                   + u"<STMTTRN><DTPOSTED>20170110<TRNAMT>-10</STMTTRN>"
                     u"<STMTTRN><DTPOSTED>20170105<TRNAMT>-20</STMTTRN>"
                     u"<LEDGERBAL><BALAMT>1000</LEDGERBAL></STMTRS>"_qs
            << 2 << QStringList{u"balance=1000"_qs, u"balance=1010"_qs};
        // The same two rows the other way round: now the last row gets 1000 and the one before it
        // 1010. The dates of the rows decide from which end to count.
        QTest::newRow("oldest first counts back from the ledger balance")
            << QString::fromUtf16(BankHeader)
                   + u"<STMTTRN><DTPOSTED>20170105<TRNAMT>-20</STMTTRN>"
                     u"<STMTTRN><DTPOSTED>20170110<TRNAMT>-10</STMTTRN>"
                     u"<LEDGERBAL><BALAMT>1000</LEDGERBAL></STMTRS>"_qs
            << 2 << QStringList{u"balance=1010"_qs, u"balance=1000"_qs};
        QTest::newRow("user date only fills all four dates")
            << QString::fromUtf16(BankHeader) + u"<STMTTRN><DTUSER>20170201</STMTTRN></STMTRS>"_qs
            << 1 << QStringList{u"dates=42767,42767,42767,42767"_qs};
        // Both this row and the next give 0 as amount. HasAmount tells an amount of zero from none
        // at all.
        QTest::newRow("zero amount is an amount")
            << QString::fromUtf16(BankHeader) + u"<STMTTRN><TRNAMT>0</STMTTRN></STMTRS>"_qs << 1
            << QStringList{u"out=0 hasAmount=1"_qs};
        QTest::newRow("empty record is still delivered")
            << QString::fromUtf16(BankHeader) + u"<STMTTRN></STMTTRN></STMTRS>"_qs << 1
            << QStringList{u"out=0 hasAmount=0"_qs};
        // The second transaction is there to show that the target's number does not stick to the
        // account after the transfer either.
        QTest::newRow("investment transfer target keeps the account number")
            << u"<OFX><INVSTMTRS><INVACCTFROM><ACCTID>INV-1</INVACCTFROM><INVBANKTRAN>"
               u"<STMTTRN><TRNAMT>-5<INVACCTTO><ACCTID>999</INVACCTTO></STMTTRN>"
               u"<STMTTRN><TRNAMT>-6</STMTTRN></INVSTMTRS>"_qs
            << 2 << QStringList{u"account=INV-1 type=4"_qs, u"account=INV-1 type=4"_qs};
        QTest::newRow("organisation inside the statement is taken")
            << u"<OFX><STMTRS><FI><ORG>Bank<FID>42</FI><INTU.BID>7<STMTTRN><TRNAMT>1</STMTTRN></STMTRS>"_qs
            << 1 << QStringList{u"org=Bank/42/7"_qs};
        // The new statement closes both the open transaction and the open statement, so the first
        // transaction is delivered under account 1 and not lost.
        QTest::newRow("statement start while one is open")
            << u"<OFX><STMTRS><ACCTID>1<STMTTRN><TRNAMT>1<CCSTMTRS><ACCTID>2<STMTTRN><TRNAMT>2</STMTTRN></CCSTMTRS>"_qs
            << 2 << QStringList{u"account=1"_qs, u"account=2 type=2"_qs};
        QTest::newRow("statement end without a statement reopens the last account")
            << u"<OFX><STMTRS><ACCTID>1<STMTTRN><TRNAMT>1</STMTTRN></STMTRS></STMTRS><STMTTRN><TRNAMT>2</STMTTRN>"_qs
            << 2 << QStringList{u"account=1"_qs, u"account=1"_qs};
        // The second start completes the open transaction with what it has, so neither payee runs
        // over into the other.
        QTest::newRow("transaction start while one is open")
            << QString::fromUtf16(BankHeader)
                   + u"<STMTTRN><TRNAMT>1<NAME>A<STMTTRN><TRNAMT>2<NAME>B</STMTTRN></STMTRS>"_qs
            << 2 << QStringList{u"payee=A"_qs, u"payee=B"_qs};
        QTest::newRow("last closing tag with no text after it")
            << QString::fromUtf16(BankHeader) + u"<STMTTRN><TRNAMT>3</STMTTRN>"_qs << 1
            << QStringList{u"in=3"_qs};
        // Here the target card becomes part of the account number, unlike in a bank transfer. Two
        // transfers to the same card give the same number again.
        QTest::newRow("credit-card transfers to two cards")
            << u"<OFX><CCSTMTRS><CCACCTFROM><ACCTID>4111</CCACCTFROM>"
               u"<STMTTRN><TRNAMT>1<CCACCTTO><ACCTID>5555</CCACCTTO></STMTTRN>"
               u"<STMTTRN><TRNAMT>2<CCACCTTO><ACCTID>6666</CCACCTTO></STMTTRN>"
               u"<STMTTRN><TRNAMT>3<CCACCTTO><ACCTID>6666</CCACCTTO></STMTTRN></CCSTMTRS>"_qs
            << 3
            << QStringList{u"account=4111-5555 type=2"_qs, u"account=4111-6666 type=2"_qs,
                           u"account=4111-6666 type=2"_qs};
        // The tag is matched as a whole, attributes included, so the payee stays empty.
        QTest::newRow("tag with attributes matches nothing")
            << QString::fromUtf16(BankHeader)
                   + u"<STMTTRN><NAME lang=\"en\">X<TRNAMT>1</STMTTRN></STMTRS>"_qs
            << 1 << QStringList{u"payee="_qs};
        QTest::newRow("lower-case tags are read")
            << QString::fromUtf16(BankHeader)
                   + u"<stmttrn><name>low</name><trnamt>1</stmttrn></STMTRS>"_qs
            << 1 << QStringList{u"payee=low"_qs};
        // The section's reference stays and those outside it are decoded. The comment goes without
        // leaving a blank, so the last two characters stand together.
        QTest::newRow("references decoded outside a CDATA section alone")
            << QString::fromUtf16(BankHeader)
                   + u"<STMTTRN><TRNAMT>1<MEMO>A &amp; <![CDATA[B &amp; C]]> &lt;<!-- x -->D"
                     u"</STMTTRN></STMTRS>"_qs
            << 1 << QStringList{u"memo=A & B &amp; C <D"_qs};
        // Opening and closing tags pair up whatever their case, and the action is reported in
        // capitals however the bank wrote it.
        QTest::newRow("tags in both cases, an action in lower case")
            << u"<OFX><INVSTMTRS><buystock><MEMO>a</buystock><BuyStock><memo>b</BUYSTOCK>"
               u"<Income><Memo>c</INCOME></INVSTMTRS>"_qs
            << 3
            << QStringList{u"action=BUYSTOCK a"_qs, u"action=BUYSTOCK b"_qs, u"action=INCOME c"_qs};
    }

    void inlineStatements()
    {
        QFETCH(QString, text);
        QFETCH(int, result);
        QFETCH(QStringList, descriptions);
        TParse parse{TTextLines(text)};
        QCOMPARE(parse.Result, result);
        // Checked ahead of the loop, which takes the expected text by the index of the delivered
        // transaction.
        QCOMPARE(int(parse.Delivered.size()), int(descriptions.size()));
        for (size_t i = 0; i < parse.Delivered.size(); ++i) {
            const TParsedTransaction* T = parse[i];
            const QString& expected = descriptions[qsizetype(i)];
            const QString key = expected.section(u'=', 0, 0);
            // Stays empty if the key matches no branch below, so a misspelt key in the table fails
            // instead of passing unnoticed. Type 1 is left out of the account text, so account=1
            // alone also states that the type is 1.
            QString actual;
            if (key == u"memo")
                actual = u"memo="_qs + T->Memo();
            else if (key == u"account")
                actual = u"account="_qs + T->AccountID()
                         + (T->AccountType() != 1 ? u" type="_qs + QString::number(T->AccountType())
                                                  : QString());
            else if (key == u"balance")
                actual = u"balance="_qs + QString::number(T->Balance().ToDouble());
            else if (key == u"dates")
                actual = u"dates=%1,%2,%3,%4"_qs.arg(T->Date())
                             .arg(T->InitiatedDate())
                             .arg(T->SettleDate())
                             .arg(T->TradeDate());
            else if (key == u"out")
                actual = u"out=%1 hasAmount=%2"_qs.arg(T->AmountOut().ToDouble())
                             .arg(int(T->HasAmount()));
            else if (key == u"in")
                actual = u"in="_qs + QString::number(T->AmountIn().ToDouble());
            else if (key == u"org")
                actual = u"org=%1/%2/%3"_qs.arg(T->FinancialOrganization(),
                                                T->FinancialOrganizationID(), T->IntuBID());
            else if (key == u"payee")
                actual = u"payee="_qs + T->Payee();
            else if (key == u"action")
                actual = u"action="_qs + T->InvestmentAction() + u' ' + T->Memo();
            QCOMPARE(actual, expected);
        }
    }

    // The statement is long enough that the scanner compacts its buffer several times while
    // it looks for the end of a tag cut by a line end.
    void wrappedLinesReadAsUnwrapped()
    {
        const TTextLines file = ReadFixture(u"long-statement.ofx"_qs);
        // Both runs get the same file name, so that only the line breaks can make the exported
        // lines differ.
        TParse unwrapped(file, u"long-statement.ofx"_qs);
        QCOMPARE(unwrapped.Result, 80);
        const QStringList expected = CsvLines(unwrapped);
        for (qsizetype width = 20; width <= 120; ++width) {
            TParse wrapped(WrappedAt(file, width), u"long-statement.ofx"_qs);
            // The width goes into the message, because without it a failure would not tell which
            // of the 101 widths broke.
            QVERIFY2(CsvLines(wrapped) == expected, qPrintable(u"width %1"_qs.arg(width)));
        }
    }

    // A blank that falls on a wrap point stays: "PAYEE NUMBER 15" never becomes
    // "PAYEE NUMBER15", whatever the width.
    void blanksAtTheWrapPointStay()
    {
        QString text = u"OFXHEADER:100\n<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><CURDEF>USD"
                       u"<BANKACCTFROM><ACCTID>1</BANKACCTFROM><BANKTRANLIST>\n"_qs;
        // The number of the row appears in its amount, reference, payee and memo, so a row that
        // took text from its neighbour is recognised.
        for (int i = 1; i <= 400; ++i)
            text += u"<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20180105<TRNAMT>-%1.00<FITID>%1"
                    u"<NAME>PAYEE NUMBER %1<MEMO>A MEMO OF ROW %1</STMTTRN>\n"_qs.arg(i);
        text += u"</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n"_qs;
        const TTextLines file(text);
        for (qsizetype width = 20; width <= 120; ++width) {
            // WrappedAt trims the lines before it cuts them, not after, so a blank at a cut stays
            // at the end of one line or the start of the next. The reader has to keep it in both
            // places.
            TParse wrapped(WrappedAt(file, width));
            QCOMPARE(wrapped.Result, 400);
            // Covers the first and last row and numbers of one, two and three digits. Row i is at
            // index i - 1.
            for (int i : {1, 15, 137, 400}) {
                const TParsedTransaction* T = wrapped[size_t(i - 1)];
                QVERIFY2(T->Payee() == u"PAYEE NUMBER %1"_qs.arg(i)
                             && T->Memo() == u"A MEMO OF ROW %1"_qs.arg(i),
                         qPrintable(u"width %1: %2 / %3"_qs.arg(width).arg(T->Payee(), T->Memo())));
            }
        }
    }

    // The blanks where a value goes on in the next line become one: an indented second line
    // reads on after a blank, a word cut at the line end joins with none.
    void valueContinuedOnTheNextLine_data()
    {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("read");
        QTest::newRow("indented second line")
            << u"first line\n        second line"_qs << u"first line second line"_qs;
        QTest::newRow("blanks before the line end")
            << u"first line   \r\nsecond line"_qs << u"first line second line"_qs;
        // No blank stands on either side of the break, so the halves join directly. The CR of a CR
        // LF line end is no blank either, as the row with CR LF only shows.
        QTest::newRow("a word cut at the line end") << u"PAYEE NUM\nBER"_qs << u"PAYEE NUMBER"_qs;
        QTest::newRow("an empty line between") << u"first\r\n\r\nsecond"_qs << u"first second"_qs;
        QTest::newRow("CR LF only") << u"first\r\nsecond"_qs << u"firstsecond"_qs;
        // Here the indentation leaves no blank: two lines of digits join into one number, where
        // words would be kept apart.
        QTest::newRow("a number on indented lines")
            << u"\n\t\t123456123456\n\t\t323\n\t"_qs << u"123456123456323"_qs;
    }

    void valueContinuedOnTheNextLine()
    {
        QFETCH(QString, memo);
        QFETCH(QString, read);
        // A line break also follows the memo, ahead of the next tag. It ends the value and must
        // not leave a trailing blank in it.
        TParse parse(TTextLines(QString::fromUtf16(BankHeader) + u"<STMTTRN><TRNAMT>1<MEMO>"_qs
                                + memo + u"\n<NAME>X</STMTTRN></STMTRS></OFX>"_qs));
        QCOMPARE(parse.Result, 1);
        QCOMPARE(parse[0]->Memo(), read);
    }

    // Far more text than the scanner takes in at once, in indented CR LF lines: every blank
    // inside a value stays, wherever the text is taken in parts.
    void largeStatementKeepsItsBlanks()
    {
        // Single letters put a blank at every second place, so a part that ends inside a memo
        // nearly always ends beside one.
        const QString memo = u"A B C D E F G H I J K L M N O P Q R S T U V W X Y Z"_qs;
        const QString record =
            u"<STMTTRN>\r\n  <TRNAMT>-%1.25\r\n  <MEMO>%2 %1\r\n</STMTTRN>\r\n"_qs;
        QString text = u"OFXHEADER:100\r\n\r\n<OFX>\r\n<STMTRS>\r\n"_qs;
        // The first arg call fills both places of %1 with the row number, since it takes the
        // lowest marker; the second then puts the memo into %2. The number at the end of each memo
        // shows that no row is lost or swapped.
        for (int i = 0; i < 3000; ++i)
            text += record.arg(i).arg(memo);
        text += u"</STMTRS>\r\n</OFX>\r\n"_qs;
        TParse parse{TTextLines(text)};
        QCOMPARE(parse.Result, 3000);
        for (int i = 0; i < 3000; ++i)
            QCOMPARE(parse[size_t(i)]->Memo(), memo + u' ' + QString::number(i));
    }

    void ledgerBalanceInLocalNotation()
    {
        TRegionalSettings comma;
        comma.DecimalSeparator = u',';
        // Changes the settings for the whole program; cleanup() puts the defaults back, even if a
        // check below fails.
        TRegionalSettings::SetCurrent(comma);
        TParse parse(Lines(u"<OFX><STMTRS><STMTTRN><TRNAMT>-1.50</STMTTRN>"
                           u"<LEDGERBAL><BALAMT>1234.56</LEDGERBAL></STMTRS>"));
        // The raw text is rewritten with the local separator, and the balance still comes out as
        // 1234.56. Reading the written point by local rules would give a wrong number or none.
        QCOMPARE(parse.Accounts.front()->RawBalance(), u"1234,56"_qs);
        QCOMPARE(parse.Accounts.front()->Balance(), Money(1234.56));
        QCOMPARE(parse[0]->AmountOut(), Money(1.5));
    }

    // A statement written with decimal commas, read where the decimal separator is ".":
    // the ledger balance converts as the amounts do.
    void ledgerBalanceWithDecimalComma()
    {
        TParse parse(ReadFixture(u"decimal-comma.ofx"_qs));
        QCOMPARE(parse.Result, 2);
        QCOMPARE(parse[0]->AmountOut(), Money(20.5));
        // The last row gets the ledger balance. Its credit of 100 taken off gives the 100.29 of
        // the row before.
        QCOMPARE(parse[1]->Balance(), Money(200.29));
        QCOMPARE(parse[0]->Balance(), Money(100.29));
    }

    // "<>" and "</>" in a text are no tags: they neither start nor end a transaction, and
    // the text goes on past them.
    void emptyTagsInTexts()
    {
        TParse parse(ReadFixture(u"empty-tag-in-payee.ofx"_qs));
        QCOMPARE(parse.Result, 2);
        QCOMPARE(parse[0]->Payee(), u"SHOP <> STORE"_qs);
        QCOMPARE(parse[0]->Memo(), u"Gift </> card"_qs);
        // The mark stands at the very end of the memo, where it could be taken for the start of
        // the next tag.
        QCOMPARE(parse[1]->Memo(), u"Dividend <>"_qs);
        QCOMPARE(parse[0]->AmountOut(), Money(12.0));
        QCOMPARE(parse[1]->InvestmentAction(), u"INCOME"_qs);
        QCOMPARE(parse[1]->AmountIn(), Money(7.5));
        QCOMPARE(parse[1]->SecurityID(), u"123456789"_qs);
    }

    // A file cut short keeps what was read, and says so; so does an amount that is none.
    void guessesAreReported()
    {
        TParse parse(ReadFixture(u"truncated.ofx"_qs));
        QCOMPARE(parse.Result, 2); // the transaction left open is not completed
        // An amount that cannot be read becomes 0 and the transaction is kept; the count below is
        // what tells the user about it.
        QCOMPARE(parse[1]->Amount(), Money(0.0));
        QCOMPARE(parse.Report.AmountsMadeZero, 1);
        QVERIFY(parse.Report.EndedInsideRecord);

        TParse clean(ReadFixture(u"checking-sgml.ofx"_qs));
        // A statement without faults must leave the report empty, or a warning would say nothing
        // about the file.
        QVERIFY(clean.Report.IsEmpty());
    }

    // Amounts and a ledger balance beyond what money holds are refused: the amount becomes
    // 0, the balances count from none, and the report names the first of them.
    void amountsBeyondMoneyAreRefused()
    {
        TParse parse(ReadFixture(u"amounts-beyond-money.ofx"_qs));
        QCOMPARE(parse.Result, 2);
        QCOMPARE(parse[0]->Amount(), Money(0.0));
        QCOMPARE(parse[1]->Amount(), Money(-20.0));
        // With the ledger balance refused, the last row counts as 0 after its debit of 20, so the
        // row before it stands at 20. Its own refused amount adds nothing.
        QCOMPARE(parse[0]->Balance(), Money(20.0));
        // One is the amount of the first transaction, the other the ledger balance; the second
        // transaction's -20 is within range.
        QCOMPARE(parse.Report.AmountsOutOfRange, 2);
        // The report keeps only the start of an overlong number and marks the cut with an
        // ellipsis.
        QCOMPARE(parse.Report.FirstAmountOutOfRange, u"-99999999999999999999999\u2026"_qs);
        QCOMPARE(parse.Report.FirstAmountOutOfRangeLine, 0);
    }

    void stopDuringReadingStillHandsOver()
    {
        QString text = u"<OFX><STMTRS>"_qs;
        for (int i = 1; i <= 5; ++i)
            text += u"<STMTTRN><TRNAMT>%1</STMTTRN>\n"_qs.arg(i);
        text += u"</STMTRS>"_qs;

        // Stop once two transactions are read; during the hand-over, stop again at once.
        bool stopped = false;
        TParse parse(TTextLines(text), u"s.ofx"_qs, [&](TLoadMode mode, int progress) {
            if (mode != TLoadMode::Progress)
                return true;
            // At progress 1 the answer is true. At 2 the flag is set and the last line returns
            // false, which ends the reading. The next Progress call belongs to the hand-over and
            // gets false from the second branch.
            if (!stopped && progress >= 2)
                stopped = true;
            else if (stopped)
                return false;
            return !stopped;
        });
        QCOMPARE(parse.Result, 2);
        // Two transactions were read, but the stop takes effect after the first is handed over, so
        // Result and the number delivered differ.
        QCOMPARE(parse.Delivered.size(), size_t(1));
        QCOMPARE(parse.LoadModes.last(), TLoadMode::End);
    }

    void errorInCallbackEndsTheLoad()
    {
        QList<TLoadMode> modes;
        const int accountsBefore = ParsedAccountList::Count();
        bool thrown = false;
        try {
            // ParseStrings is called directly, so that the transaction callback can be one that
            // throws.
            ParseStrings(
                &TOFXParser::ParseLines,
                Lines(u"<OFX><STMTRS><ACCTID>1<STMTTRN><TRNAMT>1</STMTTRN></STMTRS>"
                      u"<STMTRS><ACCTID>2"),
                u"e.ofx"_qs,
                {.Progress =
                     [&](TLoadMode mode, int) {
                         // The list lives outside the callback, so it can still be read after the
                         // exception has ended the load.
                         modes.append(mode);
                         return true;
                     },
                 .Transaction =
                     [](TParsedTransaction*) { throw std::runtime_error("view failed"); }});
        } catch (const std::runtime_error&) {
            thrown = true;
        }
        QVERIFY(thrown);
        // End has to be reported even when an exception leaves the load, or a view would be stuck
        // in its loading state.
        QCOMPARE(modes.last(), TLoadMode::End);
        // The empty second account went; the first one, with its transaction, stays.
        QCOMPARE(ParsedAccountList::Count(), accountsBefore + 1);
        // The account outlived the failed load, so the test deletes it itself and does not leave
        // it in the shared list.
        delete ParsedAccountList::Accounts().last();
    }

    void damagedInputNeverBreaks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("no marker") << u"OFXHEADER:100\nDATA:OFXSGML"_qs;
        QTest::newRow("open bracket, no close") << u"<OFX><STMTRS><STMTTRN><NAME"_qs;
        QTest::newRow("close brackets only") << u"<OFX>>>>>>>\n>>>>"_qs;
        QTest::newRow("no brackets after the marker") << u"<OFX>\nabc\ndef"_qs;
        QTest::newRow("empty values")
            << u"<OFX><STMTRS><STMTTRN><TRNAMT><DTPOSTED><NAME></STMTTRN>"_qs;
        // Closing tags with nothing open, a transaction outside a statement, and an end tag of
        // another statement kind. None of them may act on an account or transaction that does not
        // exist.
        QTest::newRow("unbalanced")
            << u"<OFX></STMTTRN></STMTRS></STMTRS><STMTTRN><STMTTRN></CCSTMTRS>"_qs;
        QTest::newRow("empty tags") << u"<OFX><><></><STMTRS><><></>"_qs;
        QTest::newRow("marker alone") << u"<OFX>"_qs;
        // The search for the end runs to the end of the input without finding it, so it has to
        // stop there.
        QTest::newRow("comment without end") << u"<OFX><STMTRS><!-- <STMTTRN>\n<TRNAMT>1"_qs;
        QTest::newRow("CDATA without end")
            << u"<OFX><STMTRS><STMTTRN><NAME><![CDATA[x\n<TRNAMT>1"_qs;
        QTest::newRow("markup opener at the end") << u"<OFX><STMTRS><STMTTRN><NAME>x<!"_qs;
        // The dashes of the opener would have to serve for the closer as well, so an end search
        // that starts too early would overlap the start.
        QTest::newRow("comment ends before it starts")
            << u"<OFX><!---><STMTRS><STMTTRN><TRNAMT>1"_qs;
        QTest::newRow("control characters")
            << QString::fromUtf16(u"<OFX>\u0001\u0000<STMTRS>\u0002<STMTTRN>\u0003");
    }

    void damagedInputNeverBreaks()
    {
        QFETCH(QString, text);
        TParse parse{TTextLines(text)};
        // The tables give no expected rows, because how much is rescued from such input is left
        // open. The reader has only to return a sensible count and report End.
        QVERIFY(parse.Result >= 0);
        QCOMPARE(parse.LoadModes.last(), TLoadMode::End);
    }

    void longLineWithoutNewline()
    {
        QString text = u"<OFX><STMTRS><STMTTRN><MEMO>"_qs;
        // Five million characters without a line end, then as many closing brackets. A scanner
        // that went back to the front of its text at each step would need time growing with the
        // square of the length.
        text += QString(5'000'000, u'x');
        text += u"<TRNAMT>1</STMTTRN>"_qs;
        text += QString(5'000'000, u'>');
        TParse parse{TTextLines(text)};
        QCOMPARE(parse.Result, 1);
        // The whole memo is kept; unlike the camt reader, this one does not cut a long text.
        QCOMPARE(parse[0]->Memo().size(), qsizetype(5'000'000));
    }

    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("date only") << u"20170315"_qs << Day(2017, 3, 15);
        // The time stays 9:30 as the bank wrote it. The offset in brackets is not used to shift
        // it.
        QTest::newRow("zone ignored")
            << u"20170315093000.000[-5:EST]"_qs << Day(2017, 3, 15, 9, 30);
        QTest::newRow("minutes only") << u"201703151230"_qs << Day(2017, 3, 15, 12, 30);
        QTest::newRow("year only") << u"2017"_qs << 0.0;
        // 30 February and hour 25 are refused whole rather than carried over into the next month
        // or day. The result is 0, the same as for an empty text.
        QTest::newRow("no such day") << u"20170230"_qs << 0.0;
        QTest::newRow("no such hour") << u"20170315250000"_qs << 0.0;
        QTest::newRow("letters") << u"2017MAR15"_qs << 0.0;
        QTest::newRow("empty") << QString() << 0.0;
        // Half a second is 0.5 / 86400 of a day, about 0.0000058.
        QTest::newRow("milliseconds")
            << u"20170315000000.500"_qs << Day(2017, 3, 15) + 0.5 / 86400.0;
    }

    void dates()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        // Qt compares doubles with a tolerance of about one part in a million million. For a day
        // number near 42809 that is far below the half second tested above, so the milliseconds do
        // count.
        QCOMPARE(TOFXParser::OFXStrToDate(text), expected);
    }
};

// Needs no GUI application, only the Qt core. The generated moc file follows because the test
// class is declared in this source file.
QTEST_GUILESS_MAIN(TestOfxParser)
#include "TestOfxParser.moc"
