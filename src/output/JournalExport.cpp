#include "output/JournalExport.h"

#include "model/ParsedTransaction.h"
#include "output/AccountSummary.h"
#include "output/ExportValues.h"
#include "output/LedgerAccounts.h"
#include "output/TextSink.h"
#include "output/TransactionIds.h"

#include <algorithm>

namespace {

// A text on one line that ends nowhere early: ";" would start a comment.
void AppendPlain(QString& out, QStringView text)
{
    for (const QChar c : text)
        out += c == u'\n' || c == u'\r' ? QChar(u' ') : c == u';' ? QChar(u',') : c;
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
    AppendPlain(out, T.Payee());
    if (!T.Memo().isEmpty()) {
        out += u"  ; ";
        AppendPlain(out, T.Memo());
    }
    out += u"\n    ; fitid: ";
    AppendPlain(out, id);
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
    for (const TAccountSummary& summary : SummarizeAccounts(job.List)) {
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
