#pragma once

#include <QString>

#include <array>

// Every header text of the three column sets. One name may head columns of several sets
// ("Row #", "Payee", "Memo", "Amount", "Type"), so translating it renames all of them.
enum class TColumnName : quint8 {
    RowNumber,
    Row,
    Date,
    Payee,
    Amount,
    In,
    Out,
    Balance,
    Currency,
    Memo,
    CheckNumber,
    UniqueTransactionID,
    DebitCredit,
    InvestmentAction,
    SecurityID,
    SecurityName,
    Ticker,
    Price,
    QuantityOfShares,
    Commission,
    TradeDate,
    SellType,
    BuyType,
    Initiated,
    SettleDate,
    AccountNumber,
    AccountType,
    FileName,
    Name,
    Description,
    Type,
    Budget,
    Tax,
    TaxSchedule,
    Count
};

// The process-wide header texts: built-in English until a language replaces the texts that
// have a language-file id (the main window's section). Texts without an id stay English.
class TParsedTransactionColumnNames
{
public:
    TParsedTransactionColumnNames();

    const QString& Text(TColumnName name) const { return FTexts[size_t(name)]; }

    // Takes a language-file entry; False when no header text has that id.
    bool Translate(quint16 id, const QString& value);
    // Back to the built-in English texts.
    void Reset();
    // The built-in English text, whatever the language in force.
    static QString English(TColumnName name);

private:
    std::array<QString, size_t(TColumnName::Count)> FTexts;
};

// The one set of header texts, created on first use.
TParsedTransactionColumnNames& GetColumnNames();
