// The statement report as a user reads it: the PDF's text, pages and word boxes.
#include "i18n/ColumnHeaderTexts.h"
#include "i18n/CorvaneTranslator.h"
#include "model/ParsedAccount.h"
#include "model/ParsedCategory.h"
#include "model/ParsedTransaction.h"
#include "platform/UserTexts.h"
#include "presentation/ColumnChoice.h"
#include "presentation/ColumnSets.h"
#include "presentation/ItemListModel.h"
#include "presentation/ParsedTransactionColumnNames.h"
#include "recognize/RegionalSettings.h"
#include "report/Report.h"
#include "report/ReportError.h"
#include "report/ReportPreview.h"
#include "report/TransactionPrinter.h"
#include "support/MoneyValues.h"
#include "support/PdfReader.h"

#include <QDir>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString Template = u"REP_PARSED_TRANSACTIONS"_qs;

struct TEntry
{
    QString Payee;
    double Amount = 0;
    double Balance = 0;
    QString Memo = {};
    QString CheckNum = {};
    bool Checked = true;
};

// A transactions list as the window shows it: rows that own their transactions, which
// belong to an account of the named file.
class TStatement
{
public:
    explicit TStatement(const QString& fileName = u"/home/user/statements/march.qfx"_qs)
        : FAccount(new TParsedAccount(fileName)) // the account list owns it
    {
    }

    TItemListModel& List() { return FList; }
    // The transactions added from now on are of another account, of this currency, number
    // and file.
    TParsedAccount* StartAccount(const QString& currency, const QString& number = {},
                                 const QString& fileName = {})
    {
        FAccount = new TParsedAccount(fileName.isEmpty() ? FAccount->FileName() : fileName);
        FAccount->SetCurrency(currency);
        FAccount->SetAccountID(number);
        return FAccount;
    }
    // The transactions added from now on are of that account.
    void ContinueAccount(TParsedAccount* account) { FAccount = account; }

    TParsedTransaction& Add(const TEntry& entry, int day = 1)
    {
        auto* T = new TParsedTransaction(FAccount);
        TDate date = 0;
        TryEncodeDateTime(2017, 3, day, 13, 0, 0, 0, date);
        T->SetDate(date);
        T->SetPayee(entry.Payee);
        T->SetMemo(entry.Memo);
        T->SetCheckNum(entry.CheckNum);
        T->SetAmount(Money(entry.Amount));
        T->SetBalance(Money(entry.Balance));
        FList.AddItem(TListItem(T));
        FList.Item(FList.Count() - 1).SetChecked(entry.Checked);
        return *T;
    }

private:
    TParsedAccount* FAccount;
    // Sorted by amount, so that a test can reorder the rows.
    TItemListModel FList{1, [](int) { return false; },
                         [](const TListItem& item, int) {
                             return TItemListModel::TSortKey::ByNumber(
                                 item.Transaction()->Amount().ToDouble());
                         }};
};

// Pages and words of a PDF with the page's text lines (blanks reduced).
struct TWrittenReport
{
    int Pages = 0;
    QStringList Lines; // every page's lines, one after the other
};

} // namespace

class TestTransactionPrinter : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir FDir;
    // The formats in force, as the window's settings give them.
    std::unique_ptr<TColumnSets> FColumns;

    QString Path(const QString& name) const { return FDir.filePath(name); }

    // Writes the list's report as the Convert command does and reads it back.
    TWrittenReport Convert(TItemListModel& list, const QString& name = u"report.pdf"_qs,
                           const TColumnChoice& choice = {})
    {
        TTransactionPrinter printer;
        printer.AddTransactions(printer.GetDataset(), list, *FColumns, choice);
        printer.PDF(Path(name), Template, QString(), printer.GetDataset());
        TWrittenReport report;
        report.Pages = PdfReader::PageCount(Path(name));
        for (int page = 1; page <= report.Pages; ++page)
            report.Lines += PdfReader::Lines(Path(name), page);
        return report;
    }

    // The first line that holds a match of the pattern, or -1.
    static int IndexOf(const QStringList& lines, const QString& pattern)
    {
        const QRegularExpression expression(pattern);
        for (int i = 0; i < lines.size(); ++i) {
            if (expression.match(lines[i]).hasMatch())
                return i;
        }
        return -1;
    }

private slots:
    void init()
    {
        FColumns = std::make_unique<TColumnSets>();
        FColumns->SetDateFormat(u"YYYY-MM-DD"_qs);
    }
    void cleanup() { TRegionalSettings::SetCurrent(TRegionalSettings{}); }

    // Three checked transactions of 10.00 in, 5.50 out and 2.25 out.
    void footerCountsAndTotals()
    {
        TStatement statement;
        statement.Add({u"Payroll"_qs, 10, 10, u"March salary"_qs});
        statement.Add({u"Grocer"_qs, -5.5, 4.5, u"Weekly shop"_qs, u"1001"_qs}, 2);
        statement.Add({u"Bakery"_qs, -2.25, 0}, 3);
        const TWrittenReport report = Convert(statement.List());

        QCOMPARE(report.Pages, 1);
        const QStringList& lines = report.Lines;
        QVERIFY2(IndexOf(lines, u"^Transactions \\d"_qs) == 0, qPrintable(lines.join(u'\n')));
        QCOMPARE(lines[1], u"/home/user/statements/march.qfx"_qs);
        QCOMPARE(lines[2], u"Date Payee Check # In Out Balance"_qs);
        QCOMPARE(lines[3], u"Memo"_qs);
        // An account without a number is told apart by its file.
        QCOMPARE(lines[4], u"Account /home/user/statements/march.qfx"_qs);
        // A deposit shows under In with an empty Out cell; a zero balance shows 0.00.
        QCOMPARE(lines[5], u"2017-03-01 Payroll 10.00 10.00"_qs);
        QCOMPARE(lines[6], u"March salary"_qs);
        QCOMPARE(lines[7], u"2017-03-02 Grocer 1001 5.50 4.50"_qs);
        QCOMPARE(lines[8], u"Weekly shop"_qs);
        QCOMPARE(lines[9], u"2017-03-03 Bakery 2.25 0.00"_qs);
        QCOMPARE(lines[10], u"3 transaction(s) Total: 10.00 7.75"_qs);
        QCOMPARE(lines[11], u"Page 1 of 1"_qs);
        QCOMPARE(lines.size(), 12);
    }

    // The rows of each account stand together under the account's header line, in the order
    // the accounts first show, with their own totals: the Balance column runs on within an
    // account only, and amounts of different currencies are never added together. A split
    // part shows no balance of its own.
    void rowsAreGroupedByAccount()
    {
        TStatement statement;
        TParsedAccount* cad = statement.StartAccount(u"CAD"_qs, u"111-222"_qs);
        statement.Add({u"Payroll"_qs, 100, 100});
        TParsedAccount* usd =
            statement.StartAccount(u"USD"_qs, u"333-444"_qs, u"/home/user/statements/usd.qfx"_qs);
        statement.Add({u"Bookshop"_qs, -12.5, -12.5}, 3);
        statement.ContinueAccount(cad);
        statement.Add({u"Grocer"_qs, -30, 70}, 2);
        statement.ContinueAccount(usd);
        TParsedTransaction& part = statement.Add({u"Bookshop"_qs, -5, 0}, 3);
        part.SetSplitPart(true);
        // A file that names no currency (QIF) totals under the plain caption.
        statement.StartAccount(QString(), u"Cash"_qs, u"/home/user/statements/march.qfx"_qs);
        statement.Add({u"Kiosk"_qs, -4, -4}, 4);
        const QStringList lines = Convert(statement.List()).Lines.mid(4);
        QCOMPARE(lines, (QStringList{
                            u"Account 111-222 · CAD · /home/user/statements/march.qfx"_qs,
                            u"2017-03-01 Payroll 100.00 100.00"_qs,
                            u"2017-03-02 Grocer 30.00 70.00"_qs,
                            u"2 transaction(s) Total CAD: 100.00 30.00"_qs,
                            u"Account 333-444 · USD · /home/user/statements/usd.qfx"_qs,
                            u"2017-03-03 Bookshop 12.50 -12.50"_qs,
                            u"2017-03-03 Bookshop 5.00"_qs,
                            u"2 transaction(s) Total USD: 17.50"_qs,
                            u"Account Cash · /home/user/statements/march.qfx"_qs,
                            u"2017-03-04 Kiosk 4.00 -4.00"_qs,
                            u"1 transaction(s) Total: 4.00"_qs,
                            u"Page 1 of 1"_qs,
                        }));
    }

    // Totals read as the amounts above them, in the number format and with the separators in
    // force.
    void totalsReadAsTheAmounts_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QChar>("decimal");
        QTest::addColumn<QChar>("thousands");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("total");
        QTest::newRow("built-in") << u",0.00;-,0.00"_qs << QChar(u'.') << QChar(u',')
                                  << u"2017-03-01 Rent 1,500.00 1,500.00"_qs
                                  << u"2 transaction(s) Total USD: 7,515.20"_qs;
        QTest::newRow("regional separators") << u",0.00;-,0.00"_qs << QChar(u',') << QChar(u'.')
                                             << u"2017-03-01 Rent 1.500,00 1.500,00"_qs
                                             << u"2 transaction(s) Total USD: 7.515,20"_qs;
        QTest::newRow("chosen format") << u"0.000;(0.000)"_qs << QChar(u'.') << QChar(u',')
                                       << u"2017-03-01 Rent 1500.000 1500.000"_qs
                                       << u"2 transaction(s) Total USD: 7515.200"_qs;
    }

    void totalsReadAsTheAmounts()
    {
        QFETCH(QString, format);
        QFETCH(QChar, decimal);
        QFETCH(QChar, thousands);
        TRegionalSettings settings;
        settings.DecimalSeparator = decimal;
        settings.ThousandSeparator = thousands;
        TRegionalSettings::SetCurrent(settings);
        FColumns->SetCurrencyFormat(format);
        TStatement statement;
        statement.StartAccount(u"USD"_qs);
        statement.Add({u"Rent"_qs, 1500, 1500});
        statement.Add({u"Refund"_qs, 6015.2, 7515.2}, 2);
        QFETCH(QString, row);
        QFETCH(QString, total);
        const QStringList lines = Convert(statement.List()).Lines;
        QVERIFY2(lines.contains(row), qPrintable(lines.join(u'\n')));
        QVERIFY2(lines.contains(total), qPrintable(lines.join(u'\n')));
    }

    // A cell reads on paper as it reads on screen: the date and number formats in force.
    void cellsReadAsOnScreen()
    {
        FColumns->SetDateFormat(u"DD.MM.YYYY"_qs);
        FColumns->SetCurrencyFormat(u"0.00' EUR';-0.00' EUR'"_qs);
        TStatement statement;
        const TParsedTransaction& T =
            statement.Add({u"Grocer"_qs, -5.5, 1234.5, u"Weekly shop"_qs, u"1001"_qs}, 2);
        const QStringList lines = Convert(statement.List()).Lines;
        const QStringList cells = FColumns->Texts<TColumnSet::Transactions>(&T);
        const auto cell = [&](TTransactionColumn column) {
            return cells[TColumnSets::Position(column)];
        };
        QCOMPARE(cell(TTransactionColumn::Date), u"02.03.2017"_qs);
        const QString row =
            QStringList{cell(TTransactionColumn::Date), cell(TTransactionColumn::Payee),
                        cell(TTransactionColumn::CheckNumber), cell(TTransactionColumn::Out),
                        cell(TTransactionColumn::Balance)}
                .join(u' ');
        QVERIFY2(lines.contains(row), qPrintable(row + u"\n\n"_qs + lines.join(u'\n')));
        QVERIFY2(lines.contains(u"1 transaction(s) Total: 5.50 EUR"_qs),
                 qPrintable(lines.join(u'\n')));
    }

    // The report shows the chosen columns that its layout has a place for; a column left out
    // leaves its place blank, caption, cells and total. The headers of the pages and the
    // accounts are the report's own and stay.
    void chosenColumnsOnly()
    {
        TStatement statement;
        statement.Add({u"Payroll"_qs, 10, 10, u"March salary"_qs});
        statement.Add({u"Grocer"_qs, -5.5, 4.5, u"Weekly shop"_qs, u"1001"_qs}, 2);
        QStringList unknown;
        const TColumnChoice choice = TransactionColumnsNamed(
            {u"Out"_qs, u"Payee"_qs, u"Date"_qs, u"Check #"_qs, u"Amount"_qs}, unknown);
        const QStringList lines = Convert(statement.List(), u"chosen.pdf"_qs, choice).Lines;
        QCOMPARE(lines.mid(1), (QStringList{
                                   u"/home/user/statements/march.qfx"_qs,
                                   u"Date Payee Check # Out"_qs,
                                   u"Account /home/user/statements/march.qfx"_qs,
                                   u"2017-03-01 Payroll"_qs,
                                   u"2017-03-02 Grocer 1001 5.50"_qs,
                                   u"2 transaction(s) Total: 5.50"_qs,
                                   u"Page 1 of 1"_qs,
                               }));
    }

    // A row without a memo is one line high, and a memo whose payee is left out of the
    // column choice takes the first line.
    void emptyLinesTakeNoRoom_data()
    {
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("first"); // the word on each row's first line
        QTest::newRow("every column") << QStringList() << u"Payee"_qs;
        QTest::newRow("memo without payee") << QStringList{u"Date"_qs, u"Memo"_qs} << u"Memo"_qs;
    }

    void emptyLinesTakeNoRoom()
    {
        QFETCH(QStringList, columns);
        QFETCH(QString, first);
        TStatement statement;
        for (int i = 0; i < 4; ++i)
            statement.Add({u"Payee%1"_qs.arg(i), -1, 0, i == 2 ? QString() : u"Memo%1"_qs.arg(i)});
        QStringList unknown;
        Convert(statement.List(), u"lines.pdf"_qs, TransactionColumnsNamed(columns, unknown));
        QList<double> rowTops; // of the dates
        QHash<QString, double> tops;
        for (const PdfReader::TWord& word : PdfReader::Words(Path(u"lines.pdf"_qs))) {
            if (word.Text == u"2017-03-01"_qs)
                rowTops << word.Box.top();
            tops.insert(word.Text, word.Box.top());
        }
        QCOMPARE(rowTops.size(), 4);
        const double line = 5 * 72 / 25.4; // the data band's height, in points
        QVERIFY2(qAbs(rowTops[3] - rowTops[2] - line) < 0.5,
                 qPrintable(QString::number(rowTops[3] - rowTops[2])));
        QCOMPARE(tops.value(first + u'0'), rowTops[0]);
    }

    // Every page names every file of the report, not the file of its first row.
    void everyPageNamesEveryFile()
    {
        TStatement statement(u"/data/jan.qfx"_qs);
        for (int i = 0; i < 60; ++i)
            statement.Add({u"January %1"_qs.arg(i), -1, 0}, 1 + i % 28);
        statement.StartAccount(u"USD"_qs, u"42"_qs, u"/data/feb.qfx"_qs);
        for (int i = 0; i < 60; ++i)
            statement.Add({u"February %1"_qs.arg(i), -1, 0}, 1 + i % 28);
        const QString file = Path(u"files.pdf"_qs);
        const TWrittenReport report = Convert(statement.List(), u"files.pdf"_qs);
        QVERIFY(report.Pages > 2);
        for (int page = 1; page <= report.Pages; ++page)
            QCOMPARE(PdfReader::Lines(file, page).value(1), u"/data/jan.qfx, /data/feb.qfx"_qs);
    }

    // However many rows fill the last page, the totals stand under at least the last row of
    // their account, and an account's header line above at least its first.
    void totalsNeverStandAlone()
    {
        for (int rows = 38; rows <= 52; ++rows) {
            TStatement statement;
            for (int i = 0; i < rows; ++i)
                statement.Add({u"Payee %1"_qs.arg(i), -1, 0}, 1 + i % 28);
            const QString name = u"alone-%1.pdf"_qs.arg(rows);
            const int pages = Convert(statement.List(), name).Pages;
            const QStringList last = PdfReader::Lines(Path(name), pages);
            const int totals = IndexOf(last, u"transaction\\(s\\) Total"_qs);
            QVERIFY2(totals >= 0, qPrintable(last.join(u'\n')));
            QVERIFY2(totals > 0 && last[totals - 1].contains(u"Payee %1 "_qs.arg(rows - 1)),
                     qPrintable(u"%1 rows:\n"_qs.arg(rows) + last.join(u'\n')));
            for (int page = 1; page <= pages; ++page) {
                const QStringList lines = PdfReader::Lines(Path(name), page);
                const int header = IndexOf(lines, u"^Account "_qs);
                QVERIFY(header < 0 || lines.value(header + 1).contains(u"Payee 0 "_qs));
            }
        }
    }

    // Payees in scripts that the report's font has no letters for are drawn with a font
    // that has them (which is embedded) and come back as text; Arabic comes back in the
    // presentation forms of its shaped letters.
    void everyScriptIsDrawn_data()
    {
        QTest::addColumn<QString>("payee");
        QTest::addColumn<QString>("readBack");
        QTest::addColumn<QString>("font");
        QTest::newRow("Chinese") << u"北京烤鸭店"_qs << u"北京烤鸭店"_qs << u"CJK"_qs;
        QTest::newRow("Japanese") << u"東京ラーメン"_qs << u"東京ラーメン"_qs << u"CJK"_qs;
        QTest::newRow("Korean") << u"서울 식당"_qs << u"서울 식당"_qs << u"CJK"_qs;
        // The shaped conjuncts of the first word do not map back to their letters.
        QTest::newRow("Devanagari") << u"दिल्ली बाज़ार"_qs << u"बाज़ार"_qs << u"Devanagari"_qs;
        QTest::newRow("Thai") << u"ร้านอาหารไทย"_qs << u"ร้านอาหารไทย"_qs << u"Thai"_qs;
        QTest::newRow("Arabic") << u"مطعم القاهرة"_qs << u"مطعم"_qs << QString();
    }

    void everyScriptIsDrawn()
    {
        QFETCH(QString, payee);
        QFETCH(QString, readBack);
        QFETCH(QString, font);
        TStatement statement;
        statement.Add({payee, -10, -10});
        Convert(statement.List());
        const QString text =
            PdfReader::Text(Path(u"report.pdf"_qs)).normalized(QString::NormalizationForm_KC);
        QVERIFY2(text.contains(readBack), qPrintable(text));
        const QString fonts = PdfReader::Run(u"pdffonts"_qs, {Path(u"report.pdf"_qs)});
        const QStringList embedded = fonts.split(u'\n').filter(u"Identity-H"_qs);
        // The report's own fonts and at least one other, all embedded.
        QVERIFY2(embedded.size() >= 2, qPrintable(fonts));
        for (const QString& line : embedded)
            QVERIFY2(line.contains(u" yes "_qs), qPrintable(line));
        if (!font.isEmpty())
            QVERIFY2(fonts.contains(font), qPrintable(fonts));
    }

    // The report speaks the user's language: its title, column captions, footer and page
    // numbers come from the language file.
    void reportInTheUsersLanguage()
    {
        TCorvaneTranslator translator(u"Ravelle"_qs, QDir::tempPath(), QLocale::c());
        translator.SetLanguage(u"de"_qs);
        TranslateColumnHeaders(translator);
        TStatement statement;
        statement.Add({u"Bäckerei"_qs, -2.5, -2.5});
        const QStringList lines = Convert(statement.List()).Lines;
        ResetUserTexts();
        GetColumnNames().Reset();
        QVERIFY2(lines[0].startsWith(u"Umsätze "_qs), qPrintable(lines.join(u'\n')));
        QCOMPARE(lines[2], u"Datum Empfänger Scheck-Nr. Eingang Ausgang Saldo"_qs);
        QCOMPARE(lines[3], u"Verwendungszweck"_qs);
        QCOMPARE(lines[4], u"Konto /home/user/statements/march.qfx"_qs);
        QVERIFY2(lines.contains(u"1 Umsätze Summe: 2.50"_qs), qPrintable(lines.join(u'\n')));
        QCOMPARE(lines.last(), u"Seite 1 von 1"_qs);
    }

    void totalsBlankWhenZero()
    {
        TStatement statement;
        statement.Add({u"Grocer"_qs, -5.5, -5.5});
        const QStringList lines = Convert(statement.List()).Lines;
        QVERIFY(lines.contains(u"1 transaction(s) Total: 5.50"_qs));
    }

    void numbersUseTheRegionalSeparators()
    {
        TRegionalSettings settings;
        settings.DecimalSeparator = u',';
        settings.ThousandSeparator = u'.';
        TRegionalSettings::SetCurrent(settings);
        TStatement statement;
        statement.Add({u"Rent"_qs, -1234.5, 98765.25});
        const QStringList lines = Convert(statement.List()).Lines;
        QVERIFY2(lines.contains(u"2017-03-01 Rent 1.234,50 98.765,25"_qs),
                 qPrintable(lines.join(u'\n')));
        QVERIFY(lines.contains(u"1 transaction(s) Total: 1.234,50"_qs));
    }

    // Cells that do not grow (the amounts, the totals) draw a text too wide for them
    // smaller: no digit is lost.
    void wideCellsKeepEveryCharacter_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("balance");
        QTest::addColumn<QStringList>("words");
        // A word for each cell and total that shows it.
        QTest::newRow("deposit") << 999999999999.99 << 999999999999.99
                                 << QStringList(3, u"999,999,999,999.99"_qs);
        QTest::newRow("payment") << -999999999999.99 << -999999999999.99
                                 << QStringList{u"999,999,999,999.99"_qs, u"999,999,999,999.99"_qs,
                                                u"-999,999,999,999.99"_qs};
        QTest::newRow("wider still")
            << 9999999999999.99 << 0.0 << QStringList(2, u"9,999,999,999,999.99"_qs);
    }

    void wideCellsKeepEveryCharacter()
    {
        QFETCH(double, amount);
        QFETCH(double, balance);
        QFETCH(QStringList, words);
        TStatement statement;
        statement.Add({u"Wide"_qs, amount, balance});
        Convert(statement.List(), u"wide.pdf"_qs);
        QStringList written;
        for (const PdfReader::TWord& word : PdfReader::Words(Path(u"wide.pdf"_qs)))
            written << word.Text;
        for (const QString& word : words)
            QVERIFY2(written.count(word) == words.count(word), qPrintable(written.join(u' ')));
    }

    void uncheckedRowsAndRowsWithoutTransactionAreLeftOut()
    {
        TStatement statement;
        statement.Add({u"Kept first"_qs, -1, 0});
        statement.Add({u"Unchecked"_qs, -2, 0, {}, {}, false});
        statement.List().AddItem(TListItem(new TParsedCategory));
        statement.Add({u"Kept second"_qs, -3, 0});
        const QStringList lines = Convert(statement.List()).Lines;
        QVERIFY(IndexOf(lines, u"Kept first"_qs) >= 0);
        QVERIFY(IndexOf(lines, u"Kept first"_qs) < IndexOf(lines, u"Kept second"_qs));
        QCOMPARE(IndexOf(lines, u"Unchecked"_qs), -1);
        QVERIFY(lines.contains(u"2 transaction(s) Total: 4.00"_qs));
    }

    void sortedOrderIsKept()
    {
        TStatement statement;
        statement.Add({u"Middle"_qs, -20, 0}, 1);
        statement.Add({u"Largest"_qs, -30, 0}, 2);
        statement.Add({u"Smallest"_qs, -10, 0}, 3);
        statement.List().sort(0, Qt::AscendingOrder);
        const QStringList lines = Convert(statement.List()).Lines;
        const int largest = IndexOf(lines, u"Largest"_qs);
        const int middle = IndexOf(lines, u"Middle"_qs);
        const int smallest = IndexOf(lines, u"Smallest"_qs);
        QVERIFY(largest >= 0);
        QVERIFY(largest < middle);
        QVERIFY(middle < smallest);
    }

    void longTextsAreCutTo255Characters()
    {
        // 60 words of five characters: the cut leaves words w000 to w050.
        QString payee;
        for (int i = 0; i < 60; ++i)
            payee += u"w%1 "_qs.arg(i, 3, 10, QChar(u'0'));
        TStatement statement;
        statement.Add({payee, -1, 0, payee});
        TTransactionPrinter printer;
        TReportTable& table = *printer.GetDataset();
        printer.AddTransactions(&table, statement.List(), *FColumns);
        for (const QString& field : {u"Payee"_qs, u"Memo"_qs})
            QCOMPARE(table.Value(0, table.FieldIndex(field)).Text, payee.left(255));

        const QString text = Convert(statement.List()).Lines.join(u' ');
        QCOMPARE(text.count(u"w050"_qs), 2);
        QVERIFY(!text.contains(u"w051"_qs));
    }

    void everyPageCountsThePages()
    {
        TStatement statement;
        for (int i = 0; i < 150; ++i)
            statement.Add({u"Payee %1"_qs.arg(i), -1, 0, u"Memo %1"_qs.arg(i)}, 1 + i % 28);
        const QString file = Path(u"pages.pdf"_qs);
        const TWrittenReport report = Convert(statement.List(), u"pages.pdf"_qs);
        QVERIFY(report.Pages > 2);
        QCOMPARE(PdfReader::Info(file, u"Page size"_qs), u"612 x 792 pts (letter)"_qs);
        for (int page = 1; page <= report.Pages; ++page) {
            const QStringList lines = PdfReader::Lines(file, page);
            QCOMPARE(lines.last(), u"Page %1 of %2"_qs.arg(page).arg(report.Pages));
            // The page header on every page; the column header on the first only.
            QVERIFY(lines.first().startsWith(u"Transactions"_qs));
            QCOMPARE(lines.contains(u"Date Payee Check # In Out Balance"_qs), page == 1);
        }
        // Every record once, in order, and the footer after the last.
        int previous = -1;
        for (int i = 0; i < 150; ++i) {
            const int line = IndexOf(report.Lines, u"Payee %1 "_qs.arg(i));
            QVERIFY2(line > previous, qPrintable(u"Payee %1"_qs.arg(i)));
            previous = line;
        }
        QVERIFY(IndexOf(report.Lines, u"^150 transaction\\(s\\) Total: 150.00$"_qs) > previous);
    }

    void growingRecordsDoNotOverlap()
    {
        const QString words = u"alpha bravo charlie delta echo foxtrot golf hotel india juliet "_qs;
        TStatement statement;
        for (int i = 0; i < 30; ++i) {
            const bool longOne = i % 3 == 0;
            statement.Add({longOne ? words.repeated(3) : u"Short %1"_qs.arg(i), -1, 0,
                           longOne ? words.repeated(4) : QString()},
                          1 + i % 28);
        }
        // A check number too long for its column wraps instead of losing digits.
        statement.Add({u"Check"_qs, -1, 0, {}, u"123456789012345678901234567890"_qs}, 2);
        Convert(statement.List(), u"long.pdf"_qs);
        const QList<PdfReader::TWord> all = PdfReader::Words(Path(u"long.pdf"_qs));
        QVERIFY(all.size() > 300);
        QString digits;
        for (const PdfReader::TWord& word : all) {
            if (QRegularExpression(u"^\\d{9,}$"_qs).match(word.Text).hasMatch())
                digits += word.Text;
        }
        QCOMPARE(digits, u"123456789012345678901234567890"_qs);
        for (qsizetype i = 0; i < all.size(); ++i) {
            for (qsizetype j = i + 1; j < all.size() && all[j].Page == all[i].Page; ++j) {
                const QRectF overlap = all[i].Box.intersected(all[j].Box);
                QVERIFY2(overlap.width() < 0.5 || overlap.height() < 0.5,
                         qPrintable(all[i].Text + u" / "_qs + all[j].Text));
            }
        }
        // Nothing is printed beyond the right or bottom margin (10 mm = 28.35 pt).
        for (const PdfReader::TWord& word : all) {
            QVERIFY2(word.Box.right() <= 612 - 28, qPrintable(word.Text));
            QVERIFY2(word.Box.bottom() <= 792 - 28, qPrintable(word.Text));
        }
    }

    void liberationSansIsEmbedded()
    {
        TStatement statement;
        statement.Add({u"Payroll"_qs, 10, 10});
        Convert(statement.List(), u"fonts.pdf"_qs);
        const QString fonts = PdfReader::Fonts(Path(u"fonts.pdf"_qs));
        QVERIFY2(fonts.contains(u"LiberationSans-Bold"_qs), qPrintable(fonts));
        // Embedded: the "emb" column says yes for both.
        QCOMPARE(fonts.count(QRegularExpression(u"LiberationSans(-Bold)? .* yes "_qs)), 2);
    }

    void emptyListGivesAnEmptyReport()
    {
        TStatement statement;
        const TWrittenReport report = Convert(statement.List());
        QCOMPARE(report.Pages, 1);
        QVERIFY(report.Lines.contains(u"0 transaction(s) Total:"_qs));
        QCOMPARE(report.Lines.last(), u"Page 1 of 1"_qs);
    }

    void missingTemplateWritesNothing()
    {
        TStatement statement;
        statement.Add({u"Payroll"_qs, 10, 10});
        TTransactionPrinter printer;
        printer.AddTransactions(printer.GetDataset(), statement.List(), *FColumns);
        const QString file = Path(u"missing.pdf"_qs);
        QVERIFY_THROWS_EXCEPTION(TReportError, printer.PDF(file, u"REP_NO_SUCH_REPORT"_qs,
                                                           QString(), printer.GetDataset()));
        QVERIFY(!QFile::exists(file));
    }

    void unwritableFileFailsAndKeepsTheOldOne()
    {
        TStatement statement;
        statement.Add({u"Payroll"_qs, 10, 10});
        TTransactionPrinter printer;
        printer.AddTransactions(printer.GetDataset(), statement.List(), *FColumns);
        QVERIFY_THROWS_EXCEPTION(TReportError, printer.PDF(Path(u"no-folder/out.pdf"_qs), Template,
                                                           QString(), printer.GetDataset()));
        QVERIFY(!QFile::exists(Path(u"no-folder/out.pdf"_qs)));
    }

    void withoutTableNothingHappens()
    {
        TTransactionPrinter printer;
        printer.PDF(Path(u"none.pdf"_qs), Template, QString(), nullptr);
        QVERIFY(!QFile::exists(Path(u"none.pdf"_qs)));
        printer.Print(Template, QString(), nullptr);
    }

    void printGoesToThePreview()
    {
        TStatement statement;
        statement.Add({u"Payroll"_qs, 10, 10});
        TTransactionPrinter printer;
        printer.AddTransactions(printer.GetDataset(), statement.List(), *FColumns);
        QVERIFY_THROWS_EXCEPTION(TReportError,
                                 printer.Print(Template, QString(), printer.GetDataset()));

        int pages = 0;
        QString description;
        SetReportPreviewSink([&](TReport& report) {
            description = report.Description();
            QPdfWriter writer(Path(u"preview.pdf"_qs));
            pages = report.Print(writer);
        });
        printer.Print(Template, u"March"_qs, printer.GetDataset());
        SetReportPreviewSink({});
        QCOMPARE(pages, 1);
        QCOMPARE(description, u"March"_qs);
        QVERIFY(PdfReader::Lines(Path(u"preview.pdf"_qs), 1)
                    .contains(u"1 transaction(s) Total: 10.00"_qs));
    }
};

QTEST_MAIN(TestTransactionPrinter)
#include "TestTransactionPrinter.moc"
