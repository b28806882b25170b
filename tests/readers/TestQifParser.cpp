/*
 * Feeds QIF text to TQIFParser::ParseLines, from fixture files or from lines written in the test,
 * and compares the accounts, transactions, categories and report that come out. Outside the error
 * test and the single-line test, a run is made by building a TParse: the read happens inside its
 * constructor, so results are ready as soon as the object exists, and callbacks must be ready
 * before it. Describe then flattens a transaction into one text, so a single comparison covers its
 * fields. The clock and the current year are fixed before the first test, because a date that
 * cannot be read becomes today's date. The account list and the security registry are shared by
 * the whole process, so tests that count their entries compare with a count taken before the run.
 */
#include "model/ParsedAccount.h"
#include "model/ParsedCategory.h"
#include "model/SecurityRegistry.h"
#include "readers/QifParser.h"
#include "support/MoneyValues.h"
#include "support/ReaderRun.h"
#include "recognize/DateHelper.h"
#include "platform/Clock.h"
#include "platform/DayNumbers.h"
#include "recognize/RegionalSettings.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTest>

#include <memory>
#include <stdexcept>

namespace {

// Must be the same day as the clock set in initTestCase. It is built with Day and not DayAt13: a
// date read from the file is expected at hour 13, while one replaced by today's date is not, so
// the two cannot be mixed up in a comparison.
const TDate Today = Day(2020, 2, 2);

// Decodes the fixture as UTF-8, which the umlaut in the month-name test depends on.
TTextLines ReadFixture(const QString& name)
{
    QFile file(QStringLiteral(RAVELLE_TEST_DATA "/qif/") + name);
    // Ends the whole test program: an empty text would parse without complaint and make a missing
    // fixture look like a reader error.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture");
    return TTextLines(QString::fromUtf8(file.readAll()));
}

TTextLines Lines(const QString& text)
{
    return TTextLines(text);
}

// One run of the QIF reader, in a date order.
struct TParse : TReaderRun
{
    // The whole read runs in the base constructor. The last part of the path, "statement.qif", is
    // what tests expect as an account's FileName. With withReceivers false nothing is handed over,
    // so only the accounts and the result remain to be checked.
    explicit TParse(const TTextLines& lines, const QString& dateFormat = u"m/d/y"_qs,
                    const TLoadCallback& load = {}, bool withReceivers = true,
                    TReaderOptions options = {})
        : TReaderRun(&TQIFParser::ParseLines, lines, u"/home/user/Downloads/statement.qif"_qs,
                     WithDateOrder(options, dateFormat), load, withReceivers)
    {
    }

    // Static because it is called while the base class's arguments are being built, before this
    // object exists. It overwrites QifDateOrder, so a date order set in the options passed to
    // TParse has no effect; use dateFormat instead.
    static TReaderOptions WithDateOrder(TReaderOptions options, const QString& dateFormat)
    {
        options.QifDateOrder = dateFormat;
        return options;
    }
};

// The fields a QIF record can set, as one comparable text.
QString Describe(TParsedTransaction* T)
{
    // Fields are added in a fixed order, and expected texts must list them in that order, whatever
    // their order in the QIF record.
    QStringList fields;
    auto add = [&](const char16_t* name, const QString& value) {
        // Empty and zero values are left out, so an expected text names only what the record set.
        // The price is that an unset field and one set to 0 look the same here; a test that cares
        // must compare the field itself.
        if (!value.isEmpty() && value != u"0")
            fields.append(QString::fromUtf16(name) + u'=' + value);
    };
    // QString::number keeps six significant digits for a double, enough for the small amounts
    // here: 1234567.89 would come out as 1.23457e+06. Large amounts and balances are therefore
    // compared as money, not through this text.
    add(u"in", QString::number(T->AmountIn().ToDouble()));
    add(u"out", QString::number(T->AmountOut().ToDouble()));
    add(u"transferred", QString::number(T->AmountTransferred()));
    add(u"payee", T->Payee());
    add(u"memo", T->Memo());
    add(u"check", T->CheckNum());
    add(u"action", T->InvestmentAction());
    add(u"category", T->RawCategory());
    add(u"address", T->Address());
    add(u"cleared", T->Cleared());
    add(u"reimbursed", T->Reimbursed());
    add(u"security", T->SecurityName());
    add(u"price", QString::number(T->Price()));
    add(u"quantity", QString::number(T->Quantity()));
    add(u"commission", QString::number(T->Commission()));
    add(u"kind", T->TransType());
    // Split parts are printed even when a piece is empty or zero, as in "split(|Second|0)".
    // Category and memo go in with one arg call, so a "%2" inside a category is not replaced by
    // the memo.
    for (const TParsedTransaction* part : std::as_const(T->Split()))
        fields.append(u"split(%1|%2|%3)"_qs.arg(part->RawCategory(), part->Memo())
                          .arg(part->SplitAmount().ToDouble()));
    return fields.join(u' ');
}

// Puts no line break after the last line, so an inline file ends right at its last record, with or
// without "^".
QString Join(const QStringList& lines)
{
    return lines.join(u'\n');
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data runs first and supplies
// rows to the slot of the same name, which fetches them by column name; values in a row must
// follow the order and the types of the addColumn calls.
class TestQifParser : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test. The date helper's year and the clock are
    // separate settings, 2017 and 2020 here, and fixing both keeps results independent of the day
    // the tests run.
    void initTestCase()
    {
        TDateHelper::InitCurrentYear(2017);
        TClock::SetSource([] { return QDateTime(QDate(2020, 2, 2), QTime(12, 0)); });
    }

    // Qt Test calls this after each test function and each data row, so regional settings left by
    // one run cannot change how the next one reads dates or amounts.
    void cleanup() { TRegionalSettings::SetCurrent(TRegionalSettings{}); }

    void bankFileWithSplits()
    {
        TParse parse(ReadFixture(u"bank-splits.qif"_qs));
        // Result counts whole records, not split parts.
        QCOMPARE(parse.Result, 4);
        QCOMPARE(parse.Delivered.size(), size_t(4));
        QCOMPARE(parse.Accounts.size(), size_t(1));

        const TParsedAccount* account = parse.Accounts.front();
        QCOMPARE(account->FileName(), u"statement.qif"_qs);
        QCOMPARE(account->AccountName(), u"Bank"_qs);
        QCOMPARE(account->AccountRawType(), u"Bank"_qs);
        // The type codes expected across these tests are 1 for "Bank", 2 for "CCard", 4 for the
        // investment file, 5 for "Oth A", 6 for "Oth L" and 0 for a type the reader does not know.
        QCOMPARE(int(account->AccountType()), 1);
        QCOMPARE(account->Currency(), QString()); // a QIF file names no currency
        // The running balance over the four records: -1250, then -1350 after 100 out, 1150 after
        // 2500 in, and 1134.5 after 15.5 out. The split parts do not count a second time.
        QCOMPARE(account->Balance(), Money(1134.5));
        // Two split parts live in the account beside the four records.
        QCOMPARE(account->Transactions().size(), size_t(6));

        TParsedTransaction* rent = parse[0];
        QCOMPARE(rent->Date(), DayAt13(2016, 12, 28));
        // The two address lines are joined with nothing between them, and the memo keeps the text
        // before its colon.
        QCOMPARE(Describe(rent), u"out=1250 payee=Green Valley Realty memo=Ref: Jan rent "
                                 "check=1042 category=Rent address=12 Elm StreetSpringfield "
                                 "cleared=X"_qs);
        QCOMPARE(rent->Row(), 1);
        QCOMPARE(rent->Balance(), Money(-1250.0));

        TParsedTransaction* market = parse[1];
        QCOMPARE(market->Date(), DayAt13(2017, 1, 3));
        QVERIFY(market->SplitParent());
        QCOMPARE(market->Row(), 2);
        QCOMPARE(Describe(market), u"out=100 payee=Corner Market split(Food||-60) "
                                   "split(Auto:Fuel|Gas|-40)"_qs);
        // A part takes date and payee from its parent. It gets row 0, because rows number whole
        // records: the next record is row 3, not row 5. The parts add up to the parent, -60 and
        // -40 for 100 out.
        for (const TParsedTransaction* part : std::as_const(market->Split())) {
            QVERIFY(part->SplitPart());
            QCOMPARE(part->Date(), market->Date());
            QCOMPARE(part->Payee(), market->Payee());
            QCOMPARE(part->Row(), 0);
        }

        QCOMPARE(Describe(parse[2]),
                 u"in=2500 transferred=500 payee=Acme Payroll category=[Savings]"_qs);
        // The transferred 500 leaves the balance alone: -1350 + 2500 = 1150.
        QCOMPARE(parse[2]->Balance(), Money(1150.0));
        QCOMPARE(Describe(parse[3]), u"out=15.5 payee=City Parking cleared=*"_qs);
        QCOMPARE(parse[3]->Row(), 4);
        QCOMPARE(parse.LoadModes.first(), TLoadMode::Start);
        QCOMPARE(parse.LoadModes.last(), TLoadMode::End);
    }

    void creditCardAccountsAfterAutoSwitchList()
    {
        TParse parse(ReadFixture(u"ccard-accounts.qif"_qs));
        QCOMPARE(parse.Result, 4);
        // The account list names two accounts; only those with transactions remain.
        QCOMPARE(parse.Accounts.size(), size_t(2));
        // Accounts come in the order of the file, so the first two delivered transactions belong
        // to the first account and parse[2] opens the second.
        const TParsedAccount* visa = parse.Accounts[0];
        const TParsedAccount* store = parse.Accounts[1];
        QCOMPARE(visa->AccountName(), u"Visa Gold"_qs);
        QCOMPARE(visa->AccountRawType(), u"CCard"_qs);
        QCOMPARE(int(visa->AccountType()), 2);
        QCOMPARE(visa->Transactions().size(), size_t(2));
        QCOMPARE(visa->Balance(), Money(-50.0));
        QCOMPARE(store->AccountName(), u"Store Card"_qs);
        QCOMPARE(store->Transactions().size(), size_t(2));
        // Each account counts its own balance from 0; rows run on through the file.
        QCOMPARE(parse[2]->Balance(), Money(-19.99));
        // The return of 19.99 brings the second account from -19.99 back to 0, untouched by the
        // -50 of the first.
        QCOMPARE(parse[3]->Balance(), Money(0.0));
        QCOMPARE(parse[3]->Row(), 4);
        QCOMPARE(parse[3]->Memo(), u"Return"_qs);
    }

    void investmentWithSecurityList()
    {
        // The registry may already hold securities from elsewhere in the process, so only the
        // growth is checked: one entry for the security with a symbol, none for the one without.
        const int securitiesBefore = SecurityRegistry::Count();
        TParse parse(ReadFixture(u"investment-securities.qif"_qs));
        QCOMPARE(parse.Result, 2);
        // The registry is asked by the upper-case name, while the transaction below keeps the name
        // in the case of the file.
        QVERIFY(SecurityRegistry::Find(u"ACME CORP"_qs));
        QCOMPARE(SecurityRegistry::Find(u"ACME CORP"_qs)->Ticker, u"ACME"_qs);
        QCOMPARE(SecurityRegistry::Find(u"ACME CORP"_qs)->TypeID, u"Stock"_qs);
        QVERIFY(!SecurityRegistry::Find(u"BETA FUND"_qs)); // listed without a symbol
        QCOMPARE(SecurityRegistry::Count(), securitiesBefore + 1);

        QCOMPARE(parse.Accounts.front()->AccountName(), u"Brokerage"_qs);
        QCOMPARE(int(parse.Accounts.front()->AccountType()), 4);
        TParsedTransaction* buy = parse[0];
        QCOMPARE(buy->Date(), DayAt13(2017, 3, 10));
        // The amount agrees with the other fields: 10 at 12.5 is 125, and 4.95 commission makes
        // 129.95.
        QCOMPARE(Describe(buy), u"out=129.95 action=Buy security=Acme Corp price=12.5 "
                                "quantity=10 commission=4.95"_qs);
        QCOMPARE(buy->RawInvestmentAction(), u"Buy"_qs);
        // In an investment section an N line is the action. It must not also end up as a check
        // number, which is what the same line means in a bank section.
        QCOMPARE(buy->CheckNum(), QString());
        QCOMPARE(parse[1]->InvestmentAction(), u"Div"_qs);
    }

    void categoryListAlone()
    {
        TParse parse(ReadFixture(u"categories.qif"_qs));
        // Categories do not count towards Result, and a file with nothing else leaves no account
        // behind.
        QCOMPARE(parse.Result, 0);
        QCOMPARE(parse.Accounts.size(), size_t(0));
        QCOMPARE(parse.Categories.size(), size_t(3));
        const TParsedCategory& food = *parse.Categories[0];
        QCOMPARE(food.Name(), u"Food"_qs);
        QCOMPARE(food.Description(), u"Groceries and dining"_qs);
        QCOMPARE(food.CategoryType(), u"E"_qs);
        QCOMPARE(food.Budget(), 400.0);
        QCOMPARE(food.Tax(), false);
        // Categories have their own row numbers, starting from 1.
        QCOMPARE(food.Row(), 1);
        const TParsedCategory& salary = *parse.Categories[1];
        QCOMPARE(salary.CategoryType(), u"I"_qs);
        QCOMPARE(salary.Tax(), true);
        QCOMPARE(salary.TaxSchedule(), u"W-2"_qs);
        QCOMPARE(salary.Row(), 2);
        QCOMPARE(parse.Categories[2]->Name(), u"Auto:Fuel"_qs);
        QCOMPARE(parse.Categories[2]->Row(), 3);
    }

    void memorizedList()
    {
        TParse parse(ReadFixture(u"memorized.qif"_qs));
        // Memorized transactions count in Result but go to a receiver of their own, so Delivered
        // stays empty.
        QCOMPARE(parse.Result, 5);
        QCOMPARE(parse.Delivered.size(), size_t(0));
        QCOMPARE(parse.Memorized.size(), size_t(5));
        QCOMPARE(parse.Accounts.size(), size_t(1));
        // With no ordinary transactions before them, memorized ones go into an account with this
        // file name instead of the name of the file read. When an account is already open they
        // join it, as memorizedAfterTransactionsShareTheAccount shows.
        QCOMPARE(parse.Accounts.front()->FileName(), u"Memorized(Internal)"_qs);
        const QStringList kinds{u"Check transaction"_qs, u"Deposit transaction"_qs,
                                u"Payment transaction"_qs, u"Investment transaction"_qs,
                                u"Electronic payee transaction"_qs};
        for (size_t i = 0; i < parse.Memorized.size(); ++i) {
            QCOMPARE(parse.Memorized[i]->TransType(), kinds[qsizetype(i)]);
            QCOMPARE(parse.Memorized[i]->Row(), int(i) + 1);
        }
        QCOMPARE(parse.Memorized[0]->RawCategory(), u"Utilities"_qs);
        QCOMPARE(parse.Memorized[4]->Split().size(), qsizetype(1));
        // Memorized transactions move the running balance like ordinary ones, so the fifth carries
        // the total of all five.
        QCOMPARE(parse.Memorized[4]->Balance(), Money(535.0));
    }

    void dayFirstFileWithMonthNames()
    {
        TParse parse(ReadFixture(u"dmy-month-names.qif"_qs), u"d/m/y"_qs);
        QCOMPARE(parse.Result, 4);
        QCOMPARE(parse[0]->Date(), DayAt13(2017, 2, 5));
        QCOMPARE(parse[1]->Date(), DayAt13(2016, 12, 31));
        QCOMPARE(parse[2]->Date(), DayAt13(2017, 3, 1));
        QCOMPARE(parse[3]->Date(), DayAt13(2017, 8, 15));
        // A letter outside ASCII must come through the reader unchanged.
        QCOMPARE(parse[2]->Payee(), u"Bäckerei"_qs);
    }

    void amountsWithCurrencyCodes()
    {
        TParse parse(ReadFixture(u"currency-codes.qif"_qs));
        QCOMPARE(parse.Result, 4);
        // Only the number remains of an amount written with a currency code; the code must neither
        // turn it into 0 nor leak into another field.
        QCOMPARE(Describe(parse[0]), u"out=12.5 payee=Maple Diner"_qs);
        QCOMPARE(Describe(parse[1]), u"out=8.2 payee=Sydney Cafe"_qs);
        QCOMPARE(Describe(parse[2]), u"in=40 payee=Refund"_qs);
        QCOMPARE(Describe(parse[3]), u"out=3.5 payee=Kiosk"_qs);
    }

    // Without a price in the file, a sale's price counts its commission back in: the
    // proceeds are what is left after it.
    void priceOfTradesWithoutOne()
    {
        TParse parse(ReadFixture(u"sale-without-price.qif"_qs));
        QCOMPARE(parse.Result, 3);
        QCOMPARE(parse[0]->Price(), 100.0);
        QCOMPARE(parse[1]->Price(), 120.0);
        QCOMPARE(parse[2]->Price(), 120.0);
    }

    // Date by date, a day-first file read month-first mixes readings: 03/05 is 5 March,
    // 13/05 falls back to 13 May. The report says so and names the order that reads all.
    void datesInAnotherOrderAreReported()
    {
        TParse parse(ReadFixture(u"day-first-dates.qif"_qs));
        QCOMPARE(parse.Result, 4);
        QCOMPARE(parse[0]->Date(), DayAt13(2017, 3, 5));
        QCOMPARE(parse[1]->Date(), DayAt13(2017, 5, 13));
        // The two are 13 May and 25 December, where the first number is too large for a month. The
        // other two dates read without trouble as month-first, which gives 5 March in place of 3
        // May.
        QCOMPARE(parse.Report.DatesInOtherOrder, 2);
        QCOMPARE(parse.Report.WholeFileDateOrder, u"d/m/y"_qs);
        // The order is only named in the report; rereading the file in it takes the
        // QifDateOrderForWholeFile option, tested next.
        QVERIFY(!parse.Report.ReadInWholeFileDateOrder);
        QCOMPARE(parse.Report.DatesMadeToday, 0);
        QVERIFY(!parse.Report.EndedInsideRecord);
    }

    void wholeFileDateOrder_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("chosen");
        // The order the report should name, or empty when the file was not switched to another
        // order. The test derives the expected flag from it too.
        QTest::addColumn<QString>("readIn");
        QTest::addColumn<QList<TDate>>("dates");
        QTest::newRow("day-first file, month-first chosen")
            << u"day-first-dates.qif"_qs << u"m/d/y"_qs << u"d/m/y"_qs
            << QList<TDate>{DayAt13(2017, 5, 3), DayAt13(2017, 5, 13), DayAt13(2017, 6, 4),
                            DayAt13(2017, 12, 25)};
        QTest::newRow("chosen order reads every date")
            << u"day-first-dates.qif"_qs << u"d/m/y"_qs << QString()
            << QList<TDate>{DayAt13(2017, 5, 3), DayAt13(2017, 5, 13), DayAt13(2017, 6, 4),
                            DayAt13(2017, 12, 25)};
        // The first text in this fixture is no date in any order, so no order can read the whole
        // file. The reader then goes back to the chosen order date by date, and that first date
        // becomes today.
        QTest::newRow("no order reads every date: date by date")
            << u"guessed-values.qif"_qs << u"m/d/y"_qs << QString()
            << QList<TDate>{Today, DayAt13(2017, 6, 2), DayAt13(2017, 6, 3), DayAt13(2017, 6, 4)};
    }

    void wholeFileDateOrder()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, chosen);
        QFETCH(QString, readIn);
        QFETCH(QList<TDate>, dates);
        TParse parse(ReadFixture(fixture), chosen, {}, true, {.QifDateOrderForWholeFile = true});
        QList<TDate> read;
        for (const TParsedTransaction* T : parse.Delivered)
            read.append(T->Date());
        QCOMPARE(read, dates);
        QCOMPARE(parse.Report.ReadInWholeFileDateOrder, !readIn.isEmpty());
        QCOMPARE(parse.Report.WholeFileDateOrder, readIn);
        // Zero in all three rows: either one order reads the whole file, or the dates that can be
        // read at all fit the chosen one.
        QCOMPARE(parse.Report.DatesInOtherOrder, 0);
    }

    // What the reader keeps going past is counted: a date that is no date (today's date),
    // amounts that are no amounts (0), and a last record without its "^".
    void guessesAreReported()
    {
        TParse parse(ReadFixture(u"guessed-values.qif"_qs));
        // A guessed value does not cost the record: all four are delivered, including the one
        // without its "^".
        QCOMPARE(parse.Result, 4);
        QCOMPARE(parse[0]->Date(), Today);
        QCOMPARE(parse[1]->Amount(), Money(0.0));
        QCOMPARE(parse[2]->Amount(), Money(0.0));
        QCOMPARE(parse.Report.DatesMadeToday, 1);
        QCOMPARE(parse.Report.AmountsMadeZero, 2);
        QVERIFY(parse.Report.EndedInsideRecord);
        QCOMPARE(parse.Report.DatesInOtherOrder, 0);
        QCOMPARE(parse.Report.WholeFileDateOrder, QString());

        TParse clean(ReadFixture(u"bank-splits.qif"_qs));
        // A well-formed file must leave no trace in the report, or the user would be warned for
        // nothing.
        QVERIFY(clean.Report.IsEmpty());
    }

    // An amount of 10^15 or more either way, or of more digits than money keeps, is beyond
    // what money holds: it becomes 0, and the report names the first such text and its line,
    // so that no balance is wrong.
    void amountsBeyondMoneyAreRefused_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<TMoney>("read");
        QTest::addColumn<QString>("named");
        // A number of 308 nines is still below the largest double, so a check for infinity alone
        // would let it through.
        const QString nines(308, u'9');
        // The report cuts a very long text short and ends it with an ellipsis.
        QTest::newRow("308 nines below zero")
            << u"-"_qs + nines << TMoney() << u"-99999999999999999999999\u2026"_qs;
        QTest::newRow("10^15 below zero")
            << u"-1000000000000000"_qs << TMoney() << u"-1000000000000000"_qs;
        // Built from text because a double cannot hold it: near 10^15 neighbouring doubles are
        // 0.125 apart, so the .99 would be lost.
        QTest::newRow("just inside")
            << u"-999999999999999.99"_qs << Money(u"-999999999999999.99") << QString();
        // The commas are ignored when the size is judged, yet the report quotes the text as it
        // stands in the file.
        QTest::newRow("grouped") << u"-1,000,000,000,000,000.5"_qs << TMoney()
                                 << u"-1,000,000,000,000,000.5"_qs;
        // Refused for its number of digits although its value is tiny.
        QTest::newRow("sixteen decimals")
            << u"0.1234567890123456"_qs << TMoney() << u"0.1234567890123456"_qs;
    }

    void amountsBeyondMoneyAreRefused()
    {
        QFETCH(QString, amount);
        QFETCH(TMoney, read);
        QFETCH(QString, named);
        // The amount stands in two records so that the count and the "first" text can be told
        // apart. The record before it gives the balance a starting value that a refused amount
        // must leave alone.
        TParse parse(Lines(Join({u"!Type:Bank"_qs, u"T-1.50"_qs, u"^"_qs, u"T"_qs + amount, u"^"_qs,
                                 u"T"_qs + amount, u"^"_qs})));
        QCOMPARE(parse.Result, 3);
        QCOMPARE(parse[1]->Amount(), read);
        // A refused amount leaves -1.5. The row just inside the limit gives -2000000000000001.48,
        // so a balance may go past the limit for a single amount. Sum's result is dereferenced,
        // which relies on these totals fitting.
        QCOMPARE(parse[2]->Balance(), *Sum(*Sum(Money(u"-1.5"), read), read));
        QCOMPARE(parse.Report.AmountsOutOfRange, named.isEmpty() ? 0 : 2);
        QCOMPARE(parse.Report.FirstAmountOutOfRange, named);
        QCOMPARE(parse.Report.FirstAmountOutOfRangeLine, named.isEmpty() ? 0 : 4);
        // Amounts out of range have their own counter and are not also counted among the texts
        // that are no amounts, though both become 0.
        QCOMPARE(parse.Report.AmountsMadeZero, 0);
    }

    void lastRecordWithoutCaret()
    {
        TParse parse(ReadFixture(u"no-final-caret.qif"_qs));
        QCOMPARE(parse.Result, 2);
        QCOMPARE(int(parse.Accounts.front()->AccountType()), 3);
        QCOMPARE(parse[1]->Payee(), u"Bakery"_qs);
        QCOMPARE(parse[1]->Row(), 2);
        // The end of input closes the open record as "^" would, so it still gets its row and its
        // share of the balance.
        QCOMPARE(parse[1]->Balance(), Money(-7.5));
    }

    void inlineFiles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("descriptions");

        // T and U both give the amount. The first one that is not zero stays, which this row and
        // the next show from both sides.
        QTest::newRow("T then U keeps the first amount")
            << Join({u"!Type:Bank"_qs, u"T-25.00"_qs, u"U-99.00"_qs, u"^"_qs}) << 1
            << QStringList{u"out=25"_qs};
        QTest::newRow("U fills a zero amount")
            << Join({u"!Type:Bank"_qs, u"T0"_qs, u"U-25.00"_qs, u"^"_qs}) << 1
            << QStringList{u"out=25"_qs};
        // What a "$" line means depends on what came before it: the amount if there is none yet,
        // the transferred amount after one, and inside a split the amount of the part.
        QTest::newRow("dollar line alone is the amount")
            << Join({u"!Type:Bank"_qs, u"$-10"_qs, u"^"_qs}) << 1 << QStringList{u"out=10"_qs};
        QTest::newRow("dollar line after an amount is transferred")
            << Join({u"!Type:Bank"_qs, u"T-50"_qs, u"$-10"_qs, u"^"_qs}) << 1
            << QStringList{u"out=50 transferred=-10"_qs};
        QTest::newRow("memo keeps its colon")
            << Join({u"!Type:Bank"_qs, u"MNote: call bank"_qs, u"^"_qs}) << 1
            << QStringList{u"memo=Note: call bank"_qs};
        // An E line may come before its S line. The first memo waits for category and amount and
        // makes one part with them; the second finds that part already filled and starts another,
        // with no category and a zero amount.
        QTest::newRow("split memo before its category")
            << Join({u"!Type:Bank"_qs, u"T-5"_qs, u"EFirst"_qs, u"SCat"_qs, u"$-5"_qs,
                     u"ESecond"_qs, u"^"_qs})
            << 1 << QStringList{u"out=5 split(Cat|First|-5) split(|Second|0)"_qs};
        // A "^" with no fields before it makes no transaction, so only "T1" counts.
        QTest::newRow("stray caret and empty line make nothing")
            << Join({u"!Type:Bank"_qs, u"^"_qs, QString(), u"^"_qs, u"T1"_qs, u"^"_qs}) << 1
            << QStringList{u"in=1"_qs};
        QTest::newRow("lines in quotes")
            << Join({u"\"!Type:Bank\""_qs, u"\"PQuoted\""_qs, u"\"T-1\""_qs, u"\"^\""_qs}) << 1
            << QStringList{u"out=1 payee=Quoted"_qs};
        // Section names match in any case. The category entry adds nothing to Result, which leaves
        // the one bank record.
        QTest::newRow("lower-case header")
            << Join({u"!type:cat"_qs, u"NFood"_qs, u"^"_qs, u"!TYPE:bank"_qs, u"T1"_qs, u"^"_qs})
            << 1 << QStringList{u"in=1"_qs};
        // Each skipped section holds N and T lines that would make a transaction in a bank
        // section. Had one of them been read, a 9 would appear beside the expected 2.
        QStringList skipped;
        for (const QString& type :
             {u"Class"_qs, u"Tag"_qs, u"Prices"_qs, u"Budget"_qs, u"Invitem"_qs, u"Template"_qs})
            skipped << u"!Type:"_qs + type << u"NBusiness"_qs << u"T9"_qs << u"^"_qs;
        QTest::newRow("skipped sections")
            << Join(skipped << u"!Type:Bank"_qs << u"T2"_qs << u"^"_qs) << 1
            << QStringList{u"in=2"_qs};
        QTest::newRow("prices line")
            << Join({u"!Type:Prices"_qs, u"\"ACME\",12.5,\" 3/ 1'17\""_qs, u"^"_qs}) << 0
            << QStringList{};
        // An F line sets the flag only through the text after it; a bare "F" leaves it empty.
        QTest::newRow("reimbursed flag")
            << Join({u"!Type:Bank"_qs, u"T-8"_qs, u"F"_qs, u"^"_qs, u"T-9"_qs, u"FR"_qs, u"^"_qs})
            << 2 << QStringList{u"out=8"_qs, u"out=9 reimbursed=R"_qs};
        // Without a header the record is still read as an ordinary transaction. Describe shows no
        // date, so the D line does not appear.
        QTest::newRow("no header at all")
            << Join({u"D1/2/2017"_qs, u"T3"_qs, u"^"_qs}) << 1 << QStringList{u"in=3"_qs};
        // A record made only of ignored lines counts as empty, so its "^" delivers nothing.
        QTest::newRow("unknown field codes are ignored")
            << Join({u"!Type:Bank"_qs, u"Xwhatever"_qs, u"KZ"_qs, u"^"_qs}) << 0 << QStringList{};
        // The counterpart of the investment test: here N is a check number even when its text is
        // the name of an action.
        QTest::newRow("check number outside investments")
            << Join({u"!Type:Bank"_qs, u"NBuy"_qs, u"^"_qs}) << 1 << QStringList{u"check=Buy"_qs};
    }

    void inlineFiles()
    {
        QFETCH(QString, text);
        QFETCH(int, result);
        QFETCH(QStringList, descriptions);
        TParse parse{Lines(text)};
        QCOMPARE(parse.Result, result);
        QStringList actual;
        // Only Delivered is listed, so categories and memorized transactions in the text must be
        // checked elsewhere.
        for (TParsedTransaction* T : parse.Delivered)
            actual.append(Describe(T));
        QCOMPARE(actual, descriptions);
    }

    void accountHeaders_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("rawType");
        QTest::addColumn<int>("type");

        QTest::newRow("type line only")
            << Join({u"!Type:Bank"_qs, u"T1"_qs, u"^"_qs}) << u"Bank"_qs << u"Bank"_qs << 1;
        // A block that gives both name and type names the account, and the "!Type:" line after it
        // continues that account instead of opening a second one.
        QTest::newRow("account block with type")
            << Join({u"!Account"_qs, u"NMy Checking"_qs, u"TBank"_qs, u"^"_qs, u"!Type:Bank"_qs,
                     u"T1"_qs, u"^"_qs})
            << u"My Checking"_qs << u"Bank"_qs << 1;
        // A block without a type is dropped together with its name, and the account is then named
        // after the "!Type:" line.
        QTest::newRow("account block without type") << Join(
            {u"!Account"_qs, u"NMy Checking"_qs, u"^"_qs, u"!Type:Bank"_qs, u"T1"_qs, u"^"_qs})
                                                    << u"Bank"_qs << u"Bank"_qs << 1;
        // A "!Type:" line with an unknown type still opens an account, with code 0 and its raw
        // text kept.
        QTest::newRow("unknown type keeps code 0") << Join({u"!Type:Savings"_qs, u"T1"_qs, u"^"_qs})
                                                   << u"Savings"_qs << u"Savings"_qs << 0;
        QTest::newRow("other asset")
            << Join({u"!Type:Oth A"_qs, u"T1"_qs, u"^"_qs}) << u"Oth A"_qs << u"Oth A"_qs << 5;
        // The type is matched in any case, while name and raw type keep the spelling of the file.
        QTest::newRow("other liability, any case")
            << Join({u"!Type:oth l"_qs, u"T1"_qs, u"^"_qs}) << u"oth l"_qs << u"oth l"_qs << 6;
        // Inside a block an unknown type counts as no type, so the name is lost as in the row
        // without one. That differs from an unknown type on a "!Type:" line.
        QTest::newRow("block type not in the table")
            << Join({u"!Account"_qs, u"NLoan"_qs, u"TMortgage"_qs, u"^"_qs, u"!Type:Bank"_qs,
                     u"T1"_qs, u"^"_qs})
            << u"Bank"_qs << u"Bank"_qs << 1;
    }

    void accountHeaders()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(QString, rawType);
        QFETCH(int, type);
        TParse parse{Lines(text)};
        // Just one account also means that a dropped block leaves no empty account behind.
        QCOMPARE(parse.Accounts.size(), size_t(1));
        QCOMPARE(parse.Accounts.front()->AccountName(), name);
        QCOMPARE(parse.Accounts.front()->AccountRawType(), rawType);
        QCOMPARE(int(parse.Accounts.front()->AccountType()), type);
        QCOMPARE(parse.Accounts.front()->FileName(), u"statement.qif"_qs);
    }

    void dates_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("expected");
        // The two digits after an apostrophe are a year of this century: '16 is 2016.
        QTest::newRow("apostrophe year") << u"D12/31'16"_qs << u"m/d/y"_qs << DayAt13(2016, 12, 31);
        QTest::newRow("spaces removed") << u"D 1/ 5/17"_qs << u"m/d/y"_qs << DayAt13(2017, 1, 5);
        // The same day as the row above, with the order of the first two numbers swapped.
        QTest::newRow("day first") << u"D05/01/2017"_qs << u"d/m/y"_qs << DayAt13(2017, 1, 5);
        QTest::newRow("not a date is today") << u"Dnot a date"_qs << u"m/d/y"_qs << Today;
        // This text has the shape of a date but names a day that 2017 does not have. It gives 0,
        // not today's date, so the two kinds of failure stay distinct.
        QTest::newRow("29 February without one") << u"D2/29/17"_qs << u"m/d/y"_qs << 0.0;
    }

    void dates()
    {
        QFETCH(QString, line);
        QFETCH(QString, format);
        QFETCH(double, expected);
        TParse parse(Lines(Join({u"!Type:Bank"_qs, line, u"^"_qs})), format);
        // A D line alone is enough to make a transaction, even with no amount.
        QCOMPARE(parse.Delivered.size(), size_t(1));
        QCOMPARE(parse[0]->Date(), expected);
    }

    void categoriesHandedOverWhenAnotherSectionStarts()
    {
        TParse parse(Lines(Join({u"!Type:Cat"_qs, u"NFood"_qs, u"E"_qs, u"^"_qs, u"NSalary"_qs,
                                 u"I"_qs, u"^"_qs, u"!Type:Bank"_qs, u"T1"_qs, u"^"_qs})));
        QCOMPARE(parse.Categories.size(), size_t(2));
        QCOMPARE(parse.Categories[0]->CategoryType(), u"E"_qs);
        QCOMPARE(parse.Categories[1]->CategoryType(), u"I"_qs);
        QCOMPARE(parse.Categories[1]->Row(), 2);

        // Without "^", the next section or the end of input closes the category.
        TParse open(Lines(Join({u"!Type:Cat"_qs, u"NFood"_qs, u"!Type:Cat"_qs, u"NFuel"_qs})));
        QCOMPARE(open.Categories.size(), size_t(2));
        QCOMPARE(open.Categories[1]->Name(), u"Fuel"_qs);
    }

    void withoutReceiversNothingIsHandedOver()
    {
        const QString text = Join({u"!Type:Cat"_qs, u"NFood"_qs, u"^"_qs, u"!Type:Memorized"_qs,
                                   u"KC"_qs, u"T-5"_qs, u"^"_qs});
        TParse parse(Lines(text), u"m/d/y"_qs, {}, false);
        // The memorized transaction still counts in Result although no receiver took it.
        QCOMPARE(parse.Result, 1);
        QCOMPARE(parse.Memorized.size(), size_t(0));
        // The memorized transaction stays in its account.
        QCOMPARE(parse.Accounts.size(), size_t(1));
        QCOMPARE(parse.Accounts.front()->Transactions().size(), size_t(1));
    }

    void memorizedAfterTransactionsShareTheAccount()
    {
        TParse parse(Lines(Join({u"!Type:Bank"_qs, u"T10"_qs, u"^"_qs, u"!Type:Memorized"_qs,
                                 u"KD"_qs, u"T5"_qs, u"^"_qs})));
        QCOMPARE(parse.Accounts.size(), size_t(1));
        QCOMPARE(parse.Memorized.size(), size_t(1));
        QCOMPARE(parse.Memorized[0]->Row(), 2);
        // Balance and rows run on from the bank section: 10 + 5 = 15, and row 2 after row 1.
        QCOMPARE(parse.Memorized[0]->Balance(), Money(15.0));
        QCOMPARE(parse.Memorized[0]->FileName(), u"statement.qif"_qs);
    }

    void stopStillHandsOverWhatIsOpen()
    {
        const QString text = Join({u"!Type:Cat"_qs, u"NFood"_qs, u"!Type:Bank"_qs, u"T1"_qs,
                                   u"^"_qs, u"T2"_qs, u"PStopped here"_qs, u"T3"_qs, u"^"_qs});
        // Line 7 ("T3") is never read.
        int lines = 0;
        // Progress is called before each line is read, and returning false stops the read. The
        // eighth call is the one before index 7, counting from 0, so "T3" is refused. Start and
        // End pass through the first condition without being counted.
        TParse parse(Lines(text), u"m/d/y"_qs, [&](TLoadMode mode, int) {
            return mode != TLoadMode::Progress || ++lines < 8;
        });
        // The record open at the stop is completed from the lines already read, here an amount and
        // a payee. The category had been closed earlier by the bank header.
        QCOMPARE(parse.Result, 2);
        QCOMPARE(parse.Categories.size(), size_t(1));
        QCOMPARE(Describe(parse[1]), u"in=2 payee=Stopped here"_qs);
        QCOMPARE(parse.LoadModes.last(), TLoadMode::End);

        int categoryLines = 0;
        TParse openCategory(Lines(Join({u"!Type:Cat"_qs, u"NFood"_qs, u"DStopped"_qs})),
                            u"m/d/y"_qs, [&](TLoadMode mode, int) {
                                // The third call comes before "DStopped" is read, so the category
                                // is handed over with its name and no description.
                                return mode != TLoadMode::Progress || ++categoryLines < 3;
                            });
        QCOMPARE(openCategory.Categories.size(), size_t(1));
        QCOMPARE(openCategory.Categories[0]->Description(), QString());
    }

    void progressCountsCompletedRecords()
    {
        QList<int> progress;
        TParse parse(
            Lines(Join({u"!Type:Bank"_qs, u"T1"_qs, u"^"_qs, u"T2"_qs, u"^"_qs, u"T3"_qs})),
            u"m/d/y"_qs, [&](TLoadMode mode, int n) {
                if (mode == TLoadMode::Progress)
                    progress.append(n);
                return true;
            });
        // The number passed is how many records are complete before the line about to be read: 0
        // for the first three lines, 1 for "T2" and its "^", 2 for "T3". The last record closes at
        // the end of input with no further call, so Result reaches 3 while progress stops at 2.
        QCOMPARE(progress, (QList<int>{0, 0, 0, 1, 1, 2}));
        QCOMPARE(parse.Result, 3);
        QCOMPARE(parse.LoadModes.count(TLoadMode::Start), 1);
        QCOMPARE(parse.LoadModes.count(TLoadMode::End), 1);
    }

    void errorFreesEmptyAccountAndEndsTheLoad()
    {
        QList<TLoadMode> modes;
        // Taken before the run because the account list is shared by the whole process.
        const int accountsBefore = ParsedAccountList::Count();
        bool thrown = false;
        try {
            // Calls the reader without TParse so that the test can supply a category receiver that
            // throws.
            ParseStrings(
                &TQIFParser::ParseLines,
                Lines(Join({u"!Type:Bank"_qs, u"T1"_qs, u"^"_qs, u"!Account"_qs, u"NEmpty"_qs,
                            u"^"_qs, u"!Type:Cat"_qs, u"NFood"_qs, u"^"_qs})),
                u"e.qif"_qs,
                {.Progress =
                     [&](TLoadMode mode, int) {
                         modes.append(mode);
                         return true;
                     },
                 .Category =
                     [](TParsedCategory* C) {
                         // The receiver owns the category it is given, so it must delete it before
                         // throwing; nothing after the throw would run.
                         delete C;
                         throw std::runtime_error("view failed");
                     }});
        } catch (const std::runtime_error&) {
            thrown = true;
        }
        // Checked after the catch, so a read that swallows the error fails the test as well.
        QVERIFY(thrown);
        // Whoever follows the progress must see the load end even when it fails.
        QCOMPARE(modes.last(), TLoadMode::End);
        // The empty second account went; the first one, with its transaction, stays.
        QCOMPARE(ParsedAccountList::Count(), accountsBefore + 1);
        // The test deletes the account this run left behind, relying on new accounts standing last
        // in the list.
        delete ParsedAccountList::Accounts().last();
    }

    void parseQifLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("fields"); // Tag, SubTag, Value, FullValue
        auto row = [](const char* name, const QString& line, const QString& tag,
                      const QString& subTag, const QString& value, const QString& fullValue) {
            QTest::newRow(name) << line << QStringList{tag, subTag, value, fullValue};
        };
        const QString none;
        // A header splits at the colon into SubTag and Value, while FullValue keeps everything
        // after the tag.
        row("type header", u"!Type:Bank"_qs, u"!"_qs, u"Type"_qs, u"Bank"_qs, u"Type:Bank"_qs);
        row("account header", u"!Account"_qs, u"!"_qs, none, u"Account"_qs, u"Account"_qs);
        // A memo splits in the same way, and the blank after the colon is dropped from Value.
        // FullValue still has the whole text, which is how a memo keeps its colon in a read.
        row("memo with colon", u"MRef: 12"_qs, u"M"_qs, u"Ref"_qs, u"12"_qs, u"Ref: 12"_qs);
        // A payee is not split, so a colon in a name stays in Value.
        row("payee with colon", u"PA: B"_qs, u"P"_qs, none, u"A: B"_qs, u"A: B"_qs);
        // For K the letter after it belongs to the tag, so the kind is part of Tag and the other
        // fields stay empty.
        row("memorized kind", u"KC"_qs, u"KC"_qs, none, none, none);
        row("K alone", u"K"_qs, u"K"_qs, none, none, none);
        // Blanks around the line go first, then the quotes; otherwise the tag would be a blank or
        // a quote instead of D.
        row("quoted and blank", u"  \"D1/2/17\"\t"_qs, u"D"_qs, none, u"1/2/17"_qs, u"1/2/17"_qs);
        row("lone quote", u"\""_qs, none, none, none, none);
        row("empty", none, none, none, none, none);
        row("header without colon", u"!Option AutoSwitch"_qs, u"!"_qs, none,
            u"Option AutoSwitch"_qs, u"Option AutoSwitch"_qs);
    }

    void parseQifLine()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, fields);
        // Filled with "x" so that a field ParseQIFLine fails to overwrite shows up. A record can
        // be used again from line to line, and even an empty line must clear all four fields.
        TQIFParser::TagValue record{u"x"_qs, u"x"_qs, u"x"_qs, u"x"_qs};
        TQIFParser::ParseQIFLine(line, record);
        // The extra parentheses keep the commas inside the braces from being taken as separate
        // arguments of the macro.
        QCOMPARE((QStringList{record.Tag, record.SubTag, record.Value, record.FullValue}), fields);
    }

    void badInputNeverBreaks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("1 MB date field") << u"!Type:Bank\nD"_qs + QString(1'000'000, u'1');
        // All these lines belong to one record, so its address grows 300,000 times before the
        // record ends.
        QTest::newRow("many address lines") << u"!Type:Bank\n"_qs + u"Ax\n"_qs.repeated(300'000);
        QTest::newRow("many split lines")
            << u"!Type:Bank\n"_qs + u"SCat\n$1\n"_qs.repeated(100'000);
        QTest::newRow("only separators") << u"D/-.'/\nT,.,\n^\n"_qs.repeated(100);
        QTest::newRow("unpaired quotes") << u"\"!Type:Bank\n\"T1\nP\"\n\"\n^\""_qs;
        QTest::newRow("headers without colon") << u"!Type\n!Account Bank\n!\n!:\nT1\n^"_qs;
        QTest::newRow("caret everywhere") << u"^!Type:Bank\n^T1\nT^1\n^^\nD^\n!Type:Cat\nN^\n^"_qs;
        QTest::newRow("many empty accounts") << u"!Account\nT1\n^\n"_qs.repeated(20'000);
        // Dropping an empty account must not take longer because many full ones are kept: a search
        // through 20,000 accounts for each of 100,000 headers would be 2,000,000,000 steps.
        QTest::newRow("empty accounts after many full ones")
            << u"!Account\n!Type:Bank\nT1\n^\n"_qs.repeated(20'000)
                   + u"!Account\n"_qs.repeated(100'000);
        QTest::newRow("control characters")
            << QString::fromUtf16(u"!Type:Bank\n\u0001T\u0000\nD\u0002\n^");
    }

    void badInputNeverBreaks()
    {
        QFETCH(QString, text);
        TParse parse{Lines(text)};
        QVERIFY(parse.Result >= 0);
        // Holds for any input when receivers are present: each counted record was handed over
        // exactly once, as an ordinary or as a memorized transaction.
        QCOMPARE(parse.Result, int(parse.Delivered.size() + parse.Memorized.size()));
        QCOMPARE(parse.LoadModes.last(), TLoadMode::End);
    }
};

// Runs without a display, since nothing here needs a window. The .moc include below is needed
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestQifParser)
#include "TestQifParser.moc"
