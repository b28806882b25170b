/*
 * Builds accounts and transactions from the tag and value pairs of an OFX file. A scanner thread
 * supplies the pairs in batches; ScanFile classifies the tag and passes it through handlers
 * steered by shared flags, such as being in a statement, a transaction or a transfer target.
 * Values met inside a transaction wait as texts until it ends, when CompleteTransaction converts
 * them and adds the result to the current account. Balances need the complete list of an account,
 * so HandOver sets them after the scan and then shows the transactions to the callback.
 */
#include "readers/OfxParser.h"

#include "model/MemoEnhancer.h"
#include "model/ParsedAccount.h"
#include "model/SecurityRegistry.h"
#include "readers/OfxScanner.h"
#include "readers/TextPool.h"
#include "recognize/AmountHelper.h"
#include "platform/DayNumbers.h"
#include "recognize/RegionalSettings.h"
#include "platform/TextRules.h"

#include <QFileInfo>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Investment transactions are recognised by their tag names: any tag whose name occurs in
// this text opens (or, as a closing tag, ends) a transaction.
constexpr std::u16string_view ActionList =
    u"BUYDEBT,BUYMF,BUYOPT,BUYOTHER,BUYSTOCK,CLOSUREOPT,INCOME,INVEXPENSE,JRNLFUND,JRNLSEC,"
    u"MARGININTEREST,REINVEST,RETOFCAP,SELLDEBT,SELLMF,SELLOPT,SELLOTHER,SELLSTOCK,SPLIT,"
    u"TRANSFER";

// Tags in groups, a line each.
// clang-format off
enum class TTag : quint8 {
    Unknown,
    SecList, SecListEnd, SecInfoEnd, UniqueId, UniqueIdType, SecName, Ticker,
    BankStatement, CardStatement, InvestmentStatement,
    BankStatementEnd, CardStatementEnd, InvestmentStatementEnd,
    AcctId, CcAcctTo, CcAcctToEnd, AcctTo, AcctToEnd, BankId, BranchId, IntuBid, Org, Fid,
    AcctType, CurDef,
    LedgerBal, LedgerBalEnd, AvailBal, BalAmt,
    StmtTrn, StmtTrnEnd,
    TrnType, DtPosted, DtUser, DtSettle, DtTrade, TrnAmt, Total, FitId, Name, Memo, CheckNum,
    Units, UnitPrice, Commission, Fees, Markup, OptSellType, OptBuyType,
};
// clang-format on

struct TTagInfo
{
    TTag Id = TTag::Unknown;
    bool StartsAction = false;
    bool EndsAction = false;
    // The tag's name in upper case, for a tag that starts an investment transaction.
    std::u16string_view ActionName;
};

// Classifies tags: the known tags by one hash lookup, and any tag whose name occurs in the
// action list by a search of the list (each tag of a file is classified once).
class TTagTable
{
public:
    TTagTable()
    {
        // The table holds only views of these texts; string literals last as long as the program,
        // so the keys stay valid. <BANKACCTTO> and <INVACCTTO> share an id, as both enclose the
        // account on the other side of a transfer.
        static const std::pair<std::u16string_view, TTag> known[] = {
            {u"<SECLIST>", TTag::SecList},
            {u"</SECLIST>", TTag::SecListEnd},
            {u"</SECINFO>", TTag::SecInfoEnd},
            {u"<UNIQUEID>", TTag::UniqueId},
            {u"<UNIQUEIDTYPE>", TTag::UniqueIdType},
            {u"<SECNAME>", TTag::SecName},
            {u"<TICKER>", TTag::Ticker},
            {u"<STMTRS>", TTag::BankStatement},
            {u"<CCSTMTRS>", TTag::CardStatement},
            {u"<INVSTMTRS>", TTag::InvestmentStatement},
            {u"</STMTRS>", TTag::BankStatementEnd},
            {u"</CCSTMTRS>", TTag::CardStatementEnd},
            {u"</INVSTMTRS>", TTag::InvestmentStatementEnd},
            {u"<ACCTID>", TTag::AcctId},
            {u"<CCACCTTO>", TTag::CcAcctTo},
            {u"</CCACCTTO>", TTag::CcAcctToEnd},
            {u"<BANKACCTTO>", TTag::AcctTo},
            {u"</BANKACCTTO>", TTag::AcctToEnd},
            {u"<INVACCTTO>", TTag::AcctTo},
            {u"</INVACCTTO>", TTag::AcctToEnd},
            {u"<BANKID>", TTag::BankId},
            {u"<BRANCHID>", TTag::BranchId},
            {u"<INTU.BID>", TTag::IntuBid},
            {u"<ORG>", TTag::Org},
            {u"<FID>", TTag::Fid},
            {u"<ACCTTYPE>", TTag::AcctType},
            {u"<CURDEF>", TTag::CurDef},
            {u"<LEDGERBAL>", TTag::LedgerBal},
            {u"</LEDGERBAL>", TTag::LedgerBalEnd},
            {u"<AVAILBAL>", TTag::AvailBal},
            {u"<BALAMT>", TTag::BalAmt},
            {u"<STMTTRN>", TTag::StmtTrn},
            {u"</STMTTRN>", TTag::StmtTrnEnd},
            {u"<TRNTYPE>", TTag::TrnType},
            {u"<DTPOSTED>", TTag::DtPosted},
            {u"<DTUSER>", TTag::DtUser},
            {u"<DTSETTLE>", TTag::DtSettle},
            {u"<DTTRADE>", TTag::DtTrade},
            {u"<TRNAMT>", TTag::TrnAmt},
            {u"<TOTAL>", TTag::Total},
            {u"<FITID>", TTag::FitId},
            {u"<NAME>", TTag::Name},
            {u"<MEMO>", TTag::Memo},
            {u"<CHECKNUM>", TTag::CheckNum},
            {u"<UNITS>", TTag::Units},
            {u"<UNITPRICE>", TTag::UnitPrice},
            {u"<COMMISSION>", TTag::Commission},
            {u"<FEES>", TTag::Fees},
            {u"<MARKUP>", TTag::Markup},
            {u"<OPTSELLTYPE>", TTag::OptSellType},
            {u"<OPTBUYTYPE>", TTag::OptBuyType},
        };
        for (const auto& [text, id] : known)
            FKnown.emplace(text, id);
    }

    // The tag as written, in any letter case.
    TTagInfo Find(std::u16string_view tag) const
    {
        // upper has to stay alive while name is used, since name only views its buffer. The result
        // may be kept after upper is gone, because ActionName answers with a part of ActionList
        // and not of name.
        const QString upper = AsciiUpper(QStringView(tag.data(), qsizetype(tag.size())));
        std::u16string_view name(reinterpret_cast<const char16_t*>(upper.utf16()),
                                 size_t(upper.size()));
        TTagInfo info;
        const auto known = FKnown.find(name);
        if (known != FKnown.end())
            info.Id = known->second;
        if (name.ends_with(u'>'))
            name.remove_suffix(1);
        if (name.starts_with(u"</")) {
            info.EndsAction = !ActionName(name.substr(2)).empty();
        } else if (name.starts_with(u'<')) {
            info.ActionName = ActionName(name.substr(1));
            info.StartsAction = !info.ActionName.empty();
        }
        return info;
    }

private:
    // The name as it stands in the action list; empty when it is none of them. The empty
    // text is part of every text, but "<>" in "SHOP <> STORE" names nothing.
    static std::u16string_view ActionName(std::u16string_view name)
    {
        const size_t at = name.empty() ? std::u16string_view::npos : ActionList.find(name);
        return at == std::u16string_view::npos ? std::u16string_view()
                                               : ActionList.substr(at, name.size());
    }

    std::unordered_map<std::u16string_view, TTag> FKnown;
};

const TTagTable& Tags()
{
    static const TTagTable table;
    return table;
}

struct TStatementKind
{
    quint8 AccountType;
    const char16_t* RawType;
};

// Closing tags have a kind too, because HandleStatementBounds can leave one in FLastStatement for
// OpenAccount to use. Other tags count as a bank statement.
TStatementKind KindOf(TTag tag)
{
    switch (tag) {
    case TTag::CardStatement:
    case TTag::CardStatementEnd:
        return {2, u"Credit Card"};
    case TTag::InvestmentStatement:
    case TTag::InvestmentStatementEnd:
        return {4, u"Investment"};
    default:
        return {1, u"Bank"};
    }
}

// Copies value into target, reusing target's buffer when no transaction shares it: most
// collected texts (dates, amounts) are read and dropped, and need no allocation each.
void Collect(QString& target, QStringView value)
{
    // A shared or never filled text is replaced, since resizing a shared one would first copy
    // characters that are about to be overwritten. value must not view target itself: the resize
    // below may move the buffer it points into.
    if (!target.isDetached()) {
        target = value.toString();
        return;
    }
    target.resize(value.size());
    std::copy(value.begin(), value.end(), target.begin());
}

void Forget(QString& text)
{
    if (text.isEmpty())
        return;
    if (text.isDetached())
        text.resize(0);
    else
        text.clear();
}

// The texts collected for the open transaction.
struct TTransactionTexts
{
    QString Type, Posted, User, Settle, Trade, Amount, Reference, Name, Memo, CheckNum, SecurityId,
        SecurityIdKind, Units, UnitPrice, Commission, Fees, Markup, OptionSellType, OptionBuyType,
        Action;

    // A new field has to be added to this list as well, or its text would carry over to a later
    // transaction that lacks the tag.
    void Clear()
    {
        for (QString* text :
             {&Type,       &Posted,         &User,           &Settle,        &Trade,
              &Amount,     &Reference,      &Name,           &Memo,          &CheckNum,
              &SecurityId, &SecurityIdKind, &Units,          &UnitPrice,     &Commission,
              &Fees,       &Markup,         &OptionSellType, &OptionBuyType, &Action})
            Forget(*text);
    }
};

struct TSecurityTexts
{
    QString Id, Kind, Name, Ticker;
};

// One run of ParseStrings.
class TOfxRun
{
public:
    TOfxRun(TLineSource& lines, const QString& filename, const TLoadCallback& load,
            const TImportItemCallback& view, TLoadReport& report)
        : FLines(lines),
          FFileName(QFileInfo(filename).fileName()),
          FLoad(load),
          FView(view),
          FReport(report)
    {
    }

    int Run()
    {
        RunBetweenLoadReports(
            FLoad,
            [this] {
                // A scan stopped by the load callback says nothing about how the file ends, so
                // only a complete one sets the flag. What was read up to then is handed over in
                // both cases.
                if (ScanFile())
                    FReport.EndedInsideRecord = FInTransaction || FInStatement;
                HandOver();
            },
            [this] { DiscardEmptyCurrentAccount(); });
        return FCount;
    }

private:
    // The file is scanned on a thread of its own while its pairs are handled here. False
    // when the load callback stopped it.
    bool ScanFile()
    {
        TBatchPipe<TOfxPairs> pipe(
            [this](TBatchPipe<TOfxPairs>& self) { ScanOfxPairs(FLines, self); });
        while (const TOfxPairs* pairs = pipe.Next()) {
            for (size_t i = 0; i < pairs->Count(); ++i) {
                const TOfxPair pair = (*pairs)[i];
                // Only a view, replaced with the next pair: whatever is kept longer has to be
                // copied, by Value() or Collect().
                FValue = pair.Value;
                const TTagInfo& tag = TagInfo(pair);
                // A second pass follows when the tag first had to close an open statement or
                // transaction. The closing has cleared the flag that caused it, so the next pass
                // opens the new one and the loop ends. Example: a <STMTTRN> that comes before the
                // </STMTTRN> of the previous transaction completes that one in pass one and starts
                // its own in pass two.
                do {
                    FRehandle = false;
                    if (!ReportLoad(FLoad, TLoadMode::Progress, FCount))
                        return false;
                    Handle(tag);
                } while (FRehandle);
            }
        }
        return true;
    }

    // ---- Tags --------------------------------------------------------------------------

    // A file uses a few dozen tags over and over: each is classified once and kept by its
    // number.
    const TTagInfo& TagInfo(const TOfxPair& pair)
    {
        // The position in FTagInfos equals the tag number, which holds as long as a new tag brings
        // the next free number. A later push_back can invalidate the returned reference, so it
        // serves for the current pair only.
        if (pair.TagNumber < FTagInfos.size())
            return FTagInfos[pair.TagNumber];
        const TTagInfo info = Tags().Find(pair.Tag);
        // A number that skips ahead would break that match of position and number, so its tag is
        // not stored but classified anew and parked in FUnnumberedTag, to have something to refer
        // to.
        if (pair.TagNumber != FTagInfos.size())
            return FUnnumberedTag = info;
        FTagInfos.push_back(info);
        return FTagInfos.back();
    }

    // The order matters. Statement bounds come before account data and transactions, so that these
    // see FInStatement as the tag has just set it. The end of a transaction is handled before
    // texts are collected, so that nothing is gathered for one just completed. Once no statement
    // is open, a current account without transactions is dropped, so an empty <STMTRS></STMTRS>
    // leaves no account.
    void Handle(const TTagInfo& tag)
    {
        HandleSecurityList(tag.Id);
        HandleStatementBounds(tag.Id);
        if (FInStatement) {
            HandleAccountData(tag.Id);
            HandleTransactionStart(tag);
            HandleTransactionEnd(tag);
            if (FInTransaction)
                CollectTransactionText(tag.Id);
        }
        if (!FInStatement)
            DiscardEmptyCurrentAccount();
    }

    QString Value() const { return FValue.toString(); }

    void HandleSecurityList(TTag tag)
    {
        if (tag == TTag::SecList) {
            FInSecList = true;
            FSecurity = {};
            return;
        }
        // Outside the list the same id tags describe the security of a transaction, and
        // CollectTransactionText takes them.
        if (!FInSecList)
            return;
        switch (tag) {
        case TTag::UniqueId:
            FSecurity.Id = Value();
            break;
        case TTag::UniqueIdType:
            FSecurity.Kind = Value();
            break;
        case TTag::SecName:
            FSecurity.Name = Value();
            break;
        case TTag::Ticker:
            FSecurity.Ticker = Value();
            break;
        case TTag::SecInfoEnd:
        case TTag::SecListEnd:
            // An entry is registered by its id, so one without it is dropped. </SECLIST> lands
            // here too and saves a last entry that has no </SECINFO>; after a proper </SECINFO>
            // the id is already empty and nothing is added twice.
            if (!FSecurity.Id.isEmpty())
                AddSecurityById(FSecurity.Id, FSecurity.Kind, FSecurity.Name, FSecurity.Ticker);
            FSecurity = {};
            FInSecList = tag != TTag::SecListEnd;
            break;
        default:
            break;
        }
    }

    void HandleStatementBounds(TTag tag)
    {
        switch (tag) {
        case TTag::BankStatement:
        case TTag::CardStatement:
        case TTag::InvestmentStatement:
            FLastStatement = tag;
            if (FInStatement) {
                CloseStatement();
                FRehandle = true;
            } else {
                OpenAccount();
                FInStatement = true;
                FInLedgerBal = false;
            }
            break;
        case TTag::BankStatementEnd:
        case TTag::CardStatementEnd:
        case TTag::InvestmentStatementEnd:
            if (FInStatement) {
                CloseStatement();
            } else {
                // No account is opened here. CurrentAccount() goes on with the one still current,
                // or opens one of this tag's kind when data for it arrives.
                FLastStatement = tag;
                FInStatement = true;
                FInCcAcctTo = false;
                FInAcctTo = false;
                FInLedgerBal = false;
            }
            break;
        default:
            break;
        }
    }

    void CloseStatement()
    {
        // A transaction cut off by the end of its statement is completed with the texts collected
        // so far. FCurrent stays set, and if it holds transactions it remains until another
        // account takes its place.
        if (FInTransaction)
            CompleteTransaction();
        FInTransaction = false;
        FInStatement = false;
        FInCcAcctTo = false;
        FInAcctTo = false;
        FInLedgerBal = false;
    }

    TParsedAccount* OpenAccount()
    {
        const TStatementKind kind = KindOf(FLastStatement);
        FCurrent = new TParsedAccount(FFileName);
        FCurrent->SetAccountType(kind.AccountType);
        FCurrent->SetAccountRawType(QString::fromUtf16(kind.RawType));
        FAccounts.push_back(FCurrent);
        return FCurrent;
    }

    TParsedAccount* CurrentAccount() { return FCurrent ? FCurrent : OpenAccount(); }

    void DiscardEmptyCurrentAccount()
    {
        if (!FCurrent || FCurrent->HasTransactions())
            return;
        // The current account is the last one opened: searching from the end keeps a file
        // of many empty statements linear.
        const auto at = std::find(FAccounts.rbegin(), FAccounts.rend(), FCurrent);
        // base() of a reverse iterator points one element further on, so next() makes up for it.
        // With accounts A and B and B current, std::next(at).base() is the position of B. The
        // entry is erased along with the account, so that HandOver meets no dangling pointer.
        if (at != FAccounts.rend())
            FAccounts.erase(std::next(at).base());
        delete FCurrent;
        FCurrent = nullptr;
    }

    void HandleAccountData(TTag tag)
    {
        // Inside a transfer target the tags look like the statement's own, <BANKID> for one, so
        // none of them may reach the switch below.
        if (FInAcctTo) {
            HandleTransferTarget(tag);
            return;
        }
        switch (tag) {
        case TTag::AcctId:
            if (FInCcAcctTo)
                TakeTransferTarget();
            else
                CurrentAccount()->SetAccountID(Value());
            break;
        case TTag::CcAcctTo:
            FInCcAcctTo = true;
            break;
        case TTag::CcAcctToEnd:
            FInCcAcctTo = false;
            break;
        case TTag::AcctTo:
            FInAcctTo = true;
            break;
        case TTag::BankId:
            CurrentAccount()->SetBankID(Value());
            break;
        case TTag::BranchId:
            CurrentAccount()->SetBranchID(Value());
            break;
        case TTag::IntuBid:
            CurrentAccount()->SetIntuBID(Value());
            break;
        case TTag::Org:
            CurrentAccount()->SetFinancialOrganization(Value());
            break;
        case TTag::Fid:
            CurrentAccount()->SetFinancialOrganizationID(Value());
            break;
        case TTag::AcctType: {
            TParsedAccount* account = CurrentAccount();
            account->SetAccountName(Value());
            account->SetAccountRawType(Value());
            account->SetAccountType(TParsedAccount::GetAccountType(Value()));
            break;
        }
        case TTag::CurDef:
            CurrentAccount()->SetCurrency(Value());
            break;
        case TTag::LedgerBal:
            FInLedgerBal = true;
            break;
        // <BALAMT> stands in both balances. <AVAILBAL> ends the ledger part even if </LEDGERBAL>
        // is missing, so that the available amount does not replace the ledger one.
        case TTag::AvailBal:
        case TTag::LedgerBalEnd:
            FInLedgerBal = false;
            break;
        case TTag::BalAmt:
            if (FInLedgerBal)
                CurrentAccount()->SetRawBalance(InLocalNotation(Value()));
            break;
        default:
            break;
        }
    }

    // A transfer names the other account (<BANKACCTTO>, <INVACCTTO>) inside its
    // transaction: its number and type are the target's, never the statement's.
    void HandleTransferTarget(TTag tag)
    {
        switch (tag) {
        case TTag::AcctId:
            CurrentAccount()->SetTargetAccountID(Value());
            break;
        case TTag::AcctType:
            CurrentAccount()->SetTargetAccountRawType(Value());
            break;
        case TTag::AcctToEnd:
            FInAcctTo = false;
            break;
        default:
            break;
        }
    }

    static QString InLocalNotation(QString balance)
    {
        // With a decimal comma "1234.56" becomes "1234,56"; only the first point is replaced. The
        // parameter is passed by value, so changing it in place does not alter the caller's text.
        const QChar ds = TRegionalSettings::Current().DecimalSeparator;
        const qsizetype point = balance.indexOf(u'.');
        if (ds != u'.' && point >= 0)
            balance[point] = ds;
        return balance;
    }

    // A credit-card statement can list payments from several cards; each new card number
    // in a transfer target gets an account of its own.
    void TakeTransferTarget()
    {
        TParsedAccount* account = CurrentAccount();
        // The first card number is given to the account the statement already has, so a statement
        // with a single card stays one account.
        if (account->SubAccountID().isEmpty()) {
            account->SetSubAccountID(Value());
            return;
        }
        if (account->SubAccountID() == FValue)
            return;
        // Same statement, other card: the account's identity is copied and only the card number
        // differs. The ledger balance is not carried over; it stays with the account that was
        // current when it was read.
        TParsedAccount* card = new TParsedAccount(FFileName);
        card->SetAccountID(account->AccountID());
        card->SetAccountName(account->AccountName());
        card->SetAccountRawType(account->AccountRawType());
        card->SetAccountType(account->AccountType());
        card->SetCurrency(account->Currency());
        card->SetBankID(account->BankID());
        card->SetBranchID(account->BranchID());
        card->SetIntuBID(account->IntuBID());
        card->SetSubAccountID(Value());
        FAccounts.push_back(card);
        // A transaction is added to the current account only when it ends, so one that names the
        // new card while it is being read already lands in the new account.
        FCurrent = card;
    }

    void HandleTransactionStart(const TTagInfo& tag)
    {
        if (tag.Id != TTag::StmtTrn && !tag.StartsAction)
            return;
        if (FInTransaction) {
            CompleteTransaction();
            FInTransaction = false;
            FRehandle = true;
            return;
        }
        FInTransaction = true;
        FTexts.Clear();
        if (tag.Id != TTag::StmtTrn)
            FTexts.Action =
                QString::fromUtf16(tag.ActionName.data(), qsizetype(tag.ActionName.size()));
    }

    void HandleTransactionEnd(const TTagInfo& tag)
    {
        // The closing name is not compared with the one that opened the transaction: the first
        // closing tag of this sort ends it, and a further one finds none open and does nothing.
        if ((tag.Id == TTag::StmtTrnEnd || tag.EndsAction) && FInTransaction) {
            CompleteTransaction();
            FInTransaction = false;
        }
    }

    void CollectTransactionText(TTag tag)
    {
        switch (tag) {
        case TTag::TrnType:
            Collect(FTexts.Type, FValue);
            break;
        case TTag::DtPosted:
            Collect(FTexts.Posted, FValue);
            break;
        case TTag::DtUser:
            Collect(FTexts.User, FValue);
            break;
        case TTag::DtSettle:
            Collect(FTexts.Settle, FValue);
            break;
        case TTag::DtTrade:
            Collect(FTexts.Trade, FValue);
            break;
        // Bank transactions state their amount in <TRNAMT>, investment ones in <TOTAL>. Both feed
        // the same text, and the later one counts if a transaction has both.
        case TTag::TrnAmt:
        case TTag::Total:
            Collect(FTexts.Amount, FValue);
            break;
        case TTag::FitId:
            Collect(FTexts.Reference, FValue);
            break;
        case TTag::Name:
            Collect(FTexts.Name, FValue);
            break;
        case TTag::Memo:
            Collect(FTexts.Memo, FValue);
            break;
        case TTag::CheckNum:
            Collect(FTexts.CheckNum, FValue);
            break;
        case TTag::UniqueId:
            Collect(FTexts.SecurityId, FValue);
            break;
        case TTag::UniqueIdType:
            Collect(FTexts.SecurityIdKind, FValue);
            break;
        case TTag::Units:
            Collect(FTexts.Units, FValue);
            break;
        case TTag::UnitPrice:
            Collect(FTexts.UnitPrice, FValue);
            break;
        case TTag::Commission:
            Collect(FTexts.Commission, FValue);
            break;
        case TTag::Fees:
            Collect(FTexts.Fees, FValue);
            break;
        case TTag::Markup:
            Collect(FTexts.Markup, FValue);
            break;
        case TTag::OptSellType:
            Collect(FTexts.OptionSellType, FValue);
            break;
        case TTag::OptBuyType:
            Collect(FTexts.OptionBuyType, FValue);
            break;
        default:
            break;
        }
    }

    // A statement lists many transactions of one day, nearly always written alike.
    TDate DateOf(const QString& text)
    {
        // Text and date change together, so the date kept belongs to the text kept. Ten postings
        // of "20240105" in a row are parsed once. A text that is no date gives 0, and that 0 is
        // remembered the same way.
        if (text != FLastDateText) {
            Collect(FLastDateText, text);
            FLastDate = TOFXParser::OFXStrToDate(text);
        }
        return FLastDate;
    }

    void SetDates(TParsedTransaction& T)
    {
        // The first date present wins, in the order posted, user, settle, trade.
        const QString* dateSource = !FTexts.Posted.isEmpty()   ? &FTexts.Posted
                                    : !FTexts.User.isEmpty()   ? &FTexts.User
                                    : !FTexts.Settle.isEmpty() ? &FTexts.Settle
                                    : !FTexts.Trade.isEmpty()  ? &FTexts.Trade
                                                               : nullptr;
        if (dateSource)
            T.SetDate(DateOf(*dateSource));
        // The other three dates fall back to this one: with only <DTPOSTED> 20240105 in the
        // transaction, all four are that day. Without a date text it is the date a new transaction
        // starts with.
        const TDate date = T.Date();
        T.SetInitiatedDate(FTexts.User.isEmpty() ? date : DateOf(FTexts.User));
        T.SetSettleDate(FTexts.Settle.isEmpty() ? date : DateOf(FTexts.Settle));
        T.SetTradeDate(FTexts.Trade.isEmpty() ? date : DateOf(FTexts.Trade));
    }

    void SetTexts(TParsedTransaction& T)
    {
        // An absent or empty tag leaves the transaction's default value in place. The exception is
        // the security type, which is set along with the id even when its own text is empty.
        if (!FTexts.OptionSellType.isEmpty())
            T.SetOptionSellType(FTexts.OptionSellType);
        if (!FTexts.OptionBuyType.isEmpty())
            T.SetOptionBuyType(FTexts.OptionBuyType);
        if (!FTexts.Amount.isEmpty()) {
            // The sign decides the side: "-25.10" becomes 25.10 out, "25.10" becomes 25.10 in.
            // Zero, which is also what an unreadable text gives, is set as an amount out. No line
            // number is passed, so the report keeps 0 for it.
            const TMoney amount = ReportedAmount(FTexts.Amount, FReport);
            if (amount > TMoney())
                T.SetAmountIn(amount);
            else
                T.SetAmountOut(amount.Negated());
        }
        if (!FTexts.Memo.isEmpty())
            T.SetMemo(FRepeatedTexts.Get(FTexts.Memo));
        if (!FTexts.Name.isEmpty())
            T.SetPayee(FRepeatedTexts.Get(FTexts.Name));
        if (!FTexts.CheckNum.isEmpty())
            T.SetCheckNum(FTexts.CheckNum);
        if (!FTexts.Reference.isEmpty())
            T.SetReference(FTexts.Reference);
        if (!FTexts.Action.isEmpty())
            T.SetInvestmentAction(FTexts.Action);
        if (!FTexts.Type.isEmpty())
            T.SetTransType(FRepeatedTexts.Get(FTexts.Type));
        if (!FTexts.SecurityId.isEmpty()) {
            T.SetSecurityID(FTexts.SecurityId);
            T.SetSecurityType(FTexts.SecurityIdKind);
        }
        if (!FTexts.UnitPrice.isEmpty())
            T.SetPrice(ReportedFigure(FTexts.UnitPrice, FReport));
        if (!FTexts.Commission.isEmpty())
            T.SetCommission(ReportedFigure(FTexts.Commission, FReport));
        if (!FTexts.Units.isEmpty())
            T.SetQuantity(ReportedFigure(FTexts.Units, FReport));
        if (!FTexts.Fees.isEmpty())
            T.SetFees(ReportedFigure(FTexts.Fees, FReport));
        if (!FTexts.Markup.isEmpty())
            T.SetMarkup(ReportedFigure(FTexts.Markup, FReport));
    }

    void CompleteTransaction()
    {
        auto T = std::make_unique<TParsedTransaction>();
        SetDates(*T);
        SetTexts(*T);
        // A transaction left untouched is freed by the unique_ptr, and neither count nor row
        // number moves. The others get rows from 1 without gaps, running on across the accounts of
        // the file, and release() passes the object to the account.
        if (T->isTouched()) {
            // Here rather than at the hand-over: this thread would otherwise wait for the
            // scanner now and have more to do later.
            FMemoEnhancer.Enhance(*T);
            T->SetRow(++FCount);
            CurrentAccount()->AddTransaction(T.release());
        }
        FTexts.Clear();
        FInAcctTo = false; // a target left open ends with its transaction
    }

    // ---- After the whole file ----------------------------------------------------------

    void HandOver()
    {
        // This list and the one of transactions below are copies, so a callback that changes the
        // original cannot upset the loop over it.
        const std::vector<TParsedAccount*> accounts = FAccounts;
        for (TParsedAccount* account : accounts) {
            const std::vector<TParsedTransaction*> transactions = account->Transactions();
            ApplyBalances(*account, transactions);
            account->PopulateSecurities();
            for (size_t i = 0; i < transactions.size(); ++i) {
                TParsedTransaction* T = transactions[i];
                if (FView)
                    FView(T);
                // Here progress counts from 0 within an account, not over the file. A stop leaves
                // later accounts without balances and unseen by the callback, but Run still
                // returns the full count.
                if (!ReportLoad(FLoad, TLoadMode::Progress, int(i)))
                    return;
            }
        }
    }

    // Balances count back from the ledger balance, whichever way the file is sorted.
    void ApplyBalances(TParsedAccount& account,
                       const std::vector<TParsedTransaction*>& transactions)
    {
        // The dates at both ends decide: first row 31 January and last row 1 January means newest
        // first. A single row, or equal dates at both ends, counts as oldest first.
        const bool newestFirst =
            transactions.size() >= 2 && transactions.front()->Date() > transactions.back()->Date();
        const TParsedAccount::TBalanceOutcome outcome =
            account.ApplyBalance(newestFirst, newestFirst);
        if (outcome.LedgerBalanceBeyondMoney)
            FReport.AddAmountOutOfRange(account.RawBalance(), 0);
        FReport.BalancesBeyondMoney += outcome.RowsBeyondMoney;
    }

    TLineSource& FLines;
    const QString FFileName;
    const TLoadCallback& FLoad;
    const TImportItemCallback& FView;
    TLoadReport& FReport;

    // The last date read and its text.
    QString FLastDateText;
    TDate FLastDate = 0;
    // The value of the pair being handled.
    QStringView FValue;
    // What each numbered tag is, by its number.
    std::vector<TTagInfo> FTagInfos;
    TTagInfo FUnnumberedTag;
    bool FRehandle = false;

    std::vector<TParsedAccount*> FAccounts;
    // Null until an account is needed. It can outlast its statement if it holds transactions.
    TParsedAccount* FCurrent = nullptr;
    TTag FLastStatement = TTag::BankStatement;
    bool FInStatement = false;
    bool FInLedgerBal = false;
    bool FInCcAcctTo = false;
    bool FInAcctTo = false;
    bool FInTransaction = false;
    bool FInSecList = false;
    TTransactionTexts FTexts;
    // Types, payees and memos repeat from transaction to transaction.
    TTextPool FRepeatedTexts;
    TMemoEnhancer FMemoEnhancer;
    TSecurityTexts FSecurity;
    int FCount = 0;
};

// A missing or non-numeric part of a date counts as 0.
int NumberAt(QStringView text, qsizetype from, qsizetype length)
{
    // mid() stops at the end of the text, so for "20240105" the hour, minute and second parts are
    // empty and read as 0.
    const QStringView part = text.mid(from, length);
    if (part.isEmpty())
        return 0;
    int value = 0;
    for (QChar c : part) {
        // One stray character voids the whole part: "1x" gives 0, not 1. Callers ask for at most
        // four digits, so value cannot overflow.
        if (c < u'0' || c > u'9')
            return 0;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

bool TOFXParser::Recognises(QStringView start)
{
    return AnyLine(start, [](QStringView line) {
        return line.startsWith(u"OFXHEADER", Qt::CaseInsensitive)
               || line.startsWith(u"<?OFX", Qt::CaseInsensitive)
               || line.startsWith(u"<OFX>", Qt::CaseInsensitive);
    });
}

int TOFXParser::ParseLines(TLineSource& lines, const QString& filename,
                           const TReaderCallbacks& callbacks, const TReaderOptions&,
                           TLoadReport* report)
{
    // Takes the counts when the caller wants no report, so the run can write without checking. It
    // is declared before run, which keeps a reference to it.
    TLoadReport unwanted;
    TOfxRun run(lines, filename, callbacks.Progress, callbacks.Transaction,
                report ? *report : unwanted);
    return run.Run();
}

TDate TOFXParser::OFXStrToDate(QStringView s)
{
    // The zone in brackets is cut off and not applied, so the time stays as written.
    // "20240105123045.250[-5:EST]" gives 5 January 2024, 12:30:45 and 250 milliseconds.
    const qsizetype zone = s.indexOf(u'[');
    QStringView dateTime = zone >= 0 ? s.left(zone) : s;
    int milliseconds = 0;
    const qsizetype point = dateTime.indexOf(u'.');
    if (point >= 0) {
        // OFX always writes the fraction with a point, whatever the user's notation.
        double fraction = 0;
        // The text passed starts at the point, as ".250". A fraction that cannot be read counts as
        // 0 milliseconds but is cut off all the same. Truncating turns .9996 into 999, where
        // rounding would give 1000, one more than a second has room for.
        if (ParseDecimalNumber(dateTime.mid(point), u'.', fraction) && fraction >= 0
            && fraction < 1)
            milliseconds = int(std::trunc(fraction * 1000));
        dateTime = dateTime.left(point);
    }
    TDate result = 0;
    // Parts are taken by position alone, so "2024-01-05" has "-0" as its month, which reads as 0.
    // Parts that make no date give the result 0.
    if (!TryEncodeDateTime(NumberAt(dateTime, 0, 4), NumberAt(dateTime, 4, 2),
                           NumberAt(dateTime, 6, 2), NumberAt(dateTime, 8, 2),
                           NumberAt(dateTime, 10, 2), NumberAt(dateTime, 12, 2), milliseconds,
                           result))
        return 0;
    return result;
}
