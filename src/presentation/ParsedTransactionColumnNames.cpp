#include "presentation/ParsedTransactionColumnNames.h"

namespace {

struct TBuiltInName
{
    TColumnName Name;
    // 0 for a text that no language file replaces.
    quint16 Id;
    const char16_t* English;
};

// The built-in texts are not always the shipped English file's: that file renames 10053 to
// "Unique Transaction ID" and 10064 to "Record Type".
constexpr TBuiltInName BuiltInNames[] = {
    {TColumnName::RowNumber, 10017, u"Row #"},
    {TColumnName::Row, 0, u"Row"},
    {TColumnName::Date, 10019, u"Date"},
    {TColumnName::Payee, 10072, u"Payee"},
    {TColumnName::Amount, 10022, u"Amount"},
    {TColumnName::In, 10020, u"In"},
    {TColumnName::Out, 10021, u"Out"},
    {TColumnName::Balance, 10068, u"Balance"},
    {TColumnName::Currency, 10069, u"Currency"},
    {TColumnName::Memo, 10073, u"Memo"},
    {TColumnName::CheckNumber, 10062, u"Check #"},
    {TColumnName::UniqueTransactionID, 10053, u"Unique Trans. ID"},
    {TColumnName::DebitCredit, 10064, u"DEBIT/CREDIT"},
    {TColumnName::InvestmentAction, 10078, u"Investment Action"},
    {TColumnName::SecurityID, 10312, u"Security ID"},
    {TColumnName::SecurityName, 10079, u"Security Name"},
    {TColumnName::Ticker, 10313, u"Ticker"},
    {TColumnName::Price, 10080, u"Price"},
    {TColumnName::QuantityOfShares, 10081, u"Quantity of Shares"},
    {TColumnName::Commission, 10082, u"Commission"},
    {TColumnName::TradeDate, 0, u"Trade Date"},
    {TColumnName::SellType, 0, u"Sell Type"},
    {TColumnName::BuyType, 0, u"Buy Type"},
    {TColumnName::Initiated, 0, u"Initiated"},
    {TColumnName::SettleDate, 0, u"Settle Date"},
    {TColumnName::AccountNumber, 10067, u"Account #"},
    {TColumnName::AccountType, 10070, u"Account Type"},
    {TColumnName::FileName, 10052, u"FileName"},
    {TColumnName::Name, 0, u"Name"},
    {TColumnName::Description, 0, u"Description"},
    {TColumnName::Type, 0, u"Type"},
    {TColumnName::Budget, 0, u"Budget"},
    {TColumnName::Tax, 0, u"Tax"},
    {TColumnName::TaxSchedule, 0, u"Tax Schedule"},
};

constexpr bool InNameOrder()
{
    for (size_t i = 0; i < std::size(BuiltInNames); ++i) {
        if (size_t(BuiltInNames[i].Name) != i)
            return false;
    }
    return std::size(BuiltInNames) == size_t(TColumnName::Count);
}
static_assert(InNameOrder(), "one built-in text per column name, in the order of the names");

} // namespace

TParsedTransactionColumnNames::TParsedTransactionColumnNames()
{
    Reset();
}

void TParsedTransactionColumnNames::Reset()
{
    for (const TBuiltInName& name : BuiltInNames)
        FTexts[size_t(name.Name)] = QString::fromUtf16(name.English);
}

QString TParsedTransactionColumnNames::English(TColumnName name)
{
    return QString::fromUtf16(BuiltInNames[size_t(name)].English);
}

bool TParsedTransactionColumnNames::Translate(quint16 id, const QString& value)
{
    if (id == 0)
        return false;
    for (const TBuiltInName& name : BuiltInNames) {
        if (name.Id == id) {
            FTexts[size_t(name.Name)] = value;
            return true;
        }
    }
    return false;
}

TParsedTransactionColumnNames& GetColumnNames()
{
    static TParsedTransactionColumnNames names;
    return names;
}
