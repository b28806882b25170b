#include "presentation/ColumnSets.h"

#include "model/ParsedCategory.h"
#include "model/ParsedTransaction.h"
#include "recognize/RegionalSettings.h"

namespace {

QString DateCell(const TDateFormat& format, TDate date)
{
    return date == 0 ? QString() : format.Format(date);
}

QString NonZeroCell(const TNumberFormat& format, double value)
{
    return value == 0 ? QString() : format.Format(value);
}

// In, Out and Balance of a split part whose own amount shows: blank, the parent has them.
template <typename TFormats>
QString MoneyCell(const TFormats& f, const TParsedTransaction& T, double value)
{
    return T.SplitPart() && f.SplitAmounts ? QString() : NonZeroCell(f.Currency, value);
}

} // namespace

// The cells of a transaction row: blank where the value is absent, and a split part shows
// neither its amount (the parent carries it) nor a zero balance.
const TColumnSets::TColumnDefs<TParsedTransaction, TTransactionColumn>
    TColumnSets::TransactionColumns = {
        {TTransactionColumn::RowNumber, TColumnName::RowNumber, true,
         [](const auto&, const auto& T) { return QString::number(T.Row()); }},
        {TTransactionColumn::Date, TColumnName::Date, false,
         [](const auto& f, const auto& T) { return DateCell(f.Date, T.Date()); }},
        {TTransactionColumn::Payee, TColumnName::Payee, false,
         [](const auto&, const auto& T) { return T.Payee(); }},
        {TTransactionColumn::Amount, TColumnName::Amount, true,
         [](const auto& f, const auto& T) {
             if (!T.SplitPart())
                 return NonZeroCell(f.Currency, T.Amount());
             return f.SplitAmounts ? NonZeroCell(f.Currency, T.SplitAmount()) : QString();
         }},
        {TTransactionColumn::In, TColumnName::In, true,
         [](const auto& f, const auto& T) { return MoneyCell(f, T, T.AmountIn()); }},
        {TTransactionColumn::Out, TColumnName::Out, true,
         [](const auto& f, const auto& T) { return MoneyCell(f, T, T.AmountOut()); }},
        {TTransactionColumn::Balance, TColumnName::Balance, true,
         [](const auto& f, const auto& T) {
             return T.SplitPart() ? MoneyCell(f, T, T.Balance()) : f.Currency.Format(T.Balance());
         }},
        {TTransactionColumn::Currency, TColumnName::Currency, false,
         [](const auto&, const auto& T) { return T.Currency(); }},
        {TTransactionColumn::Memo, TColumnName::Memo, false,
         [](const auto&, const auto& T) { return T.Memo(); }},
        {TTransactionColumn::CheckNumber, TColumnName::CheckNumber, false,
         [](const auto&, const auto& T) { return T.CheckNum(); }},
        {TTransactionColumn::Reference, TColumnName::UniqueTransactionID, false,
         [](const auto&, const auto& T) { return T.Reference(); }},
        {TTransactionColumn::TransType, TColumnName::DebitCredit, false,
         [](const auto&, const auto& T) { return T.TransType(); }},
        {TTransactionColumn::InvestmentAction, TColumnName::InvestmentAction, false,
         [](const auto&, const auto& T) { return T.InvestmentAction(); }},
        {TTransactionColumn::SecurityID, TColumnName::SecurityID, false,
         [](const auto&, const auto& T) { return T.SecurityID(); }},
        {TTransactionColumn::SecurityName, TColumnName::SecurityName, false,
         [](const auto&, const auto& T) { return T.SecurityName(); }},
        {TTransactionColumn::Ticker, TColumnName::Ticker, false,
         [](const auto&, const auto& T) { return T.Ticker(); }},
        {TTransactionColumn::Price, TColumnName::Price, true,
         [](const auto& f, const auto& T) { return NonZeroCell(f.Shares, T.Price()); }},
        {TTransactionColumn::Quantity, TColumnName::QuantityOfShares, true,
         [](const auto& f, const auto& T) { return NonZeroCell(f.Shares, T.Quantity()); }},
        {TTransactionColumn::Commission, TColumnName::Commission, true,
         [](const auto& f, const auto& T) { return NonZeroCell(f.Shares, T.Commission()); }},
        // The option types belong to the trade: without its date they are not shown.
        {TTransactionColumn::TradeDate, TColumnName::TradeDate, false,
         [](const auto& f, const auto& T) { return DateCell(f.Date, T.TradeDate()); }},
        {TTransactionColumn::SellType, TColumnName::SellType, false,
         [](const auto&, const auto& T) {
             return T.TradeDate() == 0 ? QString() : T.OptionSellType();
         }},
        {TTransactionColumn::BuyType, TColumnName::BuyType, false,
         [](const auto&, const auto& T) {
             return T.TradeDate() == 0 ? QString() : T.OptionBuyType();
         }},
        {TTransactionColumn::InitiatedDate, TColumnName::Initiated, false,
         [](const auto& f, const auto& T) { return DateCell(f.Date, T.InitiatedDate()); }},
        {TTransactionColumn::SettleDate, TColumnName::SettleDate, false,
         [](const auto& f, const auto& T) { return DateCell(f.Date, T.SettleDate()); }},
        {TTransactionColumn::AccountID, TColumnName::AccountNumber, false,
         [](const auto&, const auto& T) { return T.AccountID(); }},
        {TTransactionColumn::AccountType, TColumnName::AccountType, false,
         [](const auto&, const auto& T) { return T.AccountRawType(); }},
        {TTransactionColumn::FileName, TColumnName::FileName, false,
         [](const auto&, const auto& T) { return T.FileName(); }},
};

const TColumnSets::TColumnDefs<TParsedCategory, TCategoryColumn> TColumnSets::CategoryColumns = {
    {TCategoryColumn::RowNumber, TColumnName::RowNumber, false,
     [](const auto&, const auto& C) { return QString::number(C.Row()); }},
    {TCategoryColumn::Name, TColumnName::Name, false,
     [](const auto&, const auto& C) { return C.Name(); }},
    {TCategoryColumn::Description, TColumnName::Description, false,
     [](const auto&, const auto& C) { return C.Description(); }},
    {TCategoryColumn::Type, TColumnName::Type, false,
     [](const auto&, const auto& C) { return C.CategoryType(); }},
    {TCategoryColumn::Budget, TColumnName::Budget, true,
     [](const auto& f, const auto& C) { return f.Currency.Format(C.Budget()); }},
    // Fixed texts: the CSV files carry them in every language.
    {TCategoryColumn::Tax, TColumnName::Tax, false,
     [](const auto&, const auto& C) { return C.Tax() ? u"Yes"_qs : u"No"_qs; }},
    {TCategoryColumn::TaxSchedule, TColumnName::TaxSchedule, false,
     [](const auto&, const auto& C) { return C.TaxSchedule(); }},
};

const TColumnSets::TColumnDefs<TParsedTransaction, TMemorizedColumn>
    TColumnSets::MemorizedColumns = {
        {TMemorizedColumn::Row, TColumnName::Row, true,
         [](const auto&, const auto& M) { return QString::number(M.Row()); }},
        {TMemorizedColumn::Payee, TColumnName::Payee, false,
         [](const auto&, const auto& M) { return M.Payee(); }},
        {TMemorizedColumn::Memo, TColumnName::Memo, false,
         [](const auto&, const auto& M) { return M.Memo(); }},
        {TMemorizedColumn::Amount, TColumnName::Amount, true,
         [](const auto& f, const auto& M) { return f.Currency.Format(M.Amount()); }},
        {TMemorizedColumn::Type, TColumnName::Type, false,
         [](const auto&, const auto& M) { return M.TransType(); }},
};

TColumnSets::TColumnSets()
    : FDateFormat(TRegionalSettings::Current().ShortDateFormat)
    , FCurrencyFormat(u",0.00;-,0.00"_qs)
    , FSharesFormat(u",0.0000;-,0.0000"_qs)
    , FFormats{TDateFormat(FDateFormat), TNumberFormat(FCurrencyFormat),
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
void TColumnSets::Populate(QStringList& list, const TObject* object,
                           const TColumnDefs<TObject, TColumn>& columns,
                           TPositions<TColumn>& positions)
{
    list.reserve(list.size() + qsizetype(std::size(columns)));
    for (size_t i = 0; i < std::size(columns); ++i) {
        const TColumnDef<TObject, TColumn>& column = columns[i];
        positions[size_t(column.Column)] = quint8(i);
        if (object)
            list.append(column.Cell(FFormats, *object));
        else
            list.append(GetColumnNames().Text(column.Header));
    }
}

void TColumnSets::PopulateHeaderOrRow(QStringList& list, const TParsedTransaction* Transaction)
{
    list.clear();
    Populate(list, Transaction, TransactionColumns, FTransactionPositions);
}

void TColumnSets::PopulateHeaderOrRowCategory(QStringList& list, const TParsedCategory* Category)
{
    Populate(list, Category, CategoryColumns, FCategoryPositions);
}

void TColumnSets::PopulateHeaderOrRowMemorized(QStringList& list,
                                               const TParsedTransaction* Memorized)
{
    Populate(list, Memorized, MemorizedColumns, FMemorizedPositions);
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
