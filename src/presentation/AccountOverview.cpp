#include "presentation/AccountOverview.h"

#include "model/ParsedAccount.h"
#include "model/ParsedTransaction.h"
#include "presentation/ItemListModel.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

struct TCounts
{
    int Rows = 0;
    int Repeated = 0;
    int Changed = 0;
};

// The transactions of each account that the list holds, and of them the repeats and the
// changed ones.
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
        if (IsRepeat(item.Repeat()))
            ++account.Repeated;
        else if (item.Repeat() == TRepeatRule::SameIdChanged)
            ++account.Changed;
    }
    return counts;
}

// The account's transactions (split parts not counted), oldest first: a file may list the
// newest first.
std::vector<const TParsedTransaction*> InTime(const TParsedAccount& account)
{
    std::vector<const TParsedTransaction*> rows;
    for (const TParsedTransaction* T : account.Transactions()) {
        if (!T->SplitPart())
            rows.push_back(T);
    }
    if (!rows.empty() && rows.front()->Date() > rows.back()->Date())
        std::reverse(rows.begin(), rows.end());
    return rows;
}

// The account's days, from its rows: the account's own range is widened only as rows are
// added, before a reader has given every row its date.
void SetDays(TAccountOverview& overview, const std::vector<const TParsedTransaction*>& rows)
{
    for (const TParsedTransaction* T : rows) {
        const TDate day = std::floor(T->Date());
        if (day == 0)
            continue;
        if (overview.FirstDate == 0 || day < overview.FirstDate)
            overview.FirstDate = day;
        overview.LastDate = std::max(overview.LastDate, day);
    }
}

TAccountOverview Overview(const TParsedAccount& account, const TCounts& counts)
{
    TAccountOverview overview{.FileName = account.FileName(),
                              .Account = account.GetAccountID().isEmpty() ? account.AccountName()
                                                                          : account.GetAccountID(),
                              .AccountType = account.AccountRawType(),
                              .Currency = account.Currency(),
                              .Rows = counts.Rows,
                              .Repeated = counts.Repeated,
                              .Changed = counts.Changed,
                              .OpeningBalance = {},
                              .ClosingBalance = {},
                              .HasLedgerBalance = !account.RawBalance().isEmpty(),
                              .LedgerBalance = TMoneyTotal(account.Balance())};
    const std::vector<const TParsedTransaction*> rows = InTime(account);
    SetDays(overview, rows);
    if (!rows.empty()) {
        overview.OpeningBalance = TMoneyTotal(rows.front()->Balance());
        overview.OpeningBalance.Subtract(rows.front()->Amount());
        overview.ClosingBalance = TMoneyTotal(rows.back()->Balance());
    }
    return overview;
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
