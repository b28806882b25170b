/*
 * Holds one constexpr table per column set and turns records into rows by running down the
 * matching table. A template parameter picks the table where the record type is known at compile
 * time; a switch on TColumnSet picks it where only a runtime value is at hand. Cell functions
 * append to the row's text through the formatters in FFormats, while sorting reads a separate
 * number from the same table entry. The setters keep each format string and its parsed formatter
 * in step, and ChooseFormats holds new choices back in FChosen until ApplyChosenFormats passes
 * them to those setters.
 */
#include "presentation/ColumnSets.h"

#include "model/ParsedAccount.h"
#include "model/ParsedCategory.h"
#include "model/ParsedTransaction.h"
#include "recognize/RegionalSettings.h"

#include <algorithm>
#include <charconv>

namespace {

void AppendDate(QString& out, const TDateFormat& format, TDate date)
{
    // A date of 0 stands for no date, so the cell stays blank instead of showing day 0.
    if (date != 0)
        format.AppendTo(out, date);
}

void AppendNonZero(QString& out, const TNumberFormat& format, double value)
{
    // Only an exact zero is left blank: 0.00001 still goes to the formatter, however few decimals
    // the format shows.
    if (value != 0)
        format.AppendTo(out, value);
}

void AppendNonZero(QString& out, const TNumberFormat& format, TMoney value)
{
    if (!value.IsZero())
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
    // The longest int, -2147483648, takes 11 characters, so the result of to_chars needs no check
    // for overflow. It writes no terminating zero, which is why the length comes from written.ptr.
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    out.append(QLatin1StringView(digits, written.ptr - digits));
}

// In, Out and Balance of a split part whose own amount shows: blank, the parent has them.
void AppendMoney(QString& out, const TColumnSets::TCellFormats& f, const TParsedTransaction& T,
                 TMoney value)
{
    // With SplitAmounts off, a split part's value shows unless it is zero. Rows that are not split
    // parts ignore the setting.
    if (!(T.SplitPart() && f.SplitAmounts))
        AppendNonZero(out, f.Currency, value);
}

using TCellFormats = TColumnSets::TCellFormats;

// One column of a set: its header, what it holds, how its cell is written and, for a
// numeric column, the value it sorts by. Everything the lists, the files and the report know
// of a column comes from here.
template <typename TObject, typename TColumn>
struct TColumnDef
{
    // Must equal the entry's index in its table, because columns are looked up by index and not by
    // searching for this value; IsComplete checks it.
    TColumn Column;
    // The built-in English header, which --columns takes, and the language-file id of the
    // text that replaces it (0: none does).
    QStringView English;
    quint16 TextId;
    TColumnKind Kind;
    // Appends the cell's text to out.
    void (*Cell)(const TCellFormats& formats, const TObject& object, QString& out);
    double (*Value)(const TObject& object) = nullptr;
};

using TTransactionColumnDef = TColumnDef<TParsedTransaction, TTransactionColumn>;
using TCategoryColumnDef = TColumnDef<TParsedCategory, TCategoryColumn>;
using TMemorizedColumnDef = TColumnDef<TParsedTransaction, TMemorizedColumn>;

using enum TColumnKind;

// The cells of a transaction row: blank where the value is absent, and a split part shows
// neither its amount (the parent carries it) nor a zero balance.
constexpr TTransactionColumnDef TransactionColumns[] = {
    {TTransactionColumn::RowNumber, u"Row #", 10017, Number,
     [](const auto&, const auto& T, QString& out) { AppendInteger(out, T.Row()); },
     [](const auto& T) { return double(T.Row()); }},
    {TTransactionColumn::Date, u"Date", 10019, Date,
     [](const auto& f, const auto& T, QString& out) { AppendDate(out, f.Date, T.Date()); },
     [](const auto& T) { return T.Date(); }},
    {TTransactionColumn::Payee, u"Payee", 10072, Text,
     [](const auto&, const auto& T, QString& out) { AppendText(out, T.Payee()); }},
    {TTransactionColumn::Amount, u"Amount", 10022, Amount,
     [](const auto& f, const auto& T, QString& out) {
         // A whole transaction shows Amount(), with zero left blank. A split part of 25 gives a
         // blank cell while SplitAmounts is off and its own 25, taken from SplitAmount(), while it
         // is on.
         if (!T.SplitPart())
             AppendNonZero(out, f.Currency, T.Amount());
         else if (f.SplitAmounts)
             AppendNonZero(out, f.Currency, T.SplitAmount());
     },
     // A split part's own amount: the number its cell shows when it shows one.
     [](const auto& T) { return (T.SplitPart() ? T.SplitAmount() : T.Amount()).ToDouble(); }},
    {TTransactionColumn::In, u"In", 10020, Amount,
     [](const auto& f, const auto& T, QString& out) { AppendMoney(out, f, T, T.AmountIn()); },
     [](const auto& T) { return T.AmountIn().ToDouble(); }},
    {TTransactionColumn::Out, u"Out", 10021, Amount,
     [](const auto& f, const auto& T, QString& out) { AppendMoney(out, f, T, T.AmountOut()); },
     [](const auto& T) { return T.AmountOut().ToDouble(); }},
    {TTransactionColumn::Balance, u"Balance", 10068, Amount,
     [](const auto& f, const auto& T, QString& out) {
         // Unlike the other money cells of this table, a whole transaction's balance is written
         // even when it is zero. A split part goes through AppendMoney, which leaves zero blank.
         if (T.SplitPart())
             AppendMoney(out, f, T, T.Balance());
         else
             f.Currency.AppendTo(out, T.Balance());
     },
     [](const auto& T) { return T.Balance().ToDouble(); }},
    {TTransactionColumn::Currency, u"Currency", 10069, Text,
     [](const auto&, const auto& T, QString& out) { AppendText(out, T.Currency()); }},
    {TTransactionColumn::Memo, u"Memo", 10073, Text,
     [](const auto&, const auto& T, QString& out) { AppendText(out, T.Memo()); }},
    {TTransactionColumn::CheckNumber, u"Check #", 10062, Text,
     [](const auto&, const auto& T, QString& out) { AppendText(out, T.CheckNum()); }},
    // The shipped English language file renames this one "Unique Transaction ID", and the
    // next "Record Type": the built-in texts are the older ones.
    {TTransactionColumn::Reference, u"Unique Trans. ID", 10053, Text,
     [](const auto&, const auto& T, QString& out) { AppendText(out, T.Reference()); }},
    {TTransactionColumn::TransType, u"DEBIT/CREDIT", 10064, Text,
     [](const auto&, const auto& T, QString& out) { AppendText(out, T.TransType()); }},
    {TTransactionColumn::InvestmentAction, u"Investment Action", 10078, Text,
     [](const auto&, const auto& T, QString& out) { AppendText(out, T.InvestmentAction()); }},
    {TTransactionColumn::SecurityID, u"Security ID", 10312, Text,
     [](const auto&, const auto& T, QString& out) { AppendText(out, T.SecurityID()); }},
    {TTransactionColumn::SecurityName, u"Security Name", 10079, Text,
     [](const auto&, const auto& T, QString& out) { AppendText(out, T.SecurityName()); }},
    {TTransactionColumn::Ticker, u"Ticker", 10313, Text,
     [](const auto&, const auto& T, QString& out) { AppendText(out, T.Ticker()); }},
    {TTransactionColumn::Price, u"Price", 10080, Amount,
     [](const auto& f, const auto& T, QString& out) { AppendNonZero(out, f.Shares, T.Price()); },
     [](const auto& T) { return T.Price(); }},
    {TTransactionColumn::Quantity, u"Quantity of Shares", 10081, Amount,
     [](const auto& f, const auto& T, QString& out) { AppendNonZero(out, f.Shares, T.Quantity()); },
     [](const auto& T) { return T.Quantity(); }},
    {TTransactionColumn::Commission, u"Commission", 10082, Amount,
     [](const auto& f, const auto& T, QString& out) {
         AppendNonZero(out, f.Shares, T.Commission());
     },
     [](const auto& T) { return T.Commission(); }},
    // The option types belong to the trade: without its date they are not shown.
    {TTransactionColumn::TradeDate, u"Trade Date", 0, Date,
     [](const auto& f, const auto& T, QString& out) { AppendDate(out, f.Date, T.TradeDate()); },
     [](const auto& T) { return T.TradeDate(); }},
    {TTransactionColumn::SellType, u"Sell Type", 0, Text,
     [](const auto&, const auto& T, QString& out) {
         if (T.TradeDate() != 0)
             AppendText(out, T.OptionSellType());
     }},
    {TTransactionColumn::BuyType, u"Buy Type", 0, Text,
     [](const auto&, const auto& T, QString& out) {
         if (T.TradeDate() != 0)
             AppendText(out, T.OptionBuyType());
     }},
    {TTransactionColumn::InitiatedDate, u"Initiated", 0, Date,
     [](const auto& f, const auto& T, QString& out) { AppendDate(out, f.Date, T.InitiatedDate()); },
     [](const auto& T) { return T.InitiatedDate(); }},
    {TTransactionColumn::SettleDate, u"Settle Date", 0, Date,
     [](const auto& f, const auto& T, QString& out) { AppendDate(out, f.Date, T.SettleDate()); },
     [](const auto& T) { return T.SettleDate(); }},
    {TTransactionColumn::AccountID, u"Account #", 10067, Text,
     [](const auto&, const auto& T, QString& out) {
         // A transaction may have no account, and the cell then stays empty.
         if (const TParsedAccount* account = T.Account())
             account->AppendAccountID(out);
     }},
    {TTransactionColumn::AccountType, u"Account Type", 10070, Text,
     [](const auto&, const auto& T, QString& out) { AppendText(out, T.AccountRawType()); }},
    {TTransactionColumn::FileName, u"FileName", 10052, Text,
     [](const auto&, const auto& T, QString& out) { AppendText(out, T.FileName()); }},
};

// Indexed by TCategoryColumn. Budget has no zero check, so a budget of 0 shows as a formatted zero
// and not as a blank cell. Only Row # names a language text; the other headers have id 0 and stay
// English in every language.
constexpr TCategoryColumnDef CategoryColumns[] = {
    {TCategoryColumn::RowNumber, u"Row #", 10017, Number,
     [](const auto&, const auto& C, QString& out) { AppendInteger(out, C.Row()); },
     [](const auto& C) { return double(C.Row()); }},
    {TCategoryColumn::Name, u"Name", 0, Text,
     [](const auto&, const auto& C, QString& out) { AppendText(out, C.Name()); }},
    {TCategoryColumn::Description, u"Description", 0, Text,
     [](const auto&, const auto& C, QString& out) { AppendText(out, C.Description()); }},
    {TCategoryColumn::Type, u"Type", 0, Text,
     [](const auto&, const auto& C, QString& out) { AppendText(out, C.CategoryType()); }},
    {TCategoryColumn::Budget, u"Budget", 0, Amount,
     [](const auto& f, const auto& C, QString& out) { f.Currency.AppendTo(out, C.Budget()); },
     [](const auto& C) { return C.Budget(); }},
    // Fixed texts: the CSV files carry them in every language.
    {TCategoryColumn::Tax, u"Tax", 0, Text,
     [](const auto&, const auto& C, QString& out) { out += C.Tax() ? u"Yes" : u"No"; }},
    {TCategoryColumn::TaxSchedule, u"Tax Schedule", 0, Text,
     [](const auto&, const auto& C, QString& out) { AppendText(out, C.TaxSchedule()); }},
};

// The records are TParsedTransaction here too, but the rules are simpler than in
// TransactionColumns: Amount is written even at zero and takes no account of split parts or
// SplitAmounts.
constexpr TMemorizedColumnDef MemorizedColumns[] = {
    {TMemorizedColumn::Row, u"Row", 0, Number,
     [](const auto&, const auto& M, QString& out) { AppendInteger(out, M.Row()); },
     [](const auto& M) { return double(M.Row()); }},
    {TMemorizedColumn::Payee, u"Payee", 10072, Text,
     [](const auto&, const auto& M, QString& out) { AppendText(out, M.Payee()); }},
    {TMemorizedColumn::Memo, u"Memo", 10073, Text,
     [](const auto&, const auto& M, QString& out) { AppendText(out, M.Memo()); }},
    {TMemorizedColumn::Amount, u"Amount", 10022, Amount,
     [](const auto& f, const auto& M, QString& out) { f.Currency.AppendTo(out, M.Amount()); },
     [](const auto& M) { return M.Amount().ToDouble(); }},
    {TMemorizedColumn::Type, u"Type", 0, Text,
     [](const auto&, const auto& M, QString& out) { AppendText(out, M.TransType()); }},
};

// Every column of the set at the position its enum gives, and a value to sort by exactly
// where the column holds a number.
template <typename TDef, size_t Size>
consteval bool IsComplete(const TDef (&columns)[Size])
{
    // Count follows the last real enumerator, so it equals the number of columns. An enumerator
    // added without a table entry, or the reverse, stops the build here.
    if (Size != size_t(decltype(columns[0].Column)::Count))
        return false;
    for (size_t i = 0; i < Size; ++i) {
        // The last test compares two truths that must agree. For a date column without a Value,
        // Kind == Text is false and Value == nullptr is true, so the table is refused.
        if (size_t(columns[i].Column) != i || !columns[i].Cell
            || (columns[i].Kind == Text) != (columns[i].Value == nullptr))
            return false;
    }
    return true;
}
static_assert(IsComplete(TransactionColumns));
static_assert(IsComplete(CategoryColumns));
static_assert(IsComplete(MemorizedColumns));

// The tables differ in element type and length, so one runtime function could not return them all;
// if constexpr discards the branches not taken and lets auto deduce a single type. A new set needs
// its own branch, or it falls through to MemorizedColumns.
template <TColumnSet Set>
constexpr const auto& ColumnsOf()
{
    if constexpr (Set == TColumnSet::Transactions)
        return TransactionColumns;
    else if constexpr (Set == TColumnSet::Categories)
        return CategoryColumns;
    else
        return MemorizedColumns;
}

template <TColumnSet Set>
TColumnKind KindIn(int position)
{
    const auto& columns = ColumnsOf<Set>();
    // Q_ASSERT checks only in builds with assertions on. Elsewhere a position outside the table
    // would read past it, so callers must stay within 0 to ColumnCount - 1.
    Q_ASSERT(position >= 0 && size_t(position) < std::size(columns));
    return columns[size_t(position)].Kind;
}

// A chosen format that cannot format anything keeps the last valid choice.
bool TakeIfValid(const QString& chosen, bool valid, QString& kept)
{
    if (!valid || chosen == kept)
        return false;
    kept = chosen;
    return true;
}

} // namespace

// FFormats is built from the three strings, which works because the class declares it after them:
// members are initialized in declaration order, not in the order written here. FChosen starts with
// empty strings.
TColumnSets::TColumnSets()
    : FDateFormat(TRegionalSettings::Current().ShortDateFormat),
      FCurrencyFormat(u",0.00;-,0.00"_qs),
      FSharesFormat(u",0.0000;-,0.0000"_qs),
      FFormats{TDateFormat(FDateFormat), TNumberFormat(FCurrencyFormat),
               TNumberFormat(FSharesFormat)}
{
}

// The string and the parsed formatter must change together: DateFormat() reports the one and cells
// are written with the other. An empty s is stored as empty, while the formatter falls back on the
// regional short date format.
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

// Records the choice without touching the formats in force. With a valid new currency format, an
// invalid shares format and an unchanged date format, only FChosen.Currency changes and the result
// is true.
bool TColumnSets::ChooseFormats(const TDisplayFormats& chosen)
{
    // Each is looked at, whatever the others did.
    const bool currency =
        TakeIfValid(chosen.Currency, IsValidNumberFormat(chosen.Currency), FChosen.Currency);
    const bool shares =
        TakeIfValid(chosen.Shares, IsValidNumberFormat(chosen.Shares), FChosen.Shares);
    const bool date = TakeIfValid(chosen.Date, IsValidDateFormat(chosen.Date), FChosen.Date);
    return currency || shares || date;
}

// Parses all three formats again, changed or not, and so also replaces formats set directly
// through the setters. FChosen is empty until ChooseFormats has taken something, so that call
// comes first.
void TColumnSets::ApplyChosenFormats()
{
    SetDateFormat(FChosen.Date);
    SetCurrencyFormat(FChosen.Currency);
    SetSharesFormat(FChosen.Shares);
}

// Reads the formats and writes only to row, so threads that build rows at once need a row each,
// and no setter may run meanwhile.
template <TColumnSet Set>
void TColumnSets::Populate(TRowText& row, const TRecordOf<Set>* record, int onlyCell) const
{
    const auto& columns = ColumnsOf<Set>();
    row.Clear();
    // A null record wins over onlyCell: the whole header row is built even when a single cell was
    // asked for.
    if (!record) {
        for (const auto& column : columns)
            row.AddCell(GetColumnNames().Text(column.TextId, column.English));
        return;
    }
    if (onlyCell != EveryCell) {
        // The cells before it stay empty and those after it are left out.
        Q_ASSERT(onlyCell >= 0 && size_t(onlyCell) < std::size(columns));
        // With onlyCell 3 the loop closes three empty cells, so Amount lands at index 3, the same
        // place it has in a full row.
        for (int i = 0; i < onlyCell; ++i)
            row.EndCell();
        columns[size_t(onlyCell)].Cell(FFormats, *record, row.Text());
        row.EndCell();
        return;
    }
    for (const auto& column : columns) {
        column.Cell(FFormats, *record, row.Text());
        // Closes the cell even when the function appended nothing, which keeps the later cells at
        // their columns' positions.
        row.EndCell();
    }
}

template <TColumnSet Set>
QStringList TColumnSets::Texts(const TRecordOf<Set>* record) const
{
    TRowText row;
    Populate<Set>(row, record);
    return row.ToList();
}

// Takes the number from the record and not from the formatted text, so sorting does not depend on
// the display formats.
template <TColumnSet Set>
double TColumnSets::Value(const TRecordOf<Set>& record, int position)
{
    const auto& columns = ColumnsOf<Set>();
    Q_ASSERT(position >= 0 && size_t(position) < std::size(columns));
    const auto value = columns[size_t(position)].Value;
    return value ? value(record) : 0;
}

// The template bodies use tables local to this file, so they are instantiated here for other
// sources to link against. A set added to TColumnSet needs the same three instantiations.
template void TColumnSets::Populate<TColumnSet::Transactions>(
    TRowText&, const TRecordOf<TColumnSet::Transactions>*, int) const;
template QStringList
TColumnSets::Texts<TColumnSet::Transactions>(const TRecordOf<TColumnSet::Transactions>*) const;
template double
TColumnSets::Value<TColumnSet::Transactions>(const TRecordOf<TColumnSet::Transactions>&, int);
template void
TColumnSets::Populate<TColumnSet::Categories>(TRowText&, const TRecordOf<TColumnSet::Categories>*,
                                              int) const;
template QStringList
TColumnSets::Texts<TColumnSet::Categories>(const TRecordOf<TColumnSet::Categories>*) const;
template double TColumnSets::Value<TColumnSet::Categories>(const TRecordOf<TColumnSet::Categories>&,
                                                           int);
template void TColumnSets::Populate<TColumnSet::Memorized>(TRowText&,
                                                           const TRecordOf<TColumnSet::Memorized>*,
                                                           int) const;
template QStringList
TColumnSets::Texts<TColumnSet::Memorized>(const TRecordOf<TColumnSet::Memorized>*) const;
template double TColumnSets::Value<TColumnSet::Memorized>(const TRecordOf<TColumnSet::Memorized>&,
                                                          int);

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
    // The switch has no default, so compilers can warn when a new enumerator is left out.
    // Q_UNREACHABLE makes any other value undefined behaviour in release builds.
    Q_UNREACHABLE();
    return 0;
}

TColumnKind TColumnSets::Kind(TColumnSet set, int position)
{
    switch (set) {
    case TColumnSet::Transactions:
        return KindIn<TColumnSet::Transactions>(position);
    case TColumnSet::Categories:
        return KindIn<TColumnSet::Categories>(position);
    case TColumnSet::Memorized:
        return KindIn<TColumnSet::Memorized>(position);
    }
    Q_UNREACHABLE();
    return Text;
}

namespace {

// The header that header gives of a column of the set.
template <typename THeaderOfColumns>
QString HeaderIn(TColumnSet set, const THeaderOfColumns& header)
{
    // header is called with a different array type in each branch, so it must be a generic
    // callable, such as a lambda taking const auto&.
    switch (set) {
    case TColumnSet::Transactions:
        return header(ColumnsOf<TColumnSet::Transactions>());
    case TColumnSet::Categories:
        return header(ColumnsOf<TColumnSet::Categories>());
    case TColumnSet::Memorized:
        return header(ColumnsOf<TColumnSet::Memorized>());
    }
    Q_UNREACHABLE();
    return {};
}

} // namespace

QString TColumnSets::EnglishHeader(TColumnSet set, int position)
{
    const auto header = [position](const auto& columns) {
        Q_ASSERT(position >= 0 && size_t(position) < std::size(columns));
        return columns[size_t(position)].English.toString();
    };
    return HeaderIn(set, header);
}

QString TColumnSets::Header(TColumnSet set, int position)
{
    const auto header = [position](const auto& columns) {
        Q_ASSERT(position >= 0 && size_t(position) < std::size(columns));
        const auto& column = columns[size_t(position)];
        // Looked up on each call and not stored in the table, which is constant and holds only the
        // id and the English fallback.
        return GetColumnNames().Text(column.TextId, column.English);
    };
    return HeaderIn(set, header);
}

bool TColumnSets::IsHeaderTextId(quint16 id)
{
    const auto heads = [id](const auto& columns) {
        return std::any_of(std::begin(columns), std::end(columns),
                           [id](const auto& column) { return column.TextId == id; });
    };
    // An id may recur across sets, as 10072 does for Payee in two of them; the search stops at the
    // first set that has it.
    return heads(TransactionColumns) || heads(CategoryColumns) || heads(MemorizedColumns);
}

bool TColumnSets::IsValidNumberFormat(const QString& format)
{
    return TNumberFormat(format).IsValid();
}

bool TColumnSets::IsValidDateFormat(const QString& format)
{
    // An empty format is judged as the regional short date format, which the TDateFormat
    // constructor puts in its place.
    return TDateFormat(format).IsValid();
}
