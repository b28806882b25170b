/*
 * Builds the account names that journal postings use. The statement's side joins a group prefix
 * chosen by account kind to a cleaned form of the account's name; the other side depends only on
 * the amount's sign.
 */
#include "output/LedgerAccounts.h"

#include "model/ParsedAccount.h"
#include "presentation/AccountSummary.h"

namespace {

// Runs of other characters become one "-", and none is kept at either end: "chk 01//7*" gives
// "Chk-01-7". With nothing left, the part is "Unknown".
QString NamePart(const QString& accountID)
{
    QString part;
    for (const QChar c : accountID) {
        const bool kept = c.unicode() < 0x80 && c.isLetterOrNumber();
        if (kept || (!part.isEmpty() && !part.endsWith(u'-')))
            part += kept ? c : QChar(u'-');
    }
    while (part.endsWith(u'-'))
        part.chop(1);
    if (part.isEmpty())
        return u"Unknown"_qs;
    part[0] = part[0].toUpper();
    return part;
}

// Each prefix ends with ":" so that the name part can follow directly.
QStringView Group(quint8 kind)
{
    switch (kind) {
    case AccountKind::CreditCard:
        return u"Liabilities:CreditCard:";
    case AccountKind::Cash:
        return u"Assets:Cash:";
    case AccountKind::Investment:
        return u"Assets:Investments:";
    case AccountKind::CreditLine:
        return u"Liabilities:CreditLine:";
    case AccountKind::OtherLiability:
        return u"Liabilities:Other:";
    case AccountKind::OtherAsset:
        return u"Assets:Other:";
    default:
        return u"Assets:Bank:";
    }
}

} // namespace

QString LedgerAccountName(const TAccountSummary& summary)
{
    QString name = Group(summary.Kind).toString();
    name += NamePart(summary.Name);
    return name;
}

// Zero is not negative, so it goes to Income:Unknown.
QString CounterAccountName(TMoney amount)
{
    return amount.IsNegative() ? u"Expenses:Unknown"_qs : u"Income:Unknown"_qs;
}
