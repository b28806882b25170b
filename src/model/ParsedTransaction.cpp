/*
 * Carries a transaction from its pooled memory through joining and leaving an account to the
 * values derived from its fields. Texts and figures that few records have sit in a TDetails
 * record, reached through member pointers and made when there is something to store. Account texts
 * are read through FAccount at each call, so they follow later changes to the account. EnhanceMemo
 * and the Populate methods work on fields already filled in and rewrite them in place.
 */
#include "model/ParsedTransaction.h"

#include "model/ParsedAccount.h"
#include "model/SecurityRegistry.h"
#include "platform/AddressSanitizer.h"
#include "platform/BlockPool.h"
#include "recognize/MatchHelper.h"
#include "platform/TextRules.h"

#include <cmath>

namespace {

// Builds with the address sanitizer take every object from the heap, where it can watch
// them.
constexpr bool Pooled = !RAVELLE_ADDRESS_SANITIZER;

// Never destroyed: transactions outlive every other object of the process.
TBlockPool& Pool()
{
    static auto* pool = new TBlockPool(sizeof(TParsedTransaction));
    return *pool;
}

} // namespace

void* TParsedTransaction::operator new(size_t size)
{
    // The pool's blocks have exactly this size, so any other size goes to the heap. operator
    // delete makes the same test, which sends each block back to where it came from.
    return Pooled && size == sizeof(TParsedTransaction) ? Pool().Allocate() : ::operator new(size);
}

void TParsedTransaction::operator delete(void* block, size_t size) noexcept
{
    if (Pooled && size == sizeof(TParsedTransaction))
        Pool().Free(block);
    else
        ::operator delete(block);
}

TParsedTransaction::TParsedTransaction(TParsedAccount* anAccount)
    : FAccount(anAccount)
{
    if (anAccount)
        anAccount->AddTransaction(this);
}

TParsedTransaction::~TParsedTransaction()
{
    // RemoveTransaction reads this object's index and may read its date, so it has to run here,
    // while the fields are still alive.
    if (FAccount)
        FAccount->RemoveTransaction(this);
}

TParsedTransaction::TDetails& TParsedTransaction::Details()
{
    if (!FDetails)
        FDetails = std::make_unique<TDetails>();
    return *FDetails;
}

const QString& TParsedTransaction::Text(QString TDetails::*field) const
{
    // Callers get a reference even when there is no side record, and reading never makes one.
    static const QString empty;
    return FDetails ? (*FDetails).*field : empty;
}

void TParsedTransaction::SetText(QString TDetails::*field, const QString& value)
{
    // Without a side record the text already reads as empty, so none is made for it. With one, the
    // empty value has to be written to clear an older text.
    if (value.isEmpty() && !FDetails) {
        SetTouched();
        return;
    }
    Details().*field = value;
    SetTouched();
}

void TParsedTransaction::SetDate(TDate value)
{
    FDate = value;
    if (FInitiatedDate == 0)
        FInitiatedDate = value;
    // The account reads the date back through Date(), so FDate must be stored before this call.
    if (FAccount)
        FAccount->UpdateMinMaxDateForTransaction(this);
    SetTouched();
}

void TParsedTransaction::SetAmountIn(TMoney value)
{
    FAmountIn = value;
    FHasAmount = true;
    SetTouched();
}

void TParsedTransaction::SetAmountOut(TMoney value)
{
    FAmountOut = value;
    FHasAmount = true;
    SetTouched();
}

TMoney TParsedTransaction::Amount() const
{
    if (FAmountOut.IsZero())
        return FAmountIn;
    if (FAmountIn.IsZero())
        return FAmountOut.Negated();
    // Reached only when both sides are set: 30.00 in and 12.50 out give 17.50. A difference that
    // money cannot hold stops a debug build at the assertion and reads as 0 in a release build.
    const std::optional<TMoney> amount = Difference(FAmountIn, FAmountOut);
    Q_ASSERT(amount);
    return amount.value_or(TMoney());
}

void TParsedTransaction::SetAmount(TMoney value)
{
    // Both sides are cleared first, so nothing of an earlier amount stays behind: 20 followed by
    // -5 leaves 0 in and 5 out. A value of 0 leaves both at 0 but still counts as having an
    // amount.
    FAmountIn = TMoney();
    FAmountOut = TMoney();
    if (value.IsNegative())
        FAmountOut = value.Negated();
    else
        FAmountIn = value;
    FHasAmount = true;
    SetTouched();
}

TMoney TParsedTransaction::SplitAmount() const
{
    // The parent test comes first, so a record with both flags gives 0.
    if (FSplitParent)
        return TMoney();
    if (FSplitPart)
        return FSplitAmount;
    return Amount();
}

void TParsedTransaction::SetMemo(const QString& value)
{
    FMemo = value;
    // Set for an empty value too: HasMemo tells that a memo was given, not that it holds text.
    FHasMemo = true;
    SetTouched();
}

void TParsedTransaction::SetRawCategory(const QString& value)
{
    FRawCategory = value;
    FHasCategory = true;
    SetTouched();
}

QList<TParsedTransaction*>& TParsedTransaction::Split()
{
    if (!FSplit)
        FSplit = std::make_unique<QList<TParsedTransaction*>>();
    return *FSplit;
}

double TParsedTransaction::Price() const
{
    const double stored = Value(&TDetails::Price);
    const double quantity = Quantity();
    const double amount = Amount().ToDouble();
    // A stored price wins. Without a quantity or an amount there is nothing to derive one from,
    // and the 0 is returned before the division below.
    if (stored != 0 || quantity == 0 || amount == 0)
        return stored;
    // A purchase's cost includes the commission; a sale's proceeds are what is left after
    // it. Actions name sales "SELL..." (OFX) or "Sell", "SellX", "ShtSell" (QIF).
    const bool sale = AsciiUpper(InvestmentAction()).contains(u"SELL");
    // Buying 10 for 1009.95 with a commission of 9.95 gives (1009.95 - 9.95) / 10 = 100; selling
    // 10 for 990.05 with the same commission gives (990.05 + 9.95) / 10 = 100. Absolute values
    // make the signs in the file irrelevant.
    const double commission = sale ? std::fabs(Commission()) : -std::fabs(Commission());
    const double price = (std::fabs(amount) + commission) / std::fabs(quantity);
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    return std::nearbyint(price * 10000) / 10000;
}

namespace {

// What a transaction without an account reads for its account's texts.
const QString& NoText()
{
    // Static, so that the references handed out by FileName, AccountRawType and Currency stay
    // valid after the call.
    static const QString empty;
    return empty;
}

} // namespace

const QString& TParsedTransaction::FileName() const
{
    return FAccount ? FAccount->FileName() : NoText();
}

QString TParsedTransaction::AccountName() const
{
    return FAccount ? FAccount->AccountName() : QString();
}

QString TParsedTransaction::BankID() const
{
    return FAccount ? FAccount->BankID() : QString();
}

QString TParsedTransaction::BranchID() const
{
    return FAccount ? FAccount->BranchID() : QString();
}

const QString& TParsedTransaction::AccountRawType() const
{
    return FAccount ? FAccount->AccountRawType() : NoText();
}

const QString& TParsedTransaction::Currency() const
{
    return FAccount ? FAccount->Currency() : NoText();
}

QString TParsedTransaction::IntuBID() const
{
    return FAccount ? FAccount->IntuBID() : QString();
}

QString TParsedTransaction::FinancialOrganization() const
{
    return FAccount ? FAccount->FinancialOrganization() : QString();
}

QString TParsedTransaction::FinancialOrganizationID() const
{
    return FAccount ? FAccount->FinancialOrganizationID() : QString();
}

QString TParsedTransaction::AccountID() const
{
    return FAccount ? FAccount->GetAccountID() : QString();
}

int TParsedTransaction::AccountType() const
{
    return FAccount ? FAccount->AccountType() : 0;
}

namespace {

// Generic texts that banks put in the payee while the merchant stands in the memo.
const QStringList& GenericPayeePhrases()
{
    static const QStringList keys = TMatchHelper::PrepareKeys(
        u"\"DEBIT PURCHASE\",\"DEBIT CARD PURCHASE\",\"Mobile Purchase Sign Based\","
        u"\"DEBIT PIN PURCHASE\",\"POS PURCHASE\",\"BILL PAYMENT\",\"ACH ELECTRONIC CREDIT\","
        u"\"OTHER DECREASE\",\"INCOMING WIRE TRANSFER\""_qs);
    return keys;
}

bool HasDoubleSpace(QStringView text)
{
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text[i] == u' ' && text[i - 1] == u' ')
            return true;
    }
    return false;
}

void CollapseDoubleSpaces(QString& text)
{
    // Matches do not overlap, so one pass only about halves a run: four spaces become two, and the
    // next pass makes them one.
    while (HasDoubleSpace(text))
        text.replace(u"  "_qs, u" "_qs);
}

} // namespace

// Tries three cases in order and applies the first that fits. With payee P and memo M, the first
// drops P and makes M the payee, the second makes M the payee and "M P" the memo, and the third
// keeps P and makes the memo "P M". The fields are written directly, so the touched and HasMemo
// flags stay as they were.
void TParsedTransaction::EnhanceMemo()
{
    const QStringList& phrases = GenericPayeePhrases();
    TMatchHelper::TNormaliseBuffer buffer;
    // A view that owns no characters: it must not be read after FPayee changes or after buffer is
    // used again for the memo in the last case.
    const QStringView payee = TMatchHelper::Normalise(FPayee, buffer);
    // The memo takes the generic payee's place only when it says something: a payee is never
    // emptied.
    const bool memoSaysSomething = !TrimBlank(FMemo).isEmpty();
    if (TMatchHelper::MatchNormalised(payee, phrases, true, true)) {
        if (memoSaysSomething)
            FPayee = FMemo;
    } else if (TMatchHelper::MatchNormalised(payee, phrases, false, true) && !FMemo.isEmpty()
               && FPayee != FMemo) {
        const QString oldPayee = FPayee;
        FPayee = FMemo;
        FMemo = FMemo + u' ' + oldPayee;
    } else if (FPayee != FMemo
               && TMatchHelper::MatchNormalised(TMatchHelper::Normalise(FMemo, buffer), phrases,
                                                false, true)) {
        FMemo = FPayee + u' ' + FMemo;
    }
    CollapseDoubleSpaces(FPayee);
    CollapseDoubleSpaces(FMemo);
}

void TParsedTransaction::PopulateSecurityById()
{
    if (!SecurityRegistry::Exists() || SecurityID().isEmpty())
        return;
    // The key joins type and ID with a colon: type "CUSIP" and ID "123" look up "CUSIP:123". When
    // nothing is found, the name and ticker stay as they were.
    if (const TSecurity* security = SecurityRegistry::Find(SecurityType() + u':' + SecurityID())) {
        Details().SecurityName = security->Name;
        Details().Ticker = security->Ticker;
    }
}

QString TParsedTransaction::SecurityNameKey() const
{
    return AsciiUpper(TrimBlank(SecurityName()));
}

void TParsedTransaction::PopulateSecurityByName()
{
    if (!SecurityRegistry::Exists())
        return;
    if (SecurityName().isEmpty()) {
        // An empty name takes the ID and type with it but leaves the ticker. FDetails is tested
        // directly because Details() would make a record only to clear it.
        if (FDetails) {
            FDetails->SecurityID.clear();
            FDetails->SecurityType.clear();
        }
        return;
    }
    // A name that the registry does not know leaves the ID, type and ticker untouched.
    if (const TSecurity* security = SecurityRegistry::Find(SecurityNameKey())) {
        Details().SecurityID = security->ID;
        Details().SecurityType = security->TypeID;
        Details().Ticker = security->Ticker;
    }
}
