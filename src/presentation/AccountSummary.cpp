#include "presentation/AccountSummary.h"

#include "model/ParsedAccount.h"
#include "model/ParsedTransaction.h"
#include "presentation/ItemListModel.h"
#include "presentation/ListItem.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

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

TAccountSummary SummaryOf(const TParsedAccount* account)
{
    TAccountSummary summary;
    summary.Account = account;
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
    summary.HasLedgerBalance = !account->RawBalance().isEmpty();
    summary.LedgerBalance = account->Balance();
    if (const std::vector<const TParsedTransaction*> inTime = InTime(*account); !inTime.empty()) {
        summary.OpeningBalance = inTime.front()->Balance() - inTime.front()->Amount();
        summary.ClosingBalance = inTime.back()->Balance();
    }
    return summary;
}

void AddRow(TAccountSummary& summary, const TListItem& item)
{
    const TParsedTransaction& T = *item.Transaction();
    summary.Rows.push_back(&T);
    if (const TDate day = std::floor(T.Date()); day != 0) {
        summary.FirstDate = summary.FirstDate == 0 ? day : std::min(summary.FirstDate, day);
        summary.LastDate = std::max(summary.LastDate, day);
    }
    if (T.SplitPart())
        return;
    ++summary.Transactions;
    if (IsRepeat(item.Repeat()))
        ++summary.Repeated;
    else if (item.Repeat() == TRepeatRule::SameIdChanged)
        ++summary.Changed;
    if (!summary.Account)
        summary.LedgerBalance += T.Amount();
}

} // namespace

std::vector<TAccountSummary> SummarizeAccounts(const TItemListModel& list, TSummarizedRows rows)
{
    std::vector<TAccountSummary> summaries;
    QHash<const TParsedAccount*, size_t> index;
    for (int row = 0; row < list.Count(); ++row) {
        const TListItem& item = list.Item(row);
        if (!item.Transaction() || (rows == TSummarizedRows::Checked && !item.Checked()))
            continue;
        const TParsedAccount* account = item.Transaction()->Account();
        auto found = index.constFind(account);
        if (found == index.constEnd()) {
            found = index.insert(account, summaries.size());
            summaries.push_back(SummaryOf(account));
        }
        AddRow(summaries[*found], item);
    }
    return summaries;
}
