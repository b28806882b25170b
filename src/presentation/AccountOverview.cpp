#include "presentation/AccountOverview.h"

#include "model/ParsedAccount.h"
#include "model/ParsedTransaction.h"
#include "presentation/ItemListModel.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

// The transactions of an account that the list holds (split parts not counted), and of them
// the repeats and the changed ones.
struct TShownRows
{
    std::vector<const TParsedTransaction*> Rows;
    int Repeated = 0;
    int Changed = 0;
};

QHash<const TParsedAccount*, TShownRows> RowsByAccount(const TItemListModel& transactions)
{
    QHash<const TParsedAccount*, TShownRows> accounts;
    for (int row = 0; row < transactions.Count(); ++row) {
        const TListItem& item = transactions.Item(row);
        const TParsedTransaction* T = item.Transaction();
        if (!T || T->SplitPart() || !T->Account())
            continue;
        TShownRows& account = accounts[T->Account()];
        account.Rows.push_back(T);
        if (IsRepeat(item.Repeat()))
            ++account.Repeated;
        else if (item.Repeat() == TRepeatRule::SameIdChanged)
            ++account.Changed;
    }
    return accounts;
}

// The rows in the order of their file, whatever order the list shows (the numbers rows get
// as they arrive), then oldest first: a file may list the newest first.
void PutInTime(std::vector<const TParsedTransaction*>& rows)
{
    std::sort(rows.begin(), rows.end(),
              [](const TParsedTransaction* a, const TParsedTransaction* b) {
                  return a->Row() < b->Row();
              });
    if (!rows.empty() && rows.front()->Date() > rows.back()->Date())
        std::reverse(rows.begin(), rows.end());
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

// The days, counts and balances of the rows the list shows: under a day range, those of
// the days shown.
TAccountOverview Overview(const TParsedAccount& account, TShownRows& shown)
{
    TAccountOverview overview{.FileName = account.FileName(),
                              .Account = account.GetAccountID().isEmpty() ? account.AccountName()
                                                                          : account.GetAccountID(),
                              .AccountType = account.AccountRawType(),
                              .Currency = account.Currency(),
                              .Rows = int(shown.Rows.size()),
                              .Repeated = shown.Repeated,
                              .Changed = shown.Changed,
                              .OpeningBalance = {},
                              .ClosingBalance = {},
                              .HasLedgerBalance = !account.RawBalance().isEmpty(),
                              .LedgerBalance = TMoneyTotal(account.Balance())};
    std::vector<const TParsedTransaction*>& rows = shown.Rows;
    PutInTime(rows);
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
    QHash<const TParsedAccount*, TShownRows> shown = RowsByAccount(transactions);
    std::vector<TAccountOverview> overviews;
    for (const TParsedAccount* account : ParsedAccountList::Accounts()) {
        if (const auto found = shown.find(account); found != shown.end())
            overviews.push_back(Overview(*account, *found));
    }
    return overviews;
}
