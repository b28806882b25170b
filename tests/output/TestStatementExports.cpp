// The formats of statements and ledgers (JSON, QIF, OFX, journals) written from a small list
// of our own: two statement files with four accounts between them (a bank account and a
// credit card in EUR, a QIF bank account with a split and a non-ASCII payee, a brokerage
// account), byte for byte; what the program reads back from its own QIF and OFX; the IDs that
// stay the same from one conversion to the next.
#include "model/ParsedAccount.h"
#include "model/ParsedTransaction.h"
#include "presentation/AccountSummary.h"
#include "output/Export.h"
#include "output/ExportFormats.h"
#include "output/ExportValues.h"
#include "presentation/FilePresenter.h"
#include "support/Fixture.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QByteArray Contents(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The facts of each row that a format keeps; a split part's amount is its own.
QStringList Facts(const TItemListModel& list, bool withMemo = true)
{
    QStringList facts;
    for (int row = 0; row < list.Count(); ++row) {
        const TParsedTransaction& T = *list.Item(row).Transaction();
        QString amount;
        AppendMoney(amount, T.SplitPart() ? T.SplitAmount() : T.Amount());
        QString date;
        AppendIsoDate(date, T.Date());
        facts << QStringList{date, amount, T.Payee(), withMemo ? T.Memo() : QString(), T.CheckNum()}
                     .join(u'|');
    }
    return facts;
}

// What an OFX file keeps of a transaction: NAME holds 32 characters of the payee.
QString OfxFacts(const TParsedTransaction& T)
{
    QString facts;
    AppendIsoDate(facts, T.Date());
    facts += u'|';
    AppendMoney(facts, T.Amount());
    return facts + u'|' + T.Payee().left(32).trimmed() + u'|' + T.CheckNum();
}

} // namespace

Q_DECLARE_METATYPE(TExportFormat)

class TestStatementExports : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir FDir;
    std::unique_ptr<TScopedAccounts> FAccounts;
    std::unique_ptr<TParsedFilePresenter> FPresenter;
    // OFX names the time of writing.
    std::unique_ptr<TScopedClock> FClock;

    QString Output(const QString& name) const { return FDir.filePath(name); }

    // Names relative to tests/data, so that the files named in the output are the same on
    // every machine.
    static std::unique_ptr<TParsedFilePresenter> Loaded(const QStringList& files)
    {
        auto presenter = std::make_unique<TParsedFilePresenter>();
        presenter->LoadFiles(files);
        return presenter;
    }

    QString Write(TExportFormat format, const QString& name)
    {
        const QString file = Output(name);
        const TExportResult result = ExportList(*FPresenter, {.Format = format, .FileName = file});
        if (!result.Written)
            qFatal("not written: %s", qPrintable(result.Message));
        return file;
    }

private slots:
    void initTestCase() { QVERIFY(QDir::setCurrent(QStringLiteral(RAVELLE_TEST_DATA))); }

    void init()
    {
        FAccounts = std::make_unique<TScopedAccounts>();
        FClock =
            std::make_unique<TScopedClock>(QDateTime(QDate(2017, 2, 1), QTime(9, 30), Qt::UTC));
        FPresenter = Loaded({u"export/statement.ofx"_qs, u"export/mixed.qif"_qs});
        QCOMPARE(FPresenter->Transactions().Count(), 13);
    }

    void cleanup()
    {
        FPresenter.reset();
        FClock.reset();
        FAccounts.reset();
    }

    void decimals_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("minDecimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("money") << -87.42 << 2 << u"-87.42"_qs;
        QTest::newRow("the noise of a sum goes") << 0.1 + 0.2 << 0 << u"0.3"_qs;
        QTest::newRow("a running balance") << 1234.5600000000004 << 2 << u"1234.56"_qs;
        QTest::newRow("whole money") << -100.0 << 2 << u"-100.00"_qs;
        QTest::newRow("a share price") << 12.5 << 0 << u"12.5"_qs;
        QTest::newRow("zero has no sign") << -0.000000000000001 << 2 << u"0.00"_qs;
        QTest::newRow("large, no exponent") << 1e15 << 0 << u"1000000000000000"_qs;
        QTest::newRow("small, no exponent") << 0.0001 << 0 << u"0.0001"_qs;
    }

    void decimals()
    {
        QFETCH(double, value);
        QFETCH(int, minDecimals);
        QFETCH(QString, text);
        QString out;
        AppendDecimal(out, value, minDecimals);
        QCOMPARE(out, text);
    }

    // What the Accounts sheet and the statements of the formats say of each account.
    void accountsOfTheRows()
    {
        QStringList accounts;
        for (const TAccountSummary& summary :
             SummarizeAccounts(FPresenter->Transactions(), TSummarizedRows::Checked)) {
            QString first, last;
            AppendIsoDate(first, summary.FirstDate);
            AppendIsoDate(last, summary.LastDate);
            QString balance;
            if (summary.HasLedgerBalance)
                AppendMoney(balance, summary.LedgerBalance);
            accounts << QStringList{summary.FileName,
                                    summary.Name,
                                    summary.AccountType,
                                    QString::number(summary.Kind),
                                    summary.Currency,
                                    QString::number(summary.Rows.size()),
                                    first,
                                    last,
                                    balance}
                            .join(u'|');
        }
        QCOMPARE(accounts,
                 QStringList({
                     u"statement.ofx|CHK1|CHECKING|1|EUR|3|2017-01-04|2017-01-15|2162.58"_qs,
                     u"statement.ofx|4111-0005|Credit Card|2|EUR|4|2017-01-10|2017-01-20|"
                     u"-120.00"_qs,
                     u"mixed.qif|Everyday Checking|Bank|1||5|2017-01-03|2017-01-09|"_qs,
                     u"mixed.qif|Brokerage|Invst|4||1|2017-01-10|2017-01-10|"_qs,
                 }));
    }

    // Files made by the writers and checked by hand, and by the programs that read them
    // (tests/app/TestPeerReaders.cpp): export/expected.EXTENSION for every format of the
    // table but the report (read through its text), the workbook (a zip file, read by a
    // peer) and CSV (fixtures of its own in csv/ and cli/).
    void writesTheFile_data()
    {
        QTest::addColumn<TExportFormat>("format");
        QTest::addColumn<QString>("expected");
        for (const TExportFormatInfo& info : ExportFormats()) {
            using enum TExportFormat;
            if (info.Format == Pdf || info.Format == Xlsx || info.Format == Csv)
                continue;
            const QString extension = info.Extension.toString();
            QTest::newRow(qPrintable(extension))
                << info.Format << u"export/expected."_qs + extension;
        }
    }

    void writesTheFile()
    {
        QFETCH(TExportFormat, format);
        QFETCH(QString, expected);
        COMPARE_WITH_FIXTURE(Contents(Write(format, QFileInfo(expected).fileName())), expected);
    }

    // Running balances are exact sums: added as doubles, these six amounts made the JSON
    // say -16597270413.8501 where the balance is -16597270413.85.
    void balancesAreExactSums()
    {
        FPresenter = Loaded({u"qif/balance-noise.qif"_qs});
        COMPARE_WITH_FIXTURE(Contents(Write(TExportFormat::Json, u"balance-noise.json"_qs)),
                             u"export/balance-noise.json"_qs);
    }

    // The unchecked rows stay out, and so do accounts that only they hold.
    void writesTheCheckedRowsAlone()
    {
        TItemListModel& list = FPresenter->Transactions();
        for (int row = 0; row < list.Count(); ++row)
            list.Item(row).SetChecked(list.Item(row).Transaction()->Payee() == u"Refund"_qs);
        const QByteArray json = Contents(Write(TExportFormat::Json, u"checked.json"_qs));
        QCOMPARE(json.count("\"date\""), 1);
        QVERIFY(json.contains("\"payee\":\"Refund\""));
        QCOMPARE(json.count("\"account\""), 1);
    }

    // Dates, amounts, payees, memos and check numbers come back as they went, split parts
    // with their own amounts.
    void readsItsOwnQifBack()
    {
        const QStringList written = Facts(FPresenter->Transactions());
        const QString file = Write(TExportFormat::Qif, u"back.qif"_qs);
        const auto back = Loaded({file});
        QCOMPARE(Facts(back->Transactions()), written);
    }

    // Every transaction of the bank and card accounts (a split with its parent's amount),
    // with its FITID; a payee longer than NAME holds goes on in MEMO.
    void readsItsOwnOfxBack()
    {
        QStringList written;
        const TItemListModel& list = FPresenter->Transactions();
        for (int row = 0; row < list.Count(); ++row) {
            const TParsedTransaction& T = *list.Item(row).Transaction();
            if (!T.SplitPart() && T.AccountType() != AccountKind::Investment)
                written << OfxFacts(T);
        }
        const auto back = Loaded({Write(TExportFormat::Ofx, u"back.ofx"_qs)});
        const TItemListModel& read = back->Transactions();
        QStringList facts;
        for (int row = 0; row < read.Count(); ++row)
            facts << OfxFacts(*read.Item(row).Transaction());
        written.sort();
        facts.sort();
        QCOMPARE(facts, written);
        QCOMPARE(read.Item(0).Transaction()->Reference(), u"F-1001"_qs);
        QCOMPARE(read.Item(1).Transaction()->Memo(), u"vices February rent"_qs);
        QCOMPARE(read.Item(0).Transaction()->Account()->Currency(), u"EUR"_qs);
        QCOMPARE(read.Item(0).Transaction()->Account()->RawBalance(), u"2162.58"_qs);
    }

    // Texts that look like markup, or like the references that escape it, come back from the
    // program's own OFX file as they went in.
    void hostileTextsComeBackFromOfx_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("markup characters") << u"A < B & C > D"_qs;
        QTest::newRow("a reference as text") << u"&amp; &lt;b&gt; &#10; &#x41;"_qs;
        QTest::newRow("a tag") << u"<MEMO>x</MEMO><STMTTRN>"_qs;
        QTest::newRow("a CDATA section") << u"<![CDATA[&]]> ]]>"_qs;
        QTest::newRow("a comment") << u"<!-- & -->"_qs;
        QTest::newRow("quotes") << u"Joe's \"Diner\""_qs;
        QTest::newRow("bare ampersands") << u"PG&E R&&D &"_qs;
        QTest::newRow("not ASCII") << u"Caf\u00e9 \U0001F600 &"_qs;
    }

    void hostileTextsComeBackFromOfx()
    {
        QFETCH(QString, text);
        TParsedTransaction& written = *FPresenter->Transactions().Item(0).Transaction();
        written.SetPayee(text);
        written.SetMemo(u"memo "_qs + text);
        written.SetReference(u"ID"_qs + text);
        const auto back = Loaded({Write(TExportFormat::Ofx, u"hostile.ofx"_qs)});
        const TParsedTransaction& read = *back->Transactions().Item(0).Transaction();
        QCOMPARE(read.Payee(), text);
        QCOMPARE(read.Memo(), u"memo "_qs + text);
        QCOMPARE(read.Reference(), u"ID"_qs + text);
    }

    // A transaction without the file's ID gets one of its own facts; the second of two alike
    // gets another, and converting again gives the same.
    void idsStayTheSame()
    {
        const QByteArray first = Contents(Write(TExportFormat::Ofx, u"first.ofx"_qs));
        const auto again = Loaded({u"export/statement.ofx"_qs, u"export/mixed.qif"_qs});
        const TExportResult result = ExportList(
            *again, {.Format = TExportFormat::Ofx, .FileName = Output(u"second.ofx"_qs)});
        QCOMPARE(Contents(Output(u"second.ofx"_qs)), first);
        QVERIFY2(result.LeftOut.contains(u"Brokerage"_qs), qPrintable(result.LeftOut));

        const auto back = Loaded({Output(u"first.ofx"_qs)});
        QStringList bus;
        for (int row = 0; row < back->Transactions().Count(); ++row) {
            const TParsedTransaction& T = *back->Transactions().Item(row).Transaction();
            if (T.Payee() == u"Bus fare"_qs)
                bus << T.Reference();
        }
        QCOMPARE(bus.size(), 2);
        QCOMPARE(bus[0].size(), 16);
        QCOMPARE(bus[1], bus[0] + u"-2"_qs);
    }

    // The CSV file's "R" before references is the file's: the next format gets the
    // statement's IDs.
    void csvPrefixStaysInTheCsvFile()
    {
        QVERIFY(ExportList(*FPresenter,
                           {.FileName = Output(u"r.csv"_qs), .Table = {.AddRToReferences = true}})
                    .Written);
        QVERIFY(Contents(Output(u"r.csv"_qs)).contains(",RF-1001,"));
        QVERIFY(Contents(Write(TExportFormat::Json, u"after.json"_qs))
                    .contains("\"fitid\":\"F-1001\""));
    }

    // A transaction without a date is never written on a made-up one: the formats that need
    // a date leave it out and say how many they left out; JSON leaves its date out. Beancount
    // opens its accounts on the first real date.
    void undatedTransactions_data()
    {
        QTest::addColumn<TExportFormat>("format");
        QTest::addColumn<bool>("leftOut");
        QTest::newRow("QIF") << TExportFormat::Qif << true;
        QTest::newRow("OFX") << TExportFormat::Ofx << true;
        QTest::newRow("journal") << TExportFormat::Journal << true;
        QTest::newRow("Beancount") << TExportFormat::Beancount << true;
        QTest::newRow("JSON") << TExportFormat::Json << false;
    }

    void undatedTransactions()
    {
        QFETCH(TExportFormat, format);
        QFETCH(bool, leftOut);
        for (const int row : {0, 2}) {
            TParsedTransaction& T = *FPresenter->Transactions().Item(row).Transaction();
            T.SetDate(0);
            T.SetPayee(u"Undated payee"_qs);
        }
        const QString file = Output(u"undated"_qs);
        const TExportResult result = ExportList(*FPresenter, {.Format = format, .FileName = file});
        QVERIFY(result.Written);
        const QByteArray text = Contents(file);
        QVERIFY2(!text.contains("1899"), text.constData());
        QCOMPARE(result.LeftOut.contains(u"2 transaction(s) without a date"_qs), leftOut);
        QCOMPARE(text.contains("Undated payee"), !leftOut);
    }

    // An account of one kind keeps what a record of another kind holds: a trade in a bank
    // account keeps its security, price, quantity and commission; a lone investment account
    // keeps its block and name.
    void qifKeepsEveryField_data()
    {
        QTest::addColumn<bool>("alone");
        QTest::newRow("a trade in a bank account") << false;
        QTest::newRow("an investment account alone") << true;
    }

    void qifKeepsEveryField()
    {
        QFETCH(bool, alone);
        TItemListModel& list = FPresenter->Transactions();
        TParsedTransaction* trade = nullptr;
        for (int row = 0; row < list.Count(); ++row) {
            TParsedTransaction& T = *list.Item(row).Transaction();
            const bool investment = T.AccountType() == AccountKind::Investment;
            list.Item(row).SetChecked(investment || !alone);
            if (!alone && T.Amount() == TMoney::Exactly(1500, 0))
                trade = &T;
        }
        if (trade) {
            trade->SetSecurityName(u"Beta Fund"_qs);
            trade->SetPrice(20.5);
            trade->SetQuantity(3);
            trade->SetCommission(1.25);
        }
        const auto back = Loaded({Write(TExportFormat::Qif, u"fields.qif"_qs)});
        QStringList read;
        for (int row = 0; row < back->Transactions().Count(); ++row) {
            const TParsedTransaction& T = *back->Transactions().Item(row).Transaction();
            if (!T.SecurityName().isEmpty()) {
                QString numbers;
                for (const double value : {T.Price(), T.Quantity(), T.Commission()}) {
                    numbers += u'|';
                    AppendDecimal(numbers, value);
                }
                read << T.Account()->AccountName() + u'|' + T.SecurityName() + numbers;
            }
        }
        const QStringList expected = alone ? QStringList{u"Brokerage|Acme Corp|12.5|10|4.95"_qs}
                                           : QStringList{u"CHK1|Beta Fund|20.5|3|1.25"_qs,
                                                         u"Brokerage|Acme Corp|12.5|10|4.95"_qs};
        QCOMPARE(read, expected);
    }

    // QIF's other assets and other liabilities keep their kind: their own types in QIF, a
    // liability's type in OFX, their sides of the balance in the journals.
    void otherAccountsKeepTheirKind_data()
    {
        QTest::addColumn<TExportFormat>("format");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("QIF") << TExportFormat::Qif
                             << QStringList{u"!Type:Oth A"_qs, u"!Type:Oth L"_qs};
        QTest::newRow("OFX") << TExportFormat::Ofx
                             << QStringList{u"<ACCTID>Mortgage</ACCTID>\n<ACCTTYPE>CREDITLINE"_qs};
        QTest::newRow("journal") << TExportFormat::Journal
                                 << QStringList{u"Assets:Other:House"_qs,
                                                u"Liabilities:Other:Mortgage"_qs};
        QTest::newRow("Beancount")
            << TExportFormat::Beancount
            << QStringList{u"open Assets:Other:House"_qs, u"open Liabilities:Other:Mortgage"_qs};
    }

    void otherAccountsKeepTheirKind()
    {
        QFETCH(TExportFormat, format);
        QFETCH(QStringList, expected);
        FPresenter = Loaded({u"qif/other-accounts.qif"_qs});
        const QString text = QString::fromUtf8(Contents(Write(format, u"other"_qs)));
        for (const QString& part : expected)
            QVERIFY2(text.contains(part), qPrintable(text));
    }
};

QTEST_GUILESS_MAIN(TestStatementExports)
#include "TestStatementExports.moc"
