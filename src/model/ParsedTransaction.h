#pragma once

#include "platform/DayNumbers.h"
#include "recognize/Money.h"

#include <QList>
#include <QString>

#include <memory>

class TParsedAccount;

// One transaction (or split part, or memorized transaction) as a reader delivers it.
// It belongs to its account but may be freed by whoever holds it: it then leaves its
// account's list by itself.
//
// Setters that store a value mark the transaction touched; readers free untouched
// records instead of delivering them.
class TParsedTransaction
{
public:
    TParsedTransaction() = default;
    explicit TParsedTransaction(TParsedAccount* anAccount);
    ~TParsedTransaction();

    TParsedTransaction(const TParsedTransaction&) = delete;
    TParsedTransaction& operator=(const TParsedTransaction&) = delete;

    // From a pool: a large file makes them by the million.
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size) noexcept;

    int Row() const { return FRow; }
    void SetRow(int value)
    {
        FRow = value;
        SetTouched();
    }

    TDate Date() const { return FDate; }
    // Also fills InitiatedDate when that is still 0 and widens the account's date range.
    void SetDate(TDate value);
    TDate SettleDate() const { return FSettleDate; }
    void SetSettleDate(TDate value)
    {
        FSettleDate = value;
        SetTouched();
    }
    TDate TradeDate() const { return FTradeDate; }
    void SetTradeDate(TDate value)
    {
        FTradeDate = value;
        SetTouched();
    }
    TDate InitiatedDate() const { return FInitiatedDate; }
    void SetInitiatedDate(TDate value)
    {
        FInitiatedDate = value;
        SetTouched();
    }

    TMoney AmountIn() const { return FAmountIn; }
    void SetAmountIn(TMoney value);
    TMoney AmountOut() const { return FAmountOut; }
    void SetAmountOut(TMoney value);
    // AmountIn - AmountOut; readers set one of the two, and both set must differ by an
    // amount that money holds.
    TMoney Amount() const;
    // A value of 0 or less goes to AmountOut as its negation, a positive one to AmountIn.
    void SetAmount(TMoney value);
    // 0 for a split parent, the part's own amount for a split part, else Amount.
    TMoney SplitAmount() const;
    void SetSplitAmount(TMoney value)
    {
        FSplitAmount = value;
        SetTouched();
    }
    TMoney Balance() const { return FBalance; }
    void SetBalance(TMoney value)
    {
        FBalance = value;
        SetTouched();
    }

    const QString& Payee() const { return FPayee; }
    void SetPayee(const QString& value)
    {
        FPayee = value;
        SetTouched();
    }
    const QString& Memo() const { return FMemo; }
    void SetMemo(const QString& value);
    const QString& Notes() const { return FMemo; }
    const QString& Reference() const { return FReference; }
    void SetReference(const QString& value)
    {
        FReference = value;
        SetTouched();
    }
    const QString& CheckNum() const { return FCheckNum; }
    void SetCheckNum(const QString& value)
    {
        FCheckNum = value;
        SetTouched();
    }
    const QString& TransType() const { return FTransType; }
    void SetTransType(const QString& value)
    {
        FTransType = value;
        SetTouched();
    }
    const QString& RawCategory() const { return FRawCategory; }
    // Also sets HasCategory.
    void SetRawCategory(const QString& value);
    const QString& InvestmentAction() const { return Text(&TDetails::InvestmentAction); }
    void SetInvestmentAction(const QString& value) { SetText(&TDetails::InvestmentAction, value); }

    // Texts that few records carry live in a side record made on first write.
    const QString& RawDate() const { return Text(&TDetails::RawDate); }
    const QString& RawTag() const { return Text(&TDetails::RawTag); }
    void SetRawTag(const QString& value) { Details().RawTag = value; }
    const QString& Name() const { return Text(&TDetails::Name); }
    void SetName(const QString& value) { SetText(&TDetails::Name, value); }
    const QString& Address() const { return Text(&TDetails::Address); }
    void SetAddress(const QString& value) { SetText(&TDetails::Address, value); }
    // Kept beside the common fields: QIF files mark nearly every record cleared.
    const QString& Cleared() const { return FCleared; }
    void SetCleared(const QString& value)
    {
        FCleared = value;
        SetTouched();
    }
    const QString& Reimbursed() const { return Text(&TDetails::Reimbursed); }
    void SetReimbursed(const QString& value) { SetText(&TDetails::Reimbursed, value); }
    const QString& RawInvestmentAction() const { return Text(&TDetails::RawInvestmentAction); }
    void SetRawInvestmentAction(const QString& value) { Details().RawInvestmentAction = value; }
    const QString& SecurityName() const { return Text(&TDetails::SecurityName); }
    void SetSecurityName(const QString& value) { SetText(&TDetails::SecurityName, value); }
    const QString& SecurityID() const { return Text(&TDetails::SecurityID); }
    void SetSecurityID(const QString& value) { SetText(&TDetails::SecurityID, value); }
    const QString& Ticker() const { return Text(&TDetails::Ticker); }
    void SetTicker(const QString& value) { SetText(&TDetails::Ticker, value); }
    const QString& SecurityType() const { return Text(&TDetails::SecurityType); }
    void SetSecurityType(const QString& value) { SetText(&TDetails::SecurityType, value); }
    const QString& OptionSellType() const { return Text(&TDetails::OptionSellType); }
    void SetOptionSellType(const QString& value) { SetText(&TDetails::OptionSellType, value); }
    const QString& OptionBuyType() const { return Text(&TDetails::OptionBuyType); }
    void SetOptionBuyType(const QString& value) { SetText(&TDetails::OptionBuyType, value); }

    // Prices, quantities and the other investment figures are never summed: each is read
    // exactly and kept as the double nearest to it, which writes back as the same decimal
    // (up to 15 significant digits), whatever the decimals of its kind.
    //
    // The stored price, or, when none is stored, (|Amount| - |Commission|) / |Quantity|
    // rounded to 4 decimals (halves to even).
    double Price() const;
    void SetPrice(double value) { SetValue(&TDetails::Price, value); }
    double Quantity() const { return Value(&TDetails::Quantity); }
    void SetQuantity(double value) { SetValue(&TDetails::Quantity, value); }
    double Commission() const { return Value(&TDetails::Commission); }
    void SetCommission(double value) { SetValue(&TDetails::Commission, value); }
    double AmountTransferred() const { return Value(&TDetails::AmountTransferred); }
    void SetAmountTransferred(double value) { SetValue(&TDetails::AmountTransferred, value); }
    double Fees() const { return Value(&TDetails::Fees); }
    void SetFees(double value) { SetValue(&TDetails::Fees, value); }
    double Markup() const { return Value(&TDetails::Markup); }
    void SetMarkup(double value) { SetValue(&TDetails::Markup, value); }

    bool SplitPart() const { return FSplitPart; }
    void SetSplitPart(bool value)
    {
        FSplitPart = value;
        SetTouched();
    }
    bool SplitParent() const { return FSplitParent; }
    void SetSplitParent(bool value)
    {
        FSplitParent = value;
        SetTouched();
    }
    // The split parts; the list does not own them (they belong to the account).
    QList<TParsedTransaction*>& Split();
    QList<TParsedTransaction*> SplitParts() const
    {
        return FSplit ? *FSplit : QList<TParsedTransaction*>();
    }

    bool HasCategory() const { return FHasCategory; }
    bool HasMemo() const { return FHasMemo; }
    bool HasAmount() const { return FHasAmount; }
    bool isTouched() const { return FTouched; }
    void SetTouched() { FTouched = true; }

    // Read through the account; empty (or 0) without one.
    TParsedAccount* Account() const { return FAccount; }
    // Texts that every row of a large file shows are read without a copy.
    const QString& FileName() const;
    QString AccountName() const;
    QString BankID() const;
    QString BranchID() const;
    const QString& AccountRawType() const;
    const QString& Currency() const;
    QString IntuBID() const;
    QString FinancialOrganization() const;
    QString FinancialOrganizationID() const;
    QString AccountID() const;
    int AccountType() const;

    // Moves the merchant out of the memo when the payee is a generic bank phrase.
    void EnhanceMemo();
    void PopulateSecurityById();
    void PopulateSecurityByName();
    // The registry key that PopulateSecurityByName looks up: the trimmed, upper-cased name.
    QString SecurityNameKey() const;

private:
    friend class TParsedAccount;
    friend class TMemoEnhancer;

    struct TDetails
    {
        QString RawDate, RawTag, Name, Address, Reimbursed, InvestmentAction, RawInvestmentAction,
            SecurityName, SecurityID, Ticker, SecurityType, OptionSellType, OptionBuyType;
        double Price = 0, Quantity = 0, Commission = 0, AmountTransferred = 0, Fees = 0, Markup = 0;
    };

    TDetails& Details();
    const QString& Text(QString TDetails::*field) const;
    void SetText(QString TDetails::*field, const QString& value);
    template <typename TValue>
    TValue Value(TValue TDetails::*field) const
    {
        return FDetails ? (*FDetails).*field : TValue();
    }
    template <typename TValue>
    void SetValue(TValue TDetails::*field, TValue value)
    {
        if (value != TValue() || FDetails)
            Details().*field = value;
        SetTouched();
    }

    int FRow = 0;
    // The flags fill the gap before the next 8-byte field, so that a transaction (of
    // which a large file makes millions) fits a 288-byte allocation block.
    bool FTouched : 1 = false;
    bool FSplitPart : 1 = false;
    bool FSplitParent : 1 = false;
    bool FHasCategory : 1 = false;
    bool FHasMemo : 1 = false;
    bool FHasAmount : 1 = false;
    // Position in the account's list, kept so that leaving a large account is cheap.
    qsizetype FIndexInAccount = -1;
    TDate FDate = 0;
    TDate FSettleDate = 0;
    TDate FTradeDate = 0;
    TDate FInitiatedDate = 0;
    TMoney FAmountIn;
    TMoney FAmountOut;
    TMoney FBalance;
    TMoney FSplitAmount;
    QString FPayee;
    QString FMemo;
    QString FReference;
    QString FCheckNum;
    QString FTransType;
    QString FRawCategory;
    QString FCleared;
    TParsedAccount* FAccount = nullptr;
    std::unique_ptr<TDetails> FDetails;
    std::unique_ptr<QList<TParsedTransaction*>> FSplit;
};
