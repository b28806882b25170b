#pragma once

#include "presentation/DateFormat.h"
#include "presentation/NumberFormat.h"
#include "presentation/ParsedTransactionColumnNames.h"
#include "presentation/RowText.h"

#include <QString>
#include <QStringList>

class TParsedCategory;
class TParsedTransaction;

// The columns of each set, in the order the lists show them: a column's position in its
// set is its value here (the tables behind the sets are checked against this order when
// they are compiled).
enum class TTransactionColumn : quint8 {
    RowNumber,
    Date,
    Payee,
    Amount,
    In,
    Out,
    Balance,
    Currency,
    Memo,
    CheckNumber,
    Reference,
    TransType,
    InvestmentAction,
    SecurityID,
    SecurityName,
    Ticker,
    Price,
    Quantity,
    Commission,
    TradeDate,
    SellType,
    BuyType,
    InitiatedDate,
    SettleDate,
    AccountID,
    AccountType,
    FileName,
    Count
};
enum class TCategoryColumn : quint8 {
    RowNumber,
    Name,
    Description,
    Type,
    Budget,
    Tax,
    TaxSchedule,
    Count
};
enum class TMemorizedColumn : quint8 { Row, Payee, Memo, Amount, Type, Count };

enum class TColumnSet : quint8 { Transactions, Categories, Memorized };

// What a column holds. Numbers (amounts, dates, counts) are right-aligned where they are
// numbers to a reader, sort by their values, and are never guarded as text in output; text
// from the file (payees, memos, names) sorts by its letters and is guarded.
enum class TColumnKind : quint8 { Text, Amount, Date, Number };

// The object a row of each set shows: memorized transactions come from the readers as plain
// transactions.
template <TColumnSet Set>
struct TRecordOfSet
{
    using Type = TParsedTransaction;
};
template <>
struct TRecordOfSet<TColumnSet::Categories>
{
    using Type = TParsedCategory;
};
template <TColumnSet Set>
using TRecordOf = typename TRecordOfSet<Set>::Type;

// The display formats: one for every date cell, one for the money columns (Amount, In, Out,
// Balance, Budget), one for Price, Quantity of Shares and Commission.
struct TDisplayFormats
{
    QString Currency;
    QString Shares;
    QString Date;

    bool operator==(const TDisplayFormats&) const = default;
};

// The three column sets (transactions, QIF categories, QIF memorized transactions) with the
// display formats: turns model objects into rows of cell texts and gives each set's header
// texts. The list views and every output take their rows from here, so a cell reads the
// same on screen and in every file. Owned by the file presenter; no widgets.
class TColumnSets
{
public:
    // The date format starts as the regional short date format, the currency format as
    // ",0.00;-,0.00" and the shares format as ",0.0000;-,0.0000".
    TColumnSets();

    // The formats in force. Rows built afterwards use a new format; rows built before keep
    // their texts.
    const QString& DateFormat() const { return FDateFormat; }
    const QString& CurrencyFormat() const { return FCurrencyFormat; }
    const QString& SharesFormat() const { return FSharesFormat; }
    void SetDateFormat(const QString& s);
    void SetCurrencyFormat(const QString& s);
    void SetSharesFormat(const QString& s);
    // The user's choice of formats is kept apart from the formats in force until
    // ApplyChosenFormats. A chosen format that cannot format anything leaves the last valid
    // choice of its kind. True when the kept choice changed.
    bool ChooseFormats(const TDisplayFormats& chosen);
    void ApplyChosenFormats();

    // A split part's Amount cell is blank, so that a column sum counts no split twice. On,
    // it shows the part's own amount, and the part's In, Out and Balance stay blank.
    bool SplitAmounts() const { return FFormats.SplitAmounts; }
    void SetSplitAmounts(bool shows) { FFormats.SplitAmounts = shows; }

    // Fills row (emptied first) with the cell texts of the record, or with the set's header
    // texts when there is none. With onlyCell, the cells before it stay empty and those
    // after it are left out. Only reads the column sets, so several threads may build rows
    // at once.
    static constexpr int EveryCell = -1;
    template <TColumnSet Set>
    void Populate(TRowText& row, const TRecordOf<Set>* record, int onlyCell = EveryCell) const;
    // The same cells (or header texts) as a list.
    template <TColumnSet Set>
    QStringList Texts(const TRecordOf<Set>* record) const;
    // The value a numeric column sorts by, money as the double nearest to it (what a
    // workbook stores); 0 for a text column.
    template <TColumnSet Set>
    static double Value(const TRecordOf<Set>& record, int position);

    static int ColumnCount(TColumnSet set);
    static TColumnKind Kind(TColumnSet set, int position);
    // The header as the C locale writes it (built-in English), and in the language in force.
    static QString EnglishHeader(TColumnSet set, int position);
    static QString Header(TColumnSet set, int position);
    // Whether a column of any set takes its header from the language text with the id.
    static bool IsHeaderTextId(quint16 id);
    static bool IsRightAligned(TColumnSet set, int position)
    {
        const TColumnKind kind = Kind(set, position);
        return kind == TColumnKind::Amount || kind == TColumnKind::Number;
    }
    static constexpr int Position(TTransactionColumn column) { return int(column); }
    static constexpr int Position(TCategoryColumn column) { return int(column); }
    static constexpr int Position(TMemorizedColumn column) { return int(column); }

    // The verdicts of the formatters: True when the format can format numbers (dates).
    static bool IsValidNumberFormat(const QString& format);
    static bool IsValidDateFormat(const QString& format);

    // What a cell needs to be written: the formats in force.
    struct TCellFormats
    {
        TDateFormat Date;
        TNumberFormat Currency;
        TNumberFormat Shares;
        bool SplitAmounts = false;
    };

private:
    QString FDateFormat;
    QString FCurrencyFormat;
    QString FSharesFormat;
    TDisplayFormats FChosen;
    TCellFormats FFormats;
};
