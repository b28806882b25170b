#include "presentation/AccountOverview.h"

#include "model/ParsedAccount.h"
#include "model/ParsedTransaction.h"
#include "presentation/IsoDay.h"
#include "presentation/ItemListModel.h"

#include <QHash>

#include <algorithm>

namespace {

struct TCounts
{
    int Rows = 0;
    int Repeated = 0;
};

// The transactions of each account that the list holds, and of them the repeats.
QHash<const TParsedAccount*, TCounts> CountsByAccount(const TItemListModel& transactions)
{
    QHash<const TParsedAccount*, TCounts> counts;
    for (int row = 0; row < transactions.Count(); ++row) {
        const TListItem& item = transactions.Item(row);
        const TParsedTransaction* T = item.Transaction();
        if (!T || T->SplitPart() || !T->Account())
            continue;
        TCounts& account = counts[T->Account()];
        ++account.Rows;
        if (item.Repeat() != TRepeatRule::None)
            ++account.Repeated;
    }
    return counts;
}

// The account's first and last transactions in time: a file may list the newest first.
std::pair<const TParsedTransaction*, const TParsedTransaction*> Ends(const TParsedAccount& account)
{
    std::vector<const TParsedTransaction*> rows;
    for (const TParsedTransaction* T : account.Transactions()) {
        if (!T->SplitPart())
            rows.push_back(T);
    }
    if (rows.empty())
        return {nullptr, nullptr};
    if (rows.front()->Date() > rows.back()->Date())
        std::reverse(rows.begin(), rows.end());
    return {rows.front(), rows.back()};
}

TAccountOverview Overview(const TParsedAccount& account, const TCounts& counts)
{
    TAccountOverview overview{.FileName = account.FileName(),
                              .Account = account.GetAccountID(),
                              .AccountType = account.AccountRawType(),
                              .Currency = account.Currency(),
                              .Rows = counts.Rows,
                              .Repeated = counts.Repeated,
                              .FirstDate = account.MinDate(),
                              .LastDate = account.MaxDate(),
                              .HasLedgerBalance = !account.RawBalance().isEmpty(),
                              .LedgerBalance = account.Balance()};
    if (const auto [first, last] = Ends(account); first) {
        overview.OpeningBalance = first->Balance() - first->Amount();
        overview.ClosingBalance = last->Balance();
    }
    return overview;
}

QString Money(double amount)
{
    return QString::number(amount == 0 ? 0.0 : amount, 'f', 2);
}

// Tabs and line breaks inside a text would break its line into cells.
QString Cell(QString text)
{
    for (QChar& c : text) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    }
    return text;
}

} // namespace

std::vector<TAccountOverview> OverviewOfAccounts(const TItemListModel& transactions)
{
    const QHash<const TParsedAccount*, TCounts> counts = CountsByAccount(transactions);
    std::vector<TAccountOverview> overviews;
    for (const TParsedAccount* account : ParsedAccountList::Accounts()) {
        if (const auto found = counts.constFind(account); found != counts.cend())
            overviews.push_back(Overview(*account, *found));
    }
    return overviews;
}

QString AccountOverviewText(const std::vector<TAccountOverview>& accounts)
{
    QString text = u"File\tAccount\tType\tCurrency\tRows\tFirst date\tLast date\t"
                   u"Opening balance\tClosing balance\tLedger balance\tRepeated\n"_qs;
    for (const TAccountOverview& account : accounts) {
        const QStringList cells{Cell(account.FileName),
                                Cell(account.Account),
                                Cell(account.AccountType),
                                Cell(account.Currency),
                                QString::number(account.Rows),
                                IsoDay(account.FirstDate),
                                IsoDay(account.LastDate),
                                Money(account.OpeningBalance),
                                Money(account.ClosingBalance),
                                account.HasLedgerBalance ? Money(account.LedgerBalance) : QString(),
                                QString::number(account.Repeated)};
        text += cells.join(u'\t') + u'\n';
    }
    return text;
}
