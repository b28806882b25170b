#include "output/JournalExport.h"

#include "model/ParsedTransaction.h"
#include "presentation/AccountSummary.h"
#include "output/ExportValues.h"
#include "output/LedgerAccounts.h"
#include "output/TextSink.h"
#include "output/TransactionIds.h"
#include "platform/TextRules.h"

#include <algorithm>

namespace {

// hledger and ledger read every text of a journal to the end of its line, and give some of its
// characters a meaning. Each text below is written so that both read it back as it stands,
// but for a character that cannot be carried where it stands: that becomes a look-alike
// (docs/formats.md).

// A line break ends the entry; any other control character is not text.
QChar OnOneLine(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F ? QChar(u' ') : c;
}

void AppendPlain(QString& out, QStringView text)
{
    for (const QChar c : text)
        out += OnOneLine(c);
}

// The payee is the description: hledger ends it at any ";", which starts a comment. Leading
// and trailing spaces are read as none.
void AppendPayee(QString& out, QStringView payee)
{
    for (const QChar c : TrimBlank(payee))
        out += c == u';' ? QChar(u'\uFF1B') : OnOneLine(c);
}

// The transaction's ID is its code, "(ID)", which both read whole up to the ")": before the
// payee it also keeps a payee that starts with "*", "!" or "(" from being read as a status
// or a code.
void AppendCode(QString& out, QStringView id)
{
    out += u'(';
    for (const QChar c : id)
        out += c == u')' ? QChar(u'\uFF09') : OnOneLine(c);
    out += u')';
}

// The memo is a comment line of the transaction. hledger takes any word that ends with ":"
// for a tag (", fitid: X" would add an ID) and ledger the first one for a field; ledger takes
// ":a:b:" for tags and "[" with a digit or "=" after it for a date. Those colons and brackets
// become look-alikes; ";" and every other character stands.
void AppendMemo(QString& out, QStringView memo)
{
    const QStringView text = TrimBlank(memo);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (c == u':' && i > 0 && !text[i - 1].isSpace())
            out += QChar(u'\uA789');
        else if (c == u'[' && (next.isDigit() || next == u'='))
            out += QChar(u'\uFF3B');
        else
            out += OnOneLine(c);
    }
}

// A commodity of letters alone stands as it is; any other is quoted.
void AppendCommodity(QString& out, const QString& currency)
{
    if (currency.isEmpty())
        return;
    const bool letters = std::all_of(currency.begin(), currency.end(),
                                     [](QChar c) { return c.unicode() < 0x80 && c.isLetter(); });
    out += u' ';
    if (letters) {
        out += currency;
    } else {
        out += u'"';
        AppendPlain(out, QString(currency).remove(u'"'));
        out += u'"';
    }
}

void AppendTransaction(QString& out, const TParsedTransaction& T, const QString& account,
                       const QString& currency, const QString& id)
{
    AppendIsoDate(out, T.Date());
    out += u' ';
    AppendCode(out, id);
    if (!TrimBlank(T.Payee()).isEmpty()) {
        out += u' ';
        AppendPayee(out, T.Payee());
    }
    if (!TrimBlank(T.Memo()).isEmpty()) {
        // No space after ";": ledger would keep it in the memo.
        out += u"\n    ;";
        AppendMemo(out, T.Memo());
    }
    out += u"\n    ";
    out += account;
    out += u"  ";
    AppendMoney(out, T.Amount());
    AppendCommodity(out, currency);
    out += u"\n    ";
    out += CounterAccountName(T.Amount());
    out += u"\n\n";
}

} // namespace

void WriteJournal(const TExportJob& job, TTextSink& file, TWriteOutcome& outcome)
{
    TTransactionIds ids;
    QString text;
    for (const TAccountSummary& summary : SummarizeAccounts(job.List, TSummarizedRows::Checked)) {
        const QString account = LedgerAccountName(summary);
        for (const TParsedTransaction* T : summary.Rows) {
            if (!WritesRecord(*T, outcome))
                continue;
            AppendTransaction(text, *T, account, summary.Currency, ids.IdOf(*T, summary.Name));
            file.Add(text);
            text.resize(0);
        }
    }
}
