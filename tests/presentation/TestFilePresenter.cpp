/*
 * Runs a TParsedFilePresenter on fixture files and files written on the spot, then checks what its
 * lists, load history and load results hold. A load puts its rows into the lists, adds an entry to
 * Loads() and returns a TLoadResult; ResetToPreviousState takes the newest entry and its rows away
 * again. Callbacks passed with a load are used to cancel it, to throw inside it or to start other
 * commands in the middle of it. The fixtures' row counts and amounts are part of the expectations,
 * so changing a fixture means changing the numbers here.
 */
#include "model/ParsedAccount.h"
#include "platform/MessageBoxSink.h"
#include "presentation/FilePresenter.h"
#include "presentation/LoadReportText.h"
#include "support/MoneyValues.h"
#include "support/FileBytes.h"
#include "support/TestSupport.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// Reads through data(), so the result is the text a view would show, in the list's current row
// order. Tests that care about sorting rely on that order being kept.
QStringList Column(const TItemListModel& model, int column)
{
    QStringList cells;
    for (int row = 0; row < model.rowCount(); ++row)
        cells.append(model.data(model.index(row, column)).toString());
    return cells;
}

// The amounts of the transactions list, sorted, whatever order the list shows.
QList<double> Amounts(const TItemListModel& list)
{
    QList<double> amounts;
    // Takes the amounts from the transactions themselves instead of the cell texts, so they are
    // compared as numbers and no display format matters.
    for (int row = 0; row < list.Count(); ++row)
        amounts.append(list.Item(row).Transaction()->Amount().ToDouble());
    std::sort(amounts.begin(), amounts.end());
    return amounts;
}

// The two files share no amount, so the amounts left in a list tell which load they came from.
// Both paths are built during static initialization, before main creates the application object,
// so Fixture must work without one.
const QString UndoFirst = Fixture(u"qif/undo-first.qif"_qs);   // 10, 20, 30
const QString UndoSecond = Fixture(u"qif/undo-second.qif"_qs); // 1, 2

} // namespace

// Qt Test runs each private slot as a test, except for init, cleanup and the slots ending in
// _data, which supply the rows for the test of the same name. Helpers therefore stay in the plain
// private section; as slots without arguments they would be run as tests too.
class TestFilePresenter : public QObject
{
    Q_OBJECT

private:
    // Declared before the presenter so that it is destroyed after it, the same order that
    // cleanup() follows by hand.
    std::unique_ptr<TScopedAccounts> FAccounts;
    std::unique_ptr<TParsedFilePresenter> FPresenter;
    // Each tester points at a model inside the presenter, so this vector has to be emptied before
    // the presenter goes.
    std::vector<std::unique_ptr<QAbstractItemModelTester>> FTesters;

    // Valid only between init() and cleanup(); outside them the pointer is null.
    TParsedFilePresenter& Presenter() { return *FPresenter; }
    // Turns a named column into its index in the model, so the tests don't depend on the order of
    // the columns.
    static int Position(TTransactionColumn column) { return TColumnSets::Position(column); }

    // Gives the names in the order of the loads, oldest first, which is also the reverse of the
    // order in which Undo removes them.
    QStringList LoadedFiles() const
    {
        QStringList files;
        for (const auto& entry : FPresenter->Loads())
            files.append(entry.FileName);
        return files;
    }

private slots:
    // Qt Test calls this before every test and again before every data row, so no row sees lists
    // or history left by another.
    void init()
    {
        // The accounts have to exist before the presenter and its lists, and they go after them.
        FAccounts = std::make_unique<TScopedAccounts>();
        FPresenter = std::make_unique<TParsedFilePresenter>();
        // The testers watch the models' signals through the whole test. In QtTest mode a broken
        // model rule, such as rows inserted without notice, fails the test that is running, even
        // if that test checks nothing of the kind.
        for (TItemListModel* model :
             {&Presenter().Transactions(), &Presenter().Categories(), &Presenter().Memorized()})
            FTesters.push_back(std::make_unique<QAbstractItemModelTester>(
                model, QAbstractItemModelTester::FailureReportingMode::QtTest));
    }

    void cleanup()
    {
        // The testers go first because they still refer to the presenter's models.
        FTesters.clear();
        FPresenter.reset();
        // The accounts outlive the lists; free them so tests start from nothing.
        FAccounts.reset();
    }

    void splitPartsFollowTheirParent()
    {
        const TLoadResult result = Presenter().ShowFile(Fixture(u"qif/bank-splits.qif"_qs));
        TItemListModel& list = Presenter().Transactions();
        // A split transaction takes one row for itself and one for each part, so the six rows here
        // include a parent and its two parts.
        QCOMPARE(list.rowCount(), 6);
        QCOMPARE(Column(list, Position(TTransactionColumn::RowNumber)),
                 (QStringList{u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs, u"6"_qs}));
        const TParsedTransaction* parent = list.Item(1).Transaction();
        QVERIFY(parent->SplitParent());
        // Rows count from 0, so these are the rows numbered 3 and 4, straight after their parent
        // at row 1. The parts must carry the parent's date and payee themselves.
        for (int row : {2, 3}) {
            const TParsedTransaction* part = list.Item(row).Transaction();
            QVERIFY(part->SplitPart());
            QCOMPARE(part->Date(), parent->Date());
            QCOMPARE(part->Payee(), parent->Payee());
        }
        // The check box belongs to column 0, and a freshly loaded row starts out checked.
        QCOMPARE(list.data(list.index(0, 0), Qt::CheckStateRole).value<Qt::CheckState>(),
                 Qt::Checked);
        QCOMPARE(LoadedFiles(), QStringList{Fixture(u"qif/bank-splits.qif"_qs)});
        QCOMPARE(result.Outcome, TLoadResult::TOutcome::Loaded);
        // The count matches the rows of the list: parents and split parts are both included.
        QCOMPARE(result.TransactionsAdded, 6);
        QVERIFY(result.Report.IsEmpty());
    }

    // Rows outside the days shown are set aside from every load, and Undo takes them too.
    void daysShownFollowLoadsAndUndo()
    {
        // TryEncodeDate fills in march5 only on success, so its result is checked before the date
        // is used as a bound.
        TDate march5 = 0;
        QVERIFY(TryEncodeDate(2017, 3, 5, march5));
        const QString checking = Fixture(u"ofx/checking-sgml.ofx"_qs); // March 3, 5 and 15
        TItemListModel& list = Presenter().Transactions();
        // Only First is given, so the range is open at its end. It is set while the list is still
        // empty and has to apply to the loads that follow.
        Presenter().ShowOnlyDays({.First = march5});
        // The result counts all three rows read, while the list shows two: March 5 and 15 are
        // inside the range, March 3 is set aside.
        QCOMPARE(Presenter().ShowFile(checking).TransactionsAdded, 3);
        QCOMPARE(list.Count(), 2);
        // A file whose days are all outside still names its accounts among the loads.
        QCOMPARE(Presenter().ShowFile(Fixture(u"ofx/two-statements.ofx"_qs)).TransactionsAdded, 3);
        QCOMPARE(list.Count(), 2);
        QCOMPARE(Presenter().Loads().back().Accounts,
                 (QStringList{u"CHK-1 CHECKING"_qs, u"SAV-2 SAVINGS"_qs}));
        Presenter().ResetToPreviousState();
        // Undoing the second load removes its three hidden rows, which leaves only March 3 of the
        // first load set aside.
        QCOMPARE(list.SetAsideCount(), 1);
        Presenter().ResetToPreviousState();
        // The sum catches rows that left the visible list but stayed behind among those set aside.
        QCOMPARE(list.Count() + list.SetAsideCount(), 0);

        Presenter().ShowFile(checking);
        // Each call replaces the whole range. March 3 and 5 are shown now; had the earlier First
        // still held, only March 5 would be left and the count would be 1.
        Presenter().ShowOnlyDays({.Last = march5});
        QCOMPARE(list.Count(), 2);
        // An empty range shows every day again. The numbers 1 to 3 also prove that the returning
        // row takes its old place and is not added at the end.
        Presenter().ShowOnlyDays({});
        QCOMPARE(Column(list, Position(TTransactionColumn::RowNumber)),
                 (QStringList{u"1"_qs, u"2"_qs, u"3"_qs}));
    }

    void loadHistoryAndUndo()
    {
        const QString checking = Fixture(u"ofx/checking-sgml.ofx"_qs);
        const QString twoStatements = Fixture(u"ofx/two-statements.ofx"_qs);
        Presenter().ShowFile(checking);
        Presenter().ShowFile(twoStatements);
        QCOMPARE(LoadedFiles(), (QStringList{checking, twoStatements}));
        // Row numbers run on across loads: three rows from each file make the last one 6.
        QCOMPARE(Column(Presenter().Transactions(), Position(TTransactionColumn::RowNumber)).last(),
                 u"6"_qs);

        // Each call takes back one load, newest first, so the count goes from 6 to 3 to 0.
        Presenter().ResetToPreviousState();
        QCOMPARE(Presenter().Transactions().rowCount(), 3);
        Presenter().ResetToPreviousState();
        QCOMPARE(Presenter().Transactions().rowCount(), 0);
        QVERIFY(Presenter().Loads().empty());
        Presenter().ResetToPreviousState(); // nothing left to undo
        QCOMPARE(Presenter().Transactions().rowCount(), 0);
    }

    // Undo takes back exactly the rows of the last load, wherever a sort has put them.
    void undoAfterASort_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<Qt::SortOrder>("order");
        // Four columns in two directions give eight runs, each with a fresh presenter. The name is
        // put into the row's tag so that a failure says which sort was active.
        for (const auto& [name, column] : {std::pair{"row", TTransactionColumn::RowNumber},
                                           std::pair{"amount", TTransactionColumn::Amount},
                                           std::pair{"payee", TTransactionColumn::Payee},
                                           std::pair{"date", TTransactionColumn::Date}}) {
            QTest::addRow("%s ascending", name) << Position(column) << Qt::AscendingOrder;
            QTest::addRow("%s descending", name) << Position(column) << Qt::DescendingOrder;
        }
    }

    void undoAfterASort()
    {
        QFETCH(int, column);
        QFETCH(Qt::SortOrder, order);
        Presenter().ShowFile(UndoFirst);
        Presenter().ShowFile(UndoSecond);
        // After this the rows of the second load are no longer at the end. By ascending amount,
        // for example, 1 and 2 stand above 10, 20 and 30, so an undo that cut off the last two
        // rows would remove 20 and 30.
        Presenter().Transactions().sort(column, order);
        Presenter().ResetToPreviousState();
        // Amounts() sorts its copy, so this checks which rows are left and not where they stand.
        QCOMPARE(Amounts(Presenter().Transactions()), (QList<double>{10, 20, 30}));
        Presenter().ResetToPreviousState();
        QCOMPARE(Presenter().Transactions().Count(), 0);
    }

    // A list sorted by a column takes the rows of a later load into their places: the sort
    // mark never stands over rows out of its order.
    void rowsLoadedIntoASortedListAreSortedIn_data()
    {
        QTest::addColumn<Qt::SortOrder>("order");
        // The amounts of both files in the order the list must show them. The rows 1 and 2, loaded
        // last, come first when ascending and last when descending.
        QTest::addColumn<QList<double>>("shown");
        QTest::newRow("ascending") << Qt::AscendingOrder << QList<double>{1, 2, 10, 20, 30};
        QTest::newRow("descending") << Qt::DescendingOrder << QList<double>{30, 20, 10, 2, 1};
    }

    void rowsLoadedIntoASortedListAreSortedIn()
    {
        QFETCH(Qt::SortOrder, order);
        QFETCH(QList<double>, shown);
        Presenter().ShowFile(UndoFirst);
        TItemListModel& list = Presenter().Transactions();
        // Sorted before the second load, so that load has to place its rows by itself; nothing
        // sorts the list afterwards.
        list.sort(Position(TTransactionColumn::Amount), order);
        Presenter().ShowFile(UndoSecond);
        // Collected in list order. Amounts() would sort them and hide the very thing being
        // checked.
        QList<double> amounts;
        for (int row = 0; row < list.rowCount(); ++row)
            amounts.append(list.Item(row).Transaction()->Amount().ToDouble());
        QCOMPARE(amounts, shown);
        QCOMPARE(list.SortColumn(), Position(TTransactionColumn::Amount));
    }

    // A new start (Browse) empties the lists and starts a new history.
    void clearStartsANewHistory()
    {
        Presenter().ShowFile(UndoFirst);
        Presenter().Clear();
        QVERIFY(Presenter().Loads().empty());
        Presenter().ShowFile(UndoSecond);
        // One undo must be enough to empty the history. If Clear had kept the entry of the first
        // load, Loads() would still hold it here.
        Presenter().ResetToPreviousState();
        QCOMPARE(Presenter().Transactions().Count(), 0);
        QVERIFY(Presenter().Loads().empty());
    }

    // Cancel leaves the lists as they were before the cancelled load, whichever reader ran
    // and however far it got, and ends the files after it too. A stop of 0 comes once the
    // load's first row is in the list.
    void cancelKeepsNothingOfTheLoad_data()
    {
        QTest::addColumn<QString>("file");
        // A positive value stops the load at that Progress call; 0 stops it by the state of the
        // list instead, as the test's callback works out.
        QTest::addColumn<int>("stopAt");
        QTest::newRow("QIF at once") << UndoSecond << 1;
        QTest::newRow("QIF after its first record") << UndoSecond << 0;
        QTest::newRow("OFX while it is read") << Fixture(u"ofx/two-statements.ofx"_qs) << 5;
        QTest::newRow("OFX while its rows are handed over")
            << Fixture(u"ofx/two-statements.ofx"_qs) << 0;
    }

    void cancelKeepsNothingOfTheLoad()
    {
        QFETCH(QString, file);
        QFETCH(int, stopAt);
        Presenter().ShowFile(UndoFirst);
        // Three rows from UndoFirst. With a stop of 0, the cancel comes at the first Progress call
        // that finds a fourth row.
        const int rowsBefore = Presenter().Transactions().Count();
        int checks = 0;
        bool stopped = false;
        bool askedAfterCancel = false;
        // The second file is there to show that a cancel also ends the files still waiting.
        const std::vector<TLoadResult> results = Presenter().LoadFiles(
            {file, UndoSecond}, {.Progress = [&](TLoadMode mode, int) {
                // Start and End are neither counted nor refused, so an End after the cancel is not
                // taken for another question.
                if (mode != TLoadMode::Progress)
                    return true;
                // Must run before stopped is set anew: it records a Progress call that arrives
                // although an earlier one already answered false. Once true, it stays true.
                askedAfterCancel = askedAfterCancel || stopped;
                ++checks;
                // With a stop of 5, calls 1 to 4 answer true and the fifth answers false. With 0,
                // the number of calls plays no part.
                stopped =
                    stopAt > 0 ? checks >= stopAt : Presenter().Transactions().Count() > rowsBefore;
                return !stopped;
            }});
        // Proves that the cancel took place. A load too short to reach the stop would otherwise be
        // judged as a cancelled one.
        QVERIFY(stopped);
        QVERIFY(!askedAfterCancel);
        // Only the cancelled file has a result; the file after it was not started and gets none.
        QCOMPARE(results.size(), size_t(1));
        QCOMPARE(results[0].Outcome, TLoadResult::TOutcome::Cancelled);
        QCOMPARE(results[0].TransactionsAdded, 0);
        QCOMPARE(Amounts(Presenter().Transactions()), (QList<double>{10, 20, 30}));
        QCOMPARE(LoadedFiles(), QStringList{UndoFirst});
        // The cancelled load must leave no entry in the history, so this single undo reaches
        // UndoFirst and empties the list.
        Presenter().ResetToPreviousState();
        QCOMPARE(Presenter().Transactions().Count(), 0);
    }

    // The loading dialog hears of a load from its start: also while a large file's whole text
    // is read for the Source page, before its reader has a row to report. Start and end are
    // told once each.
    void progressFromTheStartOfTheLoad()
    {
        QTemporaryDir dir;
        // A QIF file: its reader reports a row as soon as it has read the first record.
        const QString file = dir.filePath(u"large.qif"_qs);
        QFile qif(file);
        QVERIFY(qif.open(QIODevice::WriteOnly));
        qif.write("!Type:Bank\n");
        // Each record is 45 bytes, so the file comes to about 360 KB in 32,001 lines, long enough
        // for several Progress calls before the first row.
        for (int i = 0; i < 8000; ++i)
            qif.write("D01/05/2018\nT-1.00\nPA PAYEE OF SOME LENGTH\n^\n");
        // Closing writes out what QFile still buffers; without it the presenter could read a file
        // that is cut short.
        qif.close();
        // The outlet does nothing with the lines. It only has to be set, so that the text is
        // wanted for the Source page.
        Presenter().SetSourceOutlet([](const TTextLines&) {});
        QList<TLoadMode> modes;
        int beforeAnyRow = 0;
        Presenter().ShowFile(file, {.Progress = [&](TLoadMode mode, int) {
                                 modes.append(mode);
                                 // Adds 1 for a Progress call made while the list is still empty
                                 // and 0 for any other call, Start and End included.
                                 beforeAnyRow += mode == TLoadMode::Progress
                                                 && Presenter().Transactions().Count() == 0;
                                 return true;
                             }});
        QCOMPARE(modes.first(), TLoadMode::Start);
        QCOMPARE(modes.last(), TLoadMode::End);
        QCOMPARE(modes.count(TLoadMode::Start), 1);
        QCOMPARE(modes.count(TLoadMode::End), 1);
        // At least five calls have to come before the first row; a reader that reports only its
        // rows would give none.
        QVERIFY(beforeAnyRow >= 5);
    }

    void categoriesOnlyLoadIsUndoneToo()
    {
        const TLoadResult result = Presenter().ShowFile(Fixture(u"qif/categories.qif"_qs));
        QVERIFY(Presenter().Categories().rowCount() > 0);
        QCOMPARE(Presenter().Transactions().rowCount(), 0);
        // NoTransactions does not mean that nothing was loaded: the categories are in their list,
        // and the load has its own step in the history.
        QCOMPARE(result.Outcome, TLoadResult::TOutcome::NoTransactions);
        QCOMPARE(result.CategoriesAdded, Presenter().Categories().rowCount());
        Presenter().ResetToPreviousState();
        QCOMPARE(Presenter().Categories().rowCount(), 0);
    }

    void unreadableAndUnknownFiles()
    {
        using TOutcome = TLoadResult::TOutcome;
        QTemporaryDir dir;
        const TLoadResult missing = Presenter().ShowFile(dir.filePath(u"missing.ofx"_qs));
        QCOMPARE(missing.Outcome, TOutcome::Unreadable);
        QVERIFY(!missing.Failure.isEmpty()); // the system's reason
        // The folder exists but is no file that can be read, which must end the same way as a
        // missing file.
        QCOMPARE(Presenter().ShowFile(dir.path()).Outcome, TOutcome::Unreadable);
        // The folder part "qif/" has no dot before it, so in the name given to Fixture the
        // replacement changes only the extension.
        QCOMPARE(Presenter()
                     .ShowFile(Fixture(u"qif/bank-splits.qif"_qs).replace(u".qif"_qs, u".txt"_qs))
                     .Outcome,
                 TOutcome::Unreadable); // no such file either

        QTemporaryDir other;
        const QString text = other.filePath(u"statement.txt"_qs);
        QVERIFY(QFile::copy(Fixture(u"qif/bank-splits.qif"_qs), text));
        // A QIF file under another extension is read for what it holds.
        QCOMPARE(Presenter().ShowFile(text).Outcome, TOutcome::Loaded);
        QVERIFY(Presenter().Transactions().rowCount() > 0);
        // This file can be read, so the outcome must differ from Unreadable even though nothing
        // comes of it.
        const QString unknown = other.filePath(u"notes.txt"_qs);
        WriteFileBytes(unknown, "Dear bank,\n");
        // No reader fits.
        QCOMPARE(Presenter().ShowFile(unknown).Outcome, TOutcome::NoTransactions);
    }

    void sorting()
    {
        // Five loads of three rows each make 15. Two files come twice on purpose of the count:
        // loading a file again adds its rows again instead of skipping them as duplicates.
        for (const char16_t* file :
             {u"ofx/checking-sgml.ofx", u"ofx/two-statements.ofx", u"ofx/investment-seclist.ofx",
              u"ofx/checking-sgml.ofx", u"ofx/two-statements.ofx"})
            Presenter().ShowFile(Fixture(QString::fromUtf16(file)));
        TItemListModel& list = Presenter().Transactions();
        QCOMPARE(list.rowCount(), 15);

        const int amount = Position(TTransactionColumn::Amount);
        list.sort(amount, Qt::AscendingOrder);
        // Amounts are ordered by value with their sign, so the largest payment out comes first and
        // the largest amount in comes last.
        QCOMPARE(list.Item(0).Transaction()->Amount(), Money(-1507.45));
        QCOMPARE(list.Item(14).Transaction()->Amount(), Money(1500.0));
        list.sort(amount, Qt::DescendingOrder);
        QCOMPARE(list.Item(0).Transaction()->Amount(), Money(1500.0));
        QCOMPARE(list.SortColumn(), amount);

        // Row numbers sort as numbers: as texts, 10 to 15 would come between 1 and 2.
        const int rowNumber = Position(TTransactionColumn::RowNumber);
        list.sort(rowNumber, Qt::DescendingOrder);
        list.sort(rowNumber, Qt::AscendingOrder);
        QStringList numbers;
        for (int row = 1; row <= 15; ++row)
            numbers.append(QString::number(row));
        QCOMPARE(Column(list, rowNumber), numbers);

        const int payee = Position(TTransactionColumn::Payee);
        list.sort(payee, Qt::AscendingOrder);
        QStringList payees = Column(list, payee);
        QStringList sorted = payees;
        // The expected order ignores letter case. std::sort does not keep the order of ties, so
        // the fixtures should not hold payees that differ only in case; the two lists could then
        // differ without a fault in the list.
        std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        QCOMPARE(payees, sorted);
    }

    // Each load's report says what its reader guessed; the next load starts a new one.
    void loadReports()
    {
        const TLoadResult guessing = Presenter().ShowFile(Fixture(u"qif/guessed-values.qif"_qs));
        // Counts for this load alone. The reports checked further down hold none of these guesses.
        QCOMPARE(guessing.Report.DatesMadeToday, 1);
        // The text joins the guesses with semicolons and fits the noun to the number: 1 date, but
        // 2 amounts.
        const QString guessed =
            u"guessed: 1 date that is no date became today's date; 2 amounts that are no "
            u"amounts became 0; the file ends inside a transaction or statement; what was "
            u"read is kept"_qs;
        QCOMPARE(LoadReportText(guessing.Report), guessed);

        // Without the option each date is read by itself. Those that don't fit the chosen order
        // are read in another one and counted, and the report names the order that would suit the
        // whole file.
        const TLoadResult dateByDate = Presenter().ShowFile(Fixture(u"qif/day-first-dates.qif"_qs));
        QCOMPARE(LoadReportText(dateByDate.Report),
                 u"guessed: 2 dates read in another order than the chosen one (DD/MM/YYYY "
                 u"reads every date of the file)"_qs);

        // The same file with the option set: one order is used for every date, so the report names
        // that order and gives no count.
        const TLoadResult wholeFile = Presenter().ShowFile(Fixture(u"qif/day-first-dates.qif"_qs),
                                                           {.QifDateOrderForWholeFile = true});
        QCOMPARE(LoadReportText(wholeFile.Report),
                 u"guessed: every date read as DD/MM/YYYY, the one order that reads them all"_qs);

        const TLoadResult clean = Presenter().ShowFile(Fixture(u"ofx/checking-sgml.ofx"_qs));
        QVERIFY(clean.Report.IsEmpty());
        QCOMPARE(LoadReportText(clean.Report), QString());
    }

    void memorizedSortsByPayeeText()
    {
        Presenter().ShowFile(Fixture(u"qif/memorized.qif"_qs));
        TItemListModel& list = Presenter().Memorized();
        // With fewer than two rows the loop below would compare nothing and the test would pass
        // without checking the sort.
        QVERIFY(list.rowCount() >= 2);
        const int payee = TColumnSets::Position(TMemorizedColumn::Payee);
        list.sort(payee, Qt::DescendingOrder);
        const QStringList payees = Column(list, payee);
        // Comparing neighbours is enough to prove the whole order. Equal payees are allowed, hence
        // >= 0.
        for (int i = 1; i < payees.size(); ++i)
            QVERIFY(payees[i - 1].compare(payees[i], Qt::CaseInsensitive) >= 0);
    }

    void loadResults()
    {
        using TOutcome = TLoadResult::TOutcome;
        TLoadResult result = Presenter().ShowFile(Fixture(u"qif/bank-splits.qif"_qs));
        QCOMPARE(result.Outcome, TOutcome::Loaded);
        QCOMPARE(result.TransactionsAdded, 6);
        result = Presenter().ShowFile(Fixture(u"ofx/checking-sgml.ofx"_qs));
        QCOMPARE(result.Outcome, TOutcome::Loaded);
        // Three, not nine: the count covers this load and not the six rows already in the list.
        QCOMPARE(result.TransactionsAdded, 3);

        result = Presenter().ShowFile(Fixture(u"qif/categories.qif"_qs));
        QCOMPARE(result.Outcome, TOutcome::NoTransactions);
        QCOMPARE(result.TransactionsAdded, 0);
        // Comparing with the whole list works because the two loads before this one added no
        // categories.
        QCOMPARE(result.CategoriesAdded, Presenter().Categories().Count());
        QVERIFY(result.CategoriesAdded > 0);

        result = Presenter().ShowFile(Fixture(u"qif/memorized.qif"_qs));
        QCOMPARE(result.MemorizedAdded, Presenter().Memorized().Count());
        QVERIFY(result.MemorizedAdded > 0);

        QTemporaryDir dir;
        result = Presenter().ShowFile(dir.filePath(u"missing.ofx"_qs));
        QCOMPARE(result.Outcome, TOutcome::Unreadable);
        QCOMPARE(result.TransactionsAdded, 0);

        // A file that opens but fails when it is read (this one at its first byte): the
        // lines are read while they are parsed, and the failure still ends the load.
        const int rows = Presenter().Transactions().Count();
        // On Linux this opens like an ordinary file, but reading from its start fails because
        // nothing is mapped at address 0. That gives a read error without a damaged disk or a
        // special file system.
        QFile failing(u"/proc/self/mem"_qs);
        // Where the path is absent or may not be opened, the case cannot be set up, so the test is
        // skipped and does not fail.
        if (!failing.open(QIODevice::ReadOnly))
            QSKIP("/proc/self/mem cannot be opened here");
        result = Presenter().ShowFile(failing.fileName());
        QCOMPARE(result.Outcome, TOutcome::Unreadable);
        QVERIFY(!result.Failure.isEmpty());
        // A load that breaks off while reading must leave the rows of the earlier loads as they
        // were.
        QCOMPARE(Presenter().Transactions().Count(), rows);
    }

    // One call loads a list of files, each on top of the last, with a result per file in
    // order. BeforeFile may end the load; an error that stops a reader is that file's
    // result, and the files after it still load.
    void loadFilesReportsEachFile()
    {
        using TOutcome = TLoadResult::TOutcome;
        QTemporaryDir dir;
        const QString checking = Fixture(u"ofx/checking-sgml.ofx"_qs);
        const QString missing = dir.filePath(u"missing.ofx"_qs);
        const QString splits = Fixture(u"qif/bank-splits.qif"_qs);
        const QString categories = Fixture(u"qif/categories.qif"_qs);
        const QString notReached = Fixture(u"ofx/two-statements.ofx"_qs);
        // The two lists record which files were announced and which were finished, in order.
        QStringList before;
        QStringList after;
        const std::vector<TLoadResult> results = Presenter().LoadFiles(
            {checking, missing, splits, categories, notReached},
            {.Progress =
                 [&](TLoadMode mode, int) {
                     // Throws at the first Progress call of the splits file, so the error passes
                     // through the load like one from the reader itself. before.last() needs an
                     // entry, which holds because BeforeFile runs ahead of any Progress call.
                     if (mode == TLoadMode::Progress && before.last() == splits)
                         throw std::runtime_error("out of memory");
                     return true;
                 },
             .BeforeFile =
                 [&](const QString& file) {
                     // The name is recorded before the answer is given, so the refused file
                     // appears in before but has neither an AfterFile call nor a result.
                     before.append(file);
                     return file != notReached;
                 },
             .AfterFile = [&](const TLoadResult& result) { after.append(result.FileName); }});

        QCOMPARE(before, (QStringList{checking, missing, splits, categories, notReached}));
        QCOMPARE(after, (QStringList{checking, missing, splits, categories}));
        // Five files were given. The missing one and the failed one still have their results; only
        // the refused one has none.
        QCOMPARE(results.size(), size_t(4));
        QCOMPARE(results[0].Outcome, TOutcome::Loaded);
        QCOMPARE(results[0].TransactionsAdded, 3);
        QCOMPARE(results[1].Outcome, TOutcome::Unreadable);
        QCOMPARE(results[2].Outcome, TOutcome::Failed);
        // The text of the exception becomes the failure text of that file.
        QCOMPARE(results[2].Failure, u"out of memory"_qs);
        QCOMPARE(results[3].Outcome, TOutcome::NoTransactions);
        QVERIFY(results[3].CategoriesAdded > 0);
        // The failed file's rows stay (the user was told), and can be undone on their own.
        QCOMPARE(Presenter().Transactions().Count(), 3 + results[2].TransactionsAdded);
        QCOMPARE(LoadedFiles().first(), checking);
        // The loading state has to be cleared even though an exception ended one of the loads;
        // otherwise later commands would be held back.
        QVERIFY(!Presenter().IsLoading());
    }

    // Progress lets window events run in the middle of a load; commands they start must
    // leave the lists alone until the load ends.
    void commandsWaitForTheLoad()
    {
        Presenter().ShowFile(Fixture(u"ofx/checking-sgml.ofx"_qs));
        TItemListModel& list = Presenter().Transactions();
        const int amount = Position(TTransactionColumn::Amount);
        // Checked at the end, because without a single Progress call none of the commands below
        // would have been tried.
        int calls = 0;
        bool loading = true;
        TLoadResult second;
        Presenter().ShowFile(Fixture(u"ofx/two-statements.ofx"_qs),
                             {.Progress = [&](TLoadMode, int) {
                                 ++calls;
                                 // One false answer sticks, so this demands that IsLoading() holds
                                 // during every call, Start and End included.
                                 loading = loading && Presenter().IsLoading();
                                 // A load started inside a load is turned away with Refused and
                                 // must not disturb the outer one. The variable is overwritten at
                                 // each call, so the last answer is the one checked.
                                 second = Presenter().ShowFile(Fixture(u"qif/bank-splits.qif"_qs));
                                 Presenter().ResetToPreviousState();
                                 Presenter().Clear();
                                 // The sort goes to the list directly and not through the
                                 // presenter, so the list itself has to hold still during a load.
                                 list.sort(amount, Qt::DescendingOrder);
                                 return true;
                             }});
        QVERIFY(calls > 0);
        QVERIFY(loading);
        QVERIFY(!Presenter().IsLoading());
        QCOMPARE(second.Outcome, TLoadResult::TOutcome::Refused);
        // Two entries: the nested load added none, and neither the undo nor the clear removed one.
        QCOMPARE(Presenter().Loads().size(), size_t(2));
        // -1 means that no column is sorted, so the refused sort was not remembered for later
        // either.
        QCOMPARE(list.SortColumn(), -1);
        QCOMPARE(Column(list, Position(TTransactionColumn::RowNumber)),
                 (QStringList{u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs, u"6"_qs}));

        // After the load, all of them work again.
        list.sort(amount, Qt::DescendingOrder);
        QCOMPARE(list.SortColumn(), amount);
        Presenter().ResetToPreviousState();
        QCOMPARE(list.rowCount(), 3);
    }

    void outletsOneAtATime()
    {
        int standing = 0;
        int once = 0;
        QStringList source;
        // Counts the call and always answers true, so the load goes on.
        Presenter().SetProgressOutlet([&](TLoadMode, int) { return ++standing > 0; });
        Presenter().SetSourceOutlet(
            [&](const TTextLines& lines) { source.append(lines.Line(0).toString()); });
        // A callback passed with the call takes the place of the standing outlet for this one
        // load; the standing one must not hear of it.
        Presenter().ShowFile(Fixture(u"ofx/checking-sgml.ofx"_qs),
                             {.Progress = [&](TLoadMode, int) { return ++once > 0; }});
        QVERIFY(once > 0);
        QCOMPARE(standing, 0);
        // With no callback of its own, this load reports to the standing outlet again.
        Presenter().ShowFile(Fixture(u"ofx/checking-sgml.ofx"_qs));
        QVERIFY(standing > 0);
        // The source outlet is called once per load, whichever progress callback was in use.
        QCOMPARE(source.size(), 2);

        // Setting one outlet keeps the others: the source outlet set above still shows.
        Presenter().SetProgressOutlet({});
        Presenter().ShowFile(Fixture(u"qif/categories.qif"_qs));
        QCOMPARE(source.size(), 3);
    }

    // A failure comes back in the result alone: nothing below the window shows a message.
    void failuresOnlyInTheResult()
    {
        int boxes = 0;
        // Catches message boxes in place of the screen: it counts each one and answers IDOK, so a
        // stray box fails the check below instead of waiting for a click.
        SetMessageBoxSink([&boxes](const QString&, int, const QString&) { return ++boxes, IDOK; });
        QTemporaryDir dir;
        const TLoadResult result = Presenter().ShowFile(dir.filePath(u"missing.ofx"_qs));
        // Taken out before the checks, because a failing QCOMPARE leaves the function at once and
        // the sink would keep a reference to the local counter.
        SetMessageBoxSink({});
        QCOMPARE(result.Outcome, TLoadResult::TOutcome::Unreadable);
        QCOMPARE(boxes, 0);
    }

    void headerRebuildRefillsRows()
    {
        Presenter().ShowFile(Fixture(u"ofx/checking-sgml.ofx"_qs));
        const int date = Position(TTransactionColumn::Date);
        QCOMPARE(Column(Presenter().Transactions(), date).first(), u"3/3/2017"_qs);
        // The format is changed first and the headers are rebuilt after it; the rows already
        // loaded must then show their dates in the new format without another load. The # signs
        // come through as plain text.
        Presenter().Columns().SetDateFormat(u"#YYYY-MM-DD#"_qs);
        Presenter().RepopulateHeaders();
        QCOMPARE(Column(Presenter().Transactions(), date).first(), u"#2017-03-03#"_qs);
    }

    // A security listed by a later file completes the rows loaded before it, wherever
    // sorting has put them; a name in another letter case or with blanks is the same key.
    // Each row uses a security of its own: the registry lives as long as the process.
    void laterFilesCompleteEarlierRows_data()
    {
        QTest::addColumn<QString>("security");
        QTest::addColumn<bool>("sortBetween");
        // The security names differ because a ticker learned in one data row would still be known
        // in the next and spoil its starting state.
        QTest::newRow("in load order") << u"Gamma Trust"_qs << false;
        QTest::newRow("sorted between the loads") << u"Delta Trust"_qs << true;
    }

    void laterFilesCompleteEarlierRows()
    {
        QFETCH(QString, security);
        QFETCH(bool, sortBetween);
        QTemporaryDir dir;
        const QString unlisted = dir.filePath(u"unlisted.qif"_qs);
        // Three purchases: the security by its plain name, an unrelated one that must stay without
        // a ticker, and the first again in lower case with a blank on each side.
        WriteFileBytes(unlisted, "!Account\nNBrokerage\nTInvst\n^\n!Type:Invst\n"
                                 "D3/10'17\nNBuy\nY"
                                     + security.toUtf8()
                                     + "\nT-20.00\n^\n"
                                       "D3/11'17\nNBuy\nYAcme Corp\nT-30.00\n^\n"
                                       "D3/12'17\nNBuy\nY "
                                     + security.toLower().toUtf8() + " \nT-10.00\n^\n");
        const QString later = dir.filePath(u"later.qif"_qs);
        // Lists the security with its ticker and then adds one dividend for it, so this load both
        // brings a row of its own and completes older ones.
        WriteFileBytes(later, "!Type:Security\nN" + security.toUtf8()
                                  + "\nSTICK\nTStock\n^\n"
                                    "!Account\nNBrokerage\nTInvst\n^\n!Type:Invst\n"
                                    "D4/1'17\nNDiv\nY"
                                  + security.toUtf8() + "\nT1.50\n^\n");

        Presenter().ShowFile(unlisted);
        TItemListModel& list = Presenter().Transactions();
        QCOMPARE(list.Count(), 3);
        // The starting point: no ticker is known yet, so the one found later can only come from
        // the second file.
        QCOMPARE(list.Item(0).Transaction()->Ticker(), QString());
        // The amounts -20, -30 and -10 are out of order as loaded, so the sort really moves rows
        // and a lookup by old position would hit the wrong ones.
        if (sortBetween)
            list.sort(Position(TTransactionColumn::Amount), Qt::AscendingOrder);
        Presenter().ShowFile(later);
        QCOMPARE(list.Count(), 4);
        int completed = 0;
        for (int row = 0; row < list.Count(); ++row) {
            const TParsedTransaction* T = list.Item(row).Transaction();
            // Applies the same rule for names as the test expects of the load: blanks at the ends
            // and letter case don't count.
            const bool listed =
                T->SecurityName().trimmed().compare(security, Qt::CaseInsensitive) == 0;
            // Checks both sides: rows of the security have the ticker, and Acme Corp still has
            // none.
            QCOMPARE(T->Ticker(), listed ? u"TICK"_qs : QString());
            // The cell has to agree with the transaction, so a text kept from before the second
            // load would be noticed here.
            QCOMPARE(list.data(list.index(row, Position(TTransactionColumn::Ticker))).toString(),
                     T->Ticker());
            completed += listed;
        }
        // Two purchases of the first file and the dividend of the second. The count also guards
        // against a loop in which no row matched.
        QCOMPARE(completed, 3);
    }

    void checkBoxesAndSecurityDetails()
    {
        Presenter().ShowFile(Fixture(u"ofx/investment-seclist.ofx"_qs));
        TItemListModel& list = Presenter().Transactions();
        // A view changes a check box in this way too: setData on column 0 with the check state
        // role, which must reach the item behind the row.
        QVERIFY(list.setData(list.index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
        QVERIFY(!list.Item(1).Checked());
        // Listed by identifier only: the identifier read from the file stays.
        QCOMPARE(list.Item(0).Transaction()->SecurityID(), u"123456789"_qs);
        // The ticker comes from the security list in the same file, found by the identifier, and
        // is shown beside it without replacing it.
        QCOMPARE(list.data(list.index(0, Position(TTransactionColumn::Ticker))).toString(),
                 u"ACME"_qs);
    }
};

// Makes a main function with a QCoreApplication, so the tests run without a display; code under
// test must therefore not create widgets. The moc file is included after it because the Q_OBJECT
// class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestFilePresenter)
#include "TestFilePresenter.moc"
