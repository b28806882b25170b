/*
 * Turns account summaries into a tab-separated table: the headers form the first line, then each
 * account becomes a list of cells joined by tabs. Free texts pass through Cell first, so that a
 * line keeps its number of columns. With no accounts the result is the header line alone.
 */
#include "output/AccountOverviewText.h"

#include "output/ExportValues.h"

namespace {

QString Money(const TMoneyTotal& amount)
{
    QString text;
    AppendMoney(text, amount);
    return text;
}

// Tabs and line breaks inside a text would break its line into cells.
QString Cell(QString text)
{
    // Characters are replaced one for one, so a carriage return followed by a line feed becomes
    // two spaces.
    for (QChar& c : text) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    }
    return text;
}

} // namespace

QStringList AccountOverviewHeaders()
{
    // The order must match that of the cells in AccountOverviewText, since header and value are
    // paired by position alone.
    return {u"File"_qs,
            u"Account"_qs,
            u"Type"_qs,
            u"Currency"_qs,
            u"Rows"_qs,
            u"First date"_qs,
            u"Last date"_qs,
            u"Opening balance"_qs,
            u"Closing balance"_qs,
            u"Ledger balance"_qs,
            u"Repeated"_qs,
            u"Changed"_qs};
}

QString AccountOverviewText(const std::vector<TAccountSummary>& accounts)
{
    QString text = AccountOverviewHeaders().join(u'\t') + u'\n';
    for (const TAccountSummary& account : accounts) {
        // A ledger balance the statement did not give is left empty rather than written from the
        // summary, which may hold a computed sum.
        const QStringList cells{Cell(account.FileName),
                                Cell(account.Name),
                                Cell(account.AccountType),
                                Cell(account.Currency),
                                QString::number(account.Transactions),
                                IsoDateOrNone(account.FirstDate),
                                IsoDateOrNone(account.LastDate),
                                Money(account.OpeningBalance),
                                Money(account.ClosingBalance),
                                account.HasLedgerBalance ? Money(account.LedgerBalance) : QString(),
                                QString::number(account.Repeated),
                                QString::number(account.Changed)};
        text += cells.join(u'\t') + u'\n';
    }
    return text;
}
