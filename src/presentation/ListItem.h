#pragma once

#include "presentation/RepeatRule.h"

#include <QtGlobal>

#include <type_traits>
#include <utility>

class TParsedCategory;
class TParsedTransaction;

// One row of a list: the model object it shows (and owns), its check box, and the load
// that brought it. Its cell texts are built from the object when they are needed.
class TListItem
{
public:
    TListItem() = default;
    explicit TListItem(TParsedTransaction* transaction, quint32 load = 0)
        : FTransaction(transaction),
          FLoad(load)
    {
    }
    explicit TListItem(TParsedCategory* category, quint32 load = 0)
        : FCategory(category),
          FLoad(load)
    {
    }
    ~TListItem();

    TListItem(TListItem&& other) noexcept;
    TListItem& operator=(TListItem&& other) noexcept;

    TParsedTransaction* Transaction() const { return FTransaction; }
    TParsedCategory* Category() const { return FCategory; }
    // The object when it is a TRecord (TParsedTransaction or TParsedCategory), else none.
    template <typename TRecord>
    TRecord* Record() const
    {
        if constexpr (std::is_same_v<TRecord, TParsedCategory>)
            return FCategory;
        else
            return FTransaction;
    }
    bool Checked() const { return FChecked; }
    void SetChecked(bool value) { FChecked = value; }
    // The load that brought the row; 0 for none in particular.
    quint32 Load() const { return FLoad; }
    // Whether, and why, the row repeats one that an earlier load brought.
    TRepeatRule Repeat() const { return FRepeat; }
    void SetRepeat(TRepeatRule value) { FRepeat = value; }

private:
    void FreeObject() noexcept;

    TParsedTransaction* FTransaction = nullptr;
    TParsedCategory* FCategory = nullptr;
    quint32 FLoad = 0;
    bool FChecked = true;
    TRepeatRule FRepeat = TRepeatRule::None;
};

// A million rows are a million of these.
static_assert(sizeof(TListItem) <= 24);
