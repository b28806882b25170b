#pragma once

#include <QtGlobal>

// Why a row counts as a repeat of a transaction that an earlier load brought.
enum class TRepeatRule : quint8 {
    None,
    // Both carry the bank's unique transaction ID (FITID), and the IDs are equal.
    SameId,
    // Same day, same amount and same payee, counted: the n-th such row of a file repeats
    // only when at least n came before from other files.
    SameDayAmountPayee,
};

// What a row repeats, if anything: the rule that matched and the load of the earlier row.
struct TRepeatVerdict
{
    TRepeatRule Rule = TRepeatRule::None;
    quint32 EarlierLoad = 0;

    bool Repeats() const { return Rule != TRepeatRule::None; }
    bool operator==(const TRepeatVerdict&) const = default;
};
