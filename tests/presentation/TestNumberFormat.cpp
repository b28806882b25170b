/*
 * Checks how number formats turn doubles and money into text, and which formats the column
 * settings accept. Tables of cases pin down rounding, sections, placeholders, quoting and the
 * general format, while long generated sequences compare the formatter with results worked out
 * separately by integer or text arithmetic. The separators are shared process-wide state:
 * UseSeparators replaces them, and init puts point and comma back before each case. The last tests
 * tie the formatter to the validity check, so that offered formats both render as listed and are
 * accepted.
 */
#include "presentation/ColumnSets.h"
#include "presentation/NumberFormat.h"
#include "recognize/RegionalSettings.h"
#include "support/MoneyValues.h"

#include <QTest>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>

namespace {

// One row of a table. Plain pointers to UTF-16 literals keep the tables static constants; AddRows
// makes the QStrings.
struct TCase
{
    const char* name;
    double value;
    const char16_t* format;
    const char16_t* expected;
};

// Streams value, format and expected in that order, so a test using it has to declare its columns
// in the same order and with the types double, QString and QString.
void AddRows(const TCase* begin, const TCase* end)
{
    for (const TCase* row = begin; row != end; ++row)
        QTest::newRow(row->name) << row->value << QString::fromUtf16(row->format)
                                 << QString::fromUtf16(row->expected);
}

// Replaces the current settings as a whole: fields other than the two separators take the defaults
// of a new TRegionalSettings.
void UseSeparators(QChar decimalSeparator, QChar thousandSeparator)
{
    TRegionalSettings settings;
    settings.DecimalSeparator = decimalSeparator;
    settings.ThousandSeparator = thousandSeparator;
    TRegionalSettings::SetCurrent(settings);
}

// Value rounded to decimals places the long way: its 15 significant digits as text, rounded
// half away from zero as a reader rounds the number written out.
QString RoundedFromSignificant(double value, int decimals)
{
    char printed[32];
    // Precision 14 in scientific form means one digit before the point and 14 after, 15 in all.
    // to_chars writes no terminating zero, so the length comes from end.ptr.
    const auto end = std::to_chars(printed, printed + sizeof printed, std::fabs(value),
                                   std::chars_format::scientific, 14);
    const QString scientific = QString::fromLatin1(printed, end.ptr - printed);
    const qsizetype e = scientific.indexOf(u'e');
    const QString digits = scientific.left(e).remove(u'.');
    // digits times 10^shift is the magnitude times 10^decimals.
    const int shift = scientific.mid(e + 1).toInt() - 14 + decimals;
    // For 1.005 and two decimals the digits are 100500000000000 and shift is -12, which leaves
    // "100" with 5 as the first dropped digit, hence 1.01. A positive shift appends zeros instead:
    // 1e20 without decimals has shift 6.
    QString whole = shift >= 0 ? digits + QString(shift, u'0')
                               : digits.left(std::max<qsizetype>(0, digits.size() + shift));
    const qsizetype firstDropped = digits.size() + shift;
    // Nothing is dropped when shift is not negative, and the index would then lie past the digits.
    // A negative firstDropped means the value is more than a place too small to round up: 1e-20
    // with two decimals gives -17. At 0, as for 0.005, the very first digit decides.
    const bool up = shift < 0 && firstDropped >= 0 && digits[firstDropped] >= u'5';
    // Gives the carry below a digit to work on: 0.005 with two decimals keeps no digit, and "0"
    // becomes "1".
    if (whole.isEmpty())
        whole = u"0"_qs;
    if (up) {
        // Carries through trailing nines. For 9.995 with two decimals "999" turns to "000", at
        // ends at -1, and the new leading 1 gives "1000", read as 10.00.
        qsizetype at = whole.size() - 1;
        while (at >= 0 && whole[at] == u'9')
            whole[at--] = u'0';
        if (at < 0)
            whole.prepend(u'1');
        else
            whole[at] = QChar(whole[at].unicode() + 1);
    }
    // Makes sure of a digit before the point: "1" with two decimals is padded to "001" and becomes
    // 0.01.
    whole = whole.rightJustified(decimals + 1, u'0');
    QString text =
        decimals > 0 ? whole.left(whole.size() - decimals) + u'.' + whole.right(decimals) : whole;
    // The sign depends on the rounded digits, not on the value, so -0.004 with two decimals gives
    // 0.00 without a minus.
    const bool zero = std::all_of(whole.begin(), whole.end(), [](QChar c) { return c == u'0'; });
    return value < 0 && !zero ? u'-' + text : text;
}

} // namespace

class TestNumberFormat : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row too, which undoes the separators that
    // regionalSeparators leaves behind.
    void init() { UseSeparators(u'.', u','); }

    void format_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");

        // A second section replaces the automatic minus, so a negative value shows a sign or
        // brackets only if that section writes them. With # before the point a zero integer part
        // is left out.
        static const TCase documented[] = {
            {"grouped with minus section", 1234.5, u",0.00;-,0.00", u"1,234.50"},
            {"plain with minus section", 1234.5, u"0.00;-0.00", u"1234.50"},
            {"negative in brackets", -5, u"0.00;(0.00)", u"(5.00)"},
            {"negative section without sign", -5, u",0.00;,0.00", u"5.00"},
            {"no integer zero", 0.5, u"#.00;-#.00", u".50"},
            {"zero with hash only", 0, u"#;-#", u""},
        };
        AddRows(std::begin(documented), std::end(documented));

        // Rounding starts from 15 significant digits, half away from zero. The double nearest
        // 1.005 lies slightly below it and would give 1.00 if its stored value were rounded; its
        // 15 digits give 1.01. A carry may add a digit and a group separator, as in 1,000,000.00.
        static const TCase rounding[] = {
            {"half up", 0.125, u"0.00", u"0.13"},
            {"half of a negative away from zero", -0.125, u"0.00", u"-0.13"},
            {"integer half", 2.5, u"0", u"3"},
            {"negative integer half", -2.5, u"0;-0", u"-3"},
            {"half read as written, not as stored", 1.005, u"0.00", u"1.01"},
            {"just below half", 0.12499, u"0.00", u"0.12"},
            {"carry into a new digit", 9.995, u"0.00", u"10.00"},
            {"carry across a group", 999999.995, u",0.00", u"1,000,000.00"},
            {"half to the first integer", 0.5, u"0", u"1"},
            {"below half to nothing", 0.4, u"#", u""},
            {"sum of binary fractions", 0.1 + 0.2, u"0.00000000000000", u"0.30000000000000"},
        };
        AddRows(std::begin(rounding), std::end(rounding));

        // The sections serve positive, negative and zero values in that order, and an empty one
        // falls back to the first. The choice follows the rounded value: -0.004 with two decimals
        // counts as zero, so it takes the third section if there is one and otherwise the first,
        // without sign or brackets.
        static const TCase sections[] = {
            {"one section gives a leading minus", -1234.5, u",0.00", u"-1,234.50"},
            {"minus before literal text", -5, u"$0.00", u"-$5.00"},
            {"zero takes the first of two", 0, u"0.00;(0.00)", u"0.00"},
            {"zero takes the third", 0, u"0.00;-0.00;\"nil\"", u"nil"},
            {"negative rounding to zero takes the zero section", -0.004, u"0.00;(0.00);\"nil\"",
             u"nil"},
            {"negative rounding to zero has no sign", -0.004, u"0.00", u"0.00"},
            {"negative rounding to zero leaves the brackets", -0.004, u"0.00;(0.00)", u"0.00"},
            {"negative zero", -0.0, u"0.00;-0.00", u"0.00"},
            {"empty third falls back to the first", 0, u"0.00;-0.00;", u"0.00"},
            {"empty second falls back to the first with a minus", -5, u"0.00;;\"nil\"", u"-5.00"},
            {"a fourth section is ignored", -5, u"0;(0);z;x", u"(5)"},
            {"positive takes the first", 7, u"0.0;(0.0);z", u"7.0"},
        };
        AddRows(std::begin(sections), std::end(sections));

        // Integer digits fill the placeholders from the right, and surplus digits go to the
        // leftmost one: 123456 in 00-00 gives 1234-56. A comma anywhere among the placeholders
        // turns grouping on. Placeholders after a second point still count as decimals, so 0.0.0
        // has two.
        static const TCase placeholders[] = {
            {"leading zeros", 5, u"000", u"005"},
            {"hash before zero", 5, u"#,##0", u"5"},
            {"hash before zero grouped", 1234, u"#,##0", u"1,234"},
            {"more digits than placeholders", 12345, u"0", u"12345"},
            {"two groups", 1234567.891, u",0.00", u"1,234,567.89"},
            {"comma after the point still groups", 1234567.891, u"0.00,", u"1,234,567.89"},
            {"optional decimals dropped", 1, u"0.##", u"1"},
            {"optional decimals kept", 1.5, u"0.##", u"1.5"},
            {"required then optional decimal", 1.2, u"0.0#", u"1.2"},
            {"both decimals", 1.25, u"0.0#", u"1.25"},
            {"second point ignored", 1.5, u"0.0.0", u"1.50"},
            {"no integer placeholder", 12.5, u".00", u"12.50"},
            {"literal between digits", 1234, u"00-00", u"12-34"},
            {"extra digits before the literal", 123456, u"00-00", u"1234-56"},
            {"large value", 1e20, u"0", u"100000000000000000000"},
            {"small value", 1e-20, u"0.00", u"0.00"},
            {"no placeholder at all", 5, u"\"n/a\"", u"n/a"},
        };
        AddRows(std::begin(placeholders), std::end(placeholders));

        // Inside either kind of quote, separators, points and placeholders are plain text: in
        // '0.#,'0 just the last 0 takes the digit.
        static const TCase text[] = {
            {"double-quoted text", 5, u"0.00\" USD\"", u"5.00 USD"},
            {"single-quoted text", 5, u"'$'0.00", u"$5.00"},
            {"quoted section separator", 5, u"0.00' ; '", u"5.00 ; "},
            {"quoted placeholders", 5, u"'0.#,'0", u"0.#,5"},
            {"other characters as they stand", 5, u"[0]%", u"[5]%"},
            {"unclosed quote runs to the end", 5, u"0 'abc", u"5 abc"},
        };
        AddRows(std::begin(text), std::end(text));

        // An empty format writes up to 15 significant digits without trailing zeros and changes to
        // scientific form for very large or small values, with no plus sign in the exponent.
        static const TCase general[] = {
            {"general", 1234.5, u"", u"1234.5"},
            {"general zero", 0, u"", u"0"},
            {"general negative fraction", -0.25, u"", u"-0.25"},
            {"general small fixed", 0.00001, u"", u"0.00001"},
            {"general small scientific", 1.5e-7, u"", u"1.5E-7"},
            {"general 15 digits", 123456789012345.0, u"", u"123456789012345"},
            {"general large scientific", 1e20, u"", u"1E20"},
            {"general rounds to 15 digits", 123456789012345678.0, u"", u"1.23456789012346E17"},
            {"general binary fraction", 0.1 + 0.2, u"", u"0.3"},
            {"general for every empty section", -2, u";;", u"-2"},
        };
        AddRows(std::begin(general), std::end(general));

        // Values without digits ignore the format's placeholders and come out as fixed words.
        static const TCase notNumbers[] = {
            {"not a number", std::numeric_limits<double>::quiet_NaN(), u"0.00", u"NAN"},
            {"infinity", std::numeric_limits<double>::infinity(), u"0.00", u"INF"},
            {"negative infinity", -std::numeric_limits<double>::infinity(), u"0.00", u"-INF"},
        };
        AddRows(std::begin(notNumbers), std::end(notNumbers));
    }

    void format()
    {
        QFETCH(double, value);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QCOMPARE(TNumberFormat(format).Format(value), expected);
    }

    // Amounts in whole cents, written as they read in the file: n / 100 with two decimals
    // (and, in the general format, without trailing zeros), however the double nearest to
    // it falls. Values from a fixed sequence cover every size up to a billion.
    void wholeCents()
    {
        const TNumberFormat twoDecimals(u"0.00");
        const TNumberFormat general;
        // A fixed start makes a failing amount come up again in each run. The unsigned arithmetic
        // below wraps by definition.
        quint64 state = 12345;
        for (int i = 0; i < 200000; ++i) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            // The first 100000 rounds cover each amount from 0.00 to 999.99. Later ones are cut to
            // i % 47 bits, so small and large sizes appear alike, always below 2^46 cents; that is
            // at most 14 digits and fits the 15 the formatter goes by. The shift also drops the
            // generator's weak low bits and keeps the cast positive.
            const qint64 cents = i < 100000 ? i : qint64(state >> 17) % (qint64(1) << (i % 47));
            const QString whole = QString::number(cents / 100);
            const QString fraction = QString::number(cents % 100).rightJustified(2, u'0');
            QCOMPARE(twoDecimals.Format(cents / 100.0), whole + u'.' + fraction);
            QString trimmed = fraction;
            // 150 cents leave "5" for 1.5, and 200 cents leave nothing, in which case the point
            // has to go as well.
            while (trimmed.endsWith(u'0'))
                trimmed.chop(1);
            // The minus is applied to the integer, so zero cents give plain 0 and no sign is
            // expected.
            QCOMPARE(general.Format(-cents / 100.0),
                     (cents ? u"-"_qs : QString()) + whole
                         + (trimmed.isEmpty() ? QString() : u'.' + trimmed));
        }
    }

    // Values on and next to whole numbers of cents and halves of them (a step of a few
    // units of the last binary place either way), and the running balances that sums of
    // such amounts give: each equals rounding its 15 significant digits, however it is
    // reached.
    void nearlyWholeAmounts()
    {
        // Each number must match the count of decimals in its format, since RoundedFromSignificant
        // sees the number alone.
        const std::pair<const char16_t*, int> formats[] = {
            {u"0", 0}, {u"0.0", 1}, {u"0.00", 2}, {u"0.0000", 4}, {u"0.00000000", 8}};
        quint64 state = 777;
        // Keeps the upper 53 bits, as many as a double holds exactly.
        const auto next = [&state] {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            return state >> 11;
        };
        for (const auto& [text, decimals] : formats) {
            const TNumberFormat format(text);
            const double unit = std::pow(10.0, -decimals);
            double balance = 1234.56;
            for (int i = 0; i < 20000; ++i) {
                // Cutting to i % 50 bits spreads the sizes from 0 up to just below 2^49, still a
                // whole number that a double holds exactly.
                const double whole = double(next() % (quint64(1) << (i % 50)));
                const double half = (whole + 0.5) * unit;
                for (double value : {whole * unit, half, -half, balance}) {
                    for (int step = 0; step < 4; ++step) {
                        QCOMPARE(format.Format(value), RoundedFromSignificant(value, decimals));
                        value = std::nextafter(value, step % 2 ? -INFINITY : INFINITY);
                    }
                }
                // Adds between -1000.00 and 999.99. The balance is deliberately left unrounded, so
                // the binary error of thousands of sums builds up in it as in a running total.
                balance += (double(next() % 200000) - 100000) / 100;
            }
        }
    }

    // Money is formatted from its exact digits: an amount of up to 15 significant digits
    // reads as its double did, and a longer one is rounded from all of its digits.
    void moneyReadsAsItsDoubleDid()
    {
        const QString formats[] = {u",0.00;-,0.00"_qs, u"0.00"_qs,        u"0"_qs,
                                   u"#,##0.0000"_qs,   u"0.00;(0.00)"_qs, QString()};
        std::mt19937_64 random(11);
        for (int i = 0; i < 100000; ++i) {
            qint64 limit = 1;
            // Draws the length once, 1 to 15 digits, and makes limit the matching power of ten.
            // Short and long amounts are thus equally likely, whereas a plain draw below 10^15
            // would give nearly all long ones.
            for (int digits = 1 + int(random() % 15); digits > 0; --digits)
                limit *= 10;
            const qint64 size = qint64(random() % quint64(limit));
            const TMoney money = TMoney::Exactly(random() % 2 ? size : -size, int(random() % 7));
            for (const QString& format : formats) {
                const TNumberFormat number(format);
                // Holds because a decimal number of up to 15 significant digits survives the way
                // into a double and back.
                QCOMPARE(number.Format(money), number.Format(money.ToDouble()));
            }
        }
        QCOMPARE(TNumberFormat(u"0.00"_qs).Format(Money(u"-123456789012.345678")),
                 u"-123456789012.35"_qs);
        // These 18 digits are more than a double keeps; going through one would give 15 of them,
        // ending in .346.
        QCOMPARE(TNumberFormat().Format(Money(u"-123456789012.345678")),
                 u"-123456789012.345678"_qs);
        QCOMPARE(TNumberFormat(u"0.00"_qs).Format(Money(u"-0.004")), u"0.00"_qs);
    }

    // Every format that the Settings boxes offer, with the three values the format check uses.
    void offeredFormats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("positive");
        QTest::addColumn<QString>("negative");
        QTest::addColumn<QString>("zero");

        struct Row
        {
            const char16_t* format;
            const char16_t* positive;
            const char16_t* negative;
            const char16_t* zero;
        };
        // The expected texts belong to 1234.5678, -1234.5678 and 0, the values offeredFormats
        // passes in. Formats whose two sections are alike show a negative amount like a positive
        // one.
        static const Row rows[] = {
            {u"0.00;-0.00", u"1234.57", u"-1234.57", u"0.00"},
            {u"0.00;(0.00)", u"1234.57", u"(1234.57)", u"0.00"},
            {u"#.00;-#.00", u"1234.57", u"-1234.57", u".00"},
            {u",0.00;,0.00", u"1,234.57", u"1,234.57", u"0.00"},
            {u",#.00;,#.00", u"1,234.57", u"1,234.57", u".00"},
            {u"0;-0", u"1235", u"-1235", u"0"},
            {u"#;-#", u"1235", u"-1235", u""},
            {u"0.0000;-0.0000", u"1234.5678", u"-1234.5678", u"0.0000"},
            {u"0.0000;(0.0000)", u"1234.5678", u"(1234.5678)", u"0.0000"},
            {u"#.0000;-#.0000", u"1234.5678", u"-1234.5678", u".0000"},
            {u",0.0000;,0.0000", u"1,234.5678", u"1,234.5678", u"0.0000"},
            {u",#.0000;,#.0000", u"1,234.5678", u"1,234.5678", u".0000"},
            {u",0.00;-,0.00", u"1,234.57", u"-1,234.57", u"0.00"},
            {u",0.0000;-,0.0000", u"1,234.5678", u"-1,234.5678", u"0.0000"},
        };
        // The format doubles as the row's name, so a failure names the format at fault.
        for (const Row& row : rows)
            QTest::newRow(QString::fromUtf16(row.format).toUtf8().constData())
                << QString::fromUtf16(row.format) << QString::fromUtf16(row.positive)
                << QString::fromUtf16(row.negative) << QString::fromUtf16(row.zero);
    }

    void offeredFormats()
    {
        QFETCH(QString, format);
        QFETCH(QString, positive);
        QFETCH(QString, negative);
        QFETCH(QString, zero);
        const TNumberFormat parsed(format);
        QCOMPARE(parsed.Format(1234.5678), positive);
        QCOMPARE(parsed.Format(-1234.5678), negative);
        QCOMPARE(parsed.Format(0), zero);
        // What can be picked must also pass the check that typed formats go through.
        QVERIFY(TColumnSets::IsValidNumberFormat(format));
    }

    void regionalSeparators_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        // In a format, comma and point have fixed meanings, grouping and decimals; the regional
        // signs appear in the output alone. A quoted point is literal text and is not exchanged.
        static const TCase rows[] = {
            {"grouped", -1234567.5, u",0.00", u"-1.234.567,50"},
            {"quoted point stays a point", 1.5, u"0.0'.'", u"1,5."},
            {"general", 0.5, u"", u"0,5"},
            {"general scientific", 2.5e30, u"", u"2,5E30"},
        };
        AddRows(std::begin(rows), std::end(rows));
    }

    void regionalSeparators()
    {
        QFETCH(double, value);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        const TNumberFormat parsed(format);
        // The separators in force when formatting count, not those when the format was read.
        UseSeparators(u',', u'.');
        QCOMPARE(parsed.Format(value), expected);
    }

    void validity_data()
    {
        // The first section needs an unquoted digit placeholder, and so does the second unless it
        // is empty; the zero section may be mere text. An unclosed quote is refused here although
        // Format itself copes with one. An entirely empty format is valid.
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("valid");
        QTest::newRow("empty gives the general format") << QString() << true;
        QTest::newRow("text zero section") << u"0.00;-0.00;\"nil\""_qs << true;
        QTest::newRow("empty negative section") << u"0.00;;nil"_qs << true;
        QTest::newRow("literal text around") << u"$,0.00 \"USD\""_qs << true;
        QTest::newRow("unclosed double quote") << u"0.00\"USD"_qs << false;
        QTest::newRow("unclosed single quote in second section") << u"0.00;'-0.00"_qs << false;
        QTest::newRow("no digit at all") << u"USD"_qs << false;
        QTest::newRow("negative section without digits") << u"0.00;minus"_qs << false;
        QTest::newRow("placeholders only quoted") << u"'0.00'"_qs << false;
    }

    void validity()
    {
        QFETCH(QString, format);
        QFETCH(bool, valid);
        QCOMPARE(TColumnSets::IsValidNumberFormat(format), valid);
    }
};

QTEST_GUILESS_MAIN(TestNumberFormat)
#include "TestNumberFormat.moc"
