#include "readers/QifParser.h"

#include "model/ParsedAccount.h"
#include "model/ParsedCategory.h"
#include "model/SecurityRegistry.h"
#include "readers/LoadReport.h"
#include "readers/TextPool.h"
#include "recognize/DateHelper.h"
#include "platform/Clock.h"
#include "platform/DayNumbers.h"
#include "platform/TextRules.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

// Memorized transactions listed without an account of their own go to one of this name.
constexpr QStringView MemorizedFileName = u"Memorized(Internal)";

// TQIFParser::TagValue as views into the line, so that reading a line copies nothing.
struct TLineParts
{
    QStringView Tag;
    QStringView SubTag;
    QStringView Value;
    QStringView FullValue;
};

// Some exporters wrap every line in double quotes ("D12/31'16"); those go first.
TLineParts SplitLine(QStringView line)
{
    TLineParts parts;
    QStringView s = TrimBlank(line);
    if (s.startsWith(u'"')) {
        s = s.mid(1);
        if (s.endsWith(u'"'))
            s.chop(1);
    }
    if (s.isEmpty())
        return parts;
    // Memorized kinds are the only two-letter codes: "KC", "KD", ...
    const qsizetype tagLength = s[0] == u'K' && s.size() >= 2 ? 2 : 1;
    parts.Tag = s.left(tagLength);
    parts.FullValue = s.mid(tagLength);
    parts.Value = parts.FullValue;
    if (s[0] == u'M' || s[0] == u'!') {
        const qsizetype colon = parts.FullValue.indexOf(u':');
        if (colon >= 0) {
            parts.SubTag = TrimBlank(parts.FullValue.left(colon));
            parts.Value = TrimBlank(parts.FullValue.mid(colon + 1));
        }
    }
    return parts;
}

quint8 QifAccountType(QStringView type)
{
    static const std::pair<const char16_t*, quint8> codes[] = {
        {u"BANK", AccountKind::Bank},        {u"CCARD", AccountKind::CreditCard},
        {u"CASH", AccountKind::Cash},        {u"INVST", AccountKind::Investment},
        {u"OTH A", AccountKind::OtherAsset}, {u"OTH L", AccountKind::OtherLiability},
    };
    for (const auto& [word, code] : codes) {
        if (AsciiUpperEquals(type, word))
            return code;
    }
    return 0;
}

const QString* MemorizedKind(QStringView tag)
{
    static const std::pair<const char16_t*, QString> kinds[] = {
        {u"KC", u"Check transaction"_qs},
        {u"KD", u"Deposit transaction"_qs},
        {u"KP", u"Payment transaction"_qs},
        {u"KI", u"Investment transaction"_qs},
        {u"KE", u"Electronic payee transaction"_qs},
    };
    for (const auto& [code, kind] : kinds) {
        if (tag == QStringView(code))
            return &kind;
    }
    return nullptr;
}

enum class TSection { Transactions, AccountBlock, Categories, Memorized, Securities, Skipped };

bool HoldsDates(TSection section)
{
    return section == TSection::Transactions || section == TSection::Memorized;
}

TSection SectionOfType(QStringView type)
{
    if (AsciiUpperEquals(type, u"CAT"))
        return TSection::Categories;
    if (AsciiUpperEquals(type, u"MEMORIZED"))
        return TSection::Memorized;
    if (AsciiUpperEquals(type, u"SECURITY"))
        return TSection::Securities;
    for (const char16_t* skipped :
         {u"CLASS", u"TAG", u"PRICES", u"BUDGET", u"INVITEM", u"TEMPLATE"}) {
        if (AsciiUpperEquals(type, skipped))
            return TSection::Skipped;
    }
    return TSection::Transactions;
}

// The section a header line opens; other header lines leave the current one.
TSection SectionAfterHeader(const TLineParts& line, TSection current)
{
    const QStringView sub = line.SubTag;
    const QStringView value = line.Value;
    if ((AsciiUpperEquals(sub, u"OPTION") || AsciiUpperEquals(sub, u"CLEAR"))
        && AsciiUpperEquals(value, u"AUTOSWITCH"))
        return TSection::Skipped; // the account list in between names accounts, holds none
    if (sub.isEmpty() && AsciiUpperEquals(value, u"ACCOUNT"))
        return TSection::AccountBlock;
    if (AsciiUpperEquals(sub, u"TYPE"))
        return SectionOfType(value);
    return current;
}

// Quicken writes "1/ 5'17" with a space for a leading zero.
bool ReadDate(QStringView text, const QString& order, TDate& date, quint8& readers)
{
    return text.contains(u' ')
               ? TDateHelper::ConvertDate(text.toString().remove(u' '), date, order, 0, readers)
               : TDateHelper::ConvertDate(text, date, order, 0, readers);
}

// Index of the first order in readers, counting from the order at index first.
int FirstOrderFrom(quint8 readers, int first)
{
    for (int k = 0; k < 3; ++k) {
        const int order = (first + k) % 3;
        if (readers & (1u << order))
            return order;
    }
    return -1;
}

// Every order that reads every date of the file by itself, as bits of the order indexes.
quint8 OrdersReadingEveryDate(TLineSource& lines, const QString& chosenOrder)
{
    quint8 orders = 0b111;
    TSection section = TSection::Transactions;
    for (QStringView text; orders != 0 && lines.Next(text);) {
        const TLineParts line = SplitLine(text);
        if (line.Tag == u"!") {
            section = SectionAfterHeader(line, section);
        } else if (HoldsDates(section) && line.Tag == u"D") {
            TDate date = 0;
            quint8 readers = 0;
            ReadDate(line.Value, chosenOrder, date, readers);
            orders &= readers;
        }
    }
    return orders;
}

struct TSecurityTexts
{
    QString Name;
    QString Symbol;
    QString Type;
};

// One run of ParseStrings.
class TQifRun
{
public:
    TQifRun(TLineSource& lines, const QString& filename, const TReaderCallbacks& callbacks,
            const TReaderOptions& options, TLoadReport& report)
        : FLines(lines),
          FFileName(QFileInfo(filename).fileName()),
          FLoad(callbacks.Progress),
          FView(callbacks.Transaction),
          FViewCategory(callbacks.Category),
          FViewMemorized(callbacks.Memorized),
          FChosenOrder(options.QifDateOrder),
          FDateFormat(options.QifDateOrder),
          FReport(report),
          FToday(TClock::TodayDay())
    {
        if (options.QifDateOrderForWholeFile)
            ChooseWholeFileDateOrder();
        FOrderIndex = OrderIndex(FDateFormat);
    }

    int Run()
    {
        RunBetweenLoadReports(
            FLoad,
            [this] {
                if (ReadLines())
                    FReport.EndedInsideRecord = FRecord && FRecord->isTouched();
                HandOverCategory();
                CompleteRecord();
                NoteWholeFileDateOrder();
            },
            [this] { DiscardEmptyCurrentAccount(); });
        return FCount;
    }

private:
    // False when the load callback stopped it.
    bool ReadLines()
    {
        for (QStringView line; FLines.Next(line);) {
            if (!ReportLoad(FLoad, TLoadMode::Progress, FCount))
                return false;
            ++FLineNumber;
            HandleLine(SplitLine(line));
        }
        return true;
    }

    // An amount of the line being read; the report names the line of one beyond money.
    TMoney Amount(QStringView text) { return ReportedAmount(text, FReport, FLineNumber); }
    double Figure(QStringView text) { return ReportedFigure(text, FReport, FLineNumber); }

    // ---- Date orders -------------------------------------------------------------------

    // -1 for a text that is none of the orders.
    static int OrderIndex(const QString& order)
    {
        return int(TDateHelper::GetDefaultDateFormats().indexOf(order.toLower()));
    }

    // A day-first file read where month-first is chosen reads 13/05 day-first and 03/05
    // month-first. Read in the one order that reads every date, the file reads one way.
    void ChooseWholeFileDateOrder()
    {
        const int chosen = OrderIndex(FChosenOrder);
        const quint8 orders = OrdersReadingEveryDate(FLines, FChosenOrder);
        FLines.Rewind();
        if (chosen < 0 || orders == 0 || (orders & (1u << chosen)))
            return;
        FDateFormat = TDateHelper::GetDateFormatByIndex(FirstOrderFrom(orders, chosen));
        FReport.WholeFileDateOrder = FDateFormat;
        FReport.ReadInWholeFileDateOrder = true;
    }

    // Dates read in more than one order: the report names the one order that reads them
    // all, when there is one.
    void NoteWholeFileDateOrder()
    {
        const int chosen = OrderIndex(FChosenOrder);
        if (FReport.DatesInOtherOrder == 0 || FEveryDateReaders == 0 || chosen < 0)
            return;
        FReport.WholeFileDateOrder =
            TDateHelper::GetDateFormatByIndex(FirstOrderFrom(FEveryDateReaders, chosen));
    }

    void HandleLine(const TLineParts& line)
    {
        if (line.Tag == u"!") {
            HandleHeader(line);
            return;
        }
        switch (FSection) {
        case TSection::AccountBlock:
            HandleAccountField(line);
            break;
        case TSection::Categories:
            HandleCategoryField(line);
            break;
        case TSection::Securities:
            HandleSecurityField(line);
            break;
        case TSection::Transactions:
        case TSection::Memorized:
            HandleRecordField(line);
            break;
        case TSection::Skipped:
            break;
        }
    }

    // ---- Sections and accounts ---------------------------------------------------------

    void HandleHeader(const TLineParts& line)
    {
        const TSection section = SectionAfterHeader(line, FSection);
        if (line.SubTag.isEmpty() && AsciiUpperEquals(line.Value, u"ACCOUNT")) {
            EnterSection(section);
            DiscardEmptyCurrentAccount();
            OpenAccount(FFileName);
        } else if (AsciiUpperEquals(line.SubTag, u"TYPE")) {
            EnterSection(section);
            if (FSection == TSection::Transactions)
                TakeAccountType(line.Value);
        } else if (section != FSection) {
            EnterSection(section);
        }
    }

    // A category still open belongs to the list that a new section ends.
    void EnterSection(TSection section)
    {
        HandOverCategory();
        FSection = section;
    }

    TParsedAccount* OpenAccount(QStringView fileName)
    {
        FAccount = new TParsedAccount(fileName.toString());
        return FAccount;
    }

    void DiscardEmptyCurrentAccount()
    {
        if (!FAccount || FAccount->HasTransactions())
            return;
        delete FAccount;
        FAccount = nullptr;
    }

    // An "!Account" block that named the type wins over the "!Type" line after it.
    void TakeAccountType(QStringView type)
    {
        TParsedAccount* account = FAccount ? FAccount : OpenAccount(FFileName);
        if (account->AccountType() != 0)
            return;
        const QString raw = type.toString();
        account->SetAccountRawType(raw);
        account->SetAccountType(QifAccountType(type));
        account->SetAccountName(raw);
    }

    void HandleAccountField(const TLineParts& line)
    {
        if (line.Tag == u"N") {
            FAccount->SetAccountName(line.Value.toString());
        } else if (line.Tag == u"T") {
            FAccount->SetAccountRawType(line.Value.toString());
            if (const quint8 code = QifAccountType(line.Value))
                FAccount->SetAccountType(code);
        } else if (line.Tag == u"^") {
            EnterSection(TSection::Skipped);
        }
    }

    // ---- Categories and securities -----------------------------------------------------

    void HandleCategoryField(const TLineParts& line)
    {
        if (line.Tag == u"^") {
            HandOverCategory();
            return;
        }
        const QStringView v = line.Value;
        switch (line.Tag.size() == 1 ? line.Tag[0].unicode() : 0) {
        case u'N':
            Category().SetName(v.toString());
            break;
        case u'D':
            Category().SetDescription(v.toString());
            break;
        case u'I':
            Category().SetCategoryType(u"I"_qs);
            break;
        case u'E':
            Category().SetCategoryType(u"E"_qs);
            break;
        case u'B':
            Category().SetBudget(Figure(v));
            break;
        case u'T':
            Category().SetTax(true);
            break;
        case u'R':
            Category().SetTaxSchedule(v.toString());
            break;
        default:
            break;
        }
    }

    TParsedCategory& Category()
    {
        if (!FCategory) {
            FCategory = std::make_unique<TParsedCategory>();
            FCategory->SetRow(++FCategoryCount);
        }
        return *FCategory;
    }

    // Without a receiver the category is not wanted and goes at once.
    void HandOverCategory()
    {
        if (!FCategory)
            return;
        if (FViewCategory)
            FViewCategory(FCategory.release());
        else
            FCategory.reset();
    }

    void HandleSecurityField(const TLineParts& line)
    {
        if (line.Tag == u"N") {
            FSecurity.Name = line.Value.toString();
        } else if (line.Tag == u"S") {
            FSecurity.Symbol = line.Value.toString();
        } else if (line.Tag == u"T") {
            FSecurity.Type = line.Value.toString();
        } else if (line.Tag == u"^") {
            if (!FSecurity.Name.isEmpty() && !FSecurity.Symbol.isEmpty())
                AddSecurityByName(FSecurity.Name, FSecurity.Symbol, FSecurity.Type);
            FSecurity = {};
        }
    }

    // ---- Transactions and memorized transactions ---------------------------------------

    void HandleRecordField(const TLineParts& line)
    {
        if (!FAccount)
            OpenAccount(FSection == TSection::Memorized ? MemorizedFileName
                                                        : QStringView(FFileName));
        if (line.Tag == u"^") {
            CompleteRecord();
            return;
        }
        if (!FRecord) {
            FRecord = new TParsedTransaction(FAccount);
            FSplitPart = nullptr;
        }
        if (line.Tag.size() == 2)
            TakeMemorizedKind(line.Tag);
        else if (!line.Tag.isEmpty())
            TakeField(line.Tag[0].unicode(), line);
    }

    void TakeMemorizedKind(QStringView tag)
    {
        if (const QString* kind = MemorizedKind(tag))
            FRecord->SetTransType(*kind);
    }

    void TakeField(char16_t code, const TLineParts& line)
    {
        TParsedTransaction& T = *FRecord;
        const QStringView v = line.Value;
        switch (code) {
        case u'D':
            T.SetDate(DateOf(v));
            break;
        case u'T':
            T.SetAmount(Amount(v));
            break;
        case u'U':
            if (T.Amount().IsZero())
                T.SetAmount(Amount(v));
            break;
        case u'M':
            T.SetMemo(FPool.Get(line.FullValue));
            break;
        case u'P':
            T.SetPayee(FPool.Get(v));
            break;
        case u'N':
            TakeNumberOrAction(T, v);
            break;
        case u'A':
            AppendAddress(T, v);
            break;
        case u'L':
            T.SetRawCategory(FPool.Get(v));
            break;
        case u'C':
            T.SetCleared(FPool.Get(v));
            break;
        case u'F':
            T.SetReimbursed(FPool.Get(v));
            break;
        case u'Y':
            T.SetSecurityName(FPool.Get(v));
            break;
        case u'I':
            T.SetPrice(Figure(v));
            break;
        case u'Q':
            T.SetQuantity(Figure(v));
            break;
        case u'O':
            T.SetCommission(Figure(v));
            break;
        case u'S':
            if (!FSplitPart || FSplitPart->HasCategory())
                StartSplitPart();
            FSplitPart->SetRawCategory(FPool.Get(v));
            T.SetTouched();
            break;
        case u'E':
            if (!FSplitPart || FSplitPart->HasMemo())
                StartSplitPart();
            FSplitPart->SetMemo(FPool.Get(v));
            break;
        case u'$':
            TakeSplitAmount(T, Amount(v));
            break;
        default:
            break;
        }
    }

    // A text that is no date becomes today's date, as users and other programs expect;
    // the report counts it, and every date the chosen order could not read.
    TDate DateOf(QStringView text)
    {
        TDate date = 0;
        quint8 readers = 0;
        const bool found = ReadDate(text, FDateFormat, date, readers);
        FEveryDateReaders &= readers;
        if (!found) {
            ++FReport.DatesMadeToday;
            return FToday;
        }
        if (FOrderIndex >= 0 && !(readers & (1u << FOrderIndex)))
            ++FReport.DatesInOtherOrder;
        return date;
    }

    // In an investment account the N line names the action ("Buy", "ReinvDiv").
    void TakeNumberOrAction(TParsedTransaction& T, QStringView text)
    {
        if (T.AccountType() == 4) {
            const QString action = FPool.Get(text);
            T.SetInvestmentAction(action);
            T.SetRawInvestmentAction(action);
        } else {
            T.SetCheckNum(text.toString());
        }
    }

    // Address lines are joined without a separator. The record lets go of its text while
    // it grows, so the text is extended in place and many lines cost linear time.
    static void AppendAddress(TParsedTransaction& T, QStringView line)
    {
        QString address = T.Address();
        T.SetAddress(QString());
        address.append(line);
        T.SetAddress(address);
    }

    // "$" without a split part: the record's amount, or, once it has one, the amount
    // transferred with it.
    void TakeSplitAmount(TParsedTransaction& T, TMoney amount)
    {
        if (FSplitPart)
            FSplitPart->SetSplitAmount(amount);
        else if (!T.Amount().IsZero())
            T.SetAmountTransferred(amount.ToDouble());
        else
            T.SetAmount(amount);
    }

    void StartSplitPart()
    {
        TParsedTransaction& parent = *FRecord;
        parent.SetSplitParent(true);
        auto* part = new TParsedTransaction(parent.Account());
        part->SetDate(parent.Date());
        part->SetPayee(parent.Payee());
        part->SetSplitPart(true);
        parent.Split().append(part);
        FSplitPart = part;
    }

    // Split parts stay out of the count and the balance: they reach the receiver through
    // their parent.
    void CompleteRecord()
    {
        TParsedTransaction* T = std::exchange(FRecord, nullptr);
        FSplitPart = nullptr;
        if (!T)
            return;
        if (!T->isTouched()) {
            delete T;
            return;
        }
        T->SetRow(++FCount);
        ApplyRunningBalance(*T->Account(), *T);
        if (FSection == TSection::Memorized) {
            if (FViewMemorized)
                FViewMemorized(T);
        } else if (FView) {
            FView(T);
        }
    }

    // The account's balance after the record. Once it goes beyond what money holds, the
    // account's records show a balance of 0 from there on, counted in the report.
    void ApplyRunningBalance(TParsedAccount& account, TParsedTransaction& T)
    {
        const std::optional<TMoney> balance = FBalanceBeyondMoney.contains(&account)
                                                  ? std::nullopt
                                                  : Sum(account.Balance(), T.Amount());
        if (!balance) {
            FBalanceBeyondMoney.insert(&account);
            ++FReport.BalancesBeyondMoney;
            return;
        }
        account.SetBalance(*balance);
        T.SetBalance(*balance);
    }

    TLineSource& FLines;
    const QString FFileName;
    const TLoadCallback& FLoad;
    const TImportItemCallback& FView;
    const TImportCategoryItemCallback& FViewCategory;
    const TImportMemorizedItemCallback& FViewMemorized;
    const QString& FChosenOrder;
    // The chosen order, or the one that reads every date of the file.
    QString FDateFormat;
    TLoadReport& FReport;
    // The line being read, counted from 1, for the report.
    qint64 FLineNumber = 0;
    const TDate FToday;
    int FOrderIndex = -1; // of FDateFormat
    quint8 FEveryDateReaders = 0b111;

    TSection FSection = TSection::Transactions;
    TParsedAccount* FAccount = nullptr;
    TParsedTransaction* FRecord = nullptr;
    TParsedTransaction* FSplitPart = nullptr;
    std::unique_ptr<TParsedCategory> FCategory;
    int FCategoryCount = 0;
    TSecurityTexts FSecurity;
    int FCount = 0;
    TTextPool FPool;
    std::unordered_set<const TParsedAccount*> FBalanceBeyondMoney;
};

} // namespace

bool TQIFParser::Recognises(QStringView start)
{
    constexpr QStringView Headers[] = {u"!Type:", u"!Account", u"!Option:", u"!Clear:"};
    bool first = true;
    return AnyLine(start, [&](QStringView line) {
        if (line.isEmpty() || !std::exchange(first, false))
            return false;
        return std::any_of(std::begin(Headers), std::end(Headers), [line](QStringView header) {
            return line.startsWith(header, Qt::CaseInsensitive);
        });
    });
}

int TQIFParser::ParseLines(TLineSource& lines, const QString& filename,
                           const TReaderCallbacks& callbacks, const TReaderOptions& options,
                           TLoadReport* report)
{
    lines.ReadAhead();
    TLoadReport unwanted;
    TQifRun run(lines, filename, callbacks, options, report ? *report : unwanted);
    return run.Run();
}

void TQIFParser::ParseQIFLine(QStringView line, TagValue& record)
{
    const TLineParts parts = SplitLine(line);
    record.Tag = parts.Tag.toString();
    record.SubTag = parts.SubTag.toString();
    record.Value = parts.Value.toString();
    record.FullValue = parts.FullValue.toString();
}
