#include "output/OfxExport.h"

#include "model/ParsedAccount.h"
#include "model/ParsedTransaction.h"
#include "output/AccountSummary.h"
#include "output/ExportValues.h"
#include "output/TextSink.h"
#include "output/TransactionIds.h"
#include "platform/TextRules.h"

#include <algorithm>

namespace {

// NAME holds no more; the rest of a longer payee goes to MEMO.
constexpr qsizetype NameLength = 32;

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
        case u'\r':
        case u'\n':
            out += u' ';
            break;
        default:
            out += c;
        }
    }
    out += u"</";
    out += tag;
    out += u">\n";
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

QString MoneyText(double value)
{
    QString text;
    AppendMoney(text, value);
    return text;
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
    const QString type = AsciiUpper(summary.AccountType);
    if (known.contains(type))
        return type;
    switch (summary.Kind) {
    case AccountKind::Savings:
        return u"SAVINGS"_qs;
    case AccountKind::CreditLine:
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
    const QString type = AsciiUpper(T.TransType());
    if (known.contains(type))
        return type;
    return T.Amount() < 0 ? u"DEBIT"_qs : u"CREDIT"_qs;
}

// Where a payee is cut for NAME: never between the halves of a surrogate pair.
qsizetype NameCut(const QString& payee)
{
    if (payee.size() <= NameLength)
        return payee.size();
    return payee.at(NameLength - 1).isHighSurrogate() ? NameLength - 1 : NameLength;
}

void AddTransaction(QString& out, const TParsedTransaction& T, const QString& id)
{
    out += u"<STMTTRN>\n";
    AddElement(out, u"TRNTYPE", TransactionType(T));
    AddElement(out, u"DTPOSTED", DateText(T.Date()));
    AddElement(out, u"TRNAMT", MoneyText(T.Amount()));
    AddElement(out, u"FITID", id);
    AddOptional(out, u"CHECKNUM", T.CheckNum());
    const QString& payee = T.Payee();
    const qsizetype cut = NameCut(payee);
    AddOptional(out, u"NAME", QStringView(payee).left(cut));
    QString memo = payee.mid(cut).trimmed();
    if (!memo.isEmpty() && !T.Memo().isEmpty())
        memo += u' ';
    memo += T.Memo();
    AddOptional(out, u"MEMO", memo);
    out += u"</STMTTRN>\n";
}

void AddAccountFrom(QString& out, const TAccountSummary& summary)
{
    if (IsCreditCard(summary)) {
        out += u"<CCACCTFROM>\n";
        AddElement(out, u"ACCTID", summary.Name);
        out += u"</CCACCTFROM>\n";
        return;
    }
    const QString bank = summary.Account ? summary.Account->BankID() : QString();
    out += u"<BANKACCTFROM>\n";
    AddElement(out, u"BANKID", bank.isEmpty() ? u"0"_qs : bank);
    AddElement(out, u"ACCTID", summary.Name);
    AddElement(out, u"ACCTTYPE", BankAccountType(summary));
    out += u"</BANKACCTFROM>\n";
}

void WriteStatement(TTextSink& file, QString& text, const TAccountSummary& summary,
                    TTransactionIds& ids, int number)
{
    const bool card = IsCreditCard(summary);
    text += card ? u"<CCSTMTTRNRS>\n" : u"<STMTTRNRS>\n";
    AddElement(text, u"TRNUID", QString::number(number));
    text += Ok;
    text += card ? u"<CCSTMTRS>\n" : u"<STMTRS>\n";
    AddElement(text, u"CURDEF", CurrencyOrDefault(summary.Currency));
    AddAccountFrom(text, summary);
    text += u"<BANKTRANLIST>\n";
    AddElement(text, u"DTSTART", DateText(summary.FirstDate));
    AddElement(text, u"DTEND", DateText(summary.LastDate));
    for (const TParsedTransaction* T : summary.Rows) {
        if (!T->SplitPart())
            AddTransaction(text, *T, ids.IdOf(*T, summary.Name));
        file.Add(text);
        text.resize(0);
    }
    text += u"</BANKTRANLIST>\n";
    if (summary.HasLedgerBalance) {
        text += u"<LEDGERBAL>\n";
        AddElement(text, u"BALAMT", MoneyText(summary.LedgerBalance));
        AddElement(text, u"DTASOF", DateText(summary.LastDate));
        text += u"</LEDGERBAL>\n";
    }
    text += card ? u"</CCSTMTRS>\n</CCSTMTTRNRS>\n" : u"</STMTRS>\n</STMTTRNRS>\n";
    file.Add(text);
    text.resize(0);
}

// The statements of one message set (bank or credit card), when there are any.
void WriteMessageSet(TTextSink& file, const std::vector<const TAccountSummary*>& accounts,
                     QStringView set, TTransactionIds& ids)
{
    if (accounts.empty())
        return;
    QString text;
    text += u'<';
    text += set;
    text += u">\n";
    int number = 0;
    for (const TAccountSummary* summary : accounts)
        WriteStatement(file, text, *summary, ids, ++number);
    text += u"</";
    text += set;
    text += u">\n";
    file.Add(text);
}

void WriteSignOn(TTextSink& file, const std::vector<TAccountSummary>& accounts)
{
    // The server's time: the last day of the statements, so that the same rows give the same
    // file.
    TDate last = 0;
    for (const TAccountSummary& summary : accounts)
        last = std::max(last, summary.LastDate);
    QString text = u"<OFX>\n<SIGNONMSGSRSV1>\n<SONRS>\n"_qs;
    text += Ok;
    AddElement(text, u"DTSERVER", DateText(last));
    AddElement(text, u"LANGUAGE", u"ENG");
    text += u"</SONRS>\n</SIGNONMSGSRSV1>\n";
    file.Add(text);
}

} // namespace

void WriteOfx(const TExportJob& job, TTextSink& file, TWriteOutcome& outcome)
{
    const std::vector<TAccountSummary> accounts = SummarizeAccounts(job.List);
    std::vector<const TAccountSummary*> banks, cards;
    for (const TAccountSummary& summary : accounts) {
        if (summary.Kind == AccountKind::Investment)
            outcome.AccountsLeftOut.append(summary.Name);
        else
            (IsCreditCard(summary) ? cards : banks).push_back(&summary);
    }
    file.Add(Header);
    WriteSignOn(file, accounts);
    TTransactionIds ids;
    WriteMessageSet(file, banks, u"BANKMSGSRSV1", ids);
    WriteMessageSet(file, cards, u"CREDITCARDMSGSRSV1", ids);
    file.Add(u"</OFX>\n");
}
