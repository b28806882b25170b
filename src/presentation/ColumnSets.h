#pragma once

#include "presentation/DateFormat.h"
#include "presentation/NumberFormat.h"
#include "presentation/ParsedTransactionColumnNames.h"
#include "presentation/RowText.h"

#include <QString>
#include <QStringList>

#include <array>

class TParsedCategory;
class TParsedTransaction;

// The columns of each set, in the order the lists show them.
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

// The three column sets (transactions, QIF categories, QIF memorized transactions) with the
// three display formats: turns model objects into rows of cell texts and gives each set's
// header texts. The list views and the CSV files both take their rows from here, so a cell
// reads the same on screen and in every file. Owned by the file presenter; no widgets.
class TColumnSets
{
public:
    // The position of a column that no header or row list has shown yet.
    static constexpr quint8 NoPosition = 255;

    // The date format starts as the regional short date format, the currency format as
    // ",0.00;-,0.00" and the shares format as ",0.0000;-,0.0000".
    TColumnSets();

    const QString& DateFormat() const { return FDateFormat; }
    const QString& CurrencyFormat() const { return FCurrencyFormat; }
    const QString& SharesFormat() const { return FSharesFormat; }
    // Rows built afterwards use the new format; rows built before keep their texts.
    void SetDateFormat(const QString& s);
    void SetCurrencyFormat(const QString& s);
    void SetSharesFormat(const QString& s);
    // A split part's Amount cell is blank, so that a column sum counts no split twice. On,
    // it shows the part's own amount, and the part's In, Out and Balance stay blank.
    bool SplitAmounts() const { return FFormats.SplitAmounts; }
    void SetSplitAmounts(bool shows) { FFormats.SplitAmounts = shows; }

    // Empties `list` and fills it with the 27 cell texts of the transaction, or with the
    // header texts when there is none.
    void PopulateHeaderOrRow(QStringList& list, const TParsedTransaction* Transaction);
    // Append the 7 (categories) or 5 (memorized) cell or header texts to `list`. Memorized
    // transactions come from the readers as plain transactions.
    void PopulateHeaderOrRowCategory(QStringList& list, const TParsedCategory* Category);
    void PopulateHeaderOrRowMemorized(QStringList& list, const TParsedTransaction* Memorized);
    // The same cells (or header texts) into a row text, which is emptied first: what the
    // lists and files build their rows with, a million times over, without a text per cell.
    // With onlyCell, the cells before it stay empty and those after it are left out.
    static constexpr int EveryCell = -1;
    void PopulateRowText(TRowText& row, const TParsedTransaction* Transaction,
                         int onlyCell = EveryCell);
    void PopulateRowTextCategory(TRowText& row, const TParsedCategory* Category,
                                 int onlyCell = EveryCell);
    void PopulateRowTextMemorized(TRowText& row, const TParsedTransaction* Memorized,
                                  int onlyCell = EveryCell);

    // Where the last header or row list of the set showed the column (0-based), or
    // NoPosition before the first one. Sorting finds its numeric columns by these.
    quint8 ColumnPosition(TTransactionColumn column) const;
    quint8 ColumnPosition(TCategoryColumn column) const;
    quint8 ColumnPosition(TMemorizedColumn column) const;

    static int ColumnCount(TColumnSet set);
    // Numbers are right-aligned; position as in the set's header list.
    static bool IsRightAligned(TColumnSet set, int position);
    // Free text from the file (payees, memos, names), as opposed to numbers and dates.
    static bool HoldsText(TColumnSet set, int position);

    // The verdicts of the formatters: True when the format can format numbers (dates).
    static bool IsValidNumberFormat(const QString& format);
    static bool IsValidDateFormat(const QString& format);

private:
    struct TFormats
    {
        TDateFormat Date;
        TNumberFormat Currency;
        TNumberFormat Shares;
        bool SplitAmounts = false;
    };

    template <typename TObject, typename TColumn>
    struct TColumnDef
    {
        TColumn Column;
        TColumnName Header;
        bool RightAligned;
        // Appends the cell's text to out.
        void (*Cell)(const TFormats& formats, const TObject& object, QString& out);
    };

    template <typename TObject, typename TColumn>
    using TColumnDefs = TColumnDef<TObject, TColumn>[size_t(TColumn::Count)];
    template <typename TColumn>
    using TPositions = std::array<quint8, size_t(TColumn::Count)>;

    static const TColumnDefs<TParsedTransaction, TTransactionColumn> TransactionColumns;
    static const TColumnDefs<TParsedCategory, TCategoryColumn> CategoryColumns;
    static const TColumnDefs<TParsedTransaction, TMemorizedColumn> MemorizedColumns;

    template <typename TObject, typename TColumn>
    void Populate(TRowText& row, const TObject* object,
                  const TColumnDefs<TObject, TColumn>& columns, TPositions<TColumn>& positions,
                  int onlyCell);

    QString FDateFormat;
    QString FCurrencyFormat;
    QString FSharesFormat;
    TFormats FFormats;
    TRowText FScratch;
    TPositions<TTransactionColumn> FTransactionPositions;
    TPositions<TCategoryColumn> FCategoryPositions;
    TPositions<TMemorizedColumn> FMemorizedPositions;
};
