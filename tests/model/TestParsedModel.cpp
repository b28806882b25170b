/*
 * Checks how parsed transactions and accounts behave as they are filled: which setters leave a
 * mark, how an account's date range and list follow its transactions, and what is derived from
 * amounts, memos and securities. Heap transactions are put into an account, then deleted to watch
 * it react or left to it. The account list, the regional settings and the security registry
 * outlive a single test. So account counts are compared with an earlier reading, settings are put
 * back, and the registry is checked in one test whose steps build on each other.
 */
#include "model/MemoEnhancer.h"
#include "model/ParsedAccount.h"
#include "model/ParsedTransaction.h"
#include "model/SecurityRegistry.h"
#include "platform/AddressSanitizer.h"
#include "platform/DayNumbers.h"
#include "recognize/RegionalSettings.h"
#include "support/MoneyValues.h"
#include "support/TestSupport.h"

#include <QTest>

#include <memory>

#if RAVELLE_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Dated before it joins the account, as the readers do it.
TParsedTransaction* AddTransaction(TParsedAccount& account, TDate date, double amount)
{
    // The account takes the transaction over. A test may still delete the returned pointer, which
    // also takes it off the account's list.
    auto* T = new TParsedTransaction();
    T->SetDate(date);
    T->SetAmount(Money(amount));
    account.AddTransaction(T);
    return T;
}

} // namespace

class TestParsedModel : public QObject
{
    Q_OBJECT

private slots:
    void amountSetters()
    {
        TParsedTransaction T;
        QVERIFY(!T.isTouched());
        // Zero is an amount like any other: setting it makes HasAmount true and marks the
        // transaction as touched, though both sides read as zero.
        T.SetAmount(Money(0.0));
        QCOMPARE(T.AmountIn(), TMoney());
        QCOMPARE(T.AmountOut(), TMoney());
        QVERIFY(T.HasAmount());
        QVERIFY(T.isTouched());

        T.SetAmount(Money(-12.5));
        QCOMPARE(T.AmountOut(), Money(12.5));
        QCOMPARE(T.AmountIn(), Money(0.0));

        T.SetAmountIn(Money(3.0));
        QCOMPARE(T.AmountOut(), Money(12.5)); // writing one side keeps the other
        QCOMPARE(T.Amount(), Money(-9.5));
    }

    void touchedMark()
    {
        TParsedTransaction T;
        // Raw texts for action and tag leave the mark alone, while SetPayee sets it even for an
        // empty payee: the call counts, not the value.
        T.SetRawInvestmentAction(u"Buy"_qs);
        T.SetRawTag(u"tag"_qs);
        QVERIFY(!T.isTouched());
        T.SetPayee(QString());
        QVERIFY(T.isTouched());

        TParsedTransaction memo;
        memo.SetMemo(u"m"_qs);
        QVERIFY(memo.HasMemo());
        TParsedTransaction category;
        category.SetRawCategory(u"Food:Lunch"_qs);
        QVERIFY(category.HasCategory());
        QCOMPARE(category.RawCategory(), u"Food:Lunch"_qs);
    }

    void undatedTransactionResetsMinDate()
    {
        TParsedAccount account(u"a.ofx"_qs);
        AddTransaction(account, 100, 1);
        // Constructed with the account, this transaction joins it at once with date 0, which pulls
        // the minimum down from 100 to 0. When its date arrives, the 0 is simply replaced, so the
        // minimum becomes 200 although the transaction dated 100 is still listed.
        auto* undated = new TParsedTransaction(&account);
        QCOMPARE(account.MinDate(), 0.0);
        undated->SetDate(200);
        QCOMPARE(account.MinDate(), 200.0); // 0 counts as "not yet set"
        QCOMPARE(account.MaxDate(), 200.0);
    }

    void dateFillsInitiatedDateOnce()
    {
        TParsedTransaction T;
        T.SetDate(100);
        QCOMPARE(T.InitiatedDate(), 100.0);
        T.SetDate(200);
        QCOMPARE(T.InitiatedDate(), 100.0);
    }

    void splitAmount()
    {
        TParsedTransaction T;
        // Without a split flag the full amount counts, -40. A part reports its own -10. The parent
        // flag wins over the part flag, which is still set, and gives 0.
        T.SetAmount(Money(-40.0));
        T.SetSplitAmount(Money(-10.0));
        QCOMPARE(T.SplitAmount(), Money(-40.0));
        T.SetSplitPart(true);
        QCOMPARE(T.SplitAmount(), Money(-10.0));
        T.SetSplitParent(true);
        QCOMPARE(T.SplitAmount(), Money(0.0));
    }

    void accountDateRange()
    {
        TParsedAccount account(u"a.ofx"_qs);
        auto* first = AddTransaction(account, Day(2017, 3, 1), -1);
        auto* middle = AddTransaction(account, Day(2017, 3, 5), -1);
        auto* last = AddTransaction(account, Day(2017, 3, 9), -1);
        QCOMPARE(account.MinDate(), Day(2017, 3, 1));
        QCOMPARE(account.MaxDate(), Day(2017, 3, 9));

        delete first;
        QCOMPARE(account.MinDate(), Day(2017, 3, 5));
        delete last;
        QCOMPARE(account.MaxDate(), Day(2017, 3, 5));
        // Removing the only transaction left keeps the range as it was.
        delete middle;
        QVERIFY(!account.HasTransactions());
        QCOMPARE(account.MinDate(), Day(2017, 3, 5));
        QCOMPARE(account.MaxDate(), Day(2017, 3, 5));
    }

    void dateRangeAfterRemovalsWithoutReads()
    {
        TParsedAccount account(u"a.ofx"_qs);
        auto* a = AddTransaction(account, Day(2017, 1, 1), -1);
        auto* b = AddTransaction(account, Day(2017, 2, 1), -1);
        auto* c = AddTransaction(account, Day(2017, 3, 1), -1);
        // Nothing reads the range between the deletes. Once a and c are gone, b alone sets both
        // ends, and removing b must keep 1 February. A range worked out at the first read would
        // find an empty list here.
        delete a;
        delete c;
        delete b;
        QCOMPARE(account.MinDate(), Day(2017, 2, 1));
        QCOMPARE(account.MaxDate(), Day(2017, 2, 1));
    }

    void transactionLeavesAccountWhenFreed()
    {
        TParsedAccount account(u"a.ofx"_qs);
        std::vector<TParsedTransaction*> created;
        for (int i = 0; i < 100; ++i)
            created.push_back(AddTransaction(account, Day(2017, 1, 1) + i, -i));
        for (int i = 0; i < 100; i += 2)
            delete created[i];
        const auto& left = account.Transactions();
        QCOMPARE(left.size(), size_t(50));
        QCOMPARE(left.front(), created[1]);
        QCOMPARE(left.back(), created[99]);
        // Adding a listed transaction again changes nothing.
        account.AddTransaction(created[1]);
        QCOMPARE(account.Transactions().size(), size_t(50));
    }

    void accountFreesTransactionsAndNotifies()
    {
        int notified = 0;
        const int accountsBefore = ParsedAccountList::Count();
        {
            auto* account = new TParsedAccount(u"b.ofx"_qs);
            QCOMPARE(ParsedAccountList::Count(), accountsBefore + 1);
            // The list ID starts with A, the account's number in the list and a hyphen: A1- when
            // no account existed before.
            QVERIFY(
                account->ListID().startsWith(u'A' + QString::number(accountsBefore + 1) + u'-'));
            AddTransaction(*account, 1, 1);
            AddTransaction(*account, 2, 2);
            // The notifier runs while the account is being deleted and receives that account. A
            // failing QCOMPARE inside the lambda leaves just the lambda, so ++notified is skipped
            // and the count below fails as well.
            account->AddDestroyNotifier([&](TParsedAccount* sender) {
                QCOMPARE(sender, account);
                ++notified;
            });
            delete account;
        }
        QCOMPARE(notified, 1);
        QCOMPARE(ParsedAccountList::Count(), accountsBefore);
    }

    void accountId_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("expected");
        QTest::newRow("number only") << u"123"_qs << QString() << u"123"_qs;
        QTest::newRow("sub-account only") << QString() << u"9"_qs << u"9"_qs;
        QTest::newRow("same twice") << u"123"_qs << u"123"_qs << u"123"_qs;
        QTest::newRow("both") << u"123"_qs << u"9"_qs << u"123-9"_qs;
    }

    void accountId()
    {
        QFETCH(QString, id);
        QFETCH(QString, sub);
        QFETCH(QString, expected);
        // The braces matter: with QString() this line would declare a function instead of an
        // object.
        TParsedAccount account(QString{});
        account.SetAccountID(id);
        account.SetSubAccountID(sub);
        QCOMPARE(account.GetAccountID(), expected);
    }

    void accountType_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        // Expected values are plain numbers, so the test fixes the values behind the types and not
        // just their names. A word is also found inside a longer text. Where two words fit, as in
        // Premier Checking Cash, checking (1) wins over cash (3).
        QTest::newRow("savings") << u"SAVINGS"_qs << 8;
        QTest::newRow("money market") << u"MONEYMRKT"_qs << 0;
        QTest::newRow("credit line") << u"CREDITLINE"_qs << 7;
        QTest::newRow("checking before cash") << u"Premier Checking Cash"_qs << 1;
        QTest::newRow("cash") << u"Cash Management"_qs << 3;
        QTest::newRow("lower-case visa") << u"my visa"_qs << 2;
        QTest::newRow("american express") << u"American Express"_qs << 2;
        QTest::newRow("investment") << u"Invst"_qs << 4;
    }

    void accountType()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(int(TParsedAccount::GetAccountType(text)), expected);
    }

    // The raw balance goes to the last transaction when fromBeginning is false and to the first
    // when it is true; the rest are worked out from it. In the first row the last gets 1000, the
    // one before it 1000 - 5 = 995, and the first 995 + 10 = 1005.
    void applyBalance_data()
    {
        QTest::addColumn<bool>("fromBeginning");
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<QString>("rawBalance");
        QTest::addColumn<QList<double>>("expected");
        // Transactions in list order: -20, -10, +5.
        QTest::newRow("closing balance, oldest first")
            << false << false << u"1000"_qs << QList<double>{1005, 995, 1000};
        // Each balance undoes the amount of the transaction listed before it: 1000 + 20 = 1020,
        // then 1020 + 10 = 1030. The final +5 is not used.
        QTest::newRow("closing balance, newest first")
            << true << true << u"1000"_qs << QList<double>{1000, 1020, 1030};
        // Here an amount takes effect on the next transaction: 1000 - 20 = 980, then 980 - 10 =
        // 970.
        QTest::newRow("opening balance")
            << true << false << u"1000"_qs << QList<double>{1000, 980, 970};
        // Walking up from the last transaction, each one adds the amount of the one after it: 1000
        // + 5 = 1005, then 1005 - 10 = 995.
        QTest::newRow("backwards from the end")
            << false << true << u"1000"_qs << QList<double>{995, 1005, 1000};
        QTest::newRow("raw balance with a decimal comma")
            << false << false << u"1000,50"_qs << QList<double>{1005.5, 995.5, 1000.5};
        // When the raw text is no number, the balance set beforehand, 50, takes its place: 50,
        // then 50 - 5 = 45, then 45 + 10 = 55.
        QTest::newRow("raw balance that does not convert")
            << false << false << u"n/a"_qs << QList<double>{55, 45, 50};
    }

    void applyBalance()
    {
        QFETCH(bool, fromBeginning);
        QFETCH(bool, backwards);
        QFETCH(QString, rawBalance);
        QFETCH(QList<double>, expected);
        TParsedAccount account(QString{});
        account.SetBalance(Money(50.0));
        account.SetRawBalance(rawBalance);
        AddTransaction(account, 1, -20);
        AddTransaction(account, 2, -10);
        AddTransaction(account, 3, 5);
        account.ApplyBalance(fromBeginning, backwards);
        QList<double> balances;
        for (TParsedTransaction* T : account.Transactions())
            balances.append(T->Balance().ToDouble());
        QCOMPARE(balances, expected);
    }

    void balanceInLocalNotation()
    {
        TRegionalSettings comma;
        comma.DecimalSeparator = u',';
        TRegionalSettings::SetCurrent(comma);
        TParsedAccount account(QString{});
        account.SetRawBalance(u"1234,56"_qs);
        account.ApplyBalance(false, false);
        // Settings are global, so they go back before the comparison: a failing QCOMPARE returns
        // at once and would leave the decimal comma to later tests.
        TRegionalSettings::SetCurrent(TRegionalSettings{});
        QCOMPARE(account.Balance(), Money(1234.56));
    }

    void computedPrice()
    {
        TParsedTransaction T;
        T.SetAmount(Money(-1000.5));
        T.SetCommission(0.5);
        T.SetQuantity(10);
        // The price is the cost without commission divided by the quantity: (1000.5 - 0.5) / 10 =
        // 100. With quantity 3 the quotient is rounded to four decimals, 333.3333.
        QCOMPARE(T.Price(), 100.0);
        T.SetQuantity(3);
        QCOMPARE(T.Price(), 333.3333);
        T.SetPrice(12);
        QCOMPARE(T.Price(), 12.0);

        TParsedTransaction noQuantity;
        noQuantity.SetAmount(Money(-10.0));
        QCOMPARE(noQuantity.Price(), 0.0);
    }

    // A sale's proceeds are net of commission, a purchase's cost includes it.
    void computedPriceOfTrades_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("expected");
        QTest::newRow("OFX purchase") << u"BUYSTOCK"_qs << -1000.5 << 10.0 << 100.0;
        // Sales add the commission back: (999.5 + 0.5) / 10 = 100. The sign of the quantity drops
        // out.
        QTest::newRow("OFX sale, units negative") << u"SELLSTOCK"_qs << 999.5 << -10.0 << 100.0;
        QTest::newRow("OFX fund sale") << u"SELLMF"_qs << 999.5 << -10.0 << 100.0;
        // Here the quantity is positive for a sale too, so the action text has to tell it from a
        // purchase. Treated as a purchase, it would give (999.5 - 0.5) / 10 = 99.9.
        QTest::newRow("QIF sale") << u"Sell"_qs << 999.5 << 10.0 << 100.0;
        QTest::newRow("QIF sale with transfer") << u"SellX"_qs << 999.5 << 10.0 << 100.0;
        QTest::newRow("QIF short sale") << u"ShtSell"_qs << 999.5 << 10.0 << 100.0;
        QTest::newRow("QIF purchase written unsigned") << u"Buy"_qs << 1000.5 << 10.0 << 100.0;
    }

    void computedPriceOfTrades()
    {
        QFETCH(QString, action);
        QFETCH(double, amount);
        QFETCH(double, quantity);
        QFETCH(double, expected);
        TParsedTransaction T;
        T.SetInvestmentAction(action);
        T.SetAmount(Money(amount));
        T.SetCommission(0.5);
        T.SetQuantity(quantity);
        QCOMPARE(T.Price(), expected);
    }

    void enhanceMemo_data()
    {
        QTest::addColumn<QString>("payee");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("expectedPayee");
        QTest::addColumn<QString>("expectedMemo");
        // A payee that is just a generic phrase gives way to the memo, and the memo stays as it
        // was.
        QTest::newRow("generic payee") << u"POS PURCHASE"_qs << u"ACME STORE 123"_qs
                                       << u"ACME STORE 123"_qs << u"ACME STORE 123"_qs;
        // Here the old payee says more than the phrase, so it is kept behind the memo text, and
        // that text alone becomes the payee.
        QTest::newRow("payee starts with phrase")
            << u"POS PURCHASE ACME"_qs << u"ACME STORE"_qs << u"ACME STORE"_qs
            << u"ACME STORE POS PURCHASE ACME"_qs;
        QTest::newRow("memo starts with phrase") << u"ACME"_qs << u"DEBIT PURCHASE 1234"_qs
                                                 << u"ACME"_qs << u"ACME DEBIT PURCHASE 1234"_qs;
        // A payee is never emptied: with no memo to take its place, the phrase stays.
        QTest::newRow("generic payee, no memo")
            << u"POS PURCHASE"_qs << QString() << u"POS PURCHASE"_qs << QString();
        // Two spaces collapse to one, and a memo of blanks does not count as a text that could
        // replace the payee.
        QTest::newRow("generic payee, blank memo")
            << u"BILL PAYMENT"_qs << u"  "_qs << u"BILL PAYMENT"_qs << u" "_qs;
        QTest::newRow("double spaces collapse")
            << u"A   B"_qs << u"C  D"_qs << u"A B"_qs << u"C D"_qs;
        QTest::newRow("punctuated phrase") << u"Debit Card Purchase: Bob's"_qs << u"BOB"_qs
                                           << u"BOB"_qs << u"BOB Debit Card Purchase: Bob's"_qs;
    }

    void enhanceMemo()
    {
        QFETCH(QString, payee);
        QFETCH(QString, memo);
        QFETCH(QString, expectedPayee);
        QFETCH(QString, expectedMemo);
        TParsedTransaction T;
        T.SetPayee(payee);
        // An empty memo is left unset, so that hadMemo is false and the check below shows that
        // enhancing does not add a memo.
        if (!memo.isEmpty())
            T.SetMemo(memo);
        const bool hadMemo = T.HasMemo();
        T.EnhanceMemo();
        QCOMPARE(T.Payee(), expectedPayee);
        QCOMPARE(T.Memo(), expectedMemo);
        QCOMPARE(T.HasMemo(), hadMemo);
        // Through an enhancer, a second transaction that shares the texts gets the result
        // of the first.
        TMemoEnhancer enhancer;
        for (int i = 0; i < 2; ++i) {
            TParsedTransaction U;
            U.SetPayee(payee);
            if (!memo.isEmpty())
                U.SetMemo(memo);
            enhancer.Enhance(U);
            QCOMPARE(U.Payee(), expectedPayee);
            QCOMPARE(U.Memo(), expectedMemo);
            QCOMPARE(U.HasMemo(), hadMemo);
        }
    }

    // Runs after every other test that might create the registry lazily.
    void securityRegistry()
    {
        // The ID 3 expected further down is a position, so this test needs a registry that starts
        // empty and its steps in this order.
        AddSecurityById(u"123456789"_qs, u"cusip"_qs, u"Acme Corp"_qs, u"ACME"_qs);
        const TSecurity* byId = SecurityRegistry::Find(u"CUSIP:123456789"_qs);
        QVERIFY(byId);
        QCOMPARE(byId->ID, u"0"_qs);
        QCOMPARE(byId->TypeID, u"cusip"_qs);
        // The type differs in case alone, so this updates the entry that byId points to instead of
        // adding another.
        AddSecurityById(u"123456789"_qs, u"CUSIP"_qs, QString(), QString());
        QCOMPARE(byId->Name, QString()); // found again: name and ticker overwritten
        AddSecurityById(u"X1"_qs, QString(), u"Internal"_qs, QString());
        QCOMPARE(SecurityRegistry::Find(u"internal:X1"_qs)->TypeID, u"INTERNAL"_qs);

        // Names are looked up trimmed and without regard to case, while the entry keeps the name
        // as it was written. Two securities are registered by now, which makes this one the third.
        AddSecurityByName(u"  Vanguard 500 "_qs, u"VFIAX"_qs, u"MF"_qs);
        const TSecurity* byName = SecurityRegistry::Find(u"VANGUARD 500"_qs);
        QVERIFY(byName);
        QCOMPARE(byName->ID, u"3"_qs); // 1-based position
        QCOMPARE(byName->Name, u"  Vanguard 500 "_qs);
        AddSecurityByName(u"vanguard 500"_qs, QString(), QString());
        QCOMPARE(byName->Ticker, u"VFIAX"_qs); // an empty ticker keeps the old one
        QCOMPARE(byName->TypeID, QString());   // the type is always replaced

        TParsedTransaction T;
        T.SetSecurityName(u"Vanguard 500"_qs);
        T.PopulateSecurityByName();
        QCOMPARE(T.SecurityID(), u"3"_qs);
        QCOMPARE(T.Ticker(), u"VFIAX"_qs);

        // With no name to look up, the ID and type the transaction already had are cleared.
        TParsedTransaction unnamed;
        unnamed.SetSecurityID(u"123456789"_qs);
        unnamed.SetSecurityType(u"CUSIP"_qs);
        unnamed.PopulateSecurityByName();
        QCOMPARE(unnamed.SecurityID(), QString());
        QCOMPARE(unnamed.SecurityType(), QString());

        TParsedTransaction byIdTransaction;
        // An earlier step emptied this entry's name and ticker, so they are registered again
        // before the lookup by ID copies them into the transaction.
        AddSecurityById(u"123456789"_qs, u"CUSIP"_qs, u"Acme Corp"_qs, u"ACME"_qs);
        byIdTransaction.SetSecurityID(u"123456789"_qs);
        byIdTransaction.SetSecurityType(u"Cusip"_qs);
        byIdTransaction.PopulateSecurityById();
        QCOMPARE(byIdTransaction.SecurityName(), u"Acme Corp"_qs);
        QCOMPARE(byIdTransaction.Ticker(), u"ACME"_qs);
    }

    // Outside the sanitizer's builds, freed transactions go back to a pool, where a use after
    // free reads valid memory; in them, the sanitizer must see every freed transaction.
    void freedTransactionIsWatched()
    {
#if RAVELLE_ADDRESS_SANITIZER
        // After the delete, T serves as a bare address: the check asks the sanitizer about it and
        // reads nothing through it.
        auto* T = new TParsedTransaction();
        delete T;
        QVERIFY(__asan_address_is_poisoned(T));
#else
        QSKIP("only a build with the address sanitizer watches freed memory");
#endif
    }
};

QTEST_GUILESS_MAIN(TestParsedModel)
#include "TestParsedModel.moc"
