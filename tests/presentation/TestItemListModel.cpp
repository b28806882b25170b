/*
 * Checks a two-column item list model: its sorting, its search for the widest text of a column and
 * its comparison of sort keys. ModelOf fills a model with rows that carry their load position in
 * column 1, so after a sort by column 0 the second column spells out the resulting permutation.
 * KeyOf and TextsOf are the callbacks that give the model its sort keys and cell texts, both read
 * from an item's category. For text sorts the expected order comes from StableTextOrder, a
 * separate std::stable_sort over the same texts.
 */
#include "model/ParsedCategory.h"
#include "presentation/ItemListModel.h"

#include <QAbstractItemModelTester>
#include <QTest>

#include <algorithm>
#include <numeric>

namespace {

using TSortKey = TItemListModel::TSortKey;

// Each row is a category: column 0 shows its name, the text under test, and column 1 its
// description, the row's load position. Column 1 sorts by its number; a row whose text is
// "-" has no order in it.
TSortKey KeyOf(const TListItem& item, int column)
{
    if (column == 0)
        return TSortKey::ByText();
    const QString& text = item.Category()->Description();
    return text == u"-" ? TSortKey::None() : TSortKey::ByNumber(text.toDouble());
}

void TextsOf(const TListItem& item, TRowText& cells, int)
{
    cells = TRowText({item.Category()->Name(), item.Category()->Description()});
}

// The texts are changed through the item, behind the model's back, so ChangedRow has to follow
// both edits; it is the model's notice that the row must be read again.
void SetTexts(TItemListModel& model, int row, const QString& name, const QString& position)
{
    model.Item(row).Category()->SetName(name);
    model.Item(row).Category()->SetDescription(position);
    model.ChangedRow(row);
}

std::unique_ptr<TItemListModel> ModelOf(const QStringList& texts)
{
    auto model = std::make_unique<TItemListModel>(
        2, [](int) { return false; }, KeyOf, TextsOf);
    for (qsizetype row = 0; row < texts.size(); ++row) {
        model->AddItem(TListItem(new TParsedCategory));
        SetTexts(*model, int(row), texts[row], QString::number(row));
    }
    return model;
}

QStringList Column(const TItemListModel& model, int column)
{
    QStringList cells;
    for (int row = 0; row < model.rowCount(); ++row)
        cells.append(model.data(model.index(row, column)).toString());
    return cells;
}

// The load positions in the order that a stable sort by the texts without regard to
// letter case gives.
QStringList StableTextOrder(const QStringList& texts, Qt::SortOrder order)
{
    // Sorts row numbers instead of texts, so rows with equal texts stay distinguishable.
    // Descending uses > rather than a reversed ascending result, which keeps ties in load order
    // both ways: for b, B, a the result is 2, 0, 1 ascending and 0, 1, 2 descending.
    std::vector<int> rows(size_t(texts.size()));
    std::iota(rows.begin(), rows.end(), 0);
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        const int result = texts[a].compare(texts[b], Qt::CaseInsensitive);
        return order == Qt::AscendingOrder ? result < 0 : result > 0;
    });
    QStringList positions;
    for (int row : rows)
        positions.append(QString::number(row));
    return positions;
}

QStringList Repeated(const QStringList& texts, int times)
{
    QStringList result;
    for (int i = 0; i < times; ++i)
        result += texts;
    return result;
}

} // namespace

// Lets the keys travel through the QVariant-based columns of compareKeys_data. The macro has to
// stand at global scope, hence outside the namespace above.
Q_DECLARE_METATYPE(TItemListModel::TSortKey)

class TestItemListModel : public QObject
{
    Q_OBJECT

private slots:
    void textColumnsSortAsTheDefaultComparison_data()
    {
        QTest::addColumn<QStringList>("texts");
        // The signs lie around the letters in ASCII: @ before A, and [, _ and ` between Z and a.
        // Folding to upper case instead would put _ after Z, so these rows tell the two foldings
        // apart.
        const QStringList letters = {u"b"_qs, u"B"_qs, u"a"_qs, u"A"_qs, u"_"_qs, u"`"_qs,
                                     u"["_qs, u"Z"_qs, u"z"_qs, u"@"_qs, u""_qs};
        QTest::newRow("letters fold to lower case, so _ sorts before A") << letters;
        QTest::newRow("the same texts many times") << Repeated(letters, 5);
        // Comparing a fixed number of leading units would not settle these. ABCDEFGHIJ1 and
        // abcdefghij1 are equal without case, so load order decides between them.
        QTest::newRow("long texts that differ from the tenth unit on") << QStringList{
            u"ABCDEFGHIJ2"_qs, u"abcdefghij1"_qs, u"abcdefghi"_qs,  u"abcdefgh"_qs,
            u"abcdefghiJ"_qs,  u"ABCDEFGHIJ1"_qs, u"abcdefghiB"_qs, u"ABCDEFGHIa"_qs};
        // Digits compare as text here, not by value: the ascending positions are 2, 1, 0, 5, 3, 4,
        // with 99 last.
        QTest::newRow("references of different lengths")
            << QStringList{u"100000010"_qs,  u"10000001"_qs, u"100000009"_qs,
                           u"1000000100"_qs, u"99"_qs,       u"100000010"_qs};
        // The literals keep embedded zero units, so "ab\0" has three units and sorts after its
        // prefix "ab".
        QTest::newRow("zero units and their absence")
            << QStringList{u"ab\0"_qs, u"ab"_qs, u"ab\0c"_qs, u"abc"_qs, u"\0"_qs, u""_qs};
        // The Kelvin sign U+212A folds to k, and U+00B5 and U+039C fold to the same Greek letter,
        // so some non-ASCII texts tie with others and fall back to load order.
        QTest::newRow("letters beyond ASCII")
            << QStringList{u"\u00c9mile"_qs, u"emile"_qs,  u"\u00e9mile"_qs, u"Zo\u00eb"_qs,
                           u"zoe"_qs,        u"\u00df"_qs, u"SS"_qs,         u"\u00b5"_qs,
                           u"\u039c"_qs,     u"\u212a"_qs, u"k"_qs,          u"K"_qs};
        QTest::newRow("ASCII and other texts many times")
            << Repeated({u"Caf\u00e9"_qs, u"CAFE"_qs, u"caf\u00c9"_qs, u"cafe"_qs}, 4);
    }

    void textColumnsSortAsTheDefaultComparison()
    {
        QFETCH(QStringList, texts);
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            // A fresh model for each direction, so the descending sort also starts from load
            // order.
            auto model = ModelOf(texts);
            QAbstractItemModelTester tester(model.get(),
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
            model->sort(0, order);
            // Compares positions, not texts: two equal texts in the wrong order would go unnoticed
            // in column 0 when their letters are the same.
            QCOMPARE(Column(*model, 1), StableTextOrder(texts, order));
            QCOMPARE(model->SortColumn(), 0);
            QCOMPARE(model->SortOrder(), order);
        }
    }

    void numbersSortByValueAndKeepLoadOrderWhenEqual()
    {
        auto model = ModelOf({u"ten"_qs, u"nine"_qs, u"ten again"_qs, u"two"_qs});
        // Load positions double as values; make two of them equal.
        SetTexts(*model, 2, u"ten again"_qs, u"10"_qs);
        SetTexts(*model, 0, u"ten"_qs, u"10"_qs);
        SetTexts(*model, 1, u"nine"_qs, u"9"_qs);
        SetTexts(*model, 3, u"two"_qs, u"2"_qs);
        model->sort(1, Qt::AscendingOrder);
        QCOMPARE(Column(*model, 0),
                 (QStringList{u"two"_qs, u"nine"_qs, u"ten"_qs, u"ten again"_qs}));
        // Sorts the already ascending list. Merely reversing it would put "ten again" before
        // "ten"; equal values must keep load order in this direction too.
        model->sort(1, Qt::DescendingOrder);
        QCOMPARE(Column(*model, 0),
                 (QStringList{u"ten"_qs, u"ten again"_qs, u"nine"_qs, u"two"_qs}));
    }

    void longestCellTexts()
    {
        // More rows than one thread measures; two names tie for the longest.
        QStringList names(10000, u"ab"_qs);
        // The tie goes to the earlier row, 7000, so the lower-case spelling is expected. In column
        // 1 the positions run to 9999, and 1000 is the first with four digits.
        names[7000] = u"longest"_qs;
        names[9000] = u"LONGEST"_qs;
        auto model = ModelOf(names);
        QCOMPARE(model->LongestCellText(0), u"longest"_qs);
        QCOMPARE(model->LongestCellText(1), u"1000"_qs);
        // A row added later is measured when next asked.
        model->AddItem(TListItem(new TParsedCategory));
        SetTexts(*model, 10000, u"longer still"_qs, u"-"_qs);
        QCOMPARE(model->LongestCellText(0), u"longer still"_qs);
        // Changed and removed rows are measured afresh.
        SetTexts(*model, 10000, u"a"_qs, u"-"_qs);
        QCOMPARE(model->LongestCellText(0), u"longest"_qs);
        // Keeps rows 0 to 6999, which drops both of the longest names.
        model->TruncateTo(7000);
        QCOMPARE(model->LongestCellText(0), u"ab"_qs);
    }

    // Chinese, Japanese and Korean letters take twice the room of others.
    void widestCellTextCountsWideLetters()
    {
        // Counted with wide letters as two, the texts measure 10, 12, 9 and 11, so the Japanese
        // one wins with just six letters.
        auto model =
            ModelOf({u"ABCDEFGHIJ"_qs, u"東京ラーメン"_qs, u"서울 식당"_qs, u"abcdefghijk"_qs});
        QCOMPARE(model->LongestCellText(0), u"東京ラーメン"_qs);
    }

    void compareKeys_data()
    {
        QTest::addColumn<TSortKey>("first");
        QTest::addColumn<TSortKey>("second");
        QTest::addColumn<int>("ascending");
        // Whether CompareKeys hands the decision to the default text comparison through doDefault.
        // The result is then 0 and means "undecided", unlike the 0 of equal numbers.
        QTest::addColumn<bool>("byText");
        QTest::newRow("smaller number first")
            << TSortKey::ByNumber(-2) << TSortKey::ByNumber(3) << -1 << false;
        QTest::newRow("equal numbers")
            << TSortKey::ByNumber(1.5) << TSortKey::ByNumber(1.5) << 0 << false;
        QTest::newRow("a row without order equals a number")
            << TSortKey::None() << TSortKey::ByNumber(3) << 0 << false;
        QTest::newRow("a row without order equals a text")
            << TSortKey::ByText() << TSortKey::None() << 0 << false;
        QTest::newRow("two texts") << TSortKey::ByText() << TSortKey::ByText() << 0 << true;
        QTest::newRow("a number against a text")
            << TSortKey::ByNumber(1) << TSortKey::ByText() << 0 << true;
    }

    void compareKeys()
    {
        QFETCH(TSortKey, first);
        QFETCH(TSortKey, second);
        QFETCH(int, ascending);
        QFETCH(bool, byText);
        bool doDefault = false;
        QCOMPARE(TItemListModel::CompareKeys(first, second, Qt::AscendingOrder, doDefault),
                 ascending);
        QCOMPARE(doDefault, byText);
        // Cleared again so that a true left by the first call cannot pass for one set by the
        // second.
        doDefault = false;
        // CompareKeys turns the sign itself for descending order: -2 against 3 gives -1 ascending
        // and 1 descending.
        QCOMPARE(TItemListModel::CompareKeys(first, second, Qt::DescendingOrder, doDefault),
                 -ascending);
        QCOMPARE(doDefault, byText);
    }
};

QTEST_GUILESS_MAIN(TestItemListModel)
#include "TestItemListModel.moc"
