#include "output/OfxExport.h"

#include "model/ParsedAccount.h"
#include "model/ParsedTransaction.h"
#include "presentation/AccountSummary.h"
#include "output/ExportValues.h"
#include "output/TextSink.h"
#include "output/TransactionIds.h"
#include "platform/Clock.h"
#include "platform/TextRules.h"

namespace {

// The longest texts that OFX elements hold, in characters.
constexpr qsizetype NameLength = 32;
constexpr qsizetype MemoLength = 255;
constexpr qsizetype IdLength = 255;
constexpr qsizetype CheckNumberLength = 12;
constexpr qsizetype BankIdLength = 9;
constexpr qsizetype AccountIdLength = 22;

// ENCODING:UTF-8 tells readers that the text is UTF-8 (CHARSET then plays no part).
constexpr QStringView Header = u"OFXHEADER:100\n"
                               u"DATA:OFXSGML\n"
                               u"VERSION:102\n"
                               u"SECURITY:NONE\n"
                               u"ENCODING:UTF-8\n"
                               u"CHARSET:NONE\n"
                               u"COMPRESSION:NONE\n"
                               u"OLDFILEUID:NONE\n"
                               u"NEWFILEUID:NONE\n"
                               u"\n";

constexpr QStringView Ok = u"<STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS>\n";

// <TAG>text</TAG> and a line break; the text with its markup characters escaped.
void AddElement(QString& out, QStringView tag, QStringView text)
{
    out += u'<';
    out += tag;
    out += u'>';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += u"&amp;";
            break;
        case u'<':
            out += u"&lt;";
            break;
        case u'>':
            out += u"&gt;";
            break;
        default:
            out += c;
        }
    }
    out += u"</";
    out += tag;
    out += u">\n";
}

// Control characters, line breaks among them, and halves of a surrogate pair alone are refused
// by XML and SGML readers; Unicode's two non-characters that end a plane are refused by XML.
bool Refused(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u < 0xA0) || u >= 0xFFFE;
}

// The text without the characters that a reader refuses, a line break or a tab turned into a
// space; counted in fitted when there was one.
QString Cleaned(QStringView text, int& fitted)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool pair =
            c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (pair) {
            out += c;
            out += text[++i];
        } else if (c == u'\n' || c == u'\r' || c == u'\t') {
            out += u' ';
        } else if (!Refused(c) && !c.isSurrogate()) {
            out += c;
        }
    }
    if (out != text)
        ++fitted;
    return out;
}

// Where a text is cut to length characters: never between the halves of a surrogate pair.
qsizetype CutAt(QStringView text, qsizetype length)
{
    if (text.size() <= length)
        return text.size();
    return text.at(length - 1).isHighSurrogate() ? length - 1 : length;
}

// The text cleaned and cut to length; counted in fitted when it was cut.
QString Fitted(QStringView text, qsizetype length, int& fitted)
{
    QString out = Cleaned(text, fitted);
    if (out.size() > length) {
        out.truncate(CutAt(out, length));
        ++fitted;
    }
    return out;
}

void AddOptional(QString& out, QStringView tag, QStringView text)
{
    if (!text.isEmpty())
        AddElement(out, tag, text);
}

QString DateText(TDate date)
{
    QString text;
    AppendCompactDate(text, date);
    return text;
}

template <typename TAmount>
QString MoneyText(const TAmount& value)
{
    QString text;
    AppendMoney(text, value);
    return text;
}

// CURDEF takes an ISO 4217 code: the statement's currency as one, else US dollars, which
// OFX assumes; a currency that is none is counted in fitted.
QString OfxCurrency(const QString& currency, int& fitted)
{
    const QString code = IsoCurrency(currency);
    if (code.isEmpty() && !currency.isEmpty())
        ++fitted;
    return code.isEmpty() ? u"USD"_qs : code;
}

bool IsCreditCard(const TAccountSummary& summary)
{
    return summary.Kind == AccountKind::CreditCard;
}

// The file's own type when OFX knows it for a bank account, else the one of its kind.
QString BankAccountType(const TAccountSummary& summary)
{
    static const QStringList known = {u"CHECKING"_qs, u"SAVINGS"_qs, u"MONEYMRKT"_qs,
                                      u"CREDITLINE"_qs, u"CD"_qs};
    QString type = AsciiUpper(summary.AccountType);
    if (known.contains(type))
        return type;
    switch (summary.Kind) {
    case AccountKind::Savings:
        return u"SAVINGS"_qs;
    case AccountKind::CreditLine:
    case AccountKind::OtherLiability:
        return u"CREDITLINE"_qs;
    default:
        return u"CHECKING"_qs;
    }
}

// The file's own type when OFX knows it, else a debit or a credit by the amount's sign.
QString TransactionType(const TParsedTransaction& T)
{
    static const QStringList known = {
        u"CREDIT"_qs,    u"DEBIT"_qs,   u"INT"_qs,  u"DIV"_qs,       u"FEE"_qs,
        u"SRVCHG"_qs,    u"DEP"_qs,     u"ATM"_qs,  u"POS"_qs,       u"XFER"_qs,
        u"CHECK"_qs,     u"PAYMENT"_qs, u"CASH"_qs, u"DIRECTDEP"_qs, u"DIRECTDEBIT"_qs,
        u"REPEATPMT"_qs, u"HOLD"_qs,    u"OTHER"_qs};
    QString type = AsciiUpper(T.TransType());
    if (known.contains(type))
        return type;
    return T.Amount().IsNegative() ? u"DEBIT"_qs : u"CREDIT"_qs;
}

// NAME holds 32 characters of the payee; the rest goes on in MEMO, before the memo.
void AddPayeeAndMemo(QString& out, const TParsedTransaction& T, int& fitted)
{
    const QString payee = Cleaned(T.Payee(), fitted);
    const qsizetype cut = CutAt(payee, NameLength);
    AddOptional(out, u"NAME", QStringView(payee).left(cut));
    QString memo = payee.mid(cut).trimmed();
    if (!memo.isEmpty() && !T.Memo().isEmpty())
        memo += u' ';
    memo += T.Memo();
    AddOptional(out, u"MEMO", Fitted(memo, MemoLength, fitted));
}

void AddTransaction(QString& out, const TParsedTransaction& T, const QString& id, int& fitted)
{
    out += u"<STMTTRN>\n";
    AddElement(out, u"TRNTYPE", TransactionType(T));
    AddElement(out, u"DTPOSTED", DateText(T.Date()));
    AddElement(out, u"TRNAMT", MoneyText(T.Amount()));
    AddElement(out, u"FITID", Fitted(id, IdLength, fitted));
    AddOptional(out, u"CHECKNUM", Fitted(T.CheckNum(), CheckNumberLength, fitted));
    AddPayeeAndMemo(out, T, fitted);
    out += u"</STMTTRN>\n";
}

void AddAccountFrom(QString& out, const TAccountSummary& summary, int& fitted)
{
    const QString account = Fitted(summary.Name, AccountIdLength, fitted);
    if (IsCreditCard(summary)) {
        out += u"<CCACCTFROM>\n";
        AddElement(out, u"ACCTID", account);
        out += u"</CCACCTFROM>\n";
        return;
    }
    const QString bank = summary.Account ? summary.Account->BankID() : QString();
    out += u"<BANKACCTFROM>\n";
    AddElement(out, u"BANKID", bank.isEmpty() ? u"0"_qs : Fitted(bank, BankIdLength, fitted));
    AddElement(out, u"ACCTID", account);
    AddElement(out, u"ACCTTYPE", BankAccountType(summary));
    out += u"</BANKACCTFROM>\n";
}

// What the statements of one file share as they are written.
struct TOfxFile
{
    TTextSink& Sink;
    TWriteOutcome& Outcome;
    TTransactionIds Ids = {};
    // The day of writing: the dates of a statement without a dated row.
    TDate Today = TClock::TodayDay();
    QString Text = {};

    void Flush()
    {
        Sink.Add(Text);
        Text.resize(0);
    }
};

QString DayOr(TDate day, TDate fallback)
{
    return DateText(day != 0 ? day : fallback);
}

// The ledger balance OFX requires: the file's own, else the closing running balance.
void AddLedgerBalance(TOfxFile& ofx, const TAccountSummary& summary)
{
    ofx.Text += u"<LEDGERBAL>\n";
    AddElement(ofx.Text, u"BALAMT", MoneyText(summary.LedgerBalance));
    AddElement(ofx.Text, u"DTASOF", DayOr(summary.LastDate, ofx.Today));
    ofx.Text += u"</LEDGERBAL>\n";
}

void WriteStatement(TOfxFile& ofx, const TAccountSummary& summary, int number)
{
    int& fitted = ofx.Outcome.TextsFitted;
    QString& text = ofx.Text;
    const bool card = IsCreditCard(summary);
    text += card ? u"<CCSTMTTRNRS>\n" : u"<STMTTRNRS>\n";
    AddElement(text, u"TRNUID", QString::number(number));
    text += Ok;
    text += card ? u"<CCSTMTRS>\n" : u"<STMTRS>\n";
    AddElement(text, u"CURDEF", OfxCurrency(summary.Currency, fitted));
    AddAccountFrom(text, summary, fitted);
    text += u"<BANKTRANLIST>\n";
    AddElement(text, u"DTSTART", DayOr(summary.FirstDate, ofx.Today));
    AddElement(text, u"DTEND", DayOr(summary.LastDate, ofx.Today));
    for (const TParsedTransaction* T : summary.Rows) {
        if (WritesRecord(*T, ofx.Outcome))
            AddTransaction(text, *T, ofx.Ids.IdOf(*T, summary.Name), fitted);
        ofx.Flush();
    }
    text += u"</BANKTRANLIST>\n";
    AddLedgerBalance(ofx, summary);
    text += card ? u"</CCSTMTRS>\n</CCSTMTTRNRS>\n" : u"</STMTRS>\n</STMTTRNRS>\n";
    ofx.Flush();
}

// The statements of one message set (bank or credit card), when there are any.
void WriteMessageSet(TOfxFile& ofx, const std::vector<const TAccountSummary*>& accounts,
                     QStringView set)
{
    if (accounts.empty())
        return;
    ofx.Text += u'<';
    ofx.Text += set;
    ofx.Text += u">\n";
    int number = 0;
    for (const TAccountSummary* summary : accounts)
        WriteStatement(ofx, *summary, ++number);
    ofx.Text += u"</";
    ofx.Text += set;
    ofx.Text += u">\n";
    ofx.Flush();
}

// The server's time is the time of writing, in UTC.
void WriteSignOn(TOfxFile& ofx)
{
    ofx.Text += u"<OFX>\n<SIGNONMSGSRSV1>\n<SONRS>\n";
    ofx.Text += Ok;
    AddElement(ofx.Text, u"DTSERVER", TClock::Now().toUTC().toString(u"yyyyMMddHHmmss"));
    AddElement(ofx.Text, u"LANGUAGE", u"ENG");
    ofx.Text += u"</SONRS>\n</SIGNONMSGSRSV1>\n";
    ofx.Flush();
}

} // namespace

void WriteOfx(const TExportJob& job, TTextSink& file, TWriteOutcome& outcome)
{
    const std::vector<TAccountSummary> accounts =
        SummarizeAccounts(job.List, TSummarizedRows::Checked);
    std::vector<const TAccountSummary*> banks, cards;
    for (const TAccountSummary& summary : accounts) {
        if (summary.Kind == AccountKind::Investment)
            outcome.AccountsLeftOut.append(summary.Name);
        else
            (IsCreditCard(summary) ? cards : banks).push_back(&summary);
    }
    file.Add(Header);
    TOfxFile ofx{.Sink = file, .Outcome = outcome};
    WriteSignOn(ofx);
    WriteMessageSet(ofx, banks, u"BANKMSGSRSV1");
    WriteMessageSet(ofx, cards, u"CREDITCARDMSGSRSV1");
    file.Add(u"</OFX>\n");
}
