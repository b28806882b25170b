/*
 * Sums up a list's rows by account. One pass over the list opens a summary at an account's first
 * row and adds each taken row to it; a second pass works out the opening and closing balances,
 * which need all rows of the account. The summaries hold plain pointers to accounts and
 * transactions, so these must outlive them.
 */
#include "presentation/AccountSummary.h"

#include "model/ParsedAccount.h"
#include "model/ParsedTransaction.h"
#include "presentation/ItemListModel.h"
#include "presentation/ListItem.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The transactions taken (split parts not counted) in the order of their file, whatever
// order the list shows (the numbers rows get as they arrive), then oldest first: a file may
// list the newest first.
std::vector<const TParsedTransaction*> InTime(const std::vector<const TParsedTransaction*>& taken)
{
    std::vector<const TParsedTransaction*> rows;
    std::copy_if(taken.begin(), taken.end(), std::back_inserter(rows),
                 [](const TParsedTransaction* T) { return !T->SplitPart(); });
    // Sorting touches only this copy, so summary.Rows keeps the order of the list.
    std::sort(rows.begin(), rows.end(),
              [](const TParsedTransaction* a, const TParsedTransaction* b) {
                  return a->Row() < b->Row();
              });
    // Only the first and last dates are compared: days 9, 7, 4 are turned round to 4, 7, 9, while
    // a file of a single day stays in file order.
    if (!rows.empty() && rows.front()->Date() > rows.back()->Date())
        std::reverse(rows.begin(), rows.end());
    return rows;
}

void SetBalances(TAccountSummary& summary)
{
    const std::vector<const TParsedTransaction*> inTime = InTime(summary.Rows);
    // With no account, or with nothing but split parts, both balances keep their initial value.
    if (!summary.Account || inTime.empty())
        return;
    summary.OpeningBalance = TMoneyTotal(inTime.front()->Balance());
    // The running balance already includes its own row, so a first row of 50 with balance 150
    // opens at 100.
    summary.OpeningBalance.Subtract(inTime.front()->Amount());
    summary.ClosingBalance = TMoneyTotal(inTime.back()->Balance());
}

TAccountSummary SummaryOf(const TParsedAccount* account)
{
    TAccountSummary summary;
    summary.Account = account;
    // Rows without an account share one summary whose descriptive fields stay empty; AddRow builds
    // its ledger balance.
    if (!account)
        return summary;
    summary.FileName = account->FileName();
    summary.AccountID = account->GetAccountID();
    summary.Name = !summary.AccountID.isEmpty()        ? summary.AccountID
                   : !account->AccountName().isEmpty() ? account->AccountName()
                                                       : summary.FileName;
    summary.AccountType = account->AccountRawType();
    summary.Kind = account->AccountType();
    summary.Currency = account->Currency();
    // The raw text decides, not the number, so a stated balance of zero still counts as given.
    summary.HasLedgerBalance = !account->RawBalance().isEmpty();
    summary.LedgerBalance = TMoneyTotal(account->Balance());
    return summary;
}

void AddRow(TAccountSummary& summary, const TListItem& item)
{
    const TParsedTransaction& T = *item.Transaction();
    summary.Rows.push_back(&T);
    // The time of day is cut off (45000.75 becomes 45000), and undated rows leave the range alone.
    // FirstDate needs its own test for 0, or the minimum would stay at 0 for good.
    if (const TDate day = std::floor(T.Date()); day != 0) {
        summary.FirstDate = summary.FirstDate == 0 ? day : std::min(summary.FirstDate, day);
        summary.LastDate = std::max(summary.LastDate, day);
    }
    // Split parts have by now joined Rows and the days, but add nothing to the counts or the sum.
    if (T.SplitPart())
        return;
    ++summary.Transactions;
    if (IsRepeat(item.Repeat()))
        ++summary.Repeated;
    else if (item.Repeat() == TRepeatRule::SameIdChanged)
        ++summary.Changed;
    if (!summary.Account)
        summary.LedgerBalance.Add(T.Amount());
}

} // namespace

std::vector<TAccountSummary> SummarizeAccounts(const TItemListModel& list, TSummarizedRows rows)
{
    std::vector<TAccountSummary> summaries;
    // Holds positions rather than pointers, because push_back may move the summaries. A null
    // account is a key like the others.
    QHash<const TParsedAccount*, size_t> index;
    for (int row = 0; row < list.Count(); ++row) {
        const TListItem& item = list.Item(row);
        if (!item.Transaction() || (rows == TSummarizedRows::Checked && !item.Checked()))
            continue;
        const TParsedAccount* account = item.Transaction()->Account();
        auto found = index.constFind(account);
        if (found == index.constEnd()) {
            // The size before push_back is the position the new summary gets.
            found = index.insert(account, summaries.size());
            summaries.push_back(SummaryOf(account));
        }
        AddRow(summaries[*found], item);
    }
    for (TAccountSummary& summary : summaries)
        SetBalances(summary);
    return summaries;
}
