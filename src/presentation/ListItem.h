#pragma once

#include <type_traits>
#include <utility>

class TParsedCategory;
class TParsedTransaction;

// One row of a list: the model object it shows (and owns) and its check box. Its cell
// texts are built from the object when they are needed.
class TListItem
{
public:
    TListItem() = default;
    explicit TListItem(TParsedTransaction* transaction)
        : FTransaction(transaction)
    {
    }
    explicit TListItem(TParsedCategory* category)
        : FCategory(category)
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

private:
    void FreeObject() noexcept;

    TParsedTransaction* FTransaction = nullptr;
    TParsedCategory* FCategory = nullptr;
    bool FChecked = true;
};
