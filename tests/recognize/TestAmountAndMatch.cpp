/*
 * Reads money amounts out of free text and matches text against lists of keys, checking each
 * answer against tables. QTest runs a slot once for each row its _data twin fills, so a column has
 * to be fetched by the name and type it was added with. The amount tests change the current
 * regional settings, which outlive a row, and a cleanup after each row puts the point back. The
 * number parser is compared with std::from_chars on edge cases and on random texts.
 */
#include "recognize/AmountHelper.h"
#include "recognize/MatchHelper.h"
#include "recognize/RegionalSettings.h"
#include "support/MoneyValues.h"

#include <QTest>

#include <bit>
#include <charconv>
#include <random>
#include <string>

class TestAmountAndMatch : public QObject
{
    Q_OBJECT

private:
    // Starts from default settings, so anything else set before is replaced too. The two signs
    // must differ: a decimal comma makes the point the thousands sign, and any other choice makes
    // it the comma.
    static void UseDecimalSeparator(QChar ds)
    {
        TRegionalSettings settings;
        settings.DecimalSeparator = ds;
        settings.ThousandSeparator = ds == u',' ? u'.' : u',';
        TRegionalSettings::SetCurrent(settings);
    }

private slots:
    // QTest calls this after every row, failed ones too, so a row that ran with the comma cannot
    // change how a later test reads numbers.
    void cleanup() { UseDecimalSeparator(u'.'); }

    // Acceptance has its own column because refused text also gives 0, which the value alone could
    // not tell from a real zero.
    void strToAmount_data()
    {
        QTest::addColumn<QChar>("ds");
        QTest::addColumn<QString>("text");
        QTest::addColumn<TMoney>("expected");
        QTest::addColumn<bool>("accepted");

        struct Row
        {
            const char* name;
            const char16_t* text;
            const char16_t* expected;
            bool accepted;
        };
        // With the point as decimal separator, a lone comma is read by what follows it: three
        // digits make 1,234 the number 1234, while one, two or four digits make 12,5, 12,50 and
        // 0,1234 decimals. When both signs occur, the last is the decimal one, so 1.234,56 gives
        // 1234.56. Brackets do not undo a minus, so (-5) stays -5, but --5 gives 5.
        const Row pointRows[] = {
            {"empty", u"", u"0", false},
            {"spaces only", u"   ", u"0", false},
            {"separator alone", u".", u"0", false},
            {"minus alone", u"-", u"0", false},
            {"comma grouping", u"1,234.56", u"1234.56", true},
            {"point grouping, decimal comma", u"1.234,56", u"1234.56", true},
            {"point grouping, one decimal", u"1.234,5", u"1234.5", true},
            {"space grouping", u"1 234,56", u"1234.56", true},
            {"space grouping, one decimal", u"1 234,5", u"1234.5", true},
            {"apostrophe grouping", u"1'234.50", u"1234.5", true},
            {"decimal comma, one decimal", u"12,5", u"12.5", true},
            {"decimal comma, two decimals", u"12,50", u"12.5", true},
            {"decimal comma, four decimals", u"0,1234", u"0.1234", true},
            {"thousands group", u"1,234", u"1234", true},
            {"two groups", u"1,234,567.89", u"1234567.89", true},
            {"negative comma grouping", u"-1,234.5", u"-1234.5", true},
            {"plus comma grouping", u"+12,345,678.901", u"12345678.901", true},
            {"short group", u"1,23.45", u"123.45", true},
            {"group at the end", u"-12,345", u"-12345", true},
            {"long lead before group", u"1234,567.89", u"1234567.89", true},
            {"group without fraction digits", u"1,234.", u"1234", true},
            {"comma grouping above the largest amount", u"1,000,000,000,000.00", u"0", false},
            {"brackets", u"(1,234.56)", u"-1234.56", true},
            {"brackets around negative", u"(-5)", u"-5", true},
            {"trailing minus", u"5.00-", u"-5", true},
            {"double minus", u"--5", u"5", true},
            {"plus", u"+5", u"5", true},
            {"dollar before minus", u"$-5.00", u"-5", true},
            {"DR", u"100.00 DR", u"-100", true},
            {"CR", u"100.00 CR", u"-100", true},
            {"OD", u"100.00OD", u"-100", true},
            {"spaced D", u"100.00 D", u"-100", true},
            {"D", u"100.00D", u"-100", true},
            {"C", u"100.00C", u"100", true},
            {"USD in front", u"USD 12.50", u"12.5", true},
            {"EUR behind", u"12.50 EUR", u"12.5", true},
            // Codes ending in "D" or "C" are no debit or credit marks.
            {"CAD behind", u"12.50 CAD", u"12.5", true},
            {"AUD behind", u"-12.50 AUD", u"-12.5", true},
            {"NZD behind, no space", u"12.50NZD", u"12.5", true},
            {"CRC behind", u"1,234.00 CRC", u"1234", true},
            {"lower-case code behind", u"12.50 cad", u"12.5", true},
            {"CAD in front", u"CAD 12.50", u"12.5", true},
            {"CHF in front, no space", u"CHF-3,50", u"-3.5", true},
            {"code and DR", u"12.50 CAD DR", u"-12.5", true},
            {"letters that are no code", u"12.50 XYZ", u"12.5", true},
            {"debit mark after a code-like word", u"100.00 AD", u"-100", true},
            {"euro sign", u"\u20AC12.50", u"12.5", true},
            {"euro sign through the wrong code page", u"12,50\u00E2\u201A\u00AC", u"12.5", true},
            {"POS", u"POS 12.00", u"12", true},
            {"exponent", u"1E5", u"0", false},
            {"lower-case exponent", u"1.5e3", u"0", false},
            {"largest amount", u"999999999999.99", u"999999999999.99", true},
            {"above the largest amount", u"1000000000000", u"0", false},
            {"no lower limit", u"-5000000000000", u"-5000000000000", true},
            {"words around", u"Total: 42.10 approx", u"42.1", true},
            {"plain negative", u"-25.00", u"-25", true},
            {"tab and newline around", u"\t12.5\n", u"12.5", true},
        };
        for (const Row& row : pointRows)
            QTest::newRow(row.name) << QChar(u'.') << QString::fromUtf16(row.text)
                                    << Money(row.expected) << row.accepted;

        QTest::newRow("comma DS, point grouping")
            << QChar(u',') << u"1.234,56"_qs << Money(u"1234.56") << true;
        // The same text gives 1234 under the point setting. Here the comma is the decimal
        // separator, so three digits behind it stay a fraction.
        QTest::newRow("comma DS, comma kept")
            << QChar(u',') << u"1,234"_qs << Money(u"1.234") << true;
        QTest::newRow("comma DS, plain point")
            << QChar(u',') << u"-25.50"_qs << Money(u"-25.5") << true;
        QTest::newRow("comma DS, comma grouping")
            << QChar(u',') << u"-1,234.56"_qs << Money(u"-1234.56") << true;
    }

    void strToAmount()
    {
        QFETCH(QChar, ds);
        QFETCH(QString, text);
        QFETCH(TMoney, expected);
        QFETCH(bool, accepted);
        UseDecimalSeparator(ds);

        // Starts at a value no row expects, so a refused row shows that ConvertAmount itself wrote
        // the 0.
        TMoney amount = Money(u"-1");
        QCOMPARE(ConvertAmount(text, amount, false), accepted);
        QCOMPARE(amount, expected);
        QCOMPARE(StrToAmount(text), expected);
    }

    // Short numbers take a short cut past the general conversion; every number must still
    // come out as the double the general conversion gives, bit for bit.
    void decimalNumbersAsTheGeneralConversionReadsThem()
    {
        QStringList texts{u"5."_qs, u".5"_qs, u"-0"_qs, u"-0.00"_qs, u"0.1"_qs, u"+7"_qs};
        // These lie around the limit of exact integers in a double: 9007199254740993 is 2^53 + 1
        // and has to round to 9007199254740992, while 999999999999999 still fits exactly. Leading
        // zeros make a text long without making the number large.
        texts << u"999999999999999"_qs << u"9999999999999999"_qs << u"9007199254740993"_qs
              << u"0.000000000000001"_qs << u"00000000000000012.5"_qs << u"123456789012.345"_qs;
        // The fixed seed gives the same texts on every run, so a failure can be repeated.
        std::mt19937_64 random(15);
        for (int i = 0; i < 300000; ++i) {
            const int digits = 1 + int(random() % 17);
            QString text = random() % 2 ? u"-"_qs : QString();
            for (int d = 0; d < digits; ++d)
                text += QChar(u'0' + int(random() % 10));
            // Three texts in four, on average, get a point, placed 0 to digits - 1 places from the
            // end. Four digits with offset 3 give 1.234 and with offset 0 give 1234., so the point
            // never lands before the first digit or the minus.
            if (random() % 4 != 0)
                text.insert(text.size() - int(random() % digits), u'.');
            texts << text;
        }
        for (const QString& text : texts) {
            // Differs from the start value of expected, so two conversions that both wrote nothing
            // would not pass as equal.
            double value = 1;
            QVERIFY(ParseDecimalNumber(text, u'.', value));
            std::string ascii = text.toStdString();
            // std::from_chars reads a leading minus but refuses a plus, which ParseDecimalNumber
            // accepts.
            if (ascii.front() == '+')
                ascii.erase(0, 1);
            double expected = 2;
            std::from_chars(ascii.data(), ascii.data() + ascii.size(), expected);
            // Compared as bits because == holds -0.0 and 0.0 equal, and the sign of a text such as
            // -0.00 has to survive.
            QVERIFY2(std::bit_cast<quint64>(value) == std::bit_cast<quint64>(expected),
                     qPrintable(text));
        }
    }

    void strictModeKeepsJunk()
    {
        // Nearly the same text passes in strToAmount, where the last argument is false. With true,
        // the word in front makes it fail, and the -1 must give way to a zero amount.
        TMoney amount = Money(u"-1");
        QVERIFY(!ConvertAmount(u"Total: 42.10"_qs, amount, true));
        QCOMPARE(amount, TMoney());
    }

    void match_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<bool>("fromStart");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<bool>("expected");

        const QString months = u"\"JAN\",\"FEB\",\"MAR\",\"APR\",\"MAY\",\"JUN\",\"JUL\",\"AUG\","
                               u"\"SEP\",\"OCT\",\"NOV\",\"DEC\""_qs;
        // The text becomes DEBITCARDPURCHASEPOS and the key loses its spaces too, so the key is
        // found at the start.
        QTest::newRow("punctuation and spaces vanish")
            << u"Debit  Card. Purchase (POS)"_qs << u"\"DEBIT CARD PURCHASE\""_qs << false << true
            << QString() << true;
        QTest::newRow("month with dot, exact")
            << u"mar."_qs << months << true << true << QString() << true;
        QTest::newRow("whole month name, exact")
            << u"march"_qs << months << true << true << QString() << false;
        QTest::newRow("whole month name, from start")
            << u"march"_qs << months << false << true << QString() << true;
        QTest::newRow("contained, not at start")
            << u"xmarch"_qs << months << false << true << QString() << false;
        QTest::newRow("contained anywhere")
            << u"xmarch"_qs << months << false << false << QString() << true;
        QTest::newRow("extra value alone")
            << u"april"_qs << QString() << false << true << u"apr"_qs << true;
        QTest::newRow("accented letters upper-cased")
            << u"février"_qs << u"FÉV"_qs << false << true << QString() << true;
        // The normalised text has PAYMENT_S here, which keeps it apart from PAYMENTS, so the key
        // needs the underscore as well.
        QTest::newRow("payment s kept apart")
            << u"Payment s"_qs << u"PAYMENT_S"_qs << true << true << QString() << true;
        // The point is dropped from the text but not from the key, so AB is held against A.B. Keys
        // have to be written without such characters.
        QTest::newRow("key with stripped character never matches")
            << u"a.b"_qs << u"A.B"_qs << true << true << QString() << false;
        QTest::newRow("quoted key with comma")
            << u"a,b"_qs << u"\"A,B\""_qs << true << true << QString() << true;
        // The lone comma separates two empty keys. A plain search finds an empty string in every
        // text, so they have to be passed over.
        QTest::newRow("empty key never contained")
            << u"abc"_qs << u","_qs << false << false << QString() << false;
    }

    void match()
    {
        QFETCH(QString, text);
        QFETCH(QString, keys);
        QFETCH(bool, exact);
        QFETCH(bool, fromStart);
        QFETCH(QString, extra);
        QFETCH(bool, expected);
        QCOMPARE(TMatchHelper::Match(text, keys, exact, fromStart, extra), expected);
    }

    // ASCII text takes a shorter way than the rest; both must read alike.
    void normalise_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("punctuation and spaces")
            << u"Debit Purchase: $4.50 (card)"_qs << u"DEBITPURCHASE450CARD"_qs;
        QTest::newRow("payment s kept apart")
            << u"Bill payment s Acme"_qs << u"BILLPAYMENT_SACME"_qs;
        // The point between the words is dropped, yet the pair must still be recognised and
        // marked.
        QTest::newRow("payment s across a stripped point")
            << u"PAYMENT. S/2"_qs << u"PAYMENT_S2"_qs;
        QTest::newRow("twice, no overlap") << u"payment spayment s"_qs << u"PAYMENT_SPAYMENT_S"_qs;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("currency signs") << u"\u20AC12 \u00A3 caf\u00E9"_qs << u"12CAF\u00C9"_qs;
        // The sharp s becomes SS in upper case, so a word can grow while it is converted.
        QTest::newRow("upper case longer") << u"Stra\u00DFe payment s"_qs << u"STRASSEPAYMENT_S"_qs;
    }

    void normalise()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(TMatchHelper::Normalise(text), expected);
        // The buffer has to live until toString has copied the result, since the returned view may
        // point into it.
        TMatchHelper::TNormaliseBuffer buffer;
        QCOMPARE(TMatchHelper::Normalise(QStringView(text), buffer).toString(), expected);
    }
};

QTEST_GUILESS_MAIN(TestAmountAndMatch)
#include "TestAmountAndMatch.moc"
