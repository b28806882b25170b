// The three writers over lists loaded as the window loads them: header, checked rows only,
// in the order the list shows, compared byte for byte.
#include "model/ParsedAccount.h"
#include "output/CsvExport.h"
#include "presentation/FilePresenter.h"
#include "recognize/RegionalSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QString Data(const QString& name)
{
    return QStringLiteral(RAVELLE_TEST_DATA "/") + name;
}

QByteArray Contents(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Uncheck(TItemListModel& list, std::initializer_list<int> rows)
{
    for (int row : rows)
        QVERIFY(list.setData(list.index(row, 0), Qt::Unchecked, Qt::CheckStateRole));
}

} // namespace

class TestCsvExport : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TParsedFilePresenter> FPresenter;
    QTemporaryDir FDir;

    QString Output() const { return FDir.filePath(u"out.csv"_qs); }

private slots:
    void init()
    {
        TRegionalSettings::SetCurrent(TRegionalSettings{});
        FPresenter = std::make_unique<TParsedFilePresenter>();
        FPresenter->Init({});
    }

    void cleanup()
    {
        FPresenter.reset();
        while (ParsedAccountList::Count() > 0)
            delete ParsedAccountList::Accounts().last();
    }

    // Unchecked rows are left out wherever they stand: first, in the middle, last.
    void transactionsSkipUncheckedRows()
    {
        FPresenter->ShowFile(Data(u"ofx/two-statements.ofx"_qs), QString(), 0);
        FPresenter->ShowFile(Data(u"ofx/checking-sgml.ofx"_qs), QString(), 0);
        TItemListModel& list = FPresenter->Transactions();
        QCOMPARE(list.Count(), 6);
        Uncheck(list, {0, 2, 5});
        QVERIFY(SaveCSVFile(Output(), list, FPresenter->Columns(), {}));
        QCOMPARE(Contents(Output()), Contents(Data(u"csv/transactions-checked.csv"_qs)));
    }

    void categories()
    {
        FPresenter->ShowFile(Data(u"qif/categories.qif"_qs), QString(), 0);
        TItemListModel& list = FPresenter->Categories();
        QCOMPARE(list.Count(), 3);
        Uncheck(list, {1});
        // The R prefix belongs to transactions; a category list never gets it.
        QVERIFY(SaveCSVFileCategories(Output(), list, FPresenter->Columns(),
                                      {.AddRToReferences = true}));
        QCOMPARE(Contents(Output()), Contents(Data(u"csv/categories-checked.csv"_qs)));
    }

    // In the order the list shows: sorted by payee, descending.
    void memorized()
    {
        FPresenter->ShowFile(Data(u"qif/memorized.qif"_qs), QString(), 0);
        TItemListModel& list = FPresenter->Memorized();
        QCOMPARE(list.Count(), 5);
        list.sort(FPresenter->Columns().ColumnPosition(TMemorizedColumn::Payee),
                  Qt::DescendingOrder);
        Uncheck(list, {4});
        QVERIFY(SaveCSVFileMemorized(Output(), list, FPresenter->Columns(), {}));
        QCOMPARE(Contents(Output()), Contents(Data(u"csv/memorized-checked.csv"_qs)));
    }

    void nothingCheckedGivesTheHeaderAlone()
    {
        FPresenter->ShowFile(Data(u"qif/memorized.qif"_qs), QString(), 0);
        TItemListModel& list = FPresenter->Memorized();
        Uncheck(list, {0, 1, 2, 3, 4});
        QVERIFY(SaveCSVFileMemorized(Output(), list, FPresenter->Columns(), {}));
        QCOMPARE(Contents(Output()), QByteArray("Row,Payee,Memo,Amount,Type\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestCsvExport)
#include "TestCsvExport.moc"
