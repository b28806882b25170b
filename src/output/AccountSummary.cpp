/*
 * Groups the checked rows of a list by account in a single walk: the first row of an account
 * creates its summary from the account's own facts, and each row then extends the row list and the
 * date range. The summaries point to the records and accounts instead of copying them, so they
 * must not outlive them.
 */
#include "output/AccountSummary.h"

#include "model/ParsedAccount.h"
#include "model/ParsedTransaction.h"
#include "output/CheckedRows.h"

#include <QHash>

namespace {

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
    // Tested on the raw text, so that a stated balance of zero still counts as given.
    summary.HasLedgerBalance = !account->RawBalance().isEmpty();
    summary.LedgerBalance = TMoneyTotal(account->Balance());
    return summary;
}

void AddRow(TAccountSummary& summary, const TParsedTransaction& T)
{
    summary.Rows.push_back(&T);
    if (!summary.Account && !T.SplitPart())
        summary.LedgerBalance.Add(T.Amount());
    // Zero means no date, so such a row leaves the range alone. Days 50 and then 40 give the range
    // 40 to 50; without the check for an unset FirstDate the minimum would stay 0.
    if (const TDate date = T.Date(); date != 0) {
        summary.FirstDate = summary.FirstDate == 0 ? date : std::min(summary.FirstDate, date);
        summary.LastDate = std::max(summary.LastDate, date);
    }
}

} // namespace

std::vector<TAccountSummary> SummarizeAccounts(const TItemListModel& list)
{
    std::vector<TAccountSummary> summaries;
    // Holds positions, not pointers, because push_back may move the summaries. Null is a key too,
    // so rows without an account share one summary.
    QHash<const TParsedAccount*, size_t> index;
    ForEachCheckedRow<TParsedTransaction>(list, [&](const TParsedTransaction& T) {
        const TParsedAccount* account = T.Account();
        auto found = index.constFind(account);
        if (found == index.constEnd()) {
            found = index.insert(account, summaries.size());
            summaries.push_back(SummaryOf(account));
        }
        AddRow(summaries[*found], T);
    });
    return summaries;
}

bool WritesRecord(const TParsedTransaction& T, TWriteOutcome& outcome)
{
    // Tested before the date, so that an undated split part is not counted as left out.
    if (T.SplitPart())
        return false;
    if (T.Date() == 0) {
        ++outcome.UndatedLeftOut;
        return false;
    }
    return true;
}
