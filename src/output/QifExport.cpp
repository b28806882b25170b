#include "output/QifExport.h"

#include "model/ParsedAccount.h"
#include "presentation/AccountSummary.h"
#include "output/ExportValues.h"
#include "output/TextSink.h"

namespace {

QStringView QifType(quint8 kind)
{
    switch (kind) {
    case AccountKind::CreditCard:
        return u"CCard";
    case AccountKind::Cash:
        return u"Cash";
    case AccountKind::Investment:
        return u"Invst";
    case AccountKind::OtherLiability:
        return u"Oth L";
    case AccountKind::Unknown:
    case AccountKind::OtherAsset:
        return u"Oth A";
    default:
        return u"Bank";
    }
}

// A line: its letter and the text, which may hold no line break (a QIF line is a field).
void AddField(QString& out, char16_t letter, QStringView text)
{
    out += letter;
    for (const QChar c : text)
        out += c == u'\n' || c == u'\r' ? u' ' : c;
    out += u'\n';
}

// The line of a value that is there.
void AddLine(QString& out, char16_t letter, QStringView text)
{
    if (!text.isEmpty())
        AddField(out, letter, text);
}

void AddMoney(QString& out, char16_t letter, TMoney value)
{
    out += letter;
    AppendMoney(out, value);
    out += u'\n';
}

void AddNonZero(QString& out, char16_t letter, double value)
{
    if (value == 0)
        return;
    out += letter;
    AppendDecimal(out, value);
    out += u'\n';
}

void AddSplits(QString& out, const TParsedTransaction& parent)
{
    for (const TParsedTransaction* part : parent.SplitParts()) {
        // Every part starts with its S line, which a reader takes for the start of a part.
        AddField(out, u'S', part->RawCategory());
        AddLine(out, u'E', part->Memo());
        AddMoney(out, u'$', part->SplitAmount());
    }
}

// The security's lines, in any account: a bank account's record may hold a trade too. Its
// action has no line there, where N is the check number.
void AddSecurity(QString& out, const TParsedTransaction& T)
{
    AddLine(out, u'Y', T.SecurityName().isEmpty() ? T.Ticker() : T.SecurityName());
    AddNonZero(out, u'I', T.Price());
    AddNonZero(out, u'Q', T.Quantity());
    AddNonZero(out, u'O', T.Commission());
}

void AddRecord(QString& out, const TParsedTransaction& T, bool investment)
{
    out += u'D';
    AppendUsDate(out, T.Date());
    out += u'\n';
    AddMoney(out, u'T', T.Amount());
    AddLine(out, u'C', T.Cleared());
    AddLine(out, u'N', investment ? T.InvestmentAction() : T.CheckNum());
    AddSecurity(out, T);
    AddLine(out, u'P', T.Payee());
    AddLine(out, u'M', T.Memo());
    AddLine(out, u'L', T.RawCategory());
    AddSplits(out, T);
    out += u"^\n";
}

// Every account has its block, which names it: without one, readers refuse an investment
// account's records.
void WriteAccount(TTextSink& file, QString& text, const TAccountSummary& summary,
                  TWriteOutcome& outcome)
{
    const QStringView type = QifType(summary.Kind);
    text += u"!Account\n";
    AddLine(text, u'N', summary.Name);
    AddLine(text, u'T', type);
    text += u"^\n";
    text += u"!Type:";
    text += type;
    text += u'\n';
    for (const TParsedTransaction* T : summary.Rows) {
        if (WritesRecord(*T, outcome))
            AddRecord(text, *T, summary.Kind == AccountKind::Investment);
        file.Add(text);
        text.resize(0);
    }
    file.Add(text);
    text.resize(0);
}

} // namespace

void WriteQif(const TExportJob& job, TTextSink& file, TWriteOutcome& outcome)
{
    const std::vector<TAccountSummary> accounts =
        SummarizeAccounts(job.List, TSummarizedRows::Checked);
    QString text;
    for (const TAccountSummary& summary : accounts)
        WriteAccount(file, text, summary, outcome);
}
