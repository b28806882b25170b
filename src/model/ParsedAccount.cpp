/*
 * Keeps the process-wide list of accounts and, for each account, its transactions, date range and
 * running balances. Removing a transaction empties its slot and, while others remain, marks the
 * dates stale; Transactions() and the date getters do the postponed work on the next read. Each
 * transaction stores its slot index, so its own account finds it without a search, and Compact
 * renumbers the indexes when it closes gaps.
 */
#include "model/ParsedAccount.h"

#include "model/SecurityRegistry.h"
#include "platform/TickCount.h"
#include "recognize/AmountHelper.h"
#include "recognize/RegionalSettings.h"
#include "platform/TextRules.h"

#include <algorithm>

namespace {

// Frees the accounts still listed when the process ends, the last one first.
struct TAccountList
{
    QList<TParsedAccount*> Accounts;
    ~TAccountList()
    {
        // Each deleted account takes itself off the list in its destructor, which is what ends
        // this loop.
        while (!Accounts.isEmpty())
            delete Accounts.last();
    }
};

TAccountList& AccountList()
{
    static TAccountList list;
    return list;
}

// Holds a created account list at start-up so that the list outlives every process-wide
// object made later, which may still free transactions when the process ends.
const bool AccountListMadeAtStartUp = (AccountList(), true);

} // namespace

const QList<TParsedAccount*>& ParsedAccountList::Accounts()
{
    return AccountList().Accounts;
}

int ParsedAccountList::Count()
{
    return int(AccountList().Accounts.size());
}

TParsedAccount::TParsedAccount(const QString& AFileName)
    : FFileName(AFileName)
{
    Q_UNUSED(AccountListMadeAtStartUp);
    auto& accounts = AccountList().Accounts;
    accounts.append(this);
    // The third account on the list, made at tick 5000, gets "A3-5000".
    FListID = u'A' + QString::number(accounts.size()) + u'-' + QString::number(GetTickCount32());
}

TParsedAccount::~TParsedAccount()
{
    // Deleting a transaction of this account calls back into RemoveTransaction, which shrinks the
    // vector while the loop runs, so back() is read anew in each round.
    while (!FTransactions.empty()) {
        TParsedTransaction* T = FTransactions.back();
        delete T;
        // A transaction that another account claimed since does not leave this list by
        // itself; drop its slot here.
        if (!FTransactions.empty() && FTransactions.back() == T) {
            FTransactions.pop_back();
            if (T)
                --FLiveCount;
        }
    }
    // Readers free an account they just made and found empty, and the list is emptied
    // from its end, so the search starts there.
    auto& accounts = AccountList().Accounts;
    const qsizetype at = accounts.lastIndexOf(this);
    if (at >= 0)
        accounts.removeAt(at);
    // Handlers run last: the account has left the list and holds no transactions any more, but its
    // texts can still be read.
    for (const TNotifyEvent& handler : FNotifiers)
        handler(this);
}

const std::vector<TParsedTransaction*>& TParsedAccount::Transactions() const
{
    // FLiveCount is the number of non-null slots, so the sizes differ exactly when there are gaps,
    // and a list without gaps is returned without a pass over it.
    if (qsizetype(FTransactions.size()) != FLiveCount)
        Compact();
    return FTransactions;
}

void TParsedAccount::Compact() const
{
    auto live = std::remove(FTransactions.begin(), FTransactions.end(), nullptr);
    FTransactions.erase(live, FTransactions.end());
    for (qsizetype i = 0; i < qsizetype(FTransactions.size()); ++i) {
        // A transaction that another account claimed keeps the index it has there; its place in
        // this list must not overwrite it.
        if (FTransactions[i]->FAccount == this)
            FTransactions[i]->FIndexInAccount = i;
    }
}

// Answers from the stored index when T names this account, and searches the list only when T names
// another one. A transaction under construction already names its account but still has index -1,
// so it counts as not listed and AddTransaction goes on to append it.
bool TParsedAccount::Lists(const TParsedTransaction* T) const
{
    if (T->FAccount == this) {
        const qsizetype i = T->FIndexInAccount;
        return i >= 0 && i < qsizetype(FTransactions.size()) && FTransactions[i] == T;
    }
    if (!T->FAccount)
        return false;
    return std::find(FTransactions.begin(), FTransactions.end(), T) != FTransactions.end();
}

void TParsedAccount::AddTransaction(TParsedTransaction* T)
{
    if (!T || Lists(T))
        return;
    T->FAccount = this;
    T->FIndexInAccount = qsizetype(FTransactions.size());
    FTransactions.push_back(T);
    ++FLiveCount;
    UpdateMinMaxDateForTransaction(T);
}

void TParsedAccount::RemoveTransaction(TParsedTransaction* T)
{
    if (!T)
        return;
    // The stored index gives the slot at once; the search is for a T that now names another
    // account but still has a slot here.
    auto slot = FTransactions.end();
    if (T->FAccount == this && Lists(T))
        slot = FTransactions.begin() + T->FIndexInAccount;
    else
        slot = std::find(FTransactions.begin(), FTransactions.end(), T);
    if (slot == FTransactions.end())
        return;
    *slot = nullptr;
    if (T->FAccount == this)
        T->FIndexInAccount = -1;
    --FLiveCount;
    // Empty slots at the end go at once, so freeing transactions from last to first leaves no gaps
    // to compact.
    while (!FTransactions.empty() && !FTransactions.back())
        FTransactions.pop_back();
    // With 100 live transactions up to 216 slots are kept, and a 217th brings a compaction.
    // Letting the gaps build up this far spreads the cost of one pass over many removals.
    if (qsizetype(FTransactions.size()) > 2 * FLiveCount + 16)
        Compact();

    // An account that loses its last transaction keeps a date range instead of going back to 0.
    // Nothing is left in the list to recompute it from, so T's date is read here, while T still
    // exists.
    if (FLiveCount > 0) {
        FDatesStale = true;
    } else if (FDatesStale) {
        // The range recomputed after the one-but-last removal held only T.
        FMinDate = 0;
        FMaxDate = 0;
        WidenDateRange(T->Date());
        FDatesStale = false;
    }
}

void TParsedAccount::ResolveStaleDates() const
{
    if (!FDatesStale)
        return;
    FDatesStale = false;
    FMinDate = 0;
    FMaxDate = 0;
    for (const TParsedTransaction* T : FTransactions) {
        if (T)
            WidenDateRange(T->Date());
    }
}

void TParsedAccount::WidenDateRange(TDate date) const
{
    if (FMinDate == 0 || FMinDate > date)
        FMinDate = date;
    if (date > FMaxDate)
        FMaxDate = date;
}

TDate TParsedAccount::MinDate() const
{
    ResolveStaleDates();
    return FMinDate;
}

TDate TParsedAccount::MaxDate() const
{
    ResolveStaleDates();
    return FMaxDate;
}

void TParsedAccount::UpdateMinMaxDateForTransaction(const TParsedTransaction* T)
{
    ResolveStaleDates();
    WidenDateRange(T->Date());
}

QString TParsedAccount::GetAccountID() const
{
    QString id;
    AppendAccountID(id);
    return id;
}

void TParsedAccount::AppendAccountID(QString& out) const
{
    if (FAccountID.isEmpty()) {
        out += FSubAccountID;
        return;
    }
    out += FAccountID;
    if (!FSubAccountID.isEmpty() && FSubAccountID != FAccountID)
        out += u'-' + FSubAccountID;
}

// Rules are tried from top to bottom and the first word found anywhere in the text decides, so
// their order matters: "Savings Bank" gives 1, because BANK stands before SAVING. The codes are
// the AccountKind values, and a text with none of the words gives 0, Unknown.
quint8 TParsedAccount::GetAccountType(const QString& s)
{
    struct TRule
    {
        const char16_t* word;
        quint8 code;
    };
    static const TRule rules[] = {
        {u"DEBIT", 1},
        {u"BANK", 1},
        {u"CREDITUNION", 1},
        {u"CHECKING", 1},
        {u"CHEQUING", 1},
        {u"CASH", 3},
        {u"CREDITLINE", 7},
        {u"SAVING", 8},
        {u"INVESTMENT", 4},
        {u"INVST", 4},
        {u"VISA", 2},
        {u"MASTER", 2},
        {u"AMERICAN EXPRESS", 2},
        {u"CREDITCARD", 2},
        {u"CREDIT CARD", 2},
        {u"CCARD", 2},
    };
    const QString upper = AsciiUpper(s);
    for (const TRule& rule : rules) {
        if (upper.contains(QStringView(rule.word)))
            return rule.code;
    }
    return 0;
}

namespace {

// A statement written with decimal commas ("200,29") read where the separator is "." does
// not convert in the local notation; its amounts convert through the amount rules, and so
// does its balance.
TAmountReading ReadLedgerBalance(const QString& text, TMoney& balance)
{
    // Only a text that is no number in the local notation goes on to ReadAmount. A number that was
    // read but is too large is final and is not tried again under the other rules.
    switch (ReadDecimal(TrimBlank(text), TRegionalSettings::Current().DecimalSeparator, balance)) {
    case TDecimalReading::Money:
        return IsMoney(balance) ? TAmountReading::Amount : TAmountReading::BeyondMoney;
    case TDecimalReading::BeyondMoney:
        return TAmountReading::BeyondMoney;
    case TDecimalReading::NotANumber:
        break;
    }
    return ReadAmount(text, balance, false);
}

} // namespace

TParsedAccount::TBalanceOutcome TParsedAccount::ApplyBalance(bool FromBeginning, bool Backwards)
{
    TBalanceOutcome outcome;
    TMoney rawBalance;
    const TAmountReading reading = ReadLedgerBalance(FRawBalance, rawBalance);
    if (reading == TAmountReading::Amount)
        FBalance = rawBalance;
    outcome.LedgerBalanceBeyondMoney = reading == TAmountReading::BeyondMoney;

    // Transactions() closes the gaps first, so step never meets a null slot.
    const auto& transactions = Transactions();
    std::optional<TMoney> running = FBalance;
    // Walking forwards adds each amount, walking backwards takes it off again; Backwards
    // reverses either walk.
    const bool adding = FromBeginning != Backwards;
    auto step = [&](TParsedTransaction* T) {
        // Once a sum no longer fits, running stays empty for the rest of the walk, and each
        // remaining row is counted and set to 0.
        if (!running) {
            T->SetBalance(TMoney());
            ++outcome.RowsBeyondMoney;
            return;
        }
        // The row gets the balance as it stood before its own amount is applied. With a balance of
        // 100, rows of 10 and 5 and Backwards false, a walk from the beginning gives 100 and 110;
        // a walk from the end gives the last row 100 and the first 95.
        T->SetBalance(*running);
        running = adding ? Sum(*running, T->Amount()) : Difference(*running, T->Amount());
    };
    if (FromBeginning)
        std::for_each(transactions.begin(), transactions.end(), step);
    else
        std::for_each(transactions.rbegin(), transactions.rend(), step);
    return outcome;
}

void TParsedAccount::PopulateSecurities()
{
    if (!SecurityRegistry::Exists())
        return;
    for (TParsedTransaction* T : Transactions())
        T->PopulateSecurityById();
}
