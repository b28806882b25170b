/*
 * Checks the decimal money type on exact values: how text is read into a mantissa and a scale, how
 * two amounts are compared, added and subtracted, and where each operation reports that a result
 * does not fit. Larger runs then feed random cents through the running total and through an
 * account's balances, with a plain integer sum of the cents as the reference. Slots ending in
 * _data supply the rows, and QTest calls the slot of the same name once for each row. The random
 * data comes from fixed seeds, so a failure repeats on the next run.
 */
#include "model/ParsedAccount.h"
#include "model/ParsedTransaction.h"
#include "recognize/AmountHelper.h"
#include "recognize/Money.h"
#include "support/MoneyValues.h"
#include "support/TestSupport.h"

#include <QTest>

#include <charconv>
#include <random>

// Lets a QTest column hold this enum, so that addColumn can store it and QFETCH can read it back.
Q_DECLARE_METATYPE(TAmountReading)

class TestMoney : public QObject
{
    Q_OBJECT

private:
    // The exact decimal of cents, "-0.20".
    static QString CentsText(qint64 cents)
    {
        // The sign is written apart from the digits because integer division loses it below one
        // unit: -20 / 100 is 0. With size 20 the parts are "-", 0 and 20, which give "-0.20".
        const qint64 size = cents < 0 ? -cents : cents;
        // The remainder is padded to two digits with zeros: 1205 cents would otherwise read "12.5"
        // instead of "12.05".
        return u"%1%2.%3"_qs.arg(cents < 0 ? u"-" : u"")
            .arg(size / 100)
            .arg(size % 100, 2, 10, QChar(u'0'));
    }

    // The amounts of a long statement: cents of every size, which doubles cannot add exactly.
    static std::vector<qint64> StatementCents(int count)
    {
        // The C++ standard fixes this generator's output for a given seed, so each run sees the
        // same cents.
        std::mt19937_64 random(34);
        std::vector<qint64> cents(size_t(count), 0);
        // The remainder is taken while the value is unsigned and cast before the subtraction,
        // which gives -1,000,000 to 999,999 cents, or -10000.00 to 9999.99.
        for (qint64& amount : cents)
            amount = qint64(random() % 2'000'000) - 1'000'000;
        return cents;
    }

private slots:
    void keptInTheShortestForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("mantissa");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QString>("written");
        QTest::newRow("cents") << u"-12.34"_qs << qint64(-1234) << 2 << u"-12.34"_qs;
        // Trailing zeros after the point are dropped: 12.50 becomes mantissa 125 with scale 1, and
        // so it is written back as 12.5.
        QTest::newRow("trailing zero") << u"12.50"_qs << qint64(125) << 1 << u"12.5"_qs;
        QTest::newRow("whole") << u"100.00"_qs << qint64(100) << 0 << u"100"_qs;
        // Zero has a single form, mantissa 0 with scale 0, and keeps no sign.
        QTest::newRow("zero with sign") << u"-0.00"_qs << qint64(0) << 0 << u"0"_qs;
        QTest::newRow("leading zeros") << u"007.5"_qs << qint64(75) << 1 << u"7.5"_qs;
        QTest::newRow("point first") << u".5"_qs << qint64(5) << 1 << u"0.5"_qs;
        QTest::newRow("point last") << u"5."_qs << qint64(5) << 0 << u"5"_qs;
        // Fifteen decimals is the largest scale; the sixteen of the next table are refused.
        QTest::newRow("fifteen decimals")
            << u"0.000000000000001"_qs << qint64(1) << 15 << u"0.000000000000001"_qs;
        QTest::newRow("eighteen digits")
            << u"-123456789012345.678"_qs << qint64(-123456789012345678) << 3
            << u"-123456789012345.678"_qs;
    }

    void keptInTheShortestForm()
    {
        QFETCH(QString, text);
        QFETCH(qint64, mantissa);
        QFETCH(int, scale);
        QFETCH(QString, written);
        TMoney money;
        QCOMPARE(ReadDecimal(text, u'.', money), TDecimalReading::Money);
        QCOMPARE(money.Mantissa(), mantissa);
        QCOMPARE(money.Scale(), scale);
        QCOMPARE(money.ToString(), written);
        // Building the value from its parts must give the same object as reading the text, so the
        // two ways in cannot disagree about the shortest form.
        QCOMPARE(money, TMoney::Exactly(mantissa, scale));
    }

    void beyondWhatMoneyHolds_data()
    {
        QTest::addColumn<QString>("text");
        // The digits alone would fit the mantissa; it is the sixteenth decimal that is too many.
        QTest::newRow("sixteen decimals") << u"0.1234567890123456"_qs;
        QTest::newRow("nineteen digits") << u"-1234567890.123456789"_qs;
        // Eighteen digits are not enough to decide: -123456789012345678 is held, but 6 * 10^17
        // lies above the largest mantissa.
        QTest::newRow("above the mantissa") << u"-600000000000000000"_qs;
        QTest::newRow("hundreds of digits") << u"-"_qs + QString(300, u'9');
    }

    void beyondWhatMoneyHolds()
    {
        QFETCH(QString, text);
        // Starts from a value other than zero, so the check below proves that a failed read resets
        // its output instead of leaving the old amount in it.
        TMoney money = Money(u"1");
        QCOMPARE(ReadDecimal(text, u'.', money), TDecimalReading::BeyondMoney);
        QCOMPARE(money, TMoney());
        QCOMPARE(ReadAmount(text, money, false), TAmountReading::BeyondMoney);
    }

    // The limits of the amount rules, on exact values: a positive amount above
    // 999999999999.99 is no amount, a negative one of 10^15 or more is beyond money.
    void amountRulesAtTheirLimits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TAmountReading>("reading");
        QTest::newRow("largest amount") << u"999999999999.99"_qs << TAmountReading::Amount;
        QTest::newRow("a hundredth of a cent above it")
            << u"999999999999.9901"_qs << TAmountReading::NotAnAmount;
        // The upper limit for positive amounts is what counts here, so the answer is NotAnAmount
        // although the number does not fit money either.
        QTest::newRow("positive and many digits")
            << u"12345678901234567890"_qs << TAmountReading::NotAnAmount;
        QTest::newRow("largest negative") << u"-999999999999999.99"_qs << TAmountReading::Amount;
        // The mantissa could hold this number; the limit of 10^15 belongs to the amount reader.
        QTest::newRow("10^15 negative") << u"-1000000000000000"_qs << TAmountReading::BeyondMoney;
        // Zeros at the end are not counted as decimals, so twenty written decimals leave 1.5,
        // which is well within range.
        QTest::newRow("trailing zeros beyond fifteen decimals")
            << u"1.50000000000000000000"_qs << TAmountReading::Amount;
        // The point groups thousands and the comma starts the decimals. Without its last zero the
        // number has fifteen decimals, which is allowed, but 1234567890123456789 has nineteen
        // digits and is too large for the mantissa.
        QTest::newRow("decimal comma, many decimals")
            << u"-1.234,5678901234567890"_qs << TAmountReading::BeyondMoney;
    }

    void amountRulesAtTheirLimits()
    {
        QFETCH(QString, text);
        QFETCH(TAmountReading, reading);
        TMoney money;
        QCOMPARE(ReadAmount(text, money, false), reading);
        // Holds for each reading, the failed ones included: whatever the reader answers, the
        // output is left a valid money value.
        QCOMPARE(IsMoney(money), true);
    }

    void equalValuesAreEqualWhateverTheirDecimals()
    {
        QCOMPARE(Money(u"1.50"), Money(u"1.5"));
        // Equal values must hash alike, or a QHash would keep 1.50 and 1.5 as two keys.
        QCOMPARE(qHash(Money(u"1.50")), qHash(Money(u"1.5")));
        QVERIFY(Money(u"-0.001") < TMoney());
        // The scales differ, so comparing mantissas alone would go wrong: 999 is greater than 10,
        // yet 9.99 is less than 10.
        QVERIFY(Money(u"9.99") < Money(u"10"));
        QVERIFY(Money(u"10.001") > Money(u"10"));
        QVERIFY(Money(u"-10.001") < Money(u"-10"));
    }

    void sumsAndDifferences()
    {
        QCOMPARE(Sum(Money(u"0.1"), Money(u"0.2")), std::optional(Money(u"0.3")));
        // The sum is brought to its shortest form again: 0.15 + 0.05 is 0.20, kept as 0.2.
        QCOMPARE(Sum(Money(u"0.15"), Money(u"0.05")), std::optional(Money(u"0.2")));
        QCOMPARE(Difference(Money(u"100"), Money(u"0.001")), std::optional(Money(u"99.999")));
        QCOMPARE(Sum(Money(u"-12.5"), Money(u"12.5")), std::optional(TMoney()));
        const TMoney largest = TMoney::Exactly(TMoney::MostMantissa, 0);
        // At scale 0 there are no decimals to give up, so the sum is an empty optional rather than
        // a rounded amount.
        QVERIFY(!Sum(largest, Money(u"1")));
        QVERIFY(!Difference(largest.Negated(), Money(u"1")));
        // Decimals past the cent give way to the digits before them, halves to even ...
        QCOMPARE(Sum(Money(u"-4120.22691658293784"), Money(u"-5553.74721727685081")),
                 std::optional(Money(u"-9673.9741338597886")));
        // The exact sum 600.000000000000035 needs a mantissa above the largest, so its last digit
        // goes. It is a half after an odd 3, which rounds up to 4; in the sum before it, the half
        // follows an even 6, which stays.
        QCOMPARE(Sum(Money(u"500.000000000000025"), Money(u"100.00000000000001")),
                 std::optional(Money(u"600.00000000000004")));
        // ... but cents never do.
        const TMoney largestCents = TMoney::Exactly(TMoney::MostMantissa, 2);
        // A whole cent cannot be rounded away, so this sum fails, while the tenth of a cent below
        // it may be dropped.
        QVERIFY(!Sum(largestCents, Money(u"0.01")));
        QCOMPARE(Sum(largestCents, Money(u"0.001")), std::optional(largestCents));
    }

    // Every amount is the double nearest to it, as the general conversion of its text gives.
    void nearestDouble()
    {
        std::mt19937_64 random(7);
        // Fixed hard cases come first. 9007199254740993 is 2^53 + 1, exactly halfway between two
        // doubles, where a conversion in more than one rounding step easily picks the wrong one.
        QStringList texts{
            u"9510.3"_qs,           u"-96.64"_qs,           u"0.1"_qs, u"-123456789012345.678"_qs,
            u"9007199254740993"_qs, u"0.000000000000001"_qs};
        for (int i = 0; i < 100000; ++i) {
            const qint64 size = qint64(random() % quint64(TMoney::MostMantissa));
            const qint64 mantissa = random() % 2 ? size : -size;
            // The scale runs from 0 to 15, which is the whole range the type takes.
            texts << TMoney::Exactly(mantissa, int(random() % 16)).ToString();
        }
        for (const QString& text : texts) {
            const std::string ascii = text.toStdString();
            double expected = 0;
            // from_chars rounds to the nearest double and ignores the locale, so it serves as the
            // reference.
            std::from_chars(ascii.data(), ascii.data() + ascii.size(), expected);
            QVERIFY2(Money(text).ToDouble() == expected, ascii.c_str());
        }
    }

    // A million amounts whose exact total is known: the total is exact, where doubles drift.
    void totalOfAMillionAmounts()
    {
        const std::vector<qint64> cents = StatementCents(1'000'000);
        TMoneyTotal total;
        double doubleTotal = 0;
        // A plain 64-bit sum is enough as the reference: a million amounts of at most 1,000,000
        // cents stay within 10^12.
        qint64 exact = 0;
        for (const qint64 amount : cents) {
            total.Add(TMoney::Exactly(amount, 2));
            doubleTotal += double(amount) / 100;
            exact += amount;
        }
        QCOMPARE(total.Money(), std::optional(Money(CentsText(exact))));
        // Proves that the data is hard enough: if the doubles came out right as well, the exact
        // result above would show nothing.
        QVERIFY(doubleTotal != Money(CentsText(exact)).ToDouble());
        QString written;
        AppendExact(written, total.Digits(), 2);
        QCOMPARE(written, CentsText(exact));
    }

    // Ten million of the largest amount a reader takes stay exact, far beyond one amount's
    // range; past some 10^23 the total says that it overflowed instead of wrapping round.
    void totalNeverOverflowsSilently()
    {
        const TMoney largestAmount = Money(u"-999999999999999.99");
        TMoneyTotal total;
        for (int i = 0; i < 10'000'000; ++i)
            total.Add(largestAmount);
        QVERIFY(!total.Overflowed());
        // The total has not overflowed, yet it is too large for a single amount, so Money() is
        // empty and the digits have to be written out directly.
        QVERIFY(!total.Money());
        QString written;
        AppendExact(written, total.Digits(), 2);
        QCOMPARE(written, u"-9999999999999999900000.00"_qs);

        const TMoney largest = TMoney::Exactly(TMoney::MostMantissa, 0);
        TMoneyTotal huge;
        int adds = 0;
        // The cap on adds ends the loop if the overflow is never reported, so the check below
        // fails instead of the test hanging. The add that overflows is counted too.
        for (; adds < 1'000'000 && !huge.Overflowed(); ++adds)
            huge.Add(largest);
        QVERIFY(huge.Overflowed());
        QVERIFY(adds > 290'000);
        QVERIFY(!huge.Money());
    }

    // A statement of many rows: every running balance is exact, where doubles drift by
    // cents and more.
    void everyRunningBalanceOfALongStatementIsExact()
    {
        TScopedAccounts accounts;
        const std::vector<qint64> cents = StatementCents(300'000);
        auto* account = new TParsedAccount(u"long.ofx"_qs);
        account->SetRawBalance(u"12345.47"_qs);
        for (const qint64 amount : cents) {
            auto* T = new TParsedTransaction();
            T->SetDate(Day(2024, 1, 2));
            T->SetAmount(TMoney::Exactly(amount, 2));
            account->AddTransaction(T);
        }
        const TParsedAccount::TBalanceOutcome outcome = account->ApplyBalance(true, false);
        QCOMPARE(outcome.RowsBeyondMoney, qint64(0));
        // The opening balance of 12345.47 in cents. It is an integer, so the reference itself
        // cannot drift.
        qint64 running = 1234547;
        double doubleRunning = 12345.47;
        int drifted = 0;
        const auto& transactions = account->Transactions();
        for (size_t i = 0; i < cents.size(); ++i) {
            // A row's balance is the one before its own amount, so the comparison comes before the
            // addition: row 0 shows 12345.47 and row 1 shows that plus the amount of row 0.
            QCOMPARE(transactions[i]->Balance(), TMoney::Exactly(running, 2));
            drifted += doubleRunning != double(running) / 100;
            running += cents[i];
            doubleRunning += double(cents[i]) / 100;
        }
        // Without drift in the doubles, this data would not tell exact balances from rounded ones.
        QVERIFY(drifted > 0);
    }

    // Running balances that would go beyond money stop there, counted, never wrong.
    void runningBalanceBeyondMoney()
    {
        TScopedAccounts accounts;
        auto* account = new TParsedAccount(u"huge.ofx"_qs);
        for (int i = 0; i < 8; ++i) {
            auto* T = new TParsedTransaction();
            T->SetAmount(Money(u"999999999999999.99"));
            account->AddTransaction(T);
        }
        const TParsedAccount::TBalanceOutcome outcome = account->ApplyBalance(true, false);
        // Without an opening balance, row i holds i times the amount. Row 5 needs the mantissa
        // 499999999999999995, which fits; row 6 would need 599999999999999994, which does not.
        // Rows 6 and 7 are therefore counted and keep a zero balance.
        QCOMPARE(outcome.RowsBeyondMoney, qint64(2));
        QCOMPARE(account->Transactions()[5]->Balance(), Money(u"4999999999999999.95"));
        QCOMPARE(account->Transactions()[6]->Balance(), TMoney());
        QCOMPARE(account->Transactions()[7]->Balance(), TMoney());
    }

    // Mantissa and scale share the 64 bits of a double. Adding a field to the type would break
    // this and make each stored transaction larger.
    void aTransactionIsNoLargerThanWithDoubles() { QCOMPARE(sizeof(TMoney), sizeof(double)); }
};

QTEST_GUILESS_MAIN(TestMoney)
#include "TestMoney.moc"
