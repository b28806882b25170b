#include "output/BeancountExport.h"

#include "model/ParsedTransaction.h"
#include "presentation/AccountSummary.h"
#include "output/ExportValues.h"
#include "output/LedgerAccounts.h"
#include "output/TextSink.h"
#include "output/TransactionIds.h"
#include "platform/TextRules.h"

#include <algorithm>
#include <optional>

namespace {

// A quoted string on one line.
void AppendString(QString& out, QStringView text)
{
    out += u'"';
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\')
            out += u'\\';
        out += c == u'\n' || c == u'\r' ? QChar(u' ') : c;
    }
    out += u'"';
}

// Beancount's currencies are 2 to 24 capitals, digits and a few marks, starting with a
// capital and ending with a capital or a digit. A currency that is an ISO code, or a sign of
// one, is that code; any other keeps its letters, digits and marks in capitals, cut to 24,
// with "CUR" before it when it does not start with a letter or is shorter than two.
QString Commodity(const QString& currency)
{
    constexpr qsizetype Longest = 24;
    if (QString code = IsoCurrency(CurrencyOrDefault(currency)); !code.isEmpty())
        return code;
    QString commodity;
    for (const QChar c : AsciiUpper(currency)) {
        if (c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'.' || c == u'_' || c == u'-'))
            commodity += c;
    }
    if (commodity.size() < 2 || !commodity.front().isLetter())
        commodity.prepend(u"CUR");
    commodity.truncate(Longest);
    while (!commodity.back().isLetterOrNumber())
        commodity.chop(1);
    return commodity;
}

void AppendOpen(QString& out, TDate date, const QString& account, const QString& commodity = {})
{
    AppendIsoDate(out, date);
    out += u" open ";
    out += account;
    if (!commodity.isEmpty())
        out += u' ' + commodity;
    out += u'\n';
}

// The opening of every account the transactions use, on the first day of its transactions;
// the other sides on the first day of all. An account whose transactions have no date has none
// written, and is not opened.
QString OpenDirectives(const std::vector<TAccountSummary>& accounts)
{
    struct TOpening
    {
        QString Account;
        QString Commodity;
        TDate Date;
    };
    std::vector<TOpening> openings;
    std::optional<TDate> first;
    for (const TAccountSummary& summary : accounts) {
        const TDate opening = summary.FirstDate;
        if (opening == 0)
            continue;
        const QString account = LedgerAccountName(summary);
        first = std::min(first.value_or(opening), opening);
        const auto same = std::find_if(openings.begin(), openings.end(),
                                       [&](const TOpening& o) { return o.Account == account; });
        if (same == openings.end())
            openings.push_back({account, Commodity(summary.Currency), opening});
        else
            same->Date = std::min(same->Date, opening);
    }
    QString text;
    for (const TOpening& opening : openings)
        AppendOpen(text, opening.Date, opening.Account, opening.Commodity);
    if (first) {
        AppendOpen(text, *first, CounterAccountName(TMoney::Exactly(-1, 0)));
        AppendOpen(text, *first, CounterAccountName(TMoney::Exactly(1, 0)));
    }
    return text + u'\n';
}

void AppendTransaction(QString& out, const TParsedTransaction& T, const QString& account,
                       const QString& commodity, const QString& id)
{
    AppendIsoDate(out, T.Date());
    out += u" * ";
    AppendString(out, T.Payee());
    out += u' ';
    AppendString(out, T.Memo());
    out += u"\n  fitid: ";
    AppendString(out, id);
    out += u"\n  ";
    out += account;
    out += u"  ";
    AppendMoney(out, T.Amount());
    out += u' ';
    out += commodity;
    out += u"\n  ";
    out += CounterAccountName(T.Amount());
    out += u"\n\n";
}

} // namespace

void WriteBeancount(const TExportJob& job, TTextSink& file, TWriteOutcome& outcome)
{
    const std::vector<TAccountSummary> accounts =
        SummarizeAccounts(job.List, TSummarizedRows::Checked);
    file.Add(OpenDirectives(accounts));
    TTransactionIds ids;
    QString text;
    for (const TAccountSummary& summary : accounts) {
        const QString account = LedgerAccountName(summary);
        const QString commodity = Commodity(summary.Currency);
        for (const TParsedTransaction* T : summary.Rows) {
            if (!WritesRecord(*T, outcome))
                continue;
            AppendTransaction(text, *T, account, commodity, ids.IdOf(*T, summary.Name));
            file.Add(text);
            text.resize(0);
        }
    }
}
