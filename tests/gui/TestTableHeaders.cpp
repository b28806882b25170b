// The transactions table's headers stand over their own columns, on screen and in the model,
// whatever the user did before: loads on top and anew, undo, a file taken out, columns moved
// and hidden, another language, the view scrolled to its last column.
#include "gui/LanguageMenu.h"
#include "gui/ListView.h"
#include "gui/MainWindow.h"
#include "model/ParsedAccount.h"
#include "platform/MessageBoxSink.h"
#include "presentation/FilePresenter.h"
#include "settings/Storage.h"
#include "support/QuietWindow.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <functional>
#include <memory>

namespace {

// The test drives a real main window through lists of named user steps. After each step it
// compares the table's headers with the cells below them, and the pixels on the screen with a
// fresh paint. A data row is a string of step names; the test body splits it and looks each name
// up in a table of lambdas. Window and checks share one presenter, so the expected texts come from
// the data the window was given. Folder, storage and presenter are made anew for each row, and the
// accounts left by the loads are deleted after it.
QString Fixture(const QString& name)
{
    // The macro must expand to a string literal, because it is joined to "/" at compile time.
    return QStringLiteral(RAVELLE_TEST_DATA "/") + name;
}

const QString Checking = Fixture(u"ofx/checking-sgml.ofx"_qs);
const QString Splits = Fixture(u"qif/bank-splits.qif"_qs);
const QString CreditCard = Fixture(u"qif/ccard-accounts.qif"_qs);
const QString Investment = Fixture(u"ofx/investment-seclist.ofx"_qs);

} // namespace

class TestTableHeaders : public QObject
{
    Q_OBJECT

private:
    // Declared before the storage, so the folder with the settings file is destroyed after it.
    std::unique_ptr<QTemporaryDir> FFolder;
    std::unique_ptr<TStorage> FStorage;
    std::unique_ptr<TParsedFilePresenter> FPresenter;
    // The answer of the replaced file dialog. The lambda in Window() reads it when the dialog is
    // asked for, so a step sets it just before it browses.
    QStringList FChosenFiles;

    // Builds the main window on the current presenter and storage. The caller holds it in a local
    // variable, so it is gone before cleanup() drops the presenter.
    std::unique_ptr<TfmMain> Window(const QStringList& files)
    {
        TWindowServices services = QuietWindowServices();
        services.OpenFiles = [this](QWidget*, const TFileDialogRequest&) { return FChosenFiles; };
        auto window = std::make_unique<TfmMain>(*FPresenter, *FStorage, TProductInfo{}, services,
                                                QuietMainCommands(), files);
        QCoreApplication::processEvents();
        return window;
    }

    // What the screen shows of the view, as it was painted bit by bit, and the view painted
    // afresh: a part that was not painted again after a change shows as a difference.
    static void CompareScreenWithFreshPaint(TListView& view, const char* step)
    {
        // Pending repaints have to reach the window system before the screen is read, hence the
        // short wait with events handled on both sides of it.
        QCoreApplication::processEvents();
        QTest::qWait(20);
        QCoreApplication::processEvents();
        QWidget* window = view.window();
        // grabWindow() counts from the window's corner, not the view's.
        const QPoint topLeft = view.mapTo(window, QPoint(0, 0));
        const QImage screen =
            window->screen()
                ->grabWindow(window->winId(), topLeft.x(), topLeft.y(), view.width(), view.height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        // grab() makes the view paint itself again. Both images get the same format because
        // QImage's comparison fails on differing formats even where the colours agree.
        const QImage fresh = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY2(screen == fresh, step);
    }

    // Each shown header over the cells of its own column: the header names the column whose
    // texts the cells below it hold.
    void CompareHeadersWithCells(TListView& view, const char* step)
    {
        const QHeaderView* header = view.horizontalHeader();
        const QAbstractItemModel* model = view.model();
        // Without a transaction Texts() gives the column names, with one it gives that row's texts
        // in the same order. A header's position in the first list therefore picks the expected
        // cell from the second. The names are read anew on each call, so they follow a change of
        // language.
        const QStringList headers = FPresenter->Columns().Texts<TColumnSet::Transactions>(nullptr);
        for (int visual = 0; visual < header->count(); ++visual) {
            // Visual places change when a column is moved, logical indexes do not. After "move"
            // the amount stands at visual place 1, yet its cells are still found under its own
            // logical index.
            const int column = header->logicalIndex(visual);
            if (header->isSectionHidden(column))
                continue;
            const QString shown = model->headerData(column, Qt::Horizontal).toString();
            const qsizetype position = headers.indexOf(shown);
            // An unknown header gives -1, which must not be used as an index into the cells.
            QVERIFY2(position >= 0, step);
            // Model row and presenter item are paired by number, so both must keep the same order,
            // also after sorting. With no rows just the header names are checked.
            for (int row = 0; row < model->rowCount(); ++row) {
                const QStringList cells = FPresenter->Columns().Texts<TColumnSet::Transactions>(
                    FPresenter->Transactions().Item(row).Transaction());
                QCOMPARE(model->index(row, column).data().toString(), cells[position]);
            }
        }
    }

private slots:
    // Qt Test calls this before each data row, so no row sees settings or files from the one
    // before.
    void init()
    {
        FFolder = std::make_unique<QTemporaryDir>();
        FStorage = std::make_unique<TStorage>();
        FStorage->AssignFile(FFolder->filePath(u"Ravelle.ini"_qs));
        FPresenter = std::make_unique<TParsedFilePresenter>();
        FChosenFiles.clear();
        // Message boxes are answered at once, since nobody is there to click them.
        SetMessageBoxSink([](const QString&, int, const QString&) { return IDOK; });
    }

    void cleanup()
    {
        SetMessageBoxSink({});
        FPresenter.reset();
        // The loop ends because deleting an account takes it out of the list.
        while (ParsedAccountList::Count() > 0)
            delete ParsedAccountList::Accounts().last();
    }

    // Each step is one thing a user does; after each, every header stands over its column,
    // in the model and on the screen.
    void headersStayOverTheirColumns_data()
    {
        QTest::addColumn<QStringList>("steps");
        // Steps are split at single blanks, so a step's name uses hyphens and holds no blank.
        const auto row = [](const char* name, const QString& steps) {
            QTest::newRow(name) << steps.split(u' ');
        };
        row("scrolled to the end, then one file anew", u"load-several click end browse-one"_qs);
        row("scrolled, sorted, one file on top", u"load-several end sort-amount load-one"_qs);
        row("moved and hidden, undo, load", u"load-several move hide end undo load-one"_qs);
        row("language, then one file anew", u"load-several end german browse-one english"_qs);
        row("a file taken out while scrolled", u"load-several end remove-first home load-one"_qs);
        row("hidden then shown while scrolled", u"load-several end hide show browse-one end"_qs);
        row("days shown, then undo", u"load-several end days undo no-days"_qs);
    }

    void headersStayOverTheirColumns()
    {
        QFETCH(QStringList, steps);
        auto window = Window({});
        window->resize(640, 400);
        window->show();
        // Pixels can be read from the screen once the window is really shown there.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        auto* view = window->findChild<TListView*>(u"lvImport"_qs);
        auto* language = window->findChild<TLanguageMenu*>(u"mnLanguage"_qs);
        auto* first = window->findChild<QLineEdit*>(u"edFirstDay"_qs);
        QHeaderView* header = view->horizontalHeader();
        // Both are logical columns, so they stay right after the columns are moved.
        const int amount = TColumnSets::Position(TTransactionColumn::Amount);
        const int payee = TColumnSets::Position(TTransactionColumn::Payee);
        // The lambdas capture locals by reference, which holds because they run within this
        // function.
        const QHash<QString, std::function<void()>> actions{
            {u"load-several"_qs,
             [&] {
                 window->LoadDroppedFiles({Checking, Splits, CreditCard});
             }},
            {u"load-one"_qs, [&] { window->LoadDroppedFiles({Investment}); }},
            {u"browse-one"_qs,
             [&] {
                 FChosenFiles = {Checking};
                 window->BrowseAndLoad();
             }},
            {u"click"_qs,
             [&] { QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(40, 30)); }},
            {u"end"_qs,
             [&] {
                 view->setFocus();
                 QTest::keyClick(view, Qt::Key_End);
             }},
            {u"home"_qs, [&] { QTest::keyClick(view, Qt::Key_Home); }},
            {u"sort-amount"_qs,
             [&] {
                 // The position includes the scroll offset; five pixels further in, the click
                 // falls inside the section and not on its edge.
                 QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                                   QPoint(header->sectionViewportPosition(amount) + 5, 5));
             }},
            {u"move"_qs, [&] { header->moveSection(header->visualIndex(amount), 1); }},
            {u"hide"_qs, [&] { header->hideSection(payee); }},
            {u"show"_qs, [&] { header->showSection(payee); }},
            {u"undo"_qs, [&] { window->UndoLastLoad(); }},
            {u"remove-first"_qs,
             [&] {
                 auto* files = window->findChild<QMenu*>(u"mnLoadedFiles"_qs);
                 // The menu is not opened here, so its signal is sent by hand before its entries
                 // are read.
                 emit files->aboutToShow();
                 files->actions().first()->menu()->actions().first()->trigger();
             }},
            {u"german"_qs, [&] { language->ChooseLanguage(u"de"_qs); }},
            {u"english"_qs, [&] { language->ChooseLanguage(u"en"_qs); }},
            {u"days"_qs,
             [&] {
                 // setText() does not send editingFinished(), so the step sends it as the end of
                 // typing would.
                 first->setText(u"2017-03-05"_qs);
                 emit first->editingFinished();
             }},
            {u"no-days"_qs,
             [&] {
                 first->clear();
                 emit first->editingFinished();
             }},
        };
        for (const QString& step : steps) {
            // A misspelt step stops here; otherwise the lookup would yield an empty function, and
            // calling that throws.
            QVERIFY2(actions.contains(step), qPrintable(step));
            actions[step]();
            // Kept in a variable because both checks receive a pointer into it.
            const QByteArray name = step.toUtf8();
            CompareHeadersWithCells(*view, name.constData());
            CompareScreenWithFreshPaint(*view, name.constData());
        }
    }
};

QTEST_MAIN(TestTableHeaders)
#include "TestTableHeaders.moc"
