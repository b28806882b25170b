#pragma once

#include <QtGlobal>

class TParsedTransaction;

// Why a row counts as a repeat of a transaction that an earlier load brought, or why it is
// a changed version of one.
enum class TRepeatRule : quint8 {
    None,
    // Both carry the bank's unique transaction ID (FITID), and the IDs are equal, as are the
    // days and the amounts.
    SameId,
    // Same day, same amount and same payee, counted: the n-th such row of a file repeats
    // only when at least n came before from other files.
    SameDayAmountPayee,
    // The ID of an earlier transaction with another day or amount: the bank corrected it.
    // The row is no repeat; it is kept, and marked.
    SameIdChanged,
};

// Whether the rule makes the row a repeat, which a load may leave unchecked.
constexpr bool IsRepeat(TRepeatRule rule)
{
    return rule == TRepeatRule::SameId || rule == TRepeatRule::SameDayAmountPayee;
}

// What a row repeats or changes, if anything: the rule that matched, the load of the
// earlier row and, for a changed one, that row.
struct TRepeatVerdict
{
    TRepeatRule Rule = TRepeatRule::None;
    quint32 EarlierLoad = 0;
    const TParsedTransaction* Earlier = nullptr;

    bool Repeats() const { return IsRepeat(Rule); }
    bool operator==(const TRepeatVerdict&) const = default;
};
