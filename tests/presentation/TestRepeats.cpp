/*
 * Checks how loaded transactions are recognised as repeats or corrections of earlier ones. Ofx and
 * Qif turn sample rows into statement texts, Written puts them into a temporary directory, and a
 * presenter loads the files in the order given, which decides what counts as earlier. The tests
 * then compare the results per file with the rule, check mark and note of the rows in the list.
 * Rows with IDs are matched by ID, others by day, amount and payee, within one account. Each case
 * gets a new accounts object and a new presenter, so no earlier load carries over.
 */
#include "platform/UserTexts.h"
#include "presentation/FilePresenter.h"
#include "support/FileBytes.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <numeric>

namespace {

// One transaction of a made-up statement; an empty ID is left out of the file.
struct TRow
{
    const char* Date; // YYYYMMDD
    const char* Amount;
    const char* Payee;
    const char* Id = "";
};

// The account number is a parameter because equal rows in different accounts must not repeat each
// other.
QByteArray Ofx(const QByteArray& account, const QList<TRow>& rows)
{
    QByteArray text = "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\n\n<OFX><BANKMSGSRSV1><STMTTRNRS>"
                      "<STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>111<ACCTID>"
                      + account + "<ACCTTYPE>CHECKING</BANKACCTFROM><BANKTRANLIST>\n";
    for (const TRow& row : rows) {
        // Starts from a QByteArray because two plain char pointers cannot be added. The test on
        // the first character of Id leaves the whole FITID tag out for an empty ID, so Id must not
        // be null.
        text += QByteArray("<STMTTRN><TRNTYPE>OTHER<DTPOSTED>") + row.Date + "<TRNAMT>" + row.Amount
                + (*row.Id ? QByteArray("<FITID>") + row.Id : QByteArray()) + "<NAME>" + row.Payee
                + "</STMTTRN>\n";
    }
    return text + "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";
}

// Writes neither an ID nor an account, so repeats among these files rest on day, amount and payee.
// An Id set in a row is dropped.
QByteArray Qif(const QList<TRow>& rows)
{
    QByteArray text = "!Type:Bank\n";
    for (const TRow& row : rows) {
        const QByteArray date(row.Date);
        // Rearranges YYYYMMDD to month/day/year: 20240105 becomes 01/05/2024.
        text += "D" + date.mid(4, 2) + "/" + date.mid(6, 2) + "/" + date.left(4) + "\nT"
                + row.Amount + "\nP" + row.Payee + "\n^\n";
    }
    return text;
}

// A file of a case: its name (whose extension picks the reader) and its text.
struct TFile
{
    const char* Name;
    QByteArray Text;
};

// The four samples differ in day, amount and payee alike, so none can be taken for another by
// chance.
const TRow Coffee{"20240105", "-3.50", "Coffee"};
const TRow Rent{"20240101", "-900.00", "Rent"};
const TRow Salary{"20240131", "2500.00", "Salary"};
const TRow Books{"20240210", "-20.00", "Books"};

// Works on a copy, so the shared samples stay without an ID. Just the pointer is stored; the ID
// must outlive the row, as the string literals used here do.
TRow WithId(TRow row, const char* id)
{
    row.Id = id;
    return row;
}

} // namespace

// Needed for a test column of this type; it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<TFile>)

class TestRepeats : public QObject
{
    Q_OBJECT

private:
    // Made before the presenter and released after it, so the presenter never outlives the
    // accounts. init and cleanup keep this order.
    std::unique_ptr<TScopedAccounts> FAccounts;
    std::unique_ptr<TParsedFilePresenter> FPresenter;
    // One directory serves the whole run. Cases reuse names such as a.ofx, so each writes its own
    // files before loading.
    QTemporaryDir FDir;

    TParsedFilePresenter& Presenter() { return *FPresenter; }

    // Returns the paths in the order of the files, which becomes the load order.
    QStringList Written(const QList<TFile>& files)
    {
        QStringList names;
        for (const TFile& file : files) {
            names.append(FDir.filePath(QString::fromUtf8(file.Name)));
            WriteFileBytes(names.back(), file.Text);
        }
        return names;
    }

    // The rows of one load, in the order they came.
    std::vector<const TListItem*> RowsOf(quint32 load)
    {
        // The pointers lead to the list's own items, so they have to be fetched afresh after a
        // load or a removal. After a sort the rows come in the sorted order.
        std::vector<const TListItem*> rows;
        for (int row = 0; row < Presenter().Transactions().Count(); ++row) {
            if (Presenter().Transactions().Item(row).Load() == load)
                rows.push_back(&Presenter().Transactions().Item(row));
        }
        return rows;
    }

private slots:
    void init()
    {
        FAccounts = std::make_unique<TScopedAccounts>();
        FPresenter = std::make_unique<TParsedFilePresenter>();
    }

    void cleanup()
    {
        // The reverse of the order in init.
        FPresenter.reset();
        FAccounts.reset();
    }

    void repeatsAcrossLoads_data()
    {
        QTest::addColumn<QList<TFile>>("files");
        // One count for each file, in load order; the first is 0 as nothing came before it.
        QTest::addColumn<QList<int>>("repeated");

        QTest::newRow("equal IDs repeat")
            << QList<TFile>{{"a.ofx", Ofx("1", {WithId(Rent, "1"), WithId(Coffee, "2")})},
                            {"b.ofx", Ofx("1", {WithId(Coffee, "2"), WithId(Books, "3")})}}
            << QList<int>{0, 1};
        QTest::newRow("different IDs do not, however alike")
            << QList<TFile>{{"a.ofx", Ofx("1", {WithId(Coffee, "1")})},
                            {"b.ofx", Ofx("1", {WithId(Coffee, "9")})}}
            << QList<int>{0, 0};
        // With equal IDs, day and amount, the payee has no say.
        QTest::newRow("an ID with another payee still repeats")
            << QList<TFile>{{"a.ofx", Ofx("1", {WithId(Coffee, "7")})},
                            {"b.ofx",
                             Ofx("1", {WithId({"20240105", "-3.50", "COFFEE SHOP"}, "7")})}}
            << QList<int>{0, 1};
        QTest::newRow("never across accounts")
            << QList<TFile>{{"a.ofx", Ofx("1", {WithId(Coffee, "1"), Rent})},
                            {"b.ofx", Ofx("2", {WithId(Coffee, "1"), Rent})}}
            << QList<int>{0, 0};
        // In b two of the three Coffee rows and Rent repeat, which makes 3, and the third Coffee
        // is new. In c three of four repeat: the two earlier files stand for three purchases, not
        // for the five rows they hold together.
        QTest::newRow("without IDs, counted")
            << QList<TFile>{{"a.qif", Qif({Coffee, Coffee, Rent})},
                            {"b.qif", Qif({Coffee, Coffee, Coffee, Rent})},
                            {"c.qif", Qif({Coffee, Coffee, Coffee, Coffee})}}
            << QList<int>{0, 3, 3};
        // An ID on one side alone does not separate two rows; day, amount and payee then decide.
        QTest::newRow("a row without ID against one with")
            << QList<TFile>{{"a.ofx", Ofx("1", {WithId(Coffee, "1")})},
                            {"b.ofx", Ofx("1", {Coffee})}}
            << QList<int>{0, 1};
        // The earlier rows of a kind come from two loads; a row with an ID counts only those
        // without one.
        QTest::newRow("counted over several loads, rows with IDs against those without")
            << QList<TFile>{{"a.ofx", Ofx("1", {Coffee, WithId(Coffee, "1")})},
                            {"b.ofx", Ofx("1", {Coffee, Coffee, Coffee})},
                            {"c.ofx",
                             Ofx("1", {WithId(Coffee, "5"), WithId(Coffee, "6"),
                                       WithId(Coffee, "7"), Coffee, Coffee, Coffee, Coffee})}}
            << QList<int>{0, 2, 2};
        // Both Coffee rows of the second file find a partner, so nothing in it is new.
        QTest::newRow("the same file twice")
            << QList<TFile>{{"a.qif", Qif({Rent, Coffee, Coffee, Salary})},
                            {"a-again.qif", Qif({Rent, Coffee, Coffee, Salary})}}
            << QList<int>{0, 4};
        // Each later file is judged against all loads before it: Coffee repeats January, then
        // Salary and Books repeat the middle file.
        QTest::newRow("three overlapping downloads")
            << QList<TFile>{{"jan.ofx", Ofx("1", {WithId(Rent, "1"), WithId(Coffee, "2")})},
                            {"jan-feb.ofx", Ofx("1", {WithId(Coffee, "2"), WithId(Salary, "3"),
                                                      WithId(Books, "4")})},
                            {"feb.ofx", Ofx("1", {WithId(Salary, "3"), WithId(Books, "4")})}}
            << QList<int>{0, 1, 2};
    }

    void repeatsAcrossLoads()
    {
        QFETCH(QList<TFile>, files);
        QFETCH(QList<int>, repeated);
        // One call loads the files one after another and gives a result for each, so a file can
        // repeat rows of another from the same call.
        const std::vector<TLoadResult> results =
            Presenter().LoadFiles(Written(files), {.SkipRepeats = true});
        QCOMPARE(int(results.size()), files.size());
        for (size_t file = 0; file < results.size(); ++file) {
            QCOMPARE(results[file].Outcome, TLoadResult::TOutcome::Loaded);
            QCOMPARE(results[file].Repeated, repeated[qsizetype(file)]);
        }
        // Every row is kept; the repeats come unchecked.
        int unchecked = 0;
        for (int row = 0; row < Presenter().Transactions().Count(); ++row) {
            const TListItem& item = Presenter().Transactions().Item(row);
            QCOMPARE(item.Checked(), !IsRepeat(item.Repeat()));
            unchecked += item.Checked() ? 0 : 1;
        }
        // Ties the reported counts to the list: as many rows are unchecked as the results call
        // repeated.
        QCOMPARE(unchecked, std::accumulate(repeated.begin(), repeated.end(), 0));
    }

    // A row with an earlier ID but another day or amount is the bank's correction: kept
    // checked, marked as changed, and counted apart from the repeats. A correction that comes
    // again repeats the correction, the original again repeats the original.
    void changedTransactionsAreKept_data()
    {
        QTest::addColumn<QList<TFile>>("files");
        QTest::addColumn<QList<int>>("rules"); // of the last file's rows, as TRepeatRule
        QTest::addColumn<int>("repeated");

        // Each differs from Coffee in a single respect, one in the amount and one in the day, so
        // either difference is shown to be enough by itself.
        const TRow corrected{"20240105", "-4.50", "Coffee"};
        const TRow moved{"20240106", "-3.50", "Coffee"};
        // Turns the rules into ints, a type that test columns and failure messages handle without
        // further declarations.
        const auto rules = [](std::initializer_list<TRepeatRule> list) {
            QList<int> values;
            for (TRepeatRule rule : list)
                values << int(rule);
            return values;
        };
        // Rent is the one repeat; the changed Coffee row does not enter the count.
        QTest::newRow("another amount")
            << QList<TFile>{{"a.ofx", Ofx("1", {WithId(Coffee, "7"), WithId(Rent, "8")})},
                            {"b.ofx", Ofx("1", {WithId(corrected, "7"), WithId(Rent, "8")})}}
            << rules({TRepeatRule::SameIdChanged, TRepeatRule::SameId}) << 1;
        QTest::newRow("another day") << QList<TFile>{{"a.ofx", Ofx("1", {WithId(Coffee, "7")})},
                                                     {"b.ofx", Ofx("1", {WithId(moved, "7")})}}
                                     << rules({TRepeatRule::SameIdChanged}) << 0;
        // 18:30 on the same day: days are compared, not times, so the row is a plain repeat.
        QTest::newRow("another time of the same day")
            << QList<TFile>{{"a.ofx", Ofx("1", {WithId(Coffee, "7")})},
                            {"b.ofx",
                             Ofx("1", {WithId({"20240105183000", "-3.50", "Coffee"}, "7")})}}
            << rules({TRepeatRule::SameId}) << 1;
        // The row differs from the one in a but equals the correction in b, and one equal earlier
        // row with that ID is enough.
        QTest::newRow("the correction again")
            << QList<TFile>{{"a.ofx", Ofx("1", {WithId(Coffee, "7")})},
                            {"b.ofx", Ofx("1", {WithId(corrected, "7")})},
                            {"c.ofx", Ofx("1", {WithId(corrected, "7")})}}
            << rules({TRepeatRule::SameId}) << 1;
        // The other way round: the latest row with the ID differs, yet the one in a is equal, so
        // it still counts as a repeat.
        QTest::newRow("the original after its correction")
            << QList<TFile>{{"a.ofx", Ofx("1", {WithId(Coffee, "7")})},
                            {"b.ofx", Ofx("1", {WithId(corrected, "7")})},
                            {"c.ofx", Ofx("1", {WithId(Coffee, "7")})}}
            << rules({TRepeatRule::SameId}) << 1;
    }

    void changedTransactionsAreKept()
    {
        QFETCH(QList<TFile>, files);
        QFETCH(QList<int>, rules);
        QFETCH(int, repeated);
        const std::vector<TLoadResult> results =
            Presenter().LoadFiles(Written(files), {.SkipRepeats = true});
        const std::vector<const TListItem*> rows = RowsOf(Presenter().Loads().back().Load);
        QCOMPARE(int(rows.size()), rules.size());
        // Collected in row order and compared below with the result's own list, which must name
        // the same transaction objects.
        std::vector<const TParsedTransaction*> changed;
        for (size_t row = 0; row < rows.size(); ++row) {
            const TRepeatRule rule = rows[row]->Repeat();
            QCOMPARE(int(rule), rules[qsizetype(row)]);
            QCOMPARE(rows[row]->Checked(), !IsRepeat(rule));
            if (rule == TRepeatRule::SameIdChanged)
                changed.push_back(rows[row]->Transaction());
        }
        QCOMPARE(results.back().Repeated, repeated);
        QCOMPARE(results.back().Changed, changed);
    }

    // The note of a changed row names the earlier file and gives its day and amount as the
    // table shows them.
    void theNoteOfAChangedRowSaysWhatIsThere()
    {
        // Books differs from Coffee in day and amount but bears the same ID 7, so it counts as a
        // change of it.
        Presenter().LoadFiles(Written({{"first.ofx", Ofx("1", {WithId(Coffee, "7")})},
                                       {"second.ofx", Ofx("1", {WithId(Books, "7")})}}));
        const TItemListModel& list = Presenter().Transactions();
        QCOMPARE(list.Count(), 2);
        // Reads row 0, the row of the first file, as displayed; the expected note thus follows the
        // column formats in force.
        const auto cell = [&](TTransactionColumn column) {
            return list.CellText(0, TColumnSets::Position(column)).toString();
        };
        QCOMPARE(Presenter().RepeatNote(list.Item(1).Transaction()),
                 UserText(TUserText::ChangedSameId)
                     .arg(u"first.ofx"_qs, cell(TTransactionColumn::Date),
                          cell(TTransactionColumn::Amount)));
        // The amount is also given literally, since the comparison above would hold with an empty
        // cell on both sides.
        QVERIFY(Presenter().RepeatNote(list.Item(1).Transaction()).contains(u"-3.50"));

        // Without the first file the row changes nothing.
        Presenter().RemoveFromLists(Presenter().Loads().front().Load);
        // With the first row gone, the row of the second file has moved up to 0.
        QCOMPARE(list.Item(0).Repeat(), TRepeatRule::None);
        QCOMPARE(Presenter().RepeatNote(list.Item(0).Transaction()), QString());
    }

    void theNoteNamesTheEarlierFileAndTheRule()
    {
        // Loaded without SkipRepeats. Of the second file Rent repeats by ID, Coffee by day, amount
        // and payee, and Books is new, so each kind of note is covered, the empty one included.
        Presenter().LoadFiles(
            Written({{"first.ofx", Ofx("1", {WithId(Rent, "1"), Coffee})},
                     {"second.ofx", Ofx("1", {WithId(Rent, "1"), Coffee, Books})}}));
        const quint32 second = Presenter().Loads().back().Load;
        const std::vector<const TListItem*> rows = RowsOf(second);
        QCOMPARE(rows.size(), size_t(3));
        QCOMPARE(Presenter().RepeatNote(rows[0]->Transaction()),
                 UserText(TUserText::RepeatSameId).arg(u"first.ofx"));
        QCOMPARE(Presenter().RepeatNote(rows[1]->Transaction()),
                 UserText(TUserText::RepeatSameDayAmountPayee).arg(u"first.ofx"));
        QCOMPARE(Presenter().RepeatNote(rows[2]->Transaction()), QString());
        // Without the choice to skip them, repeats stay checked, but marked.
        QVERIFY(rows[0]->Checked());
        QCOMPARE(rows[0]->Repeat(), TRepeatRule::SameId);
    }

    // Undo forgets a load's rows as earlier rows: what repeated only them is new again, and
    // comes back checked; what also repeats another load stays a repeat.
    void forgettingALoadDecidesTheLaterOnesAgain()
    {
        // Coffee is in all three files, while the Salary of c has its sole earlier partner in b.
        // Removing b must therefore free Salary and leave Coffee a repeat of a.
        const QStringList files = Written({{"a.qif", Qif({Coffee, Rent})},
                                           {"b.qif", Qif({Coffee, Rent, Salary})},
                                           {"c.qif", Qif({Coffee, Salary, Books})}});
        Presenter().LoadFiles(files, {.SkipRepeats = true});
        const quint32 c = Presenter().Loads().back().Load;
        QCOMPARE(RowsOf(c)[1]->Repeat(), TRepeatRule::SameDayAmountPayee); // Salary of b
        // Puts the list out of load order before the removal, so the new decision cannot lean on
        // the position of rows.
        Presenter().Transactions().sort(3, Qt::DescendingOrder);

        Presenter().RemoveFromLists(Presenter().Loads()[1].Load); // b
        const std::vector<const TListItem*> rows = RowsOf(c);
        QCOMPARE(rows.size(), size_t(3));
        // The sort above leaves the order of these rows open, so each is recognised by its payee
        // and not by its index.
        for (const TListItem* item : rows) {
            const bool isCoffee = item->Transaction()->Payee() == u"Coffee";
            QCOMPARE(item->Repeat() != TRepeatRule::None, isCoffee);
            QCOMPARE(item->Checked(), !isCoffee);
            if (isCoffee)
                QVERIFY(Presenter().RepeatNote(item->Transaction()).contains(u"a.qif"));
        }

        // A load that came after everything can go too, and nothing then repeats.
        Presenter().ResetToPreviousState();
        // Two loads were left after b went, a and c. Both must be gone for the single load
        // expected below.
        Presenter().ResetToPreviousState();
        // The same file as at the start: if rows of a removed load were still remembered, these
        // would be marked as repeats.
        Presenter().LoadFiles({files[0]}, {.SkipRepeats = true});
        QCOMPARE(Presenter().Loads().size(), size_t(1));
        for (int row = 0; row < Presenter().Transactions().Count(); ++row)
            QCOMPARE(Presenter().Transactions().Item(row).Repeat(), TRepeatRule::None);
    }

    void splitPartsShareTheirParentsFate()
    {
        // One transaction of -30.00 split into parts of -20.00 and -10.00, which the list shows as
        // three rows.
        const QByteArray split = "!Type:Bank\nD01/05/2024\nT-30.00\nPMarket\nSFood\n$-20.00\n"
                                 "SHome\n$-10.00\n^\n";
        const std::vector<TLoadResult> results = Presenter().LoadFiles(
            Written({{"a.qif", split}, {"b.qif", split}}), {.SkipRepeats = true});
        // Counts the transaction once; its parts are not repeats of their own, although all three
        // rows are marked and unchecked below.
        QCOMPARE(results.back().Repeated, 1);
        const std::vector<const TListItem*> rows = RowsOf(Presenter().Loads().back().Load);
        QCOMPARE(rows.size(), size_t(3));
        for (const TListItem* item : rows) {
            QCOMPARE(item->Repeat(), TRepeatRule::SameDayAmountPayee);
            QVERIFY(!item->Checked());
            QVERIFY(!Presenter().RepeatNote(item->Transaction()).isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TestRepeats)
#include "TestRepeats.moc"
