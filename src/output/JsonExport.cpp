/*
 * Streams the checked rows as one JSON document, account by account. The outer braces and the
 * accounts array are written by hand; a small writer object builds each account, transaction and
 * split part, opening its brace on construction and closing it on destruction, so scopes decide
 * where a "}" lands. These objects append to one shared text buffer, which goes to the sink and is
 * emptied after each transaction and at the end of each account.
 */
#include "output/JsonExport.h"

#include "model/ParsedTransaction.h"
#include "presentation/AccountSummary.h"
#include "output/ExportValues.h"
#include "output/TextSink.h"

#include <utility>

namespace {

// Quotes and escapes a key or a value. Only the quote, the backslash and characters below 0x20 are
// changed, as JSON demands; everything else, accented letters included, stands as it is.
void AppendString(QString& out, QStringView text)
{
    out += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out += u"\\\"";
            break;
        case u'\\':
            out += u"\\\\";
            break;
        case u'\n':
            out += u"\\n";
            break;
        case u'\r':
            out += u"\\r";
            break;
        case u'\t':
            out += u"\\t";
            break;
        default:
            if (c.unicode() < 0x20)
                out += u"\\u%1"_qs.arg(c.unicode(), 4, 16, QChar(u'0'));
            else
                out += c;
        }
    }
    out += u'"';
}

// The members of one object, each after a comma but the first; absent values (empty texts,
// no date) are left out.
class TObject
{
public:
    // Keeps a reference to the text, which must outlive the object.
    explicit TObject(QString& out)
        : FOut(out)
    {
        FOut += u'{';
    }
    ~TObject() { FOut += u'}'; }
    // A copy would append a second "}" when destroyed.
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;

    // Starts a member: its value is appended to the text returned.
    QString& Key(QStringView key)
    {
        // The exchange hands back the old flag and clears it, so the first member gets no comma
        // and each later one does.
        if (!std::exchange(FFirst, false))
            FOut += u',';
        AppendString(FOut, key);
        FOut += u':';
        return FOut;
    }
    void Text(QStringView key, QStringView value)
    {
        if (!value.isEmpty())
            AppendString(Key(key), value);
    }
    void Number(QStringView key, double value, int minDecimals = 0)
    {
        AppendDecimal(Key(key), value, minDecimals);
    }
    template <typename TAmount>
    void Money(QStringView key, const TAmount& value)
    {
        AppendMoney(Key(key), value);
    }
    // Zero counts as absent here, unlike in Money, which writes a zero amount.
    void NonZero(QStringView key, double value)
    {
        if (value != 0)
            Number(key, value);
    }
    void Date(QStringView key, TDate date)
    {
        // Tested before Key is called, since a key once appended would need a value.
        if (date == 0)
            return;
        Key(key) += u'"';
        AppendIsoDate(FOut, date);
        FOut += u'"';
    }

private:
    QString& FOut;
    bool FFirst = true;
};

// Separates the elements of an array.
void Comma(QString& out, bool& first)
{
    if (!std::exchange(first, false))
        out += u',';
}

// The object must be writing to the same out: its key opens the array and the parts are then
// appended directly behind it.
void AppendSplits(TObject& object, QString& out, const TParsedTransaction& parent)
{
    if (parent.SplitParts().isEmpty())
        return;
    object.Key(u"splits") += u'[';
    bool first = true;
    for (const TParsedTransaction* part : parent.SplitParts()) {
        Comma(out, first);
        // Destroyed at the end of each pass, so its "}" is in place before the next comma or the
        // closing bracket.
        TObject split(out);
        split.Text(u"category", part->RawCategory());
        split.Text(u"memo", part->Memo());
        split.Money(u"amount", part->SplitAmount());
    }
    out += u']';
}

void AppendInvestment(TObject& object, const TParsedTransaction& T)
{
    object.Text(u"action", T.InvestmentAction());
    object.Text(u"securityId", T.SecurityID());
    object.Text(u"security", T.SecurityName());
    object.Text(u"ticker", T.Ticker());
    object.NonZero(u"price", T.Price());
    object.NonZero(u"quantity", T.Quantity());
    object.NonZero(u"commission", T.Commission());
    // Statements give bank transactions these dates too: only another day says more.
    if (T.TradeDate() != T.Date())
        object.Date(u"tradeDate", T.TradeDate());
    if (T.SettleDate() != T.Date())
        object.Date(u"settleDate", T.SettleDate());
}

void AppendTransaction(QString& out, const TParsedTransaction& T)
{
    TObject object(out);
    object.Date(u"date", T.Date());
    object.Money(u"amount", T.Amount());
    object.Text(u"payee", T.Payee());
    object.Text(u"memo", T.Memo());
    object.Text(u"fitid", T.Reference());
    object.Text(u"checkNumber", T.CheckNum());
    object.Text(u"type", T.TransType());
    object.Text(u"category", T.RawCategory());
    object.Money(u"balance", T.Balance());
    AppendInvestment(object, T);
    AppendSplits(object, out, T);
}

// The account's members before its transactions, and the opening of their array.
void AppendAccountHead(TObject& account, const TAccountSummary& summary)
{
    account.Text(u"file", summary.FileName);
    account.Text(u"account", summary.Name);
    account.Text(u"accountType", summary.AccountType);
    account.Text(u"currency", summary.Currency);
    // A flag decides, not the value, so a known balance of zero is still written.
    if (summary.HasLedgerBalance)
        account.Money(u"ledgerBalance", summary.LedgerBalance);
    // Must stay the last member added here: WriteAccount puts the rows straight behind the bracket
    // and closes it.
    account.Key(u"transactions") += u"[\n";
}

// One account, a line per transaction; a split part is written with its parent.
void WriteAccount(TTextSink& file, QString& text, const TAccountSummary& summary)
{
    {
        // The inner block ends the object's life before the final Add below; otherwise its "}"
        // would miss this account's text.
        TObject account(text);
        AppendAccountHead(account, summary);
        bool first = true;
        for (const TParsedTransaction* T : summary.Rows) {
            if (T->SplitPart())
                continue;
            // The comma goes before a row, and only for rows that are written: a parent, its
            // skipped part and another parent give one comma.
            if (!std::exchange(first, false))
                text += u",\n";
            AppendTransaction(text, *T);
            // Emptying the text while the account object is open does no harm, as it only appends
            // and remembers its comma in a flag. The first Add also carries the account's head.
            file.Add(text);
            text.resize(0);
        }
        text += u"\n]";
    }
    file.Add(text);
    text.resize(0);
}

} // namespace

void WriteJson(const TExportJob& job, TTextSink& file, TWriteOutcome&)
{
    file.Add(u"{\"accounts\":[\n");
    QString text;
    bool first = true;
    for (const TAccountSummary& summary : SummarizeAccounts(job.List, TSummarizedRows::Checked)) {
        // This comma can go directly to the sink because WriteAccount leaves the text empty.
        if (!std::exchange(first, false))
            file.Add(u",\n");
        WriteAccount(file, text, summary);
    }
    file.Add(u"\n]}\n");
}
