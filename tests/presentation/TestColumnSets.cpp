/*
 * Checks how TColumnSets turns transactions, categories and memorized transactions into tables:
 * titles, alignment, sort values and cell texts. A typical test fills a record, has Texts() make a
 * row of strings from it and picks cells by column enumerator instead of by number. The same call
 * with a null record gives the titles. A TColumnSets takes its first formats from the current
 * regional settings, so a test that needs other settings must set them before creating one. Those
 * settings and the translated titles are shared by the whole process: init() restores the former
 * and cleanup() the latter.
 */
#include "presentation/ColumnSets.h"
#include "presentation/ParsedTransactionColumnNames.h"

#include "model/ParsedAccount.h"
#include "model/ParsedCategory.h"
#include "model/ParsedTransaction.h"
#include "platform/DayNumbers.h"
#include "recognize/RegionalSettings.h"
#include "support/MoneyValues.h"

#include <QTest>

#include <memory>

namespace {

// Gives the day at 13:00 instead of midnight, so the tests also show that a time of day does not
// reach the date cells.
TDate Day(int year, int month, int day)
{
    TDate date = 0;
    TryEncodeDateTime(year, month, day, 13, 0, 0, 0, date);
    return date;
}

// The set is a template argument of Texts(), so a value known only at run time needs this switch
// to reach the right instance. The null pointer asks for the titles instead of the cells of a
// record.
QStringList Header(const TColumnSets& sets, TColumnSet set)
{
    switch (set) {
    case TColumnSet::Transactions:
        return sets.Texts<TColumnSet::Transactions>(nullptr);
    case TColumnSet::Categories:
        return sets.Texts<TColumnSet::Categories>(nullptr);
    case TColumnSet::Memorized:
        return sets.Texts<TColumnSet::Memorized>(nullptr);
    }
    // Reached only when set holds none of the three enumerators. With no default case above, a
    // compiler can warn when an enumerator is added and not handled here.
    return {};
}

// The strings are made with the formats that sets holds at the moment of the call, so a test that
// changes a format has to do so before it calls this.
QStringList Row(const TColumnSets& sets, const TParsedTransaction& T)
{
    return sets.Texts<TColumnSet::Transactions>(&T);
}

// The cells of the columns, in that order.
QStringList Cells(const QStringList& row, std::initializer_list<TTransactionColumn> columns)
{
    QStringList cells;
    // Position() turns the enumerator into an index within the transaction table. The row must
    // therefore be a full transaction row or its header: a category row has only 7 cells, and an
    // index beyond them would break the list's precondition.
    for (TTransactionColumn column : columns)
        cells.append(row[TColumnSets::Position(column)]);
    return cells;
}

// Looks up one cell in the same way as Cells(), with the same need for a full transaction row.
QString Cell(const QStringList& row, TTransactionColumn column)
{
    return row[TColumnSets::Position(column)];
}

// Asks for each position from 0 upward, so the result is in ascending order and can be compared
// directly with an expected list. The memorized set, for example, gives {0, 3} for its row number
// and its amount.
QList<int> RightAligned(TColumnSet set)
{
    QList<int> positions;
    for (int i = 0; i < TColumnSets::ColumnCount(set); ++i) {
        if (TColumnSets::IsRightAligned(set, i))
            positions.append(i);
    }
    return positions;
}

// The 27 English titles in table order, counted from 0: Amount is at 3 and Price at 16. A column
// inserted in the middle also shifts the right-aligned positions expected in headers_data().
const QStringList TransactionHeader = {u"Row #"_qs,
                                       u"Date"_qs,
                                       u"Payee"_qs,
                                       u"Amount"_qs,
                                       u"In"_qs,
                                       u"Out"_qs,
                                       u"Balance"_qs,
                                       u"Currency"_qs,
                                       u"Memo"_qs,
                                       u"Check #"_qs,
                                       u"Unique Trans. ID"_qs,
                                       u"DEBIT/CREDIT"_qs,
                                       u"Investment Action"_qs,
                                       u"Security ID"_qs,
                                       u"Security Name"_qs,
                                       u"Ticker"_qs,
                                       u"Price"_qs,
                                       u"Quantity of Shares"_qs,
                                       u"Commission"_qs,
                                       u"Trade Date"_qs,
                                       u"Sell Type"_qs,
                                       u"Buy Type"_qs,
                                       u"Initiated"_qs,
                                       u"Settle Date"_qs,
                                       u"Account #"_qs,
                                       u"Account Type"_qs,
                                       u"FileName"_qs};

} // namespace

// Makes the two enumerations known to Qt's meta-type system, so that addColumn() and QFETCH can
// carry them as test data. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(TColumnSet)
Q_DECLARE_METATYPE(TColumnKind)

class TestColumnSets : public QObject
{
    Q_OBJECT

private:
    // Made anew by init() and dropped by cleanup(), which QTest runs around each test function
    // and, where there is test data, around each data row. No test may rely on an account or a
    // transaction from an earlier one.
    std::unique_ptr<TParsedAccount> FAccount;

    // Ties the transaction to the account of the running test. The Currency, Account #, Account
    // Type and FileName cells get their text from there, which is why no test sets them on the
    // transaction.
    TParsedTransaction* NewTransaction() { return new TParsedTransaction(FAccount.get()); }

private slots:
    void init()
    {
        // Must come before a test creates its TColumnSets, which would otherwise start with the
        // date format that creationFormats() left in force.
        TRegionalSettings::SetCurrent(TRegionalSettings());
        FAccount = std::make_unique<TParsedAccount>(u"/home/u/statement.qfx"_qs);
        FAccount->SetAccountID(u"12345"_qs);
        FAccount->SetAccountRawType(u"CHECKING"_qs);
        FAccount->SetCurrency(u"USD"_qs);
    }

    void cleanup()
    {
        FAccount.reset();
        // QTest calls cleanup() after a failed test too, so titles translated in
        // translatedHeaders() cannot leak into the header checks of a later test.
        GetColumnNames().Reset();
    }

    void headers_data()
    {
        QTest::addColumn<TColumnSet>("set");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QList<int>>("rightAligned");
        // The right-aligned positions are the row number (0), Amount, In, Out and Balance (3 to
        // 6), and Price, Quantity of Shares and Commission (16 to 18). Dates stay on the left.
        QTest::newRow("transactions") << TColumnSet::Transactions << TransactionHeader
                                      << QList<int>{0, 3, 4, 5, 6, 16, 17, 18};
        QTest::newRow("categories")
            << TColumnSet::Categories
            << QStringList{u"Row #"_qs,  u"Name"_qs, u"Description"_qs, u"Type"_qs,
                           u"Budget"_qs, u"Tax"_qs,  u"Tax Schedule"_qs}
            << QList<int>{0, 4};
        // The first title here is "Row", not "Row #" as in the other two sets. translatedHeaders()
        // relies on that difference.
        QTest::newRow("memorized")
            << TColumnSet::Memorized
            << QStringList{u"Row"_qs, u"Payee"_qs, u"Memo"_qs, u"Amount"_qs, u"Type"_qs}
            << QList<int>{0, 3};
    }

    void headers()
    {
        QFETCH(TColumnSet, set);
        QFETCH(QStringList, expected);
        QFETCH(QList<int>, rightAligned);
        TColumnSets sets;
        // A failed QCOMPARE leaves the function at once. The count comes first because
        // RightAligned() loops up to it, and a wrong count would make the later differences harder
        // to read.
        QCOMPARE(TColumnSets::ColumnCount(set), expected.size());
        QCOMPARE(Header(sets, set), expected);
        QCOMPARE(RightAligned(set), rightAligned);
    }

    // A row with data is made first from the same object, so a title list that picked up something
    // from that record would be noticed in the second comparison.
    void headerDoesNotDependOnTheData()
    {
        TColumnSets sets;
        TParsedTransaction* T = NewTransaction();
        T->SetPayee(u"Grocer"_qs);
        T->SetAmount(Money(-3));
        QCOMPARE(Row(sets, *T).size(), TransactionHeader.size());
        QCOMPARE(Header(sets, TColumnSet::Transactions), TransactionHeader);
    }

    // What a column holds decides how it sorts and whether output guards it as text.
    void columnKinds_data()
    {
        QTest::addColumn<TColumnSet>("set");
        QTest::addColumn<int>("position");
        QTest::addColumn<TColumnKind>("kind");
        // Keeps the order of the three columns added above: set, position, kind. The values must
        // be streamed in that order and with those types, since QTest checks them only at run
        // time.
        const auto row = [](const char* name, TColumnSet set, int position, TColumnKind kind) {
            QTest::newRow(name) << set << position << kind;
        };
        using enum TColumnKind;
        using enum TColumnSet;
        // Positions are counted within one set, so the enumerator must belong to the set named
        // beside it. Position 0, for example, is the row number in both the transaction and the
        // category table.
        row("row number", Transactions, TColumnSets::Position(TTransactionColumn::RowNumber),
            Number);
        row("date", Transactions, TColumnSets::Position(TTransactionColumn::Date), Date);
        row("payee", Transactions, TColumnSets::Position(TTransactionColumn::Payee), Text);
        row("balance", Transactions, TColumnSets::Position(TTransactionColumn::Balance), Amount);
        row("settle date", Transactions, TColumnSets::Position(TTransactionColumn::SettleDate),
            Date);
        row("file name", Transactions, TColumnSets::Position(TTransactionColumn::FileName), Text);
        row("category row", Categories, TColumnSets::Position(TCategoryColumn::RowNumber), Number);
        row("budget", Categories, TColumnSets::Position(TCategoryColumn::Budget), Amount);
        row("tax (Yes or No)", Categories, TColumnSets::Position(TCategoryColumn::Tax), Text);
        row("memorized amount", Memorized, TColumnSets::Position(TMemorizedColumn::Amount), Amount);
        row("memorized type", Memorized, TColumnSets::Position(TMemorizedColumn::Type), Text);
    }

    void columnKinds()
    {
        QFETCH(TColumnSet, set);
        QFETCH(int, position);
        QFETCH(TColumnKind, kind);
        QCOMPARE(TColumnSets::Kind(set, position), kind);
    }

    // Numeric columns sort by the value they show, whatever the display format.
    void sortValues()
    {
        TParsedTransaction* T = NewTransaction();
        T->SetDate(Day(2024, 3, 5));
        T->SetAmount(Money(-1234.5));
        T->SetPayee(u"Grocer"_qs);
        using TSets = TColumnSets;
        // Must be a constant expression because Value() takes the set as a template argument.
        constexpr TColumnSet Set = TColumnSet::Transactions;
        QCOMPARE(TSets::Value<Set>(*T, TSets::Position(TTransactionColumn::Amount)), -1234.5);
        // Out holds the size of a withdrawal without its sign: an amount of -1234.5 gives -1234.5
        // in Amount and 1234.5 here.
        QCOMPARE(TSets::Value<Set>(*T, TSets::Position(TTransactionColumn::Out)), 1234.5);
        // The sort value is the whole date number, including the 13:00 that Day() adds, although
        // the cell shows only the day.
        QCOMPARE(TSets::Value<Set>(*T, TSets::Position(TTransactionColumn::Date)), Day(2024, 3, 5));
        // A text column has no number behind it and answers 0, so rows cannot be ordered by this
        // value there.
        QCOMPARE(TSets::Value<Set>(*T, TSets::Position(TTransactionColumn::Payee)), 0.0);
    }

    void creationFormats()
    {
        TRegionalSettings regional;
        regional.ShortDateFormat = u"dd.MM.yyyy"_qs;
        // Has to precede the construction of sets, which reads the short date format at that
        // point.
        TRegionalSettings::SetCurrent(regional);
        TColumnSets sets;
        QCOMPARE(sets.DateFormat(), u"dd.MM.yyyy"_qs);
        // The part before the semicolon formats positive numbers and the part after it negative
        // ones. The comma asks for thousands separators, so -1234.5 becomes "-1,234.50".
        QCOMPARE(sets.CurrencyFormat(), u",0.00;-,0.00"_qs);
        QCOMPARE(sets.SharesFormat(), u",0.0000;-,0.0000"_qs);

        TParsedTransaction* T = NewTransaction();
        T->SetDate(Day(2024, 3, 5));
        T->SetAmount(Money(-1234.5));
        // Shares have four decimals where money has two, so 1500 becomes "1,500.0000".
        T->SetQuantity(1500);
        const QStringList row = Row(sets, *T);
        QCOMPARE(Cell(row, TTransactionColumn::Date), u"05.03.2024"_qs);
        QCOMPARE(Cell(row, TTransactionColumn::Amount), u"-1,234.50"_qs);
        QCOMPARE(Cell(row, TTransactionColumn::Quantity), u"1,500.0000"_qs);
    }

    // Checks the complete row in one go, including cells that no setter fills directly: those
    // taken from the account, the signed Amount and the Price.
    void wholeTransactionRow()
    {
        TColumnSets sets;
        sets.SetDateFormat(u"YYYY-MM-DD"_qs);
        TParsedTransaction* T = NewTransaction();
        T->SetRow(7);
        T->SetDate(Day(2024, 3, 5));
        T->SetPayee(u"Broker"_qs);
        // Only the outgoing side is set. Amount follows as 0 - 1510 = -1510, and In stays blank.
        // No price is set either: the expected 150.0000 is (1510 - 10) / 10, the money paid less
        // the commission, divided by the quantity.
        T->SetAmountOut(Money(1510));
        T->SetBalance(Money(250.5));
        T->SetMemo(u"Buy shares"_qs);
        T->SetCheckNum(u"1001"_qs);
        T->SetReference(u"FIT-9"_qs);
        T->SetTransType(u"DEBIT"_qs);
        T->SetInvestmentAction(u"BUYSTOCK"_qs);
        T->SetSecurityID(u"037833100"_qs);
        T->SetSecurityName(u"Example Corp"_qs);
        T->SetTicker(u"EXC"_qs);
        T->SetQuantity(10);
        T->SetCommission(10);
        T->SetTradeDate(Day(2024, 3, 4));
        T->SetOptionSellType(u"SELLTOCLOSE"_qs);
        T->SetOptionBuyType(u"BUYTOOPEN"_qs);
        T->SetInitiatedDate(Day(2024, 3, 1));
        T->SetSettleDate(Day(2024, 3, 7));

        using enum TTransactionColumn;
        // Pairs each column with its text, so the check does not depend on the order of the table.
        // The loop below visits just the columns listed here, so a new column needs its own pair.
        const std::pair<TTransactionColumn, QString> expected[] = {
            {RowNumber, u"7"_qs},
            {Date, u"2024-03-05"_qs},
            {Payee, u"Broker"_qs},
            {Amount, u"-1,510.00"_qs},
            {In, QString()},
            {Out, u"1,510.00"_qs},
            {Balance, u"250.50"_qs},
            {Currency, u"USD"_qs},
            {Memo, u"Buy shares"_qs},
            {CheckNumber, u"1001"_qs},
            {Reference, u"FIT-9"_qs},
            {TransType, u"DEBIT"_qs},
            {InvestmentAction, u"BUYSTOCK"_qs},
            {SecurityID, u"037833100"_qs},
            {SecurityName, u"Example Corp"_qs},
            {Ticker, u"EXC"_qs},
            {Price, u"150.0000"_qs},
            {Quantity, u"10.0000"_qs},
            {Commission, u"10.0000"_qs},
            {TradeDate, u"2024-03-04"_qs},
            {SellType, u"SELLTOCLOSE"_qs},
            {BuyType, u"BUYTOOPEN"_qs},
            {InitiatedDate, u"2024-03-01"_qs},
            {SettleDate, u"2024-03-07"_qs},
            {AccountID, u"12345"_qs},
            {AccountType, u"CHECKING"_qs},
            {FileName, u"/home/u/statement.qfx"_qs}};
        const QStringList row = Row(sets, *T);
        QCOMPARE(row.size(), TColumnSets::ColumnCount(TColumnSet::Transactions));
        for (const auto& [column, text] : expected)
            QCOMPARE(Cell(row, column), text);
    }

    // Amount is not a data column because it follows from the other two as in minus out: 30 - 10
    // gives 20.00, and 0 - 12.5 gives -12.50.
    void blankCells_data()
    {
        QTest::addColumn<double>("in");
        QTest::addColumn<double>("out");
        QTest::addColumn<double>("balance");
        QTest::addColumn<bool>("splitPart");
        QTest::addColumn<TDate>("tradeDate");
        // Amount, In, Out, Balance, Trade Date, Sell Type, Buy Type.
        QTest::addColumn<QStringList>("expected");

        // A null QString compares equal to an empty one, so this stands for a blank cell however
        // the cell came to be empty.
        const QString none;
        QTest::newRow("deposit") << 25.0 << 0.0 << 100.0 << false << TDate(0)
                                 << QStringList{u"25.00"_qs, u"25.00"_qs, none, u"100.00"_qs,
                                                none,        none,        none};
        // Zero is left blank in Amount, In and Out, but a balance of zero is a real figure and
        // prints as 0.00.
        QTest::newRow("zero amount, zero balance shown")
            << 0.0 << 0.0 << 0.0 << false << TDate(0)
            << QStringList{none, none, none, u"0.00"_qs, none, none, none};
        QTest::newRow("withdrawal")
            << 0.0 << 12.5 << -7.5 << false << TDate(0)
            << QStringList{u"-12.50"_qs, none, u"12.50"_qs, u"-7.50"_qs, none, none, none};
        QTest::newRow("in and out")
            << 30.0 << 10.0 << 5.0 << false << TDate(0)
            << QStringList{u"20.00"_qs, u"30.00"_qs, u"10.00"_qs, u"5.00"_qs, none, none, none};
        // A split part differs in two cells: Amount is blank although 0 - 10 is not zero, and a
        // zero balance is blank where an ordinary transaction shows 0.00. Out still shows its
        // 10.00.
        QTest::newRow("split part hides amount and zero balance")
            << 0.0 << 10.0 << 0.0 << true << TDate(0)
            << QStringList{none, none, u"10.00"_qs, none, none, none, none};
        // Just the zero balance is hidden for a split part, so 40 appears. Amount stays blank even
        // with 5 coming in.
        QTest::newRow("split part shows a balance")
            << 5.0 << 0.0 << 40.0 << true << TDate(0)
            << QStringList{none, u"5.00"_qs, none, u"40.00"_qs, none, none, none};
        // The test sets both option types for each data row, yet the rows above expect blanks: the
        // two types show only when there is a trade date, and 0 means there is none.
        QTest::newRow("traded option")
            << 0.0 << 0.0 << 1.0 << false << Day(2024, 3, 6)
            << QStringList{
                   none,           none, none, u"1.00"_qs, u"2024-03-06"_qs, u"SELLTOCLOSE"_qs,
                   u"BUYTOOPEN"_qs};
    }

    void blankCells()
    {
        QFETCH(double, in);
        QFETCH(double, out);
        QFETCH(double, balance);
        QFETCH(bool, splitPart);
        QFETCH(TDate, tradeDate);
        QFETCH(QStringList, expected);

        TColumnSets sets;
        sets.SetDateFormat(u"YYYY-MM-DD"_qs);
        TParsedTransaction* T = NewTransaction();
        T->SetAmountIn(Money(in));
        T->SetAmountOut(Money(out));
        T->SetBalance(Money(balance));
        T->SetSplitPart(splitPart);
        T->SetTradeDate(tradeDate);
        T->SetOptionSellType(u"SELLTOCLOSE"_qs);
        T->SetOptionBuyType(u"BUYTOOPEN"_qs);

        const QStringList row = Row(sets, *T);
        using enum TTransactionColumn;
        QCOMPARE(Cells(row, {Amount, In, Out, Balance, TradeDate, SellType, BuyType}), expected);
        // Nothing else is set, so every other cell but the row number is blank.
        QCOMPARE(Cell(row, RowNumber), u"0"_qs);
        // Zero dates and a zero quantity or commission are blank too, and with a quantity of 0
        // there is nothing to divide by, so Price must be blank instead of infinite. Currency and
        // the account cells are not listed because the account fills them.
        for (const QString& cell : Cells(
                 row, {Date, Payee, Memo, Price, Quantity, Commission, InitiatedDate, SettleDate}))
            QCOMPARE(cell, QString());
    }

    // Amount, In, Out, Balance of a split part and of its parent.
    void splitAmounts_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QStringList>("part");
        QTest::addColumn<QStringList>("parent");
        const QString none;
        // With the switch off, the part's Amount is blank and the parent's -100 stands alone in
        // the column. If the part showed its -60 as well, the two rows would add up to -160.
        QTest::newRow("off: a column sum counts no split twice")
            << false << QStringList{none, u"5.00"_qs, none, u"40.00"_qs}
            << QStringList{u"-100.00"_qs, none, u"100.00"_qs, u"-100.00"_qs};
        // With the switch on, the part shows its split amount of -60, while In, Out and Balance go
        // blank although 5 and 40 are set. The parent row is the same in both cases.
        QTest::newRow("on: the part's own amount")
            << true << QStringList{u"-60.00"_qs, none, none, none}
            << QStringList{u"-100.00"_qs, none, u"100.00"_qs, u"-100.00"_qs};
    }

    void splitAmounts()
    {
        QFETCH(bool, shown);
        QFETCH(QStringList, part);
        QFETCH(QStringList, parent);
        TColumnSets sets;
        // Like the formats, the switch acts on rows made afterwards, so it is set before the two
        // calls of Row().
        sets.SetSplitAmounts(shown);
        TParsedTransaction* P = NewTransaction();
        P->SetAmount(Money(-100));
        P->SetBalance(Money(-100));
        P->SetSplitParent(true);
        TParsedTransaction* T = NewTransaction();
        T->SetSplitPart(true);
        T->SetSplitAmount(Money(-60));
        T->SetAmountIn(Money(5)); // a part's own In and Out are normally 0
        T->SetBalance(Money(40));
        const QStringList partRow = Row(sets, *T);
        const QStringList parentRow = Row(sets, *P);
        using enum TTransactionColumn;
        QCOMPARE(Cells(partRow, {Amount, In, Out, Balance}), part);
        QCOMPARE(Cells(parentRow, {Amount, In, Out, Balance}), parent);
        // The number behind the Amount cell (a workbook writes it) is the one the cell shows.
        const int amount = TColumnSets::Position(Amount);
        // Value() is static and cannot see the switch, so the part's number is -60 in both data
        // rows, even where the switch leaves the cell blank. A blank Amount cell therefore does
        // not mean that the value behind it is 0.
        QCOMPARE(TColumnSets::Value<TColumnSet::Transactions>(*T, amount), -60.0);
        QCOMPARE(TColumnSets::Value<TColumnSet::Transactions>(*P, amount), -100.0);
    }

    // A transaction may have no account at all. The row must keep its full width, with blank cells
    // where the account would supply the text, so that the positions of the other columns still
    // hold.
    void transactionWithoutAccount()
    {
        TColumnSets sets;
        TParsedTransaction T;
        const QStringList row = Row(sets, T);
        QCOMPARE(row.size(), TColumnSets::ColumnCount(TColumnSet::Transactions));
        QCOMPARE(Cell(row, TTransactionColumn::Currency), QString());
        QCOMPARE(Cell(row, TTransactionColumn::AccountID), QString());
    }

    void categoryRow_data()
    {
        QTest::addColumn<bool>("tax");
        QTest::addColumn<double>("budget");
        QTest::addColumn<QStringList>("expected");
        // A budget of zero prints as 0.00, unlike a zero Amount in a transaction row. The test
        // sets no type, so the "E" is what a newly made category shows.
        QTest::newRow("taxed, no budget")
            << true << 0.0 << QStringList{u"3"_qs,    u"Auto:Fuel"_qs, u"Fuel"_qs,      u"E"_qs,
                                          u"0.00"_qs, u"Yes"_qs,       u"Schedule C"_qs};
        QTest::newRow("untaxed with budget")
            << false << 1500.0
            << QStringList{u"3"_qs,        u"Auto:Fuel"_qs, u"Fuel"_qs,      u"E"_qs,
                           u"1,500.00"_qs, u"No"_qs,        u"Schedule C"_qs};
    }

    void categoryRow()
    {
        QFETCH(bool, tax);
        QFETCH(double, budget);
        QFETCH(QStringList, expected);
        TParsedCategory C;
        C.SetRow(3);
        C.SetName(u"Auto:Fuel"_qs);
        C.SetDescription(u"Fuel"_qs);
        C.SetTax(tax);
        C.SetBudget(budget);
        C.SetTaxSchedule(u"Schedule C"_qs);
        TColumnSets sets;
        // Texts() takes the record by pointer, because null is its way of asking for the titles.
        // The category only has to live until the call returns the finished strings.
        QCOMPARE(sets.Texts<TColumnSet::Categories>(&C), expected);
    }

    void memorizedRow_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QStringList>("expected");
        // The memorized set uses the same record class as the transactions but its own rules: a
        // zero amount is shown as 0.00 here and left blank there.
        QTest::newRow("zero amount shown")
            << 0.0 << QStringList{u"2"_qs, u"Rent"_qs, u"Monthly"_qs, u"0.00"_qs, u"Payment"_qs};
        QTest::newRow("negative amount")
            << -800.0
            << QStringList{u"2"_qs, u"Rent"_qs, u"Monthly"_qs, u"-800.00"_qs, u"Payment"_qs};
    }

    void memorizedRow()
    {
        QFETCH(double, amount);
        QFETCH(QStringList, expected);
        // Made without an account, since none of the five memorized columns needs one.
        TParsedTransaction M;
        M.SetRow(2);
        M.SetPayee(u"Rent"_qs);
        M.SetMemo(u"Monthly"_qs);
        M.SetAmount(Money(amount));
        M.SetTransType(u"Payment"_qs);
        TColumnSets sets;
        QCOMPARE(sets.Texts<TColumnSet::Memorized>(&M), expected);
    }

    // A row consists of finished strings, so a change of format does not touch rows made earlier.
    // Whoever displays them has to ask for them again.
    void formatChangesReachNewRowsOnly()
    {
        TColumnSets sets;
        TParsedTransaction* T = NewTransaction();
        T->SetDate(Day(2024, 3, 5));
        T->SetAmount(Money(-12.5));
        T->SetPrice(3.25);
        const QStringList before = Row(sets, *T);

        sets.SetCurrencyFormat(u"0.00;(0.00)"_qs);
        sets.SetSharesFormat(u"0.00"_qs);
        // The hashes are not date letters and are copied into the text as they stand.
        sets.SetDateFormat(u"#YYYY-MM-DD#"_qs);
        QCOMPARE(sets.CurrencyFormat(), u"0.00;(0.00)"_qs);
        QCOMPARE(sets.SharesFormat(), u"0.00"_qs);
        QCOMPARE(sets.DateFormat(), u"#YYYY-MM-DD#"_qs);
        const QStringList after = Row(sets, *T);

        using enum TTransactionColumn;
        QCOMPARE(Cells(before, {Amount, Price}), (QStringList{u"-12.50"_qs, u"3.2500"_qs}));
        // One format gives two looks: the Amount of -12.5 takes the part after the semicolon and
        // gets parentheses, while Out holds a positive 12.5 and takes the first part.
        QCOMPARE(Cells(after, {Date, Amount, Out, Price}),
                 (QStringList{u"#2024-03-05#"_qs, u"(12.50)"_qs, u"12.50"_qs, u"3.25"_qs}));
    }

    // The user's choice waits until it is applied, and a choice that cannot format anything
    // keeps the last valid one of its kind while the others change.
    void chosenFormatsComeIntoForceWhenApplied()
    {
        TColumnSets sets;
        const QString regionalDate = sets.DateFormat();
        // The result tells whether the waiting choice has changed: true here, false for the same
        // three formats again, and true once more when one valid format differs.
        QVERIFY(sets.ChooseFormats(
            {.Currency = u"0.00;-0.00"_qs, .Shares = u"0.0000"_qs, .Date = u"YYYY-MM-DD"_qs}));
        // Still the formats from creation, because choosing alone changes nothing that is in
        // force.
        QCOMPARE(sets.CurrencyFormat(), u",0.00;-,0.00"_qs);
        QCOMPARE(sets.DateFormat(), regionalDate);
        QVERIFY(!sets.ChooseFormats(
            {.Currency = u"0.00;-0.00"_qs, .Shares = u"0.0000"_qs, .Date = u"YYYY-MM-DD"_qs}));

        // "USD" has no place for a digit and "hh:nn" no part of a date, so both are passed over.
        // The new shares format is valid and is taken by itself.
        QVERIFY(
            sets.ChooseFormats({.Currency = u"USD"_qs, .Shares = u"0.00"_qs, .Date = u"hh:nn"_qs}));
        sets.ApplyChosenFormats();
        // Currency and date come from the first choice, not from the formats at creation: a
        // refused format falls back to the last valid choice, even one that was never applied.
        QCOMPARE(sets.CurrencyFormat(), u"0.00;-0.00"_qs);
        QCOMPARE(sets.SharesFormat(), u"0.00"_qs);
        QCOMPARE(sets.DateFormat(), u"YYYY-MM-DD"_qs);
    }

    void translatedHeaders()
    {
        // Has to be a reference, since the headers read the shared object and a translation stored
        // in a copy would not reach them.
        TParsedTransactionColumnNames& names = GetColumnNames();
        QVERIFY(names.Translate(10017, u"Zeile #"_qs));
        QVERIFY(names.Translate(10053, u"Unique Transaction ID"_qs));
        QVERIFY(names.Translate(10312, u"Wertpapier-ID"_qs));
        TColumnSets sets;
        const QStringList transactions = Header(sets, TColumnSet::Transactions);
        using enum TTransactionColumn;
        QCOMPARE(Cells(transactions, {RowNumber, Reference, SecurityID}),
                 (QStringList{u"Zeile #"_qs, u"Unique Transaction ID"_qs, u"Wertpapier-ID"_qs}));
        // The transaction and category tables share the title with number 10017, so one
        // translation changes both. The "Row" of the memorized set is a separate title and stays
        // English.
        QCOMPARE(Header(sets, TColumnSet::Categories)[0], u"Zeile #"_qs);
        QCOMPARE(Header(sets, TColumnSet::Memorized)[0], u"Row"_qs);

        // The same TColumnSets gives English titles again after this, so titles are looked up at
        // each request and not kept from its creation.
        names.Reset();
        QCOMPARE(Header(sets, TColumnSet::Transactions), TransactionHeader);
    }

    void untranslatableIds()
    {
        // A separate object, so that nothing tried here reaches the shared titles.
        TParsedTransactionColumnNames names;
        QVERIFY(!names.Translate(0, u"x"_qs));
        QVERIFY(!names.Translate(10003, u"x"_qs));
        QVERIFY(!names.Translate(10018, u"x"_qs));
        // The caller passes the English title along, and Text() returns it when there is no
        // translation for the number. That holds for a refused number such as 0 and for 10017,
        // which could be translated but has not been.
        QCOMPARE(names.Text(0, u"Row"), u"Row"_qs);
        QCOMPARE(names.Text(10017, u"Row #"), u"Row #"_qs);
    }
};

// This main creates a QCoreApplication without a GUI, so the tests run without a display. The moc
// include has to follow because a class with Q_OBJECT is defined in a source file and not in a
// header.
QTEST_GUILESS_MAIN(TestColumnSets)
#include "TestColumnSets.moc"
