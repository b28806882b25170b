#pragma once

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
    bool Checked() const { return FChecked; }
    void SetChecked(bool value) { FChecked = value; }

private:
    void FreeObject() noexcept;

    TParsedTransaction* FTransaction = nullptr;
    TParsedCategory* FCategory = nullptr;
    bool FChecked = true;
};
