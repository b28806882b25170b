#include "presentation/ColumnSets.h"

#include "model/ParsedAccount.h"
#include "model/ParsedCategory.h"
#include "model/ParsedTransaction.h"
#include "recognize/RegionalSettings.h"

#include <charconv>

namespace {

void AppendDate(QString& out, const TDateFormat& format, TDate date)
{
    if (date != 0)
        format.AppendTo(out, date);
}

void AppendNonZero(QString& out, const TNumberFormat& format, double value)
{
    if (value != 0)
        format.AppendTo(out, value);
}

// Most text cells of a row are empty, and appending an empty text still costs a call.
void AppendText(QString& out, const QString& text)
{
    if (!text.isEmpty())
        out.append(text.constData(), text.size());
}

void AppendInteger(QString& out, int value)
{
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    out.append(QLatin1StringView(digits, written.ptr - digits));
}

// In, Out and Balance of a split part whose own amount shows: blank, the parent has them.
template <typename TFormats>
void AppendMoney(QString& out, const TFormats& f, const TParsedTransaction& T, double value)
{
    if (!(T.SplitPart() && f.SplitAmounts))
        AppendNonZero(out, f.Currency, value);
}

} // namespace

// The cells of a transaction row: blank where the value is absent, and a split part shows
// neither its amount (the parent carries it) nor a zero balance.
const TColumnSets::TColumnDefs<TParsedTransaction, TTransactionColumn>
    TColumnSets::TransactionColumns = {
        {TTransactionColumn::RowNumber, TColumnName::RowNumber, true,
         [](const auto&, const auto& T, QString& out) { AppendInteger(out, T.Row()); }},
        {TTransactionColumn::Date, TColumnName::Date, false,
         [](const auto& f, const auto& T, QString& out) { AppendDate(out, f.Date, T.Date()); }},
        {TTransactionColumn::Payee, TColumnName::Payee, false,
         [](const auto&, const auto& T, QString& out) { AppendText(out, T.Payee()); }},
        {TTransactionColumn::Amount, TColumnName::Amount, true,
         [](const auto& f, const auto& T, QString& out) {
             if (!T.SplitPart())
                 AppendNonZero(out, f.Currency, T.Amount());
             else if (f.SplitAmounts)
                 AppendNonZero(out, f.Currency, T.SplitAmount());
         }},
        {TTransactionColumn::In, TColumnName::In, true,
         [](const auto& f, const auto& T, QString& out) { AppendMoney(out, f, T, T.AmountIn()); }},
        {TTransactionColumn::Out, TColumnName::Out, true,
         [](const auto& f, const auto& T, QString& out) { AppendMoney(out, f, T, T.AmountOut()); }},
        {TTransactionColumn::Balance, TColumnName::Balance, true,
         [](const auto& f, const auto& T, QString& out) {
             if (T.SplitPart())
                 AppendMoney(out, f, T, T.Balance());
             else
                 f.Currency.AppendTo(out, T.Balance());
         }},
        {TTransactionColumn::Currency, TColumnName::Currency, false,
         [](const auto&, const auto& T, QString& out) { AppendText(out, T.Currency()); }},
        {TTransactionColumn::Memo, TColumnName::Memo, false,
         [](const auto&, const auto& T, QString& out) { AppendText(out, T.Memo()); }},
        {TTransactionColumn::CheckNumber, TColumnName::CheckNumber, false,
         [](const auto&, const auto& T, QString& out) { AppendText(out, T.CheckNum()); }},
        {TTransactionColumn::Reference, TColumnName::UniqueTransactionID, false,
         [](const auto&, const auto& T, QString& out) { AppendText(out, T.Reference()); }},
        {TTransactionColumn::TransType, TColumnName::DebitCredit, false,
         [](const auto&, const auto& T, QString& out) { AppendText(out, T.TransType()); }},
        {TTransactionColumn::InvestmentAction, TColumnName::InvestmentAction, false,
         [](const auto&, const auto& T, QString& out) { AppendText(out, T.InvestmentAction()); }},
        {TTransactionColumn::SecurityID, TColumnName::SecurityID, false,
         [](const auto&, const auto& T, QString& out) { AppendText(out, T.SecurityID()); }},
        {TTransactionColumn::SecurityName, TColumnName::SecurityName, false,
         [](const auto&, const auto& T, QString& out) { AppendText(out, T.SecurityName()); }},
        {TTransactionColumn::Ticker, TColumnName::Ticker, false,
         [](const auto&, const auto& T, QString& out) { AppendText(out, T.Ticker()); }},
        {TTransactionColumn::Price, TColumnName::Price, true,
         [](const auto& f, const auto& T, QString& out) {
             AppendNonZero(out, f.Shares, T.Price());
         }},
        {TTransactionColumn::Quantity, TColumnName::QuantityOfShares, true,
         [](const auto& f, const auto& T, QString& out) {
             AppendNonZero(out, f.Shares, T.Quantity());
         }},
        {TTransactionColumn::Commission, TColumnName::Commission, true,
         [](const auto& f, const auto& T, QString& out) {
             AppendNonZero(out, f.Shares, T.Commission());
         }},
        // The option types belong to the trade: without its date they are not shown.
        {TTransactionColumn::TradeDate, TColumnName::TradeDate, false,
         [](const auto& f, const auto& T, QString& out) {
             AppendDate(out, f.Date, T.TradeDate());
         }},
        {TTransactionColumn::SellType, TColumnName::SellType, false,
         [](const auto&, const auto& T, QString& out) {
             if (T.TradeDate() != 0)
                 AppendText(out, T.OptionSellType());
         }},
        {TTransactionColumn::BuyType, TColumnName::BuyType, false,
         [](const auto&, const auto& T, QString& out) {
             if (T.TradeDate() != 0)
                 AppendText(out, T.OptionBuyType());
         }},
        {TTransactionColumn::InitiatedDate, TColumnName::Initiated, false,
         [](const auto& f, const auto& T, QString& out) {
             AppendDate(out, f.Date, T.InitiatedDate());
         }},
        {TTransactionColumn::SettleDate, TColumnName::SettleDate, false,
         [](const auto& f, const auto& T, QString& out) {
             AppendDate(out, f.Date, T.SettleDate());
         }},
        {TTransactionColumn::AccountID, TColumnName::AccountNumber, false,
         [](const auto&, const auto& T, QString& out) {
             if (const TParsedAccount* account = T.Account())
                 account->AppendAccountID(out);
         }},
        {TTransactionColumn::AccountType, TColumnName::AccountType, false,
         [](const auto&, const auto& T, QString& out) { AppendText(out, T.AccountRawType()); }},
        {TTransactionColumn::FileName, TColumnName::FileName, false,
         [](const auto&, const auto& T, QString& out) { AppendText(out, T.FileName()); }},
};

const TColumnSets::TColumnDefs<TParsedCategory, TCategoryColumn> TColumnSets::CategoryColumns = {
    {TCategoryColumn::RowNumber, TColumnName::RowNumber, false,
     [](const auto&, const auto& C, QString& out) { AppendInteger(out, C.Row()); }},
    {TCategoryColumn::Name, TColumnName::Name, false,
     [](const auto&, const auto& C, QString& out) { AppendText(out, C.Name()); }},
    {TCategoryColumn::Description, TColumnName::Description, false,
     [](const auto&, const auto& C, QString& out) { AppendText(out, C.Description()); }},
    {TCategoryColumn::Type, TColumnName::Type, false,
     [](const auto&, const auto& C, QString& out) { AppendText(out, C.CategoryType()); }},
    {TCategoryColumn::Budget, TColumnName::Budget, true,
     [](const auto& f, const auto& C, QString& out) { f.Currency.AppendTo(out, C.Budget()); }},
    // Fixed texts: the CSV files carry them in every language.
    {TCategoryColumn::Tax, TColumnName::Tax, false,
     [](const auto&, const auto& C, QString& out) { out += C.Tax() ? u"Yes" : u"No"; }},
    {TCategoryColumn::TaxSchedule, TColumnName::TaxSchedule, false,
     [](const auto&, const auto& C, QString& out) { AppendText(out, C.TaxSchedule()); }},
};

const TColumnSets::TColumnDefs<TParsedTransaction, TMemorizedColumn> TColumnSets::MemorizedColumns =
    {
        {TMemorizedColumn::Row, TColumnName::Row, true,
         [](const auto&, const auto& M, QString& out) { AppendInteger(out, M.Row()); }},
        {TMemorizedColumn::Payee, TColumnName::Payee, false,
         [](const auto&, const auto& M, QString& out) { AppendText(out, M.Payee()); }},
        {TMemorizedColumn::Memo, TColumnName::Memo, false,
         [](const auto&, const auto& M, QString& out) { AppendText(out, M.Memo()); }},
        {TMemorizedColumn::Amount, TColumnName::Amount, true,
         [](const auto& f, const auto& M, QString& out) { f.Currency.AppendTo(out, M.Amount()); }},
        {TMemorizedColumn::Type, TColumnName::Type, false,
         [](const auto&, const auto& M, QString& out) { AppendText(out, M.TransType()); }},
};

TColumnSets::TColumnSets()
    : FDateFormat(TRegionalSettings::Current().ShortDateFormat),
      FCurrencyFormat(u",0.00;-,0.00"_qs),
      FSharesFormat(u",0.0000;-,0.0000"_qs),
      FFormats{TDateFormat(FDateFormat), TNumberFormat(FCurrencyFormat),
               TNumberFormat(FSharesFormat)}
{
    FTransactionPositions.fill(NoPosition);
    FCategoryPositions.fill(NoPosition);
    FMemorizedPositions.fill(NoPosition);
}

void TColumnSets::SetDateFormat(const QString& s)
{
    FDateFormat = s;
    FFormats.Date = TDateFormat(s);
}

void TColumnSets::SetCurrencyFormat(const QString& s)
{
    FCurrencyFormat = s;
    FFormats.Currency = TNumberFormat(s);
}

void TColumnSets::SetSharesFormat(const QString& s)
{
    FSharesFormat = s;
    FFormats.Shares = TNumberFormat(s);
}

template <typename TObject, typename TColumn>
void TColumnSets::Populate(TRowText& row, const TObject* object,
                           const TColumnDefs<TObject, TColumn>& columns,
                           TPositions<TColumn>& positions, int onlyCell)
{
    row.Clear();
    if (object && onlyCell != EveryCell) {
        // The cells before it stay empty and those after it are left out.
        Q_ASSERT(onlyCell >= 0 && size_t(onlyCell) < std::size(columns));
        for (int i = 0; i < onlyCell; ++i)
            row.EndCell();
        columns[size_t(onlyCell)].Cell(FFormats, *object, row.Text());
        row.EndCell();
        return;
    }
    for (size_t i = 0; i < std::size(columns); ++i) {
        const TColumnDef<TObject, TColumn>& column = columns[i];
        // Written only when it changes, so that threads sharing the rows of a list only read.
        if (positions[size_t(column.Column)] != quint8(i))
            positions[size_t(column.Column)] = quint8(i);
        if (object) {
            column.Cell(FFormats, *object, row.Text());
            row.EndCell();
        } else {
            row.AddCell(GetColumnNames().Text(column.Header));
        }
    }
}

void TColumnSets::PopulateRowText(TRowText& row, const TParsedTransaction* Transaction,
                                  int onlyCell)
{
    Populate(row, Transaction, TransactionColumns, FTransactionPositions, onlyCell);
}

void TColumnSets::PopulateRowTextCategory(TRowText& row, const TParsedCategory* Category,
                                          int onlyCell)
{
    Populate(row, Category, CategoryColumns, FCategoryPositions, onlyCell);
}

void TColumnSets::PopulateRowTextMemorized(TRowText& row, const TParsedTransaction* Memorized,
                                           int onlyCell)
{
    Populate(row, Memorized, MemorizedColumns, FMemorizedPositions, onlyCell);
}

void TColumnSets::PopulateHeaderOrRow(QStringList& list, const TParsedTransaction* Transaction)
{
    PopulateRowText(FScratch, Transaction);
    list = FScratch.ToList();
}

void TColumnSets::PopulateHeaderOrRowCategory(QStringList& list, const TParsedCategory* Category)
{
    PopulateRowTextCategory(FScratch, Category);
    list += FScratch.ToList();
}

void TColumnSets::PopulateHeaderOrRowMemorized(QStringList& list,
                                               const TParsedTransaction* Memorized)
{
    PopulateRowTextMemorized(FScratch, Memorized);
    list += FScratch.ToList();
}

quint8 TColumnSets::ColumnPosition(TTransactionColumn column) const
{
    return FTransactionPositions[size_t(column)];
}

quint8 TColumnSets::ColumnPosition(TCategoryColumn column) const
{
    return FCategoryPositions[size_t(column)];
}

quint8 TColumnSets::ColumnPosition(TMemorizedColumn column) const
{
    return FMemorizedPositions[size_t(column)];
}

int TColumnSets::ColumnCount(TColumnSet set)
{
    switch (set) {
    case TColumnSet::Transactions:
        return int(TTransactionColumn::Count);
    case TColumnSet::Categories:
        return int(TCategoryColumn::Count);
    case TColumnSet::Memorized:
        return int(TMemorizedColumn::Count);
    }
    return 0;
}

bool TColumnSets::IsRightAligned(TColumnSet set, int position)
{
    if (position < 0 || position >= ColumnCount(set))
        return false;
    switch (set) {
    case TColumnSet::Transactions:
        return TransactionColumns[position].RightAligned;
    case TColumnSet::Categories:
        return CategoryColumns[position].RightAligned;
    case TColumnSet::Memorized:
        return MemorizedColumns[position].RightAligned;
    }
    return false;
}

bool TColumnSets::HoldsText(TColumnSet set, int position)
{
    if (position < 0 || position >= ColumnCount(set) || IsRightAligned(set, position))
        return false;
    switch (set) {
    case TColumnSet::Transactions:
        switch (TransactionColumns[position].Column) {
        case TTransactionColumn::RowNumber:
        case TTransactionColumn::Date:
        case TTransactionColumn::TradeDate:
        case TTransactionColumn::InitiatedDate:
        case TTransactionColumn::SettleDate:
            return false;
        default:
            return true;
        }
    case TColumnSet::Categories:
        return CategoryColumns[position].Column != TCategoryColumn::RowNumber;
    case TColumnSet::Memorized:
        return true;
    }
    return false;
}

bool TColumnSets::IsValidNumberFormat(const QString& format)
{
    return TNumberFormat(format).IsValid();
}

bool TColumnSets::IsValidDateFormat(const QString& format)
{
    return TDateFormat(format).IsValid();
}
