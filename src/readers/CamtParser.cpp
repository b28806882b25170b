#include "readers/CamtParser.h"

#include "model/ParsedAccount.h"
#include "model/ParsedTransaction.h"
#include "platform/UserTexts.h"
#include "recognize/AmountHelper.h"
#include "recognize/RegionalSettings.h"

#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// No camt message nests deeper than about twenty elements; a file that does is no statement
// and must not make the reader's stack grow with it.
constexpr int DeepestNesting = 64;
// No text of a camt message is longer than a few hundred characters; a longer one is cut here,
// so that a file of one endless text does not take the memory with it.
constexpr qsizetype LongestText = qsizetype(64) * 1024;
// Entries between two reports of progress.
constexpr int ProgressEvery = 1024;

constexpr QStringView MessageElements[] = {u"BkToCstmrStmt", u"BkToCstmrAcctRpt",
                                           u"BkToCstmrDbtCdtNtfctn"};
// What each message calls its statements, and the message's name, in the order above.
constexpr QStringView StatementElements[] = {u"Stmt", u"Rpt", u"Ntfctn"};
constexpr QStringView MessageNames[] = {u"camt.053", u"camt.052", u"camt.054"};

// A references' placeholder that banks write where the payer gave none.
constexpr QStringView NotProvided = u"NOTPROVIDED";

// An amount as written, and its currency.
struct TCamtAmount
{
    QString Text;
    QString Currency;
};

struct TCamtDetail
{
    TCamtAmount Amount;
    TCamtAmount TransactionAmount;
    TCamtAmount InstructedAmount;
    QString Indicator;
    QString ServicerReference;
    QString EndToEndId;
    QString Debtor;
    QString UltimateDebtor;
    QString Creditor;
    QString UltimateCreditor;
    QStringList Unstructured;
    QString CreditorReference;
    QString AdditionalInfo;

    const TCamtAmount& OwnAmount() const
    {
        return !Amount.Text.isEmpty()              ? Amount
               : !TransactionAmount.Text.isEmpty() ? TransactionAmount
                                                   : InstructedAmount;
    }
};

struct TCamtEntry
{
    TCamtAmount Amount;
    QString Indicator;
    QString Status;
    QString BookingDate;
    QString ValueDate;
    QString ServicerReference;
    QString AdditionalInfo;
    qint64 Line = 0;
    std::vector<TCamtDetail> Details;
};

struct TCamtBalance
{
    QString Code;
    QString Amount;
    QString Indicator;
};

struct TCamtStatement
{
    QStringView Message;
    QString AccountId;
    QString Currency;
    QString Owner;
    QString ServicerBic;
    std::optional<TMoney> Opening;
    std::optional<TMoney> PreviousClosing;
    std::optional<TMoney> Closing;
    std::vector<std::unique_ptr<TParsedTransaction>> Booked;
    // Pending and information-only entries: shown, never counted into the balance.
    std::vector<std::unique_ptr<TParsedTransaction>> NotBooked;
};

// Where the text of an element goes, by the element's path below its record.
template <typename TRecord>
struct TTextField
{
    QStringView Path;
    QString TRecord::*Field;
};

constexpr TTextField<TCamtStatement> StatementTexts[] = {
    {u"Acct/Id/IBAN", &TCamtStatement::AccountId},
    {u"Acct/Id/Othr/Id", &TCamtStatement::AccountId},
    {u"Acct/Ccy", &TCamtStatement::Currency},
    {u"Acct/Ownr/Nm", &TCamtStatement::Owner},
    {u"Acct/Svcr/FinInstnId/BIC", &TCamtStatement::ServicerBic},
    {u"Acct/Svcr/FinInstnId/BICFI", &TCamtStatement::ServicerBic},
};

constexpr TTextField<TCamtBalance> BalanceTexts[] = {
    {u"Bal/Tp/CdOrPrtry/Cd", &TCamtBalance::Code},
    {u"Bal/Amt", &TCamtBalance::Amount},
    {u"Bal/CdtDbtInd", &TCamtBalance::Indicator},
};

constexpr TTextField<TCamtEntry> EntryTexts[] = {
    {u"CdtDbtInd", &TCamtEntry::Indicator},
    {u"Sts", &TCamtEntry::Status},
    {u"Sts/Cd", &TCamtEntry::Status},
    {u"BookgDt/Dt", &TCamtEntry::BookingDate},
    {u"BookgDt/DtTm", &TCamtEntry::BookingDate},
    {u"ValDt/Dt", &TCamtEntry::ValueDate},
    {u"ValDt/DtTm", &TCamtEntry::ValueDate},
    {u"AcctSvcrRef", &TCamtEntry::ServicerReference},
    {u"AddtlNtryInf", &TCamtEntry::AdditionalInfo},
};

constexpr TTextField<TCamtDetail> DetailTexts[] = {
    {u"CdtDbtInd", &TCamtDetail::Indicator},
    {u"Refs/AcctSvcrRef", &TCamtDetail::ServicerReference},
    {u"Refs/EndToEndId", &TCamtDetail::EndToEndId},
    {u"RltdPties/Dbtr/Nm", &TCamtDetail::Debtor},
    {u"RltdPties/Dbtr/Pty/Nm", &TCamtDetail::Debtor},
    {u"RltdPties/UltmtDbtr/Nm", &TCamtDetail::UltimateDebtor},
    {u"RltdPties/UltmtDbtr/Pty/Nm", &TCamtDetail::UltimateDebtor},
    {u"RltdPties/Cdtr/Nm", &TCamtDetail::Creditor},
    {u"RltdPties/Cdtr/Pty/Nm", &TCamtDetail::Creditor},
    {u"RltdPties/UltmtCdtr/Nm", &TCamtDetail::UltimateCreditor},
    {u"RltdPties/UltmtCdtr/Pty/Nm", &TCamtDetail::UltimateCreditor},
    {u"RmtInf/Strd/CdtrRefInf/Ref", &TCamtDetail::CreditorReference},
    {u"AddtlTxInf", &TCamtDetail::AdditionalInfo},
};

// False when the path is none of the fields'.
template <typename TRecord, size_t Count>
bool TakeText(TRecord& record, const TTextField<TRecord> (&fields)[Count], QStringView path,
              const QString& text)
{
    for (const TTextField<TRecord>& field : fields) {
        if (field.Path == path) {
            record.*field.Field = text;
            return true;
        }
    }
    return false;
}

QString Refusal(const QString& fileName, const QString& reason)
{
    return UserText(TUserText::CamtRefused).arg(fileName, reason);
}

// "2024-03-31" or "2024-03-31T10:15:00+02:00": the day; 0 when it is none.
TDate DayOf(QStringView text)
{
    text = text.trimmed();
    if (text.size() < 10 || text[4] != u'-' || text[7] != u'-')
        return 0;
    bool yearRead = false, monthRead = false, dayRead = false;
    const int year = text.left(4).toInt(&yearRead);
    const int month = text.mid(5, 2).toInt(&monthRead);
    const int day = text.mid(8, 2).toInt(&dayRead);
    TDate date = 0;
    if (!yearRead || !monthRead || !dayRead || !TryEncodeDate(year, month, day, date))
        return 0;
    return date;
}

bool IsDebit(QStringView indicator)
{
    return indicator.trimmed() == u"DBIT";
}

// A reference that tells something: not empty, not the placeholder.
bool Tells(const QString& reference)
{
    return !reference.isEmpty() && reference != NotProvided;
}

// Texts joined by a space; a text already said is not said again.
void AppendText(QString& out, const QString& text)
{
    if (text.isEmpty() || out.contains(text))
        return;
    if (!out.isEmpty())
        out += u' ';
    out += text;
}

// The ledger balance as the accounts show it: in the local notation.
QString LocalBalanceText(TMoney balance)
{
    QString text;
    AppendExact(text, DigitsOf(balance), 2);
    const QChar separator = TRegionalSettings::Current().DecimalSeparator;
    if (separator != u'.')
        text.replace(u'.', separator);
    return text;
}

class TCamtRun
{
public:
    TCamtRun(TLineSource& lines, const QString& fileName, const TReaderCallbacks& callbacks,
             TLoadReport& report)
        : FLines(lines),
          FFileName(fileName),
          FCallbacks(callbacks),
          FReport(report)
    {
    }

    int Run()
    {
        int count = 0;
        RunBetweenLoadReports(
            FCallbacks.Progress,
            [&] {
                if (ReadDocument())
                    count = HandOver();
            },
            [] {});
        return count;
    }

private:
    // ---- Reading the XML ---------------------------------------------------------------

    // False when the user stopped the load.
    bool ReadDocument()
    {
        while (NextToken()) {
            switch (FXml.tokenType()) {
            case QXmlStreamReader::DTD:
                Refuse(UserText(TUserText::CamtDeclarations));
                break;
            case QXmlStreamReader::StartElement:
                StartElement();
                break;
            case QXmlStreamReader::Characters:
                FText += FXml.text().left(LongestText - FText.size());
                break;
            case QXmlStreamReader::EndElement:
                if (!EndElement())
                    return false;
                if (FPath.isEmpty())
                    return Finished();
                break;
            default:
                break;
            }
        }
        return Finished();
    }

    // Feeds the reader the file a piece at a time. False at the end of the document.
    bool NextToken()
    {
        for (;;) {
            FXml.readNext();
            if (FXml.error() == QXmlStreamReader::NoError)
                return !FXml.atEnd();
            if (FXml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
                Refuse(UserText(TUserText::CamtBrokenXml)
                           .arg(FXml.lineNumber())
                           .arg(FXml.errorString()));
            QStringView more;
            if (!FLines.NextLines(more)) {
                if (FPath.isEmpty() && !FRootSeen)
                    Refuse(UserText(TUserText::CamtNoStatement));
                Refuse(UserText(TUserText::CamtTruncated).arg(FXml.lineNumber()));
            }
            FXml.addData(more.toString());
        }
    }

    bool Finished()
    {
        if (!FStatementSeen)
            Refuse(UserText(TUserText::CamtNoStatement));
        return true;
    }

    [[noreturn]] void Refuse(const QString& reason) const
    {
        throw TCamtRefusal(Refusal(FFileName, reason));
    }

    void StartElement()
    {
        if (FPath.size() >= DeepestNesting)
            Refuse(UserText(TUserText::CamtTooDeep).arg(DeepestNesting));
        const QString name = FXml.name().toString();
        FPath.append(name);
        FText.clear();
        if (FPath.size() == 1) {
            FRootSeen = true;
            if (name != u"Document")
                Refuse(UserText(TUserText::CamtNoStatement));
        } else if (FPath.size() == 2) {
            OpenMessage(name);
        } else if (FPath.size() == 3 && name == StatementElements[FMessage]) {
            OpenStatement();
        } else if (FStatement && FEntryDepth < 0 && name == u"Ntry"
                   && FPath.size() == FStatementDepth + 2) {
            FEntry = {};
            FEntry.Line = FXml.lineNumber();
            FEntryDepth = int(FPath.size()) - 1;
        } else if (FEntryDepth >= 0 && FDetailDepth < 0 && name == u"TxDtls") {
            FEntry.Details.emplace_back();
            FDetailDepth = int(FPath.size()) - 1;
        } else if (name == u"Amt") {
            FCurrency = FXml.attributes().value(QLatin1StringView("Ccy")).toString();
            if (FStatement && FStatement->Currency.isEmpty())
                FStatement->Currency = FCurrency;
        }
    }

    // The first version named its messages with a suffix ("BkToCstmrAcctRptV01").
    void OpenMessage(const QString& name)
    {
        const auto* message =
            std::find_if(std::begin(MessageElements), std::end(MessageElements),
                         [&](QStringView element) { return name.startsWith(element); });
        if (message == std::end(MessageElements))
            Refuse(UserText(TUserText::CamtNoStatement));
        FMessage = int(message - std::begin(MessageElements));
    }

    void OpenStatement()
    {
        FStatementSeen = true;
        FStatements.push_back(std::make_unique<TCamtStatement>());
        FStatement = FStatements.back().get();
        FStatement->Message = MessageNames[FMessage];
        FStatementDepth = int(FPath.size()) - 1;
    }

    // The path of the element that ends, below the element at depth ("Acct/Id/IBAN").
    QString PathBelow(int depth) const
    {
        return QStringList(FPath.begin() + depth + 1, FPath.end()).join(u'/');
    }

    // False when the user stopped the load.
    bool EndElement()
    {
        const int depth = int(FPath.size()) - 1;
        // Line breaks and indentation inside a text are the file's layout, not the text's.
        const QString text = FText.simplified();
        bool goOn = true;
        if (depth == FDetailDepth) {
            FDetailDepth = -1;
        } else if (FDetailDepth >= 0) {
            if (!text.isEmpty())
                TakeDetailText(PathBelow(FDetailDepth), text);
        } else if (depth == FEntryDepth) {
            FEntryDepth = -1;
            goOn = CompleteEntry();
        } else if (FEntryDepth >= 0) {
            if (!text.isEmpty())
                TakeEntryText(PathBelow(FEntryDepth), text);
        } else if (depth == FStatementDepth) {
            CompleteStatement();
        } else if (FStatement) {
            TakeStatementText(PathBelow(FStatementDepth), text);
        }
        FPath.removeLast();
        FText.clear();
        return goOn;
    }

    // Elements with no text of their own (containers) say nothing: their end is only the end
    // of a balance.
    void TakeStatementText(const QString& path, const QString& text)
    {
        if (path == u"Bal")
            CompleteBalance();
        else if (!text.isEmpty() && !TakeText(*FStatement, StatementTexts, path, text))
            TakeText(FBalance, BalanceTexts, path, text);
    }

    void TakeEntryText(const QString& path, const QString& text)
    {
        if (path == u"Amt")
            FEntry.Amount = {text, FCurrency};
        else
            TakeText(FEntry, EntryTexts, path, text);
    }

    void TakeDetailText(const QString& path, const QString& text)
    {
        TCamtDetail& detail = FEntry.Details.back();
        if (path == u"Amt")
            detail.Amount = {text, FCurrency};
        else if (path == u"AmtDtls/TxAmt/Amt")
            detail.TransactionAmount = {text, FCurrency};
        else if (path == u"AmtDtls/InstdAmt/Amt")
            detail.InstructedAmount = {text, FCurrency};
        else if (path == u"RmtInf/Ustrd")
            detail.Unstructured.append(text);
        else
            TakeText(detail, DetailTexts, path, text);
    }

    // ---- Balances ----------------------------------------------------------------------

    void CompleteBalance()
    {
        const TCamtBalance balance = std::exchange(FBalance, {});
        std::optional<TMoney>* slot = balance.Code == u"OPBD"   ? &FStatement->Opening
                                      : balance.Code == u"PRCD" ? &FStatement->PreviousClosing
                                      : balance.Code == u"CLBD" ? &FStatement->Closing
                                                                : nullptr;
        if (!slot || slot->has_value())
            return;
        if (const std::optional<TMoney> amount = Amount(balance.Amount, FXml.lineNumber()))
            *slot = IsDebit(balance.Indicator) ? amount->Negated() : *amount;
    }

    // The amount written, exactly; nothing (and a word in the report) when it is none or
    // beyond what money holds.
    std::optional<TMoney> Amount(const QString& text, qint64 line)
    {
        TMoney amount;
        switch (ReadDecimal(text, u'.', amount)) {
        case TDecimalReading::Money:
            if (IsMoney(amount))
                return amount;
            [[fallthrough]];
        case TDecimalReading::BeyondMoney:
            FReport.AddAmountOutOfRange(text, line);
            return std::nullopt;
        case TDecimalReading::NotANumber:
            break;
        }
        ++FReport.AmountsMadeZero;
        return std::nullopt;
    }

    // ---- Entries -----------------------------------------------------------------------

    // A batch entry (several details, each with its own amount in the account's currency)
    // becomes a row per detail; any other entry one row, with what its first detail says.
    bool CompleteEntry()
    {
        const TCamtEntry entry = std::exchange(FEntry, {});
        const auto ownAmount = [&](const TCamtDetail& d) {
            const TCamtAmount& amount = d.OwnAmount();
            return !amount.Text.isEmpty() && amount.Currency == entry.Amount.Currency;
        };
        const bool batch = entry.Details.size() >= 2
                           && std::all_of(entry.Details.begin(), entry.Details.end(), ownAmount);
        if (batch) {
            for (size_t i = 0; i < entry.Details.size(); ++i)
                AddRow(entry, &entry.Details[i], i + 1);
        } else {
            AddRow(entry, entry.Details.empty() ? nullptr : &entry.Details.front(), 0);
        }
        return ++FEntries % ProgressEvery != 0
               || ReportLoad(FCallbacks.Progress, TLoadMode::Progress, FEntries);
    }

    // part counts the details of a batch from 1; 0 for an entry of one row.
    void AddRow(const TCamtEntry& entry, const TCamtDetail* detail, size_t part)
    {
        static const TCamtDetail NoDetail;
        const TCamtDetail& d = detail ? *detail : NoDetail;
        const QString& indicator = part && !d.Indicator.isEmpty() ? d.Indicator : entry.Indicator;
        const bool debit = IsDebit(indicator);
        auto T = std::make_unique<TParsedTransaction>();

        const TDate bookingDay = DayOf(entry.BookingDate);
        const TDate valueDay = DayOf(entry.ValueDate);
        T->SetDate(bookingDay ? bookingDay : valueDay);
        T->SetSettleDate(valueDay ? valueDay : bookingDay);

        const std::optional<TMoney> amount =
            Amount(part ? d.OwnAmount().Text : entry.Amount.Text, entry.Line);
        const TMoney value = amount.value_or(TMoney());
        if (debit)
            T->SetAmountOut(value);
        else
            T->SetAmountIn(value);

        const QString& party = debit ? (!d.Creditor.isEmpty() ? d.Creditor : d.UltimateCreditor)
                                     : (!d.Debtor.isEmpty() ? d.Debtor : d.UltimateDebtor);
        if (!party.isEmpty())
            T->SetPayee(party);
        QString memo;
        AppendText(memo, d.Unstructured.join(u' '));
        AppendText(memo, d.CreditorReference);
        AppendText(memo, d.AdditionalInfo);
        AppendText(memo, entry.AdditionalInfo);
        if (!memo.isEmpty())
            T->SetMemo(memo);
        if (const QString id = TransactionId(entry, d, part); !id.isEmpty())
            T->SetReference(id);
        T->SetTransType(TypeOf(entry.Status, debit));
        const bool booked = entry.Status.isEmpty() || entry.Status == u"BOOK";
        (booked ? FStatement->Booked : FStatement->NotBooked).push_back(std::move(T));
    }

    // The bank's reference, else the payer's; the rows of a batch each need their own, so
    // a reference of the whole entry is told apart by the detail's number.
    static QString TransactionId(const TCamtEntry& entry, const TCamtDetail& detail, size_t part)
    {
        if (Tells(detail.ServicerReference))
            return detail.ServicerReference;
        if (!part && Tells(entry.ServicerReference))
            return entry.ServicerReference;
        if (Tells(detail.EndToEndId))
            return detail.EndToEndId;
        if (Tells(entry.ServicerReference))
            return entry.ServicerReference + u'/' + QString::number(part);
        return QString();
    }

    // Booked entries are credits or debits; the others say that they are not booked yet.
    static QString TypeOf(const QString& status, bool debit)
    {
        if (status == u"PDNG")
            return QStringLiteral("PENDING");
        if (status == u"INFO")
            return QStringLiteral("INFO");
        return debit ? QStringLiteral("DEBIT") : QStringLiteral("CREDIT");
    }

    void CompleteStatement()
    {
        FStatement = nullptr;
        FStatementDepth = -1;
    }

    // ---- After the whole file ----------------------------------------------------------

    // Rows not booked yet follow the booked ones and keep the balance as it stands.
    int HandOver()
    {
        int count = 0;
        for (const std::unique_ptr<TCamtStatement>& statement : FStatements) {
            TParsedAccount* account = MakeAccount(*statement);
            for (std::unique_ptr<TParsedTransaction>& T : statement->Booked) {
                T->SetRow(++count);
                account->AddTransaction(T.release());
            }
            ApplyBalances(*account, *statement);
            for (std::unique_ptr<TParsedTransaction>& T : statement->NotBooked) {
                T->SetRow(++count);
                T->SetBalance(account->Balance());
                account->AddTransaction(T.release());
            }
            for (TParsedTransaction* T : account->Transactions()) {
                if (FCallbacks.Transaction)
                    FCallbacks.Transaction(T);
            }
        }
        return count;
    }

    TParsedAccount* MakeAccount(const TCamtStatement& statement) const
    {
        auto* account = new TParsedAccount(FFileName);
        account->SetAccountID(statement.AccountId);
        account->SetCurrency(statement.Currency);
        account->SetAccountName(statement.Owner);
        account->SetBankID(statement.ServicerBic);
        account->SetAccountRawType(statement.Message.toString());
        account->SetAccountType(AccountKind::Bank);
        return account;
    }

    // The running balances end at the closing balance, whichever way the entries are sorted;
    // without one they start at the opening balance.
    void ApplyBalances(TParsedAccount& account, const TCamtStatement& statement)
    {
        const std::optional<TMoney> opening =
            statement.Opening ? statement.Opening : statement.PreviousClosing;
        std::optional<TMoney> closing = statement.Closing;
        if (!closing && opening) {
            TMoneyTotal total(*opening);
            for (const TParsedTransaction* T : account.Transactions())
                total.Add(T->Amount());
            closing = total.Money();
        }
        if (closing) {
            account.SetBalance(*closing);
            account.SetRawBalance(LocalBalanceText(*closing));
        }
        const std::vector<TParsedTransaction*>& rows = account.Transactions();
        const bool newestFirst = rows.size() >= 2 && rows.front()->Date() > rows.back()->Date();
        const TParsedAccount::TBalanceOutcome outcome =
            account.ApplyBalance(newestFirst, newestFirst);
        FReport.BalancesBeyondMoney += outcome.RowsBeyondMoney;
    }

    TLineSource& FLines;
    const QString FFileName;
    const TReaderCallbacks& FCallbacks;
    TLoadReport& FReport;

    QXmlStreamReader FXml;
    // The local names of the open elements, the root first.
    QStringList FPath;
    QString FText;
    // The currency of the last amount opened.
    QString FCurrency;
    bool FRootSeen = false;
    bool FStatementSeen = false;
    int FMessage = 0;
    std::vector<std::unique_ptr<TCamtStatement>> FStatements;
    TCamtStatement* FStatement = nullptr;
    // Depths in FPath of the open statement, entry and detail; -1 when none is open.
    int FStatementDepth = -1;
    int FEntryDepth = -1;
    int FDetailDepth = -1;
    TCamtBalance FBalance;
    TCamtEntry FEntry;
    int FEntries = 0;
};

} // namespace

bool TCamtParser::Recognises(QStringView start)
{
    return start.contains(u":camt.05")
           || std::any_of(std::begin(MessageElements), std::end(MessageElements),
                          [&](QStringView element) { return start.contains(element); });
}

int TCamtParser::ParseLines(TLineSource& lines, const QString& filename,
                            const TReaderCallbacks& callbacks, const TReaderOptions&,
                            TLoadReport* report)
{
    TLoadReport unwanted;
    TCamtRun run(lines, filename, callbacks, report ? *report : unwanted);
    return run.Run();
}
