/*
 * Runs the main window against real statement files and checks what its commands show, store,
 * write and ask for. A fresh folder, settings store and presenter are made for each test; the
 * window is built on them and gets function objects in place of the system's dialogs, desktop and
 * clock. Those functions record requests and return answers that a test sets beforehand, so the
 * usual order is to set the answer, run the command and then read the records. Results are checked
 * at several places: the presenter's lists, the widgets found by object name, the files written
 * and the settings left after a close.
 */
#include "gui/ImportLoading.h"
#include "gui/ListView.h"
#include "gui/MainWindow.h"
#include "gui/SourceView.h"
#include "model/ParsedAccount.h"
#include "platform/MessageBoxSink.h"
#include "presentation/FilePresenter.h"
#include "output/ExportFormats.h"
#include "report/Report.h"
#include "report/ReportOutput.h"
#include "report/ReportPreview.h"
#include "settings/SettingsKeys.h"
#include "settings/Storage.h"
#include "support/FileBytes.h"
#include "support/PdfReader.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPdfWriter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTextDocument>
#include <QToolTip>

#include <memory>

namespace {

// RAVELLE_TEST_DATA has to be a string literal supplied by the build, because it is joined with
// "/" at compile time and wrapped by QStringLiteral.
QString Fixture(const QString& name)
{
    return QStringLiteral(RAVELLE_TEST_DATA "/") + name;
}

// Many tests add up these row counts, for instance 3 + 6 for the first two files together, so a
// changed fixture shows up in sums all over this class.
const QString Checking = Fixture(u"ofx/checking-sgml.ofx"_qs);    // 3 transactions
const QString Splits = Fixture(u"qif/bank-splits.qif"_qs);        // 6 rows
const QString CreditCard = Fixture(u"qif/ccard-accounts.qif"_qs); // 4 transactions
const QString CategoriesOnly = Fixture(u"qif/categories.qif"_qs);

// The version and the help page are compared again below, in the window title and in the test of
// Online Help.
const TProductInfo Product{.Version = u"1.2.3"_qs,
                           .HomePage = u"https://www.tamberlin.example/ravelle"_qs,
                           .HelpPage = u"https://www.tamberlin.example/ravelle/help"_qs,
                           .MakerPage = u"https://www.tamberlin.example"_qs};

} // namespace

// Stands in for the person at the window: answers the dialogs and records what the window
// asked of them and of the desktop.
class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // The three objects are rebuilt by init for each test. Within one test they outlast the
    // windows, which are local variables, so a second window sees the settings and rows that the
    // first one left.
    std::unique_ptr<QTemporaryDir> FFolder;
    std::unique_ptr<TStorage> FStorage;
    std::unique_ptr<TParsedFilePresenter> FPresenter;
    // What the window passed to the open and save dialogs, in order. Tests read the count to see
    // whether a dialog was asked for at all, and the entries to see what it proposed.
    QList<TFileDialogRequest> FOpenRequests;
    QList<TFileDialogRequest> FSaveRequests;
    // The files the open dialog "returns". Empty, as init leaves it, stands for a cancelled
    // dialog.
    QStringList FChosenFiles;
    // The name the save dialog "returns"; it has to be set before Convert runs.
    QString FSaveAs;
    QStringList FOpened;
    QStringList FMessages;
    // Returned for each message box by the sink that init installs.
    int FAnswer = IDNO;
    int FBeeps = 0;
    // The clock the window reads. It stands still unless a test moves it, so a load seems to take
    // no time and does not beep.
    quint32 FTicks = 1000;
    int FInstallReports = 0;
    // What the desktop answers when asked to open something; false plays a system on which no
    // program could be started.
    bool FDesktopOpens = true;

    // The functions hold this object and not copies of its members. A test may therefore change an
    // answer after the window has been built, and the next command sees it.
    TWindowServices Services()
    {
        return {
            .OpenFiles =
                [this](QWidget*, const TFileDialogRequest& request) {
                    FOpenRequests.append(request);
                    return FChosenFiles;
                },
            .SaveFile =
                [this](QWidget*, const TFileDialogRequest& request) {
                    FSaveRequests.append(request);
                    return FSaveAs;
                },
            .About = [](QWidget*) {},
            .EditTranslation = [](QWidget*, const QString& language) { return language; },
            .Open =
                [this](const QString& target) {
                    FOpened.append(target);
                    return FDesktopOpens;
                },
            .Beep = [this] { ++FBeeps; },
            .Ticks = [this] { return FTicks; },
        };
    }

    // Builds a window on the current storage and presenter. With files it returns after they have
    // been loaded; without files it returns before any event has run, because the first idle
    // moment would ask for the open dialog.
    std::unique_ptr<TfmMain> Window(const QStringList& files = {}, TMainCommands commands = {})
    {
        // A command given by the caller is kept. Otherwise the report of a first run is only
        // counted, and the other commands stay as the caller left them.
        if (!commands.SendInstallReport)
            commands.SendInstallReport = [this] { ++FInstallReports; };
        auto window = std::make_unique<TfmMain>(*FPresenter, *FStorage, Product, Services(),
                                                std::move(commands), files);
        // The files of the command line load at the window's first idle moment.
        if (!files.isEmpty())
            QCoreApplication::processEvents();
        return window;
    }

    template <typename T>
    static T* Find(TfmMain& window, const QString& name)
    {
        // Stops the whole program when the name is not found, so callers may use the pointer
        // without a check. A missing control is then reported by its name and not by a crash.
        T* found = window.findChild<T*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }

    QStringList LoadedFiles() const
    {
        // The list follows the order of loading, which the comparisons below rely on.
        QStringList files;
        for (const auto& entry : FPresenter->Loads())
            files.append(entry.FileName);
        return files;
    }

    static int Rows(TfmMain& window)
    {
        // Counts what the table's model offers at the moment. Rows that the day fields hide are
        // not included.
        return Find<TListView>(window, u"lvImport"_qs)->model()->rowCount();
    }

    // The texts of one column of the transactions list, found by its header.
    static QStringList ColumnTexts(TfmMain& window, const QString& header)
    {
        // The model is searched and not the view, so a column is found even if the view hides it
        // or shows it in another place.
        const QAbstractItemModel* model = Find<TListView>(window, u"lvImport"_qs)->model();
        for (int column = 0; column < model->columnCount(); ++column) {
            if (model->headerData(column, Qt::Horizontal).toString() != header)
                continue;
            QStringList texts;
            for (int row = 0; row < model->rowCount(); ++row)
                texts.append(model->index(row, column).data().toString());
            return texts;
        }
        // qFatal does not return, so no value is needed after the loop. An unknown header ends the
        // run with its name.
        qFatal("no column %s", qPrintable(header));
    }

    // Gives a test a file of its own that it may delete without touching the fixture. QFile::copy
    // does not overwrite, so a name can be used only once per test folder.
    QString Copy(const QString& fixture, const QString& name)
    {
        const QString copy = FFolder->filePath(name);
        QFile::copy(fixture, copy);
        return copy;
    }

private slots:
    // Runs once, before the first test. Convert to PDF and Print need the statement report to be
    // registered by then.
    void initTestCase() { RegisterStatementReport(); }

    void init()
    {
        FFolder = std::make_unique<QTemporaryDir>();
        FStorage = std::make_unique<TStorage>();
        // The settings file lies in the temporary folder, so nothing stored on the machine
        // influences a test and nothing of it is changed.
        FStorage->AssignFile(FFolder->filePath(u"Ravelle.ini"_qs));
        FPresenter = std::make_unique<TParsedFilePresenter>();
        FOpenRequests.clear();
        FSaveRequests.clear();
        FChosenFiles.clear();
        FSaveAs.clear();
        FOpened.clear();
        FMessages.clear();
        FAnswer = IDNO;
        FBeeps = 0;
        FInstallReports = 0;
        FDesktopOpens = true;
        // Message boxes would stop the run until someone answered. The sink keeps the text for
        // comparison and answers at once; the other two parameters are not looked at.
        SetMessageBoxSink([this](const QString& text, int, const QString&) {
            FMessages.append(text);
            return FAnswer;
        });
    }

    // Runs after each test, failed or not. The sink goes first because it refers to this object,
    // then the presenter, and then the accounts that are still on the global list.
    void cleanup()
    {
        SetMessageBoxSink({});
        FPresenter.reset();
        // Deleting an account has to take it off the global list, since that is what ends this
        // loop. Without it, accounts of one test would still be listed in the next.
        while (ParsedAccountList::Count() > 0)
            delete ParsedAccountList::Accounts().last();
    }

    void controlsCarryTheirNames()
    {
        auto window = Window({Checking});
        // The other tests and the window's own code depend on object names, which the compiler
        // cannot check. QVERIFY2 prints the one that is missing.
        for (const char* name : {"edFileName",
                                 "btReadFile",
                                 "pcMain",
                                 "tsGrid",
                                 "tsFile",
                                 "tsSettings",
                                 "tsAccounts",
                                 "lvAccounts",
                                 "lvImport",
                                 "paBottom",
                                 "ckSelectAll",
                                 "btPrint",
                                 "btCopyToClipboard",
                                 "btSave",
                                 "meFileSource",
                                 "ckOpenAfterSave",
                                 "ckQifDateWholeFile",
                                 "ckSplitAmounts",
                                 "laCopyright",
                                 "StatusBar1",
                                 "pcContents",
                                 "lvCategories",
                                 "lvMemorized"})
            QVERIFY2(window->findChild<QWidget*>(QString::fromLatin1(name)), name);
        // Actions are not widgets, so they need a search of their own with the matching type.
        for (const char* name : {"mnLoad", "mnSave", "mnExit", "mnCopyToClipboard", "UndoLastLoad1",
                                 "mnAddEditTranslation", "Submitselectedtranslation1",
                                 "mnOnlineHelp", "mnCheckForUpdates", "mnAbout"})
            QVERIFY2(window->findChild<QAction*>(QString::fromLatin1(name)), name);
        QCOMPARE(window->windowTitle(), u"Ravelle (1.2.3)"_qs);
        QCOMPARE(Find<QPushButton>(*window, u"btSave"_qs)->text(), u"Con&vert to PDF"_qs);
        auto* view = Find<TListView>(*window, u"lvImport"_qs);
        QCOMPARE(view->horizontalHeader()->height(), TListView::HeaderHeight);
        QCOMPARE(view->rowHeight(0), TListView::RowHeight);
        // The check state is read through the model, as the view does when it paints the box: a
        // freshly loaded row comes checked.
        QCOMPARE(view->model()
                     ->data(view->model()->index(0, 0), Qt::CheckStateRole)
                     .value<Qt::CheckState>(),
                 Qt::Checked);
    }

    void settingsAreReadAtCreation_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("qifDateFormat");
        QTest::addColumn<QString>("currencyFormat");

        // A row is about one key only. Order 5 does not exist and falls back to 0, while the
        // currency format keeps its default because nothing was stored for it.
        QTest::newRow("date order out of range")
            << u"inputdateformat"_qs << u"5"_qs << 0 << u"0.00;-0.00"_qs;
        QTest::newRow("date order 2") << u"inputdateformat"_qs << u"2"_qs << 2 << u"0.00;-0.00"_qs;
        // -1 marks a row that is not about the date order. The test body then stores order 1
        // itself and expects to find 1 again.
        QTest::newRow("empty currency format keeps the default")
            << u"CurrencyFormat"_qs << QString() << -1 << u"0.00;-0.00"_qs;
        QTest::newRow("stored currency format")
            << u"CurrencyFormat"_qs << u"#.00;-#.00"_qs << -1 << u"#.00;-#.00"_qs;
    }

    void settingsAreReadAtCreation()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(int, qifDateFormat);
        QFETCH(QString, currencyFormat);
        // Written before the window is built, because the settings are read in its construction.
        FStorage->WriteString(key, stored);
        if (qifDateFormat < 0)
            FStorage->WriteInteger(SettingsKey::InputDateFormat, 1);
        auto window = Window({Checking});
        // For the row "date order 2" both sides are 2. For the currency rows qifDateFormat is -1,
        // so the expected value is the 1 stored just above.
        QCOMPARE(window->Settings().Conversion.QifDateOrder, qifDateFormat < 0 ? 1 : qifDateFormat);
        QCOMPARE(window->Settings().Formats().Currency, currencyFormat);
    }

    void storedListsAndOptionsAreRead()
    {
        // The stored list replaces the built-in one as a whole and is not merged with it: one
        // entry is stored and exactly one is expected.
        FStorage->WriteStringList(SettingsKey::DateFormatList, {u"DD.MM.YYYY"_qs});
        FStorage->WriteBoolean(SettingsKey::OpenAfterSave, false);
        FStorage->WriteBoolean(SettingsKey::FixReferences, true);
        FStorage->WriteBoolean(SettingsKey::CsvFormulaGuard, false);
        auto window = Window({Checking});
        QCOMPARE(window->Settings().DateFormats, QStringList{u"DD.MM.YYYY"_qs});
        // No currency list was stored, so the built-in seven formats stand.
        QCOMPARE(window->Settings().CurrencyFormats.size(), 7);
        QVERIFY(!Find<QCheckBox>(*window, u"ckOpenAfterSave"_qs)->isChecked());
        QVERIFY(window->Settings().Conversion.Table.AddRToReferences);
        QVERIFY(!window->Settings().Conversion.Table.CleanForQuotes);
        QVERIFY(!window->Settings().Conversion.Table.FormulaGuard);
    }

    // Each reading choice: the stored value checks its box, the box decides how the next load
    // reads, and the box's state is what the window writes at close.
    void readingChoicesFollowTheirBoxes_data()
    {
        // The last column holds a cell text that appears only while the box is checked. The body
        // looks for it after one load and expects it gone after the next.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("shownOnlyWhenOn");

        // The second date, 13/05, reads only day first: the whole file then reads day first.
        QTest::newRow("whole-file date order")
            << u"ckQifDateWholeFile"_qs << u"Read all dates of a QIF file in one order"_qs
            << u"qifdatewholefile"_qs << Fixture(u"qif/day-first-dates.qif"_qs) << u"Date"_qs
            << u"2017-05-03"_qs;
        QTest::newRow("split amounts")
            << u"ckSplitAmounts"_qs << u"Show the amounts of split parts"_qs << u"splitamounts"_qs
            << Splits << u"Amount"_qs << u"-60.00"_qs;
    }

    void readingChoicesFollowTheirBoxes()
    {
        QFETCH(QString, box);
        QFETCH(QString, caption);
        QFETCH(QString, key);
        QFETCH(QString, fixture);
        QFETCH(QString, column);
        QFETCH(QString, shownOnlyWhenOn);
        // Storing true first shows both that the box follows the stored value and, at the end,
        // that the close overwrites it.
        FStorage->WriteBoolean(key, true);
        auto window = Window();
        auto* check = Find<QCheckBox>(*window, box);
        QVERIFY(check->isChecked());
        QCOMPARE(check->text(), caption);

        // The answer stays set, so both calls of BrowseAndLoad load the same file and only the box
        // differs between them.
        FChosenFiles = {fixture};
        window->BrowseAndLoad();
        QVERIFY2(ColumnTexts(*window, column).contains(shownOnlyWhenOn),
                 qPrintable(ColumnTexts(*window, column).join(u' ')));
        // Remembered because the choice may change what the cells show but not how many rows there
        // are.
        const int rows = Rows(*window);
        // The box acts on the next load only, so the first load is taken back and the file is read
        // again.
        window->UndoLastLoad();
        check->setChecked(false);
        window->BrowseAndLoad();
        QCOMPARE(Rows(*window), rows);
        QVERIFY(!ColumnTexts(*window, column).contains(shownOnlyWhenOn));

        QVERIFY(window->close());
        // The stored value was true and the default given here is true as well, so false can only
        // come from the close.
        QCOMPARE(FStorage->ReadBoolean(key, true), false);
    }

    void installReportTurnedOff()
    {
        FStorage->WriteBoolean(SettingsKey::InstallReport, false);
        // The window is a temporary: it is built, loads its file and is gone again at the end of
        // this statement.
        Window({Checking});
        // The first run is remembered even though the report is switched off, so switching it on
        // later does not make an old installation look new.
        QVERIFY(FStorage->ValueStored(SettingsKey::Installed));
        QCOMPARE(FInstallReports, 0);
    }

    // Online Help tells the user when no browser could be started.
    void helpSaysWhenNoBrowserStarts()
    {
        auto window = Window({Checking});
        FDesktopOpens = false;
        Find<QAction>(*window, u"mnOnlineHelp"_qs)->trigger();
        // The page is tried before the message appears: it is recorded as opened, and only the
        // answer false leads to the text below.
        QCOMPARE(FOpened, QStringList{Product.HelpPage});
        QCOMPARE(FMessages,
                 QStringList{u"No web browser could be started to show "_qs + Product.HelpPage});
    }

    void firstRunIsRememberedAndReportedOnce()
    {
        Window({Checking});
        QVERIFY(FStorage->ValueStored(SettingsKey::Installed));
        // The second window uses the same storage and finds the mark of the first, so the count
        // stays at one.
        Window({Checking});
        QCOMPARE(FInstallReports, 1);
    }

    // Sizes and positions edited by hand, or left from a larger monitor, are fitted into the
    // screen. Stored as left, top, width and height: a QRect of the largest values would
    // overflow.
    void savedBoundsFitTheScreen_data()
    {
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<QRect>("shown");
        // The expected bounds are computed from the actual screen, so the test does not depend on
        // one resolution. The first row does need a screen of at least 730 by 540 to come out
        // unchanged.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const int x = screen.x();
        const int y = screen.y();
        const int w = screen.width();
        const int h = screen.height();
        QTest::newRow("on the screen")
            << QList<int>{x + 30, y + 40, 700, 500} << QRect(x + 30, y + 40, 700, 500);
        // The size is kept and only the position is moved, to the nearest corner of the screen
        // that is there.
        QTest::newRow("on a monitor that is gone")
            << QList<int>{-3000, -2000, 700, 500} << QRect(x, y, 700, 500);
        // On a screen 1000 wide that starts at 0, a stored left of 900 and a width of 700 would
        // end at 1600. The left edge moves back to 300 and the width stays 700.
        QTest::newRow("over the right and bottom edges")
            << QList<int>{x + w - 100, y + h - 100, 700, 500}
            << QRect(x + w - 700, y + h - 500, 700, 500);
        // The width is cut to that of the screen, which leaves only the left edge as a position.
        // The top keeps its stored offset of 10, as the two directions are fitted independently.
        QTest::newRow("wider than the screen")
            << QList<int>{x + 10, y + 10, 20000, 500} << QRect(x, y + 10, w, 500);
        QTest::newRow("taller than the screen")
            << QList<int>{x + 10, y + 10, 700, 20000} << QRect(x + 10, y, 700, h);
        // Left plus width is 4000000000 here, more than an int holds. The fitting has to avoid
        // that sum; the result is the whole screen.
        QTest::newRow("near the limits of int")
            << QList<int>{2000000000, 2000000000, 2000000000, 2000000000} << screen;
        QTest::newRow("far below zero")
            << QList<int>{-2000000000, -2000000000, 700, 500} << QRect(x, y, 700, 500);
    }

    void savedBoundsFitTheScreen()
    {
        QFETCH(QList<int>, stored);
        QFETCH(QRect, shown);
        // The order of the keys matches the order in the stored lists: left, top, width, height.
        const QStringView keys[] = {SettingsKey::FormLeft, SettingsKey::FormTop,
                                    SettingsKey::FormWidth, SettingsKey::FormHeight};
        for (int i = 0; i < 4; ++i)
            FStorage->WriteInteger(keys[i], stored[i]);
        // No files and no events: the bounds are checked as the constructor set them, and no open
        // dialog comes in between.
        auto window = Window();
        QCOMPARE(QRect(window->pos(), window->size()), shown);
    }

    void settingsAreWrittenAtClose()
    {
        // The values differ from each other so that two keys mixed up at reading or writing would
        // be noticed.
        FStorage->WriteInteger(SettingsKey::FormLeft, 30);
        FStorage->WriteInteger(SettingsKey::FormTop, 40);
        FStorage->WriteInteger(SettingsKey::FormWidth, 700);
        FStorage->WriteInteger(SettingsKey::FormHeight, 500);
        FStorage->WriteInteger(SettingsKey::InputDateFormat, 2);
        auto window = Window({Checking});
        QCOMPARE(window->pos(), QPoint(30, 40));
        QCOMPARE(window->size(), QSize(700, 500));
        Find<QCheckBox>(*window, u"ckOpenAfterSave"_qs)->setChecked(false);
        // The QIF date order shows on the Settings page, where the user changes it.
        auto* dateOrder = Find<QComboBox>(*window, u"cbQIFDateFormat"_qs);
        // The stored order 2 shows as the third entry of the box. Choosing entry 1 must come back
        // as 1 from the settings below.
        QCOMPARE(dateOrder->currentText(), u"YYYY/MM/DD"_qs);
        QCOMPARE(Find<QLabel>(*window, u"laQIFDateFormat"_qs)->text(), u"QIF Dates:"_qs);
        dateOrder->setCurrentIndex(1);
        FChosenFiles = {Splits};
        window->BrowseAndLoad();
        QVERIFY(window->close());

        // The path stored is that of the file loaded last, not the Checking file the window
        // started with.
        QCOMPARE(FStorage->ReadString(SettingsKey::LoadPath, {}), Splits);
        // The defaults passed in these reads differ from the expected values, so a key that was
        // not written fails the comparison instead of passing by accident.
        QCOMPARE(FStorage->ReadInteger(SettingsKey::InputDateFormat, -1), 1);
        QCOMPARE(FStorage->ReadString(SettingsKey::CurrencyFormat, {}), u"0.00;-0.00"_qs);
        QCOMPARE(FStorage->ReadInteger(SettingsKey::FormLeft, 0), 30);
        QCOMPARE(FStorage->ReadInteger(SettingsKey::FormTop, 0), 40);
        QCOMPARE(FStorage->ReadInteger(SettingsKey::FormWidth, 0), 700);
        QCOMPARE(FStorage->ReadInteger(SettingsKey::FormHeight, 0), 500);
        QCOMPARE(FStorage->ReadBoolean(SettingsKey::OpenAfterSave, true), false);
        QCOMPARE(FStorage->ReadBoolean(SettingsKey::Maximized, true), false);
        // Nothing changed the list of currency formats, yet it is written too.
        QVERIFY(FStorage->ValueStored(SettingsKey::CurrencyFormatList));
    }

    void browseAndLoadNamesAVanishedFile()
    {
        auto window = Window({Checking});
        QCOMPARE(Rows(*window), 3);
        const QString vanished = Copy(CreditCard, u"vanished.qif"_qs);
        // The vanished file stands between two good ones, so the test also shows that the load
        // goes on after it.
        FChosenFiles = {Copy(Splits, u"a.qif"_qs), vanished, Copy(CreditCard, u"c.qif"_qs)};
        // Removed after it was chosen, as when a file disappears between the dialog and the
        // reading.
        QFile::remove(vanished);
        window->BrowseAndLoad();

        QCOMPARE(FOpenRequests.size(), 1);
        // The dialog proposes the file that was shown last, which gives it a folder to start in.
        QCOMPARE(FOpenRequests[0].FileName, Checking);
        QVERIFY(FOpenRequests[0].Filter.startsWith(u"Statement files (*.ofx"_qs));
        // Emptied once, then the rows of the two files that are still there; the other one is
        // named.
        QCOMPARE(Rows(*window), 6 + 4);
        QCOMPARE(FMessages.size(), 1);
        QVERIFY2(FMessages[0].endsWith(u'\n' + vanished), qPrintable(FMessages[0]));
        // The box names the last file that was loaded, and the vanished one is not among the
        // loaded files either.
        QCOMPARE(Find<QLineEdit>(*window, u"edFileName"_qs)->text(), FChosenFiles[2]);
        QCOMPARE(LoadedFiles(), (QStringList{FChosenFiles[0], FChosenFiles[2]}));
        auto* contents = Find<QTabWidget>(*window, u"pcContents"_qs);
        QCOMPARE(contents->tabText(0), u"Transactions (10)"_qs);
        // Transactions were found, so their page is the one in front, with the number of rows in
        // its title.
        QCOMPARE(window->ContentPage(), TColumnSet::Transactions);
        QCOMPARE(FBeeps, 0);
    }

    void cancelledDialogLeavesTheListAsItWas()
    {
        auto window = Window({Checking});
        // FChosenFiles is still empty, which plays a cancelled dialog: the request is made, but
        // the three rows stay. Emptying the list has to wait until files have been chosen.
        window->BrowseAndLoad();
        QCOMPARE(FOpenRequests.size(), 1);
        QCOMPARE(Rows(*window), 3);
    }

    void aLoadOverAMinuteBeeps()
    {
        TWindowServices services = Services();
        // The clock jumps on every reading: each load seems to take longer than a minute.
        services.Ticks = [this] { return FTicks += 60'001; };
        // Built by hand because the helper would pass the standing clock. No events run after the
        // construction, so the two beeps expected below belong to the two browsed files, one each.
        TfmMain window(*FPresenter, *FStorage, Product, services, {}, {Checking});
        FChosenFiles = {Splits, CreditCard};
        window.BrowseAndLoad();
        QCOMPARE(FBeeps, 2);
    }

    void enterLoadsAnExistingFileOnTop()
    {
        auto window = Window({Checking});
        auto* edit = Find<QLineEdit>(*window, u"edFileName"_qs);
        edit->setText(Splits);
        QTest::keyClick(edit, Qt::Key_Return);
        // A typed name adds to the table, whereas Browse replaces what is there: 3 rows from the
        // start and 6 more.
        QCOMPARE(Rows(*window), 3 + 6);
        QVERIFY(FOpenRequests.isEmpty());
    }

    void enterWithAMissingNameOpensTheDialog()
    {
        auto window = Window({Checking});
        auto* edit = Find<QLineEdit>(*window, u"edFileName"_qs);
        const QString missing = FFolder->filePath(u"missing.qfx"_qs);
        edit->setText(missing);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(FOpenRequests.size(), 1);
        // The name that was not found is passed on to the dialog, so the user can correct it
        // there. The dialog is cancelled here, and the rows stay.
        QCOMPARE(FOpenRequests[0].FileName, missing);
        QCOMPARE(Rows(*window), 3);
    }

    void selectAllChecksAndUnchecksEveryTransaction()
    {
        auto window = Window({Splits});
        auto* selectAll = Find<QCheckBox>(*window, u"ckSelectAll"_qs);
        QVERIFY(selectAll->isChecked());
        // Counts in the presenter's list, because that is what Convert and Print work from, and
        // not what the view paints.
        const auto checkedRows = [this] {
            int checked = 0;
            for (int row = 0; row < FPresenter->Transactions().Count(); ++row)
                checked += FPresenter->Transactions().Item(row).Checked() ? 1 : 0;
            return checked;
        };
        // The click goes 5 pixels from the left edge, onto the box itself. A check box reacts only
        // on its mark and caption, and the middle of a wide one may be empty.
        QTest::mouseClick(selectAll, Qt::LeftButton, {}, QPoint(5, selectAll->height() / 2));
        QVERIFY(!selectAll->isChecked());
        QCOMPARE(checkedRows(), 0);
        QTest::mouseClick(selectAll, Qt::LeftButton, {}, QPoint(5, selectAll->height() / 2));
        QCOMPARE(checkedRows(), 6);
    }

    void undoRemovesTheLastLoad()
    {
        auto window = Window({Checking, Splits});
        auto* undo = Find<QAction>(*window, u"UndoLastLoad1"_qs);
        QVERIFY(undo->isEnabled());
        // Each file of the command line counts as a load of its own, so 9 rows take two undos: 9,
        // 3, 0. The command is disabled as soon as nothing is left to take out.
        QCOMPARE(Rows(*window), 9);
        undo->trigger();
        QCOMPARE(Rows(*window), 3);
        QVERIFY(undo->isEnabled());
        undo->trigger();
        QCOMPARE(Rows(*window), 0);
        QVERIFY(!undo->isEnabled());
    }

    void aHeaderClickSortsAndTurnsTheDirection()
    {
        auto window = Window({Checking});
        window->show();
        auto* view = Find<TListView>(*window, u"lvImport"_qs);
        // Columns are found through TColumnSets and not by a fixed number, so a new column in
        // front does not break the test.
        const int amount = TColumnSets::Position(TTransactionColumn::Amount);
        const auto amounts = [&] {
            QStringList cells;
            for (int row = 0; row < view->model()->rowCount(); ++row)
                cells.append(view->model()->index(row, amount).data().toString());
            return cells;
        };
        QHeaderView* header = view->horizontalHeader();
        // The middle of the column in the header's own coordinates. It is far from the edges,
        // where a press would start to resize the column.
        const QPoint middle(header->sectionViewportPosition(amount)
                                + header->sectionSize(amount) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
        QCOMPARE(amounts(), (QStringList{u"-120.50"_qs, u"-25.00"_qs, u"1500.00"_qs}));
        QCOMPARE(header->sortIndicatorSection(), amount);
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        // A second click on the same column turns the direction. The cells are read from the model
        // again, so it is the rows that were reordered and not just the arrow.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
        QCOMPARE(amounts(), (QStringList{u"1500.00"_qs, u"-25.00"_qs, u"-120.50"_qs}));
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    }

    void theFirstIdleMomentOpensTheDialogOnlyWithoutFiles()
    {
        {
            // A scope of its own, so the first window is gone before the second is built. The
            // presenter and the list of requests carry on.
            auto window = Window();
            QVERIFY(window->FirstTime());
            QCoreApplication::processEvents();
            QCOMPARE(FOpenRequests.size(), 1);
            QVERIFY(!window->FirstTime());
            // Events run a second time to show that the dialog is offered once only, even after it
            // was cancelled.
            QCoreApplication::processEvents();
            QCOMPARE(FOpenRequests.size(), 1);
        }
        auto window = Window({Checking});
        // The helper has already run the events that load the file, so the first idle moment is
        // over, and the number of requests stays at one.
        QVERIFY(!window->FirstTime());
        QCoreApplication::processEvents();
        QCOMPARE(FOpenRequests.size(), 1);
    }

    // The window is shown before the files of the command line load, so that their loading
    // dialog has a window to stand on and a large file never keeps the window from appearing.
    void commandLineFilesLoadOnceTheWindowRuns()
    {
        // Made without the helper, which would process the events at once and hide the moment this
        // test looks at: the window exists and has no rows yet.
        auto window = std::make_unique<TfmMain>(*FPresenter, *FStorage, Product, Services(),
                                                TMainCommands{}, QStringList{Checking, Splits});
        QCOMPARE(Rows(*window), 0);
        QCoreApplication::processEvents();
        QCOMPARE(Rows(*window), 3 + 6);
        QCOMPARE(LoadedFiles(), (QStringList{Checking, Splits}));
        QCOMPARE(Find<QLineEdit>(*window, u"edFileName"_qs)->text(), Splits);
        QVERIFY(FOpenRequests.isEmpty());
    }

    // After each load the status bar says what it brought; an earlier file's message never
    // stays after a good load.
    void statusSaysWhatTheLoadBrought()
    {
        auto window = Window({CategoriesOnly});
        auto* status = Find<QLabel>(*window, u"laStatus"_qs);
        // File names are never markup.
        QCOMPARE(status->textFormat(), Qt::PlainText);
        QCOMPARE(status->text(),
                 u"The file is loaded, but no bank or credit card transactions are found."_qs);
        auto* edit = Find<QLineEdit>(*window, u"edFileName"_qs);
        edit->setText(Checking);
        // Enter in the file box loads the file on top of what is there; the status speaks of that
        // last load only.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(status->text(), u"3 transactions loaded from checking-sgml.ofx"_qs);
        // The text after "guessed:" is left open here and only its presence is checked.
        edit->setText(Fixture(u"qif/day-first-dates.qif"_qs));
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY2(status->text().startsWith(
                     u"4 transactions loaded from day-first-dates.qif; guessed: "_qs),
                 qPrintable(status->text()));
        // A file without transactions says so, and what its reader guessed as well.
        const QString budget = FFolder->filePath(u"budget-no-amount.qif"_qs);
        // A category list with one entry, Food, whose budget line B holds "abc". That is no
        // amount, so it is read as 0, and the status counts it as one guess.
        WriteFileBytes(budget, "!Type:Cat\nNFood\nBabc\n^\n");
        edit->setText(budget);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(status->text(),
                 u"The file is loaded, but no bank or credit card transactions are found.; "
                 u"guessed: 1 amount that is no amount became 0"_qs);
    }

    // A load of several files is summed up; an undo or a file taken out says what went.
    void statusSumsUpAndSaysWhatWasTakenOut()
    {
        auto window = Window({Checking, Splits, Checking});
        auto* status = Find<QLabel>(*window, u"laStatus"_qs);
        // 3 + 6 + 3 rows make 12. The third file is the first one again, so its 3 rows are the
        // repeats.
        QCOMPARE(status->text(), u"12 transactions from 3 files; 3 repeat earlier ones"_qs);
        window->UndoLastLoad();
        QCOMPARE(status->text(), u"3 transactions taken out with checking-sgml.ofx"_qs);
        auto* files = Find<QMenu>(*window, u"mnLoadedFiles"_qs);
        // The menu is filled when it is about to show, so the signal is sent by hand instead of
        // opening the menu.
        emit files->aboutToShow();
        // After the undo the menu holds the first two files, and entry 1 is the one with the
        // splits. Its submenu begins with the action that takes the file out.
        files->actions().at(1)->menu()->actions().first()->trigger();
        QCOMPARE(status->text(), u"6 transactions taken out with bank-splits.qif"_qs);
    }

    // The Loaded files menu names each file with its rows and accounts, and takes one of
    // them out of the table wherever a sort has put its rows.
    void oneFileTakenOutOfTheTable()
    {
        auto window = Window({Checking, Splits});
        // Sorting by amount mixes the rows of the two files. Taking out a range of rows would now
        // remove the wrong ones, so the rows have to be picked by their file.
        FPresenter->Transactions().sort(TColumnSets::Position(TTransactionColumn::Amount),
                                        Qt::AscendingOrder);
        auto* files = Find<QMenu>(*window, u"mnLoadedFiles"_qs);
        QVERIFY(files->isEnabled());
        emit files->aboutToShow();
        const QList<QAction*> entries = files->actions();
        QCOMPARE(entries.size(), 2);
        // Only the beginning is compared, the file's name and its number of rows; the text goes on
        // after that.
        QVERIFY2(entries[0]->text().startsWith(u"checking-sgml.ofx (3)"_qs),
                 qPrintable(entries[0]->text()));
        QVERIFY2(entries[1]->text().startsWith(u"bank-splits.qif (6)"_qs),
                 qPrintable(entries[1]->text()));
        entries[0]->menu()->actions().first()->trigger();
        QCOMPARE(Rows(*window), 6);
        QCOMPARE(LoadedFiles(), QStringList{Splits});
        // Each row that is left is checked, not just their number: six rows could also remain
        // after a mistaken choice. FileName holds the name without its folder.
        for (int row = 0; row < FPresenter->Transactions().Count(); ++row)
            QCOMPARE(FPresenter->Transactions().Item(row).Transaction()->FileName(),
                     u"bank-splits.qif"_qs);
    }

    // An "&" in a file name shows as itself, not as an accelerator.
    void loadedFileNamesKeepTheirAmpersands()
    {
        const QString named = FFolder->filePath(u"R&D.ofx"_qs);
        // A copy under a name with an ampersand is enough, as the content does not matter here.
        QVERIFY(QFile::copy(Checking, named));
        auto window = Window({named});
        auto* files = Find<QMenu>(*window, u"mnLoadedFiles"_qs);
        emit files->aboutToShow();
        // Qt takes a single "&" in a menu text as the mark of the accelerator and shows "&&" as
        // one, so the text has to carry the doubled form.
        QVERIFY2(files->actions().first()->text().startsWith(u"R&&D.ofx (3)"_qs),
                 qPrintable(files->actions().first()->text()));
    }

    // Ctrl+Z undoes the last load wherever the focus is; the file box undoes its own typing
    // only while it is being edited.
    void undoFromTheFileBox()
    {
        auto window = Window({Checking, Splits});
        window->show();
        // Focus and shortcuts work only in an active window, so the test waits for that before
        // sending keys.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        auto* edit = Find<QLineEdit>(*window, u"edFileName"_qs);
        edit->setFocus();
        // The text has not been edited, so the key goes to the window and takes out the last load:
        // 9 rows become 3.
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Rows(*window), 3);
        // Now the box has typing of its own to undo. The next Ctrl+Z removes the "x" and leaves
        // the 3 rows alone; if it reached the window too, no row would be left.
        QTest::keyClicks(edit, u"x"_qs);
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Rows(*window), 3);
        QCOMPARE(edit->text(), Splits);
    }

    // The keyboard in the table: Tab leaves it, Ctrl+A selects every row, Space ticks or clears
    // the selected rows from any column, and Select All shows a partial state meanwhile.
    void keyboardInTheTable()
    {
        auto window = Window({Splits});
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        auto* view = Find<TListView>(*window, u"lvImport"_qs);
        auto* selectAll = Find<QCheckBox>(*window, u"ckSelectAll"_qs);
        view->setFocus();
        // Column 5 is not the one with the check boxes; the space key must act on the row from
        // there as well.
        view->setCurrentIndex(view->model()->index(1, 5));
        QTest::keyClick(view, Qt::Key_Space);
        QVERIFY(!FPresenter->Transactions().Item(1).Checked());
        // Row 1 is cleared and five rows are still checked, which is neither all nor none.
        QCOMPARE(selectAll->checkState(), Qt::PartiallyChecked);
        QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(view->selectionModel()->selectedRows().size(), 6);
        // The selection is mixed: five rows checked, one not. Space then ticks them all, and only
        // when all are ticked, as at the next press, does it clear them.
        QTest::keyClick(view, Qt::Key_Space);
        QCOMPARE(FPresenter->Transactions().CheckedCount(), 6);
        QCOMPARE(selectAll->checkState(), Qt::Checked);
        QTest::keyClick(view, Qt::Key_Space);
        QCOMPARE(FPresenter->Transactions().CheckedCount(), 0);
        QCOMPARE(selectAll->checkState(), Qt::Unchecked);
        // A click on the partial box ticks every row.
        FPresenter->Transactions().SetRowsChecked({2}, true);
        QCOMPARE(selectAll->checkState(), Qt::PartiallyChecked);
        // The partial state leads to "all checked" and not to "none": one checked row becomes six.
        QTest::mouseClick(selectAll, Qt::LeftButton, {}, QPoint(5, selectAll->height() / 2));
        QCOMPARE(FPresenter->Transactions().CheckedCount(), 6);
        QTest::keyClick(view, Qt::Key_Tab);
        // A table may use Tab to step from cell to cell, which would keep the keyboard inside it.
        // Here the focus has to move on.
        QVERIFY(!view->hasFocus());
    }

    // Ctrl+C and Edit > Copy rows copy the selected rows as tab-separated text with a header
    // line, which spreadsheets paste as cells; the file box copies its own text.
    void copyTheSelectedRows()
    {
        auto window = Window({Checking});
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        auto* view = Find<TListView>(*window, u"lvImport"_qs);
        view->setFocus();
        // Row 2 is selected before row 0 on purpose. The copied text follows the order of the
        // list, with numbers 1 and 3, and not the order of the selection.
        view->selectionModel()->select(view->model()->index(2, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        view->selectionModel()->select(view->model()->index(0, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        const QStringList lines = QGuiApplication::clipboard()->text().split(u'\n');
        // One header line and two rows, each ended by a line break. Splitting at the breaks gives
        // one more, empty piece at the end.
        QCOMPARE(lines.size(), 1 + 2 + 1);
        QVERIFY2(lines[0].startsWith(u"Row #\tDate\tPayee\tAmount\t"_qs), qPrintable(lines[0]));
        QVERIFY2(lines[1].startsWith(u"1\t"_qs) && lines[2].startsWith(u"3\t"_qs),
                 qPrintable(lines.join(u'|')));
        // A row has one tab fewer than it has columns, so empty cells are copied as well and the
        // columns stay aligned when pasted.
        QCOMPARE(lines[1].count(u'\t'), TColumnSets::ColumnCount(TColumnSet::Transactions) - 1);

        // Emptied so that the text counted next can only come from the menu command.
        QGuiApplication::clipboard()->clear();
        Find<QAction>(*window, u"mnCopyRows"_qs)->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text().count(u'\n'), 3);

        auto* edit = Find<QLineEdit>(*window, u"edFileName"_qs);
        edit->setFocus();
        // With the focus in the file box the same keys must copy its text and not the rows still
        // selected in the table.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), Checking);
    }

    // A column fitted to a very long cell stays within a third of the view; the cut text shows
    // in full as a tooltip. Shift and the wheel, or a tilting wheel, scroll sideways.
    void longCellsStayWithinTheView_data()
    {
        QTest::addColumn<QString>("payee");
        // Six repetitions make a text far wider than any column should become at the window width
        // set below. The trailing blank is trimmed so that the payee compares equal after reading.
        const QString plain = u"A PAYEE WHOSE NAME GOES ON AND ON "_qs.repeated(6).trimmed();
        QTest::newRow("plain") << plain;
        // A payee is never markup: it shows with its brackets.
        QTest::newRow("looks like markup") << u"<h1>REFUND</h1><img src=/x.png> "_qs + plain;
    }

    void longCellsStayWithinTheView()
    {
        QFETCH(QString, payee);
        const QString file = FFolder->filePath(u"long.qif"_qs);
        QFile qif(file);
        QVERIFY(qif.open(QIODevice::WriteOnly));
        // A bank file with a single transaction: date, amount and payee, ended by the line with
        // "^".
        qif.write((u"!Type:Bank\nD01/05/2018\nT-1.00\nP"_qs + payee + u"\n^\n"_qs).toUtf8());
        // Closed before the window reads it, so that buffered text is really in the file.
        qif.close();
        auto window = Window();
        // A fixed width gives the limit of one third a known size and leaves the columns wider
        // than the view, which the scrolling below needs.
        window->resize(800, 400);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        auto* edit = Find<QLineEdit>(*window, u"edFileName"_qs);
        edit->setText(file);
        QTest::keyClick(edit, Qt::Key_Return);
        auto* view = Find<TListView>(*window, u"lvImport"_qs);
        const int column = TColumnSets::Position(TTransactionColumn::Payee);
        // The limit applies to the view's width at the time of the load, which is why the window
        // is shown and resized before the file is typed in.
        QVERIFY2(view->columnWidth(column) <= view->width() / 3,
                 qPrintable(QString::number(view->columnWidth(column))));
        const QRect cell = view->visualRect(view->model()->index(0, column));
        // The event a resting mouse would cause, sent directly to the middle of the payee's cell,
        // so the test need not wait for the tooltip's delay.
        QHelpEvent help(QEvent::ToolTip, cell.center(),
                        view->viewport()->mapToGlobal(cell.center()));
        QCoreApplication::sendEvent(view->viewport(), &help);
        // What the tooltip shows, read as QToolTip reads its text.
        QTextDocument shown;
        // QToolTip decides by itself whether a text is markup. Making the same decision here gives
        // what the user would see, so a payee with brackets comes out complete only if it was
        // escaped when needed.
        if (Qt::mightBeRichText(QToolTip::text()))
            shown.setHtml(QToolTip::text());
        else
            shown.setPlainText(QToolTip::text());
        QCOMPARE(shown.toPlainText(), payee);

        view->viewport()->setFocus();
        QMouseEvent move(QEvent::MouseMove, QPointF(20, 20),
                         view->viewport()->mapToGlobal(QPointF(20, 20)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // The mouse is moved over the list first because the window sends wheel turns to the list
        // the mouse was last over.
        QCoreApplication::sendEvent(view->viewport(), &move);
        QCOMPARE(view->horizontalScrollBar()->value(), 0);
        // A turn of the ordinary, vertical wheel with Shift held: the horizontal bar has to move
        // and the vertical one must stay at 0.
        QWheelEvent wheel(QPointF(20, 20), view->viewport()->mapToGlobal(QPointF(20, 20)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::ShiftModifier, Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(view->viewport(), &wheel);
        QVERIFY(view->horizontalScrollBar()->value() > 0);
        QCOMPARE(view->verticalScrollBar()->value(), 0);
    }

    // The Source page selects text with the mouse or Ctrl+A, and copies it with Ctrl+C.
    void sourceTextIsSelectedAndCopied()
    {
        auto window = Window({Checking});
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        Find<QTabWidget>(*window, u"pcMain"_qs)->setCurrentIndex(1);
        auto* source = Find<TSourceView>(*window, u"meFileSource"_qs);
        const TTextLines& lines = source->Lines();
        QVERIFY(lines.Count() > 3);
        // Selected backwards, from the third column of the second line to the start of the first.
        // The text must still come out in reading order: the whole first line and two characters
        // of the next.
        source->Select({1, 2}, {0, 0});
        QCOMPARE(source->SelectedText(),
                 lines.Line(0).toString() + u'\n' + lines.Line(1).left(2).toString());

        source->setFocus();
        // Ctrl+A replaces the partial selection, and the copy has the lines joined by single line
        // feeds, whatever ends them in the file.
        QTest::keyClick(source, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(source, Qt::Key_C, Qt::ControlModifier);
        QStringList all;
        for (qsizetype i = 0; i < lines.Count(); ++i)
            all << lines.Line(i).toString();
        QCOMPARE(QGuiApplication::clipboard()->text(), all.join(u'\n'));

        // A drag from the start of the first line to the third character of the second.
        const int lineHeight = source->fontMetrics().lineSpacing();
        const int charWidth = source->fontMetrics().horizontalAdvance(u'M');
        QTest::mousePress(source->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseMove(source->viewport(), QPoint(4 + 3 * charWidth, lineHeight + 2));
        // A move that states the left button as held, which is what makes it a drag. The local and
        // the global position describe the same point.
        QMouseEvent move(
            QEvent::MouseMove, QPointF(4 + 3 * charWidth, lineHeight + 2),
            source->viewport()->mapToGlobal(QPointF(4 + 3 * charWidth, lineHeight + 2)),
            Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(source->viewport(), &move);
        QCOMPARE(source->SelectedText(),
                 lines.Line(0).toString() + u'\n' + lines.Line(1).left(3).toString());
    }

    // The bottom buttons answer to their accelerators.
    void bottomButtonsHaveAccelerators()
    {
        auto window = Window({Checking});
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // The "&" in the caption is what gives a button its accelerator in Qt, so its presence is
        // enough to check here.
        for (const char* name : {"btPrint", "btCopyToClipboard", "btSave", "ckSelectAll"})
            QVERIFY2(
                Find<QAbstractButton>(*window, QString::fromLatin1(name))->text().contains(u'&'),
                name);
        // The "v" comes from the caption "Con&vert to PDF". The key goes to whichever widget has
        // the focus, as it would when a user presses it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::AltModifier);
        // A mnemonic presses the button visibly first.
        QTRY_COMPARE(FSaveRequests.size(), 1);
    }

    // The display formats are in force before the first load: a file reads the same from the
    // command line as after Browse.
    void formatsBeforeTheFirstLoad()
    {
        auto window = Window({Checking});
        // Date and amount are the two columns that depend on the display formats. They are kept as
        // texts and compared with a second load of the same file.
        const QStringList fromCommandLine =
            ColumnTexts(*window, u"Date"_qs) + ColumnTexts(*window, u"Amount"_qs);
        QVERIFY2(fromCommandLine.contains(u"1500.00"_qs), qPrintable(fromCommandLine.join(u' ')));
        QVERIFY2(fromCommandLine.first().startsWith(u"2017-"_qs), qPrintable(fromCommandLine[0]));
        FChosenFiles = {Checking};
        // Browse empties the table first, so the second reading has the same three rows and the
        // lists can be compared whole.
        window->BrowseAndLoad();
        QCOMPARE(ColumnTexts(*window, u"Date"_qs) + ColumnTexts(*window, u"Amount"_qs),
                 fromCommandLine);
    }

    // However a file is loaded, Convert then writes what it brought: a category list typed
    // into the file box is converted as categories, as after Browse.
    void everyLoadCommandShowsWhatItLoaded()
    {
        auto window = Window({Checking});
        auto* edit = Find<QLineEdit>(*window, u"edFileName"_qs);
        // Empties the presenter of the transactions loaded at the start, so that the category list
        // is all there is to show and to convert.
        FPresenter->Clear();
        edit->setText(CategoriesOnly);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(window->ContentPage(), TColumnSet::Categories);
    }

    void theSourcePageShowsTheLastFile()
    {
        auto window = Window({Splits, Checking});
        QFile file(Checking);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The line is trimmed because readLine keeps the line's end, while the lines of the source
        // page come without it.
        const QString firstLine = QString::fromUtf8(file.readLine()).trimmed();
        auto* source = window->findChild<TSourceView*>(u"meFileSource"_qs);
        QVERIFY(source);
        QCOMPARE(source->Lines().Line(0).toString(), firstLine);
    }

    // The Copy to Clipboard button copies the checked rows, Ctrl+C the selected ones: both
    // as tab-separated text of the columns shown, in the order shown.
    void copyFollowsTheColumnsShown_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("button, checked rows") << true;
        QTest::newRow("Ctrl+C, selected rows") << false;
    }

    void copyFollowsTheColumnsShown()
    {
        QFETCH(bool, byButton);
        auto window = Window({Checking});
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        auto* view = Find<TListView>(*window, u"lvImport"_qs);
        const int payee = TColumnSets::Position(TTransactionColumn::Payee);
        const int amount = TColumnSets::Position(TTransactionColumn::Amount);
        // Three columns, with the amount in front of the payee: this differs from the table's own
        // order, so the copied text shows that the view's choice is followed.
        TColumnChoice shown{0, amount, payee};
        view->ShowColumns(shown);
        // Row 1 is left out of the checked rows and also of the selection made below, so both ways
        // of copying have to give the same text.
        FPresenter->Transactions().Item(1).SetChecked(false);
        view->setFocus();
        for (int row : {0, 2})
            view->selectionModel()->select(view->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Without this, text left by an earlier test could let a copy that did nothing go
        // unnoticed.
        QGuiApplication::clipboard()->clear();
        if (byButton)
            Find<QPushButton>(*window, u"btCopyToClipboard"_qs)->click();
        else
            QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        // The row numbers 1 and 3 are those of the table and are not counted afresh for the copy.
        QCOMPARE(
            QGuiApplication::clipboard()->text(),
            u"Row #\tAmount\tPayee\n1\t-25.00\tAT&T WIRELESS\n3\t1500.00\tPAYROLL ACME CORP\n"_qs);
        // Copying does its work silently: no message box, and nothing handed to the desktop.
        QVERIFY(FMessages.isEmpty());
        QVERIFY(FOpened.isEmpty());
    }

    void updateCheckWithoutItsModuleSaysSo()
    {
        auto window = Window({Checking});
        // The helper fills in only the install report, so the command for updates is empty. The
        // menu entry stays usable and answers with a message.
        Find<QAction>(*window, u"mnCheckForUpdates"_qs)->trigger();
        QCOMPARE(FMessages, QStringList{u"This command is not available yet in this version."_qs});
    }

    void convertAndPrintMakeTheReport()
    {
        auto window = Window({Checking});
        // One of three rows is left out, so the report's total line must speak of 2 transactions.
        FPresenter->Transactions().Item(0).SetChecked(false);
        FSaveAs = FFolder->filePath(u"report.pdf"_qs);
        Find<QAction>(*window, u"mnSave"_qs)->trigger();
        QCOMPARE(FSaveRequests.size(), 1);
        // The proposal stands beside the loaded file, with its extension changed to that of the
        // report. The answer in FSaveAs then names another place.
        QCOMPARE(FSaveRequests[0].FileName, Fixture(u"ofx/checking-sgml.pdf"_qs));
        QCOMPARE(FSaveRequests[0].DefaultSuffix, u"pdf"_qs);
        // Read back from the first page of the PDF itself. The sum after "Total USD:" is left
        // open, only the count is fixed.
        QVERIFY(PdfReader::Lines(FSaveAs, 1)
                    .contains(QRegularExpression(u"^2 transaction\\(s\\) Total USD: .*"_qs)));
        QCOMPARE(FOpened, QStringList{FSaveAs});
        // The name of the save is remembered, since the next proposal takes its folder from it.
        QCOMPARE(window->Settings().SavePath, FSaveAs);

        int previews = 0;
        // Takes the place of the preview window, which would wait for the user. It is removed
        // right after the click because it refers to a local variable.
        SetReportPreviewSink([&](TReport&) { ++previews; });
        Find<QPushButton>(*window, u"btPrint"_qs)->click();
        SetReportPreviewSink({});
        QCOMPARE(previews, 1);
        QCOMPARE(FMessages, QStringList());
    }

    // A file that cannot be written is named with the system's reason, and not opened.
    void convertFailureIsTold()
    {
        auto window = Window({Checking});
        // The folder does not exist, so the file cannot be created there, whoever runs the test.
        FSaveAs = FFolder->filePath(u"no-folder/report.csv"_qs);
        window->Convert();
        QCOMPARE(FMessages.size(), 1);
        // Only the fixed beginning is compared; the system's reason that follows differs between
        // platforms and languages.
        QVERIFY2(FMessages[0].startsWith(u"Cannot save to this file: "_qs),
                 qPrintable(FMessages[0]));
        QVERIFY(FOpened.isEmpty());
    }

    void convertWritesTransactionsAsCsvWhenChosen()
    {
        auto window = Window({Checking});
        FPresenter->Transactions().Item(1).SetChecked(false);
        // The extension of the returned name decides the format, and capitals do not matter: the
        // content checked below is CSV.
        FSaveAs = FFolder->filePath(u"rows.CSV"_qs);
        window->Convert();
        QCOMPARE(FSaveRequests.size(), 1);
        // Every format of the table, the report first.
        QCOMPARE(FSaveRequests[0].Filter, ExportDialogFilter(TColumnSet::Transactions));
        QVERIFY(FSaveRequests[0].Filter.startsWith(u"PDF (*.pdf);;CSV (*.csv);;"_qs));
        QFile file(FSaveAs);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Each line ends with a break, so splitting gives one empty piece after the last row; that
        // is the third term of the sum below.
        const QList<QByteArray> lines = file.readAll().split('\n');
        // The header, the two checked rows and the end of the last line.
        QCOMPARE(lines.size(), 1 + 2 + 1);
        QVERIFY(lines[0].startsWith("Row #,Date,Payee"));
        QCOMPARE(FOpened, QStringList{FSaveAs});
    }

    // A format that cannot hold every account writes the others and says which it left out.
    void convertSaysWhatTheFormatLeftOut()
    {
        auto window = Window({Fixture(u"qif/investment-securities.qif"_qs)});
        FSaveAs = FFolder->filePath(u"brokerage.ofx"_qs);
        window->Convert();
        // The file is written all the same: leaving out an account is reported, but it is no
        // failure.
        QVERIFY(QFile::exists(FSaveAs));
        QCOMPARE(FMessages.size(), 1);
        QVERIFY2(FMessages[0].startsWith(u"Investment accounts cannot be written"_qs),
                 qPrintable(FMessages[0]));
    }

    // The same download twice: the second one's rows come unchecked and marked, and
    // Convert leaves them out; with the box cleared they come checked, marked all the same.
    void repeatedRowsComeUncheckedAndMarked()
    {
        auto window = Window({Checking});
        auto* edit = Find<QLineEdit>(*window, u"edFileName"_qs);
        edit->setText(Checking);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(Find<QLabel>(*window, u"laStatus"_qs)->text(),
                 u"3 transactions loaded from checking-sgml.ofx; 3 of them repeat transactions "
                 u"loaded before"_qs);
        const TItemListModel& list = FPresenter->Transactions();
        QCOMPARE(list.rowCount(), 6);
        // Rows 3 to 5 are those of the second load. The first three stay as they were, checked and
        // unmarked, which the count of the converted lines confirms.
        for (int row = 3; row < 6; ++row) {
            const QModelIndex index = list.index(row, 0);
            QCOMPARE(index.data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
            // The rule that found the repeat is kept with the row: the same transaction ID in both
            // downloads.
            QCOMPARE(index.data(TItemListModel::RepeatRole).toInt(), int(TRepeatRule::SameId));
            QCOMPARE(index.data(Qt::ToolTipRole).toString(),
                     u"Repeats a transaction of checking-sgml.ofx (same transaction ID)"_qs);
        }
        FSaveAs = FFolder->filePath(u"once.csv"_qs);
        window->Convert();
        // Six rows are in the table, but only the header and the first three reach the file.
        QCOMPARE(FileBytes(FSaveAs).count('\n'), 1 + 3);

        auto* skip = Find<QCheckBox>(*window, u"ckSkipDuplicates"_qs);
        QVERIFY(skip->isChecked());
        skip->setChecked(false);
        // Clearing the box works on the next load, so the file is loaded a third time. Row 8 is
        // the last of the nine and comes checked, but it is still marked as a repeat.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(list.rowCount(), 9);
        QCOMPARE(list.index(8, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
        QCOMPARE(list.index(8, 0).data(TItemListModel::RepeatRole).toInt(),
                 int(TRepeatRule::SameId));
        QVERIFY(window->close());
        QCOMPARE(FStorage->ReadBoolean(u"skipduplicates"_qs, true), false);
    }

    // A download in which the bank corrected a transaction's amount: the corrected row stays
    // checked, unmarked as a repeat, and its tooltip and the status bar say what changed.
    void correctedTransactionsStayChecked()
    {
        auto window = Window({Fixture(u"ofx/two-statements.ofx"_qs)});
        auto* edit = Find<QLineEdit>(*window, u"edFileName"_qs);
        edit->setText(Fixture(u"ofx/corrected-amount.ofx"_qs));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(Find<QLabel>(*window, u"laStatus"_qs)->text(),
                 u"2 transactions loaded from corrected-amount.ofx; 1 of them repeat transactions "
                 u"loaded before; 1 of them change transactions loaded before (same transaction "
                 u"ID)"_qs);
        const TItemListModel& list = FPresenter->Transactions();
        QCOMPARE(list.rowCount(), 5);
        // Three rows came from the first file, so row 3 is the first of the second one: the
        // corrected transaction. Row 4 is the plain repeat and comes unchecked.
        const QModelIndex corrected = list.index(3, 0);
        QCOMPARE(corrected.data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
        QCOMPARE(corrected.data(TItemListModel::RepeatRole).toInt(),
                 int(TRepeatRule::SameIdChanged));
        // The tooltip gives the earlier date and amount, so the user can compare them with the row
        // without searching for it.
        QCOMPARE(corrected.data(Qt::ToolTipRole).toString(),
                 u"Changes a transaction of two-statements.ofx (same transaction ID; there "
                 u"2017-01-02, amount -10.00)"_qs);
        QCOMPARE(list.index(4, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    }

    // While repeats are left out, Select All governs only the other rows: it never ticks a
    // repeat (one can still be ticked by itself), and its partial state counts only its own
    // rows. With the box cleared, it governs every row.
    void selectAllLeavesRepeatsAlone_data()
    {
        QTest::addColumn<bool>("skipRepeats");
        QTest::addColumn<Qt::CheckState>("stateAfterLoad");
        QTest::addColumn<int>("checkedBySelectAll");

        // After the second load three new rows are checked and three repeats are not. The state is
        // nevertheless Checked, since the repeats do not count while they are left out.
        QTest::newRow("repeats left out") << true << Qt::Checked << 3;
        // All six rows come checked here, so the same state is reached by counting every row.
        QTest::newRow("repeats kept") << false << Qt::Checked << 6;
    }

    void selectAllLeavesRepeatsAlone()
    {
        QFETCH(bool, skipRepeats);
        QFETCH(Qt::CheckState, stateAfterLoad);
        QFETCH(int, checkedBySelectAll);
        FStorage->WriteBoolean(u"skipduplicates"_qs, skipRepeats);
        auto window = Window({Checking});
        auto* edit = Find<QLineEdit>(*window, u"edFileName"_qs);
        edit->setText(Checking);
        QTest::keyClick(edit, Qt::Key_Return);
        TItemListModel& list = FPresenter->Transactions();
        QCOMPARE(list.rowCount(), 6);
        auto* selectAll = Find<QCheckBox>(*window, u"ckSelectAll"_qs);
        QCOMPARE(selectAll->checkState(), stateAfterLoad);

        // Clearing leaves no row checked in either case, which gives the next step a common
        // starting point.
        window->SelectAll(false);
        QCOMPARE(list.CheckedCount(), 0);
        QCOMPARE(selectAll->checkState(), Qt::Unchecked);
        window->SelectAll(true);
        // From nothing checked, Select All ticks 3 rows when repeats are left out and 6 when they
        // are kept.
        QCOMPARE(list.CheckedCount(), checkedBySelectAll);
        QCOMPARE(selectAll->checkState(), Qt::Checked);

        // A repeat ticked by hand leaves Select All as it stands; a new row cleared does not.
        list.SetRowsChecked({4}, true);
        QCOMPARE(selectAll->checkState(), Qt::Checked);
        // Row 1 belongs to the first load and is governed by Select All in both cases, so clearing
        // it gives the partial state.
        list.SetRowsChecked({1}, false);
        QCOMPARE(selectAll->checkState(), Qt::PartiallyChecked);
    }

    // Two day fields keep only the days between them, in the view and in what Convert
    // writes; cleared, every row comes back in the order the list shows.
    void dayFieldsShowOnlyTheirDays()
    {
        auto window = Window({Checking});
        TItemListModel& list = FPresenter->Transactions();
        // Sorted before the range is set, so the end of the test can tell whether the order
        // survived the filtering.
        list.sort(TColumnSets::Position(TTransactionColumn::Amount), Qt::DescendingOrder);
        const QStringList sorted = ColumnTexts(*window, u"Amount"_qs);
        auto* first = Find<QLineEdit>(*window, u"edFirstDay"_qs);
        auto* last = Find<QLineEdit>(*window, u"edLastDay"_qs);
        QCOMPARE(first->placeholderText(), u"YYYY-MM-DD"_qs);

        first->setText(u"2017-03-05"_qs);
        // setText does not send this signal; a user sends it with Enter or by leaving the field.
        // The range is applied at that moment and not at each letter.
        emit first->editingFinished();
        QCOMPARE(list.rowCount(), 2);
        // With both fields on the same day the range still holds that day: both ends are included.
        last->setText(u"2017-03-05"_qs);
        emit last->editingFinished();
        QCOMPARE(list.rowCount(), 1);
        FSaveAs = FFolder->filePath(u"one-day.csv"_qs);
        window->Convert();
        QVERIFY(FileBytes(FSaveAs).contains("2017-03-05"));
        // The header and one row: Convert follows the rows shown, although the hidden ones are
        // still loaded.
        QCOMPARE(FileBytes(FSaveAs).count('\n'), 1 + 1);

        first->clear();
        last->clear();
        // Both fields are read again when either of them is finished, so one signal is enough
        // after clearing the two.
        emit last->editingFinished();
        QCOMPARE(list.rowCount(), 3);
        QCOMPARE(ColumnTexts(*window, u"Amount"_qs), sorted);
    }

    // Day fields that cannot be used say why beside them and keep no range in force: every
    // day shows until they are mended.
    void dayFieldsThatCannotBeUsedSaySo_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<bool>("fromRed");
        QTest::addColumn<bool>("toRed");
        // "2017-3-5" lacks the leading zeros and is refused rather than guessed at. Only the field
        // at fault turns red, as the last two columns say.
        QTest::newRow("no day in To")
            << u"2017-03-05"_qs << u"2017-3-5"_qs
            << u"2017-3-5 is not a day: write it YYYY-MM-DD. Meanwhile every day shows."_qs << false
            << true;
        QTest::newRow("no day in From")
            << u"March"_qs << QString()
            << u"March is not a day: write it YYYY-MM-DD. Meanwhile every day shows."_qs << true
            << false;
        // Each day is valid by itself and only their order is wrong, so both fields are marked.
        QTest::newRow("From after To")
            << u"2017-03-15"_qs << u"2017-03-05"_qs
            << u"From is after To. Meanwhile every day shows."_qs << true << true;
        QTest::newRow("both fine")
            << u"2017-03-05"_qs << u"2017-03-15"_qs << QString() << false << false;
    }

    void dayFieldsThatCannotBeUsedSaySo()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, problem);
        QFETCH(bool, fromRed);
        QFETCH(bool, toRed);
        auto window = Window({Checking});
        auto* first = Find<QLineEdit>(*window, u"edFirstDay"_qs);
        auto* last = Find<QLineEdit>(*window, u"edLastDay"_qs);
        // A range in force before: it must not stay behind a field that cannot be used.
        first->setText(u"2017-03-15"_qs);
        emit first->editingFinished();
        QCOMPARE(Rows(*window), 1);
        first->setText(from);
        last->setText(to);
        emit last->editingFinished();
        auto* said = Find<QLabel>(*window, u"laDayProblem"_qs);
        QCOMPARE(said->text(), problem);
        // isHidden tells whether the label itself was hidden. isVisible would be false in either
        // case, because this window is not shown.
        QCOMPARE(!said->isHidden(), !problem.isEmpty());
        // The usable range from 5 to 15 March holds two of the three rows; with a problem all
        // three show.
        QCOMPARE(Rows(*window), problem.isEmpty() ? 2 : 3);
        QCOMPARE(first->palette().color(QPalette::Text) == QColor(Qt::red), fromRed);
        QCOMPARE(last->palette().color(QPalette::Text) == QColor(Qt::red), toRed);
    }

    // A conversion or report of no row says so and writes nothing.
    void nothingCheckedIsSaidNotWritten()
    {
        auto window = Window({Checking});
        window->SelectAll(false);
        FSaveAs = FFolder->filePath(u"nothing.csv"_qs);
        window->Convert();
        // Print is asked as well, so the same message has to appear twice.
        window->Print();
        QCOMPARE(FMessages,
                 (QStringList(2, u"No row is checked, so there is nothing to convert."_qs)));
        // The check comes before the save dialog: the user is not asked for a name that would not
        // be used.
        QVERIFY(FSaveRequests.isEmpty());
        QVERIFY(!QFile::exists(FSaveAs));
    }

    // The Accounts page under a day range counts the rows shown and takes its days and
    // balances from them.
    void accountsFollowTheDaysShown()
    {
        auto window = Window({Checking});
        auto* first = Find<QLineEdit>(*window, u"edFirstDay"_qs);
        first->setText(u"2017-03-05"_qs);
        emit first->editingFinished();
        auto* accounts = Find<QTableWidget>(*window, u"lvAccounts"_qs);
        QCOMPARE(accounts->rowCount(), 1);
        QStringList shown;
        // Columns 4 to 8 hold the number of rows, the first and the last day, and the balances
        // before and after them. The two rows shown are -120.50 and 1500.00, and 975.00 + 1379.50
        // gives 2,354.50.
        for (int column = 4; column <= 8; ++column)
            shown.append(accounts->item(0, column)->text());
        QCOMPARE(shown, (QStringList{u"2"_qs, u"2017-03-05"_qs, u"2017-03-15"_qs, u"975.00"_qs,
                                     u"2,354.50"_qs}));
    }

    // The first window takes three quarters of the screen (no less than its design size).
    void firstWindowFitsTheScreen()
    {
        auto window = Window();
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // A screen 1920 wide gives 1440. One 800 wide would give 600, which is less than 608, so
        // 608 is taken.
        QCOMPARE(window->width(), std::max(available.width() * 3 / 4, 608));
        // The offscreen screen has room for more than the design height.
        QCOMPARE(window->height(), available.height() * 3 / 4);
    }

    // The pages turn with Ctrl+Tab and Ctrl+Page Down, back with Ctrl+Shift+Tab and Ctrl+Page
    // Up, from the table too.
    void keysTurnThePages()
    {
        auto window = Window({Checking});
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        auto* pages = Find<QTabWidget>(*window, u"pcMain"_qs);
        auto* view = Find<TListView>(*window, u"lvImport"_qs);
        // The keys start from the table because it is the widget most likely to use them for
        // itself.
        view->setFocus();
        // There are four pages. The steps run through the end, from 3 on to 0, and back over it
        // from 0 to 3, so the wrap is covered in both directions.
        const std::pair<QKeyCombination, int> steps[] = {
            {Qt::CTRL | Qt::Key_PageDown, 1},
            {Qt::CTRL | Qt::Key_Tab, 2},
            {Qt::CTRL | Qt::Key_Tab, 3},
            {Qt::CTRL | Qt::Key_Tab, 0},
            {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, 3},
            {Qt::CTRL | Qt::Key_PageUp, 2},
        };
        for (const auto& [key, page] : steps) {
            // The focus is looked up anew at each step, because turning the page can move it away
            // from the widget that had it.
            QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
            QCOMPARE(pages->currentIndex(), page);
        }
    }

    // The menu key on the table opens the column chooser.
    void columnChooserByKeyboard()
    {
        auto window = Window({Checking});
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        auto* view = Find<TListView>(*window, u"lvImport"_qs);
        QString shown;
        // Queued before the event is sent, because the menu runs its own event loop and sendEvent
        // returns only once it is closed. The function runs inside that loop, notes the menu's
        // name and closes it.
        QTimer::singleShot(0, [&shown] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                shown = popup->objectName();
                popup->close();
            }
        });
        // Marked as coming from the keyboard, not from a right click, since the view may tell the
        // two apart.
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                  view->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(view, &menuKey);
        // The name stays empty if no popup was open, so a menu that did not appear fails here.
        QCOMPARE(shown, u"mnColumns"_qs);
    }

    // The header's menu hides columns and a drag reorders them; the CSV file follows, and
    // the next window shows the same columns.
    void chosenColumnsAreWrittenAndKept()
    {
        auto window = Window({Checking});
        auto* view = Find<TListView>(*window, u"lvImport"_qs);
        const std::unique_ptr<QMenu> menu = view->ColumnMenu();
        QVERIFY(!menu->actions().at(0)->isEnabled()); // the check boxes' column stays
        const int payee = TColumnSets::Position(TTransactionColumn::Payee);
        // The entries stand in the order of the table's columns, so a column's position is also
        // the index of its entry.
        menu->actions().at(payee)->setChecked(false);
        // Hides everything after the balance. The bound comes from the column count, so columns
        // added at the end later are hidden as well.
        for (int column = TColumnSets::Position(TTransactionColumn::Balance) + 1;
             column < TColumnSets::ColumnCount(TColumnSet::Transactions); ++column)
            menu->actions().at(column)->setChecked(false);
        QHeaderView* header = view->horizontalHeader();
        const int amount = TColumnSets::Position(TTransactionColumn::Amount);
        // moveSection takes visual positions, hence the conversion from the column's number.
        // Position 1 puts the amount right behind the row number.
        header->moveSection(header->visualIndex(amount), 1);

        FSaveAs = FFolder->filePath(u"chosen.csv"_qs);
        window->Convert();
        // The file has exactly the columns left, in the order of the view, with the amount in
        // front of the date.
        QVERIFY(FileBytes(FSaveAs).startsWith("Row #,Amount,Date,In,Out,Balance\r\n1,-25.00,"));
        // Print takes the same choice, where the report's layout has a place for the column.
        const QString printed = FFolder->filePath(u"printed.pdf"_qs);
        // Instead of showing a preview, the report is printed into a PDF file, so that its column
        // line can be read back. The sink is removed again after the click.
        SetReportPreviewSink([&](TReport& report) {
            QPdfWriter writer(printed);
            report.Print(writer);
        });
        Find<QPushButton>(*window, u"btPrint"_qs)->click();
        SetReportPreviewSink({});
        // The row number and the amount have no column in this layout, so only four names are
        // left. value gives an empty text if the page has fewer lines, and the comparison then
        // fails without a crash.
        QCOMPARE(PdfReader::Lines(printed, 1).value(2), u"Date In Out Balance"_qs);
        QVERIFY(window->close());
        // The columns are stored by their names and in the order shown, so hidden columns are
        // simply absent from the list.
        QCOMPARE(FStorage->ReadString(u"transactioncolumns"_qs, QString()),
                 u"Row #,Amount,Date,In,Out,Balance"_qs);

        // A second window on the same storage. Without files and events it shows the columns as
        // they were read from the settings.
        auto again = Window();
        QCOMPARE(Find<TListView>(*again, u"lvImport"_qs)->ShownColumns(),
                 (TColumnChoice{0, amount, TColumnSets::Position(TTransactionColumn::Date),
                                TColumnSets::Position(TTransactionColumn::In),
                                TColumnSets::Position(TTransactionColumn::Out),
                                TColumnSets::Position(TTransactionColumn::Balance)}));
    }

    // The Accounts page lists every account of every load, and follows an undo.
    void accountsAtAGlance()
    {
        const QString two = Fixture(u"ofx/two-statements.ofx"_qs);
        auto window = Window({two});
        auto* edit = Find<QLineEdit>(*window, u"edFileName"_qs);
        // The same file is loaded a second time, on top: two accounts each time make four rows.
        edit->setText(two);
        QTest::keyClick(edit, Qt::Key_Return);
        auto* accounts = Find<QTableWidget>(*window, u"lvAccounts"_qs);
        QCOMPARE(accounts->rowCount(), 4);
        QCOMPARE(accounts->horizontalHeaderItem(10)->text(), u"Repeated"_qs);
        QCOMPARE(accounts->horizontalHeaderItem(11)->text(), u"Changed"_qs);
        QStringList last;
        // Row 3 is the savings account of the second load. Its one transaction was already there,
        // so the last two columns say 1 repeated and 0 changed.
        for (int column = 0; column < accounts->columnCount(); ++column)
            last.append(accounts->item(3, column)->text());
        QCOMPARE(last, (QStringList{u"two-statements.ofx"_qs, u"SAV-2"_qs, u"SAVINGS"_qs, u"USD"_qs,
                                    u"1"_qs, u"2017-01-31"_qs, u"2017-01-31"_qs, u"1,000.00"_qs,
                                    u"1,001.25"_qs, u"1,001.25"_qs, u"1"_qs, u"0"_qs}));
        // Each number stands under its header, at the right of the column.
        for (int column = 0; column < accounts->columnCount(); ++column)
            QCOMPARE(accounts->horizontalHeaderItem(column)->textAlignment(),
                     accounts->item(3, column)->textAlignment());
        QVERIFY(!accounts->horizontalHeader()->stretchLastSection());
        // Only the second load is taken out, and its two accounts go with it.
        window->UndoLastLoad();
        QCOMPARE(accounts->rowCount(), 2);
    }

    // A file of categories alone shows its list, and Convert writes it.
    void convertWritesCategoriesAsCsv()
    {
        auto window = Window({Checking});
        // Shown because the checks below ask isVisible, which is false for any control of a window
        // that is not shown.
        window->show();
        FChosenFiles = {CategoriesOnly};
        // Browse replaces the transactions loaded at the start. With none left, the window turns
        // to the categories by itself.
        window->BrowseAndLoad();
        QCOMPARE(window->ContentPage(), TColumnSet::Categories);
        auto* categories = Find<TListView>(*window, u"lvCategories"_qs);
        QVERIFY(categories->isVisible());
        QVERIFY(!Find<TListView>(*window, u"lvImport"_qs)->isVisible());
        QCOMPARE(categories->model()->rowCount(), FPresenter->Categories().Count());
        QVERIFY(categories->model()->rowCount() > 0);
        // There is no report for a category list, so Print is disabled and CSV is the only type
        // the save dialog offers.
        QVERIFY(!Find<QPushButton>(*window, u"btPrint"_qs)->isEnabled());
        QCOMPARE(Find<QLabel>(*window, u"laStatus"_qs)->text(),
                 u"The file is loaded, but no bank or credit card transactions are found."_qs);
        FSaveAs = FFolder->filePath(u"categories.csv"_qs);
        window->Convert();
        // A category list is no report: the proposed name is a CSV file's.
        QCOMPARE(FSaveRequests[0].FileName, ChangeExtOf(CategoriesOnly, u".csv"_qs));
        QCOMPARE(FSaveRequests[0].Filter, u"CSV (*.csv)"_qs);
        QVERIFY(QFile::exists(FSaveAs));
        QCOMPARE(FOpened, QStringList{FSaveAs});
    }

    // Window events run during a load: what they ask for must not change the lists under the
    // reader, and a close waits for the load to end.
    void commandsWaitForTheRunningLoad()
    {
        quint32 now = 1'000'000;
        // Each reading of the clock moves it by 20 ms, so even a short load seems long enough for
        // the loading code to let window events run in between.
        TfmImportLoading::SetClock([&now] { return now += 20; });
        auto window = Window({Checking});
        window->show();
        auto* edit = Find<QLineEdit>(*window, u"edFileName"_qs);
        bool ranDuringLoad = false;
        // Waits in the event queue until the load handles events, and so runs in the middle of it.
        // The three commands are the ones that could change the lists or end the window.
        QTimer::singleShot(0, window.get(), [&] {
            ranDuringLoad = window->IsLoading();
            Find<QAction>(*window, u"UndoLastLoad1"_qs)->trigger();
            window->BrowseAndLoad();
            window->close();
        });
        edit->setText(Splits);
        QTest::keyClick(edit, Qt::Key_Return);
        // The clock function refers to the local variable above, so it is taken away before the
        // test goes on.
        TfmImportLoading::SetClock({});
        QVERIFY(ranDuringLoad);
        // Browse was refused without asking for a file, and the undo took nothing out, as the two
        // loaded files show.
        QVERIFY(FOpenRequests.isEmpty());
        QCOMPARE(LoadedFiles(), (QStringList{Checking, Splits}));
        // The close was not lost but put off: the window is still there right after the load and
        // goes away when events run next.
        QVERIFY(window->isVisible());
        QCoreApplication::processEvents();
        QVERIFY(!window->isVisible());
        // The delayed close is a complete one, with the settings written as usual.
        QVERIFY(FStorage->ValueStored(SettingsKey::FormWidth));
    }

    // Cancel and Escape on the loading dialog stop the reader, and the table is as it was
    // before that load.
    void cancelAndEscapeStopTheLoad_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Escape") << true;
    }

    void cancelAndEscapeStopTheLoad()
    {
        QFETCH(bool, escape);
        quint32 now = 1'000'000;
        // Every check of the dialog comes after its interval: it shows at once.
        TfmImportLoading::SetClock([&now] { return now += 600; });
        auto window = Window({Checking});
        window->show();
        bool answered = false;
        QTimer press;
        // Polls for the dialog, since it appears from within the load. The window is the context
        // object, so the function is not called after the window is gone.
        connect(&press, &QTimer::timeout, window.get(), [&] {
            TfmImportLoading* dialog = TfmImportLoading::Current();
            // The timer goes on firing after the answer; the flag keeps a second key or click from
            // being sent while the load is ending.
            if (answered || !dialog || !dialog->isVisible())
                return;
            answered = true;
            if (escape)
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                Find<QPushButton>(*window, u"btCancel"_qs)->click();
        });
        press.start(0);
        auto* edit = Find<QLineEdit>(*window, u"edFileName"_qs);
        edit->setText(Splits);
        QTest::keyClick(edit, Qt::Key_Return);
        TfmImportLoading::SetClock({});
        // Makes sure that the dialog really appeared. Without this check the failure would look
        // like a load that was not stopped.
        QVERIFY(answered);
        // Nothing remains of the cancelled file, neither rows nor an entry among the loads, and
        // the three rows from before are kept.
        QCOMPARE(Rows(*window), 3);
        QCOMPARE(LoadedFiles(), QStringList{Checking});
    }

    void theWheelScrollsTheListTheMouseWasLastOver()
    {
        // 3 + 6 + 4 + 3 = 16 rows in a low window, so that the list has something to scroll.
        auto window = Window({Checking, Splits, CreditCard, Checking});
        window->resize(600, 260);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        auto* list = Find<TListView>(*window, u"lvImport"_qs);
        auto* edit = Find<QLineEdit>(*window, u"edFileName"_qs);
        QVERIFY(list->verticalScrollBar()->maximum() > 2);
        // The wheel event goes to the file box, which has no use for it; the window has to pass it
        // on to the list. A positive delta turns the wheel up.
        const auto turn = [&](int delta) {
            QWheelEvent wheel(QPointF(5, 5), edit->mapToGlobal(QPointF(5, 5)), QPoint(),
                              QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            QCoreApplication::sendEvent(edit, &wheel);
        };
        // Not over any list yet: the wheel goes its usual way.
        turn(-120);
        QCOMPARE(list->verticalScrollBar()->value(), 0);
        QMouseEvent move(QEvent::MouseMove, QPointF(20, 20),
                         list->viewport()->mapToGlobal(QPointF(20, 20)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &move);
        // One notch of 120 moves the list by one row: 1 + 2 = 3 after these two turns, and one
        // back gives 2.
        turn(-120);
        turn(-240);
        QCOMPARE(list->verticalScrollBar()->value(), 3);
        turn(120);
        QCOMPARE(list->verticalScrollBar()->value(), 2);
    }

    void droppedFilesLoadOnTop()
    {
        auto window = Window({Checking});
        auto* data = new QMimeData;
        window->show();
        // A folder is dropped along with the file. It is passed over and does not spoil the load:
        // the rows are those of the file alone.
        data->setUrls({QUrl::fromLocalFile(Splits), QUrl::fromLocalFile(FFolder->path())});
        // A drop only follows an accepted enter event, so both are sent in that order and with the
        // same data.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window.get(), &drop);
        QVERIFY(drop.isAccepted());
        // Lets anything the drop left for the event loop finish before the rows are counted.
        QCoreApplication::processEvents();
        QCOMPARE(Rows(*window), 3 + 6);
        QCOMPARE(Find<QLineEdit>(*window, u"edFileName"_qs)->text(), Splits);
        QVERIFY(FOpenRequests.isEmpty());
        // The events only point to the data and do not own it, so it is deleted here, after both
        // have used it.
        delete data;
    }

private:
    // Cuts at the last dot of the whole path, so the name has to have an extension; otherwise a
    // dot in a folder's name would be taken for one.
    static QString ChangeExtOf(const QString& name, const QString& extension)
    {
        return name.left(name.lastIndexOf(u'.')) + extension;
    }
};

QTEST_MAIN(TestMainWindow)
#include "TestMainWindow.moc"
