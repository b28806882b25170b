#pragma once

#include "model/ParsedTransaction.h"

#include <QList>
#include <QString>

#include <functional>
#include <vector>

// The kinds of account that GetAccountType tells apart (AccountType).
namespace AccountKind {
inline constexpr quint8 Unknown = 0;
inline constexpr quint8 Bank = 1;
inline constexpr quint8 CreditCard = 2;
inline constexpr quint8 Cash = 3;
inline constexpr quint8 Investment = 4;
// QIF's "Oth A" and "Oth L".
inline constexpr quint8 OtherAsset = 5;
inline constexpr quint8 OtherLiability = 6;
inline constexpr quint8 CreditLine = 7;
inline constexpr quint8 Savings = 8;
} // namespace AccountKind

// One account (one statement block of a file). Lives in ParsedAccountList from its
// creation until it is destroyed; frees the transactions it still holds when destroyed.
class TParsedAccount
{
public:
    using TNotifyEvent = std::function<void(TParsedAccount* sender)>;

    explicit TParsedAccount(const QString& AFileName);
    ~TParsedAccount();

    TParsedAccount(const TParsedAccount&) = delete;
    TParsedAccount& operator=(const TParsedAccount&) = delete;

    const QString& AccountID() const { return FAccountID; }
    void SetAccountID(const QString& value) { FAccountID = value; }
    const QString& SubAccountID() const { return FSubAccountID; }
    void SetSubAccountID(const QString& value) { FSubAccountID = value; }
    const QString& BankID() const { return FBankID; }
    void SetBankID(const QString& value) { FBankID = value; }
    const QString& BranchID() const { return FBranchID; }
    void SetBranchID(const QString& value) { FBranchID = value; }
    const QString& AccountName() const { return FAccountName; }
    void SetAccountName(const QString& value) { FAccountName = value; }
    const QString& AccountRawType() const { return FAccountRawType; }
    void SetAccountRawType(const QString& value) { FAccountRawType = value; }
    quint8 AccountType() const { return FAccountType; }
    void SetAccountType(quint8 value) { FAccountType = value; }
    const QString& Currency() const { return FCurrency; }
    void SetCurrency(const QString& value) { FCurrency = value; }
    // The ledger balance as read, in the local decimal notation.
    const QString& RawBalance() const { return FRawBalance; }
    void SetRawBalance(const QString& value) { FRawBalance = value; }
    TMoney Balance() const { return FBalance; }
    void SetBalance(TMoney value) { FBalance = value; }
    const QString& FileName() const { return FFileName; }
    const QString& IntuBID() const { return FIntuBID; }
    void SetIntuBID(const QString& value) { FIntuBID = value; }
    const QString& FinancialOrganization() const { return FFinancialOrganization; }
    void SetFinancialOrganization(const QString& value) { FFinancialOrganization = value; }
    const QString& FinancialOrganizationID() const { return FFinancialOrganizationID; }
    void SetFinancialOrganizationID(const QString& value) { FFinancialOrganizationID = value; }
    const QString& TargetAccountID() const { return FTargetAccountID; }
    void SetTargetAccountID(const QString& value) { FTargetAccountID = value; }
    const QString& TargetAccountRawType() const { return FTargetAccountRawType; }
    void SetTargetAccountRawType(const QString& value) { FTargetAccountRawType = value; }
    const QString& ListID() const { return FListID; }

    // The account's transactions in the order they were added.
    const std::vector<TParsedTransaction*>& Transactions() const;
    bool HasTransactions() const { return FLiveCount > 0; }
    TDate MinDate() const;
    TDate MaxDate() const;

    // Does nothing when T is already listed; does not take T from another account.
    void AddTransaction(TParsedTransaction* T);
    void RemoveTransaction(TParsedTransaction* T);
    void UpdateMinMaxDateForTransaction(const TParsedTransaction* T);

    // AccountID, or SubAccountID, or both joined by "-" when they differ.
    QString GetAccountID() const;
    // The same text appended to out: the account number cell of every row of a large file
    // is built without a copy of the account's texts.
    void AppendAccountID(QString& out) const;
    static quint8 GetAccountType(const QString& s);

    // What ApplyBalance could not hold.
    struct TBalanceOutcome
    {
        // RawBalance is an amount beyond what money holds (IsMoney): it was not taken.
        bool LedgerBalanceBeyondMoney = false;
        // The running balance went beyond what money holds: these rows, the last of the
        // walk, keep a balance of 0.
        qint64 RowsBeyondMoney = 0;
    };
    // Running balances, starting from RawBalance when it converts, else from Balance.
    TBalanceOutcome ApplyBalance(bool FromBeginning, bool Backwards);
    void PopulateSecurities();

    // Called, in the order added, when the account is destroyed.
    void AddDestroyNotifier(TNotifyEvent handler) { FNotifiers.push_back(std::move(handler)); }

private:
    void Compact() const;
    void ResolveStaleDates() const;
    void WidenDateRange(TDate date) const;
    bool Lists(const TParsedTransaction* T) const;

    mutable TDate FMinDate = 0;
    mutable TDate FMaxDate = 0;
    QString FAccountName;
    QString FBankID;
    QString FBranchID;
    QString FAccountID;
    QString FSubAccountID;
    QString FAccountRawType;
    quint8 FAccountType = 0;
    QString FCurrency;
    QString FRawBalance;
    TMoney FBalance;
    // Removed transactions leave a null slot that Compact drops later, so that freeing
    // every transaction of a large account one by one stays linear.
    mutable std::vector<TParsedTransaction*> FTransactions;
    qsizetype FLiveCount = 0;
    // Set when a removal left the date range to be recomputed on next use.
    mutable bool FDatesStale = false;
    QString FFileName;
    QString FIntuBID;
    QString FFinancialOrganization;
    QString FFinancialOrganizationID;
    QString FTargetAccountID;
    QString FTargetAccountRawType;
    std::vector<TNotifyEvent> FNotifiers;
    QString FListID;
};

// Every live account, in creation order. Accounts still listed when the process ends are
// freed from the last to the first.
namespace ParsedAccountList {

const QList<TParsedAccount*>& Accounts();
int Count();

} // namespace ParsedAccountList
