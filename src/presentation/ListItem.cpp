/*
 * Makes a list row the sole owner of its model object: destruction and assignment delete it, and a
 * move hands it over, leaving the source with null pointers.
 */
#include "presentation/ListItem.h"

#include "model/ParsedCategory.h"
#include "model/ParsedTransaction.h"

TListItem::~TListItem()
{
    FreeObject();
}

TListItem::TListItem(TListItem&& other) noexcept
    : FTransaction(std::exchange(other.FTransaction, nullptr)),
      FCategory(std::exchange(other.FCategory, nullptr)),
      FLoad(other.FLoad),
      FChecked(other.FChecked),
      FRepeat(other.FRepeat)
{
}

TListItem& TListItem::operator=(TListItem&& other) noexcept
{
    // Without this test, self-assignment would delete the row's own object and leave both pointers
    // null.
    if (this != &other) {
        FreeObject();
        FTransaction = std::exchange(other.FTransaction, nullptr);
        FCategory = std::exchange(other.FCategory, nullptr);
        FLoad = other.FLoad;
        FChecked = other.FChecked;
        FRepeat = other.FRepeat;
    }
    return *this;
}

void TListItem::FreeObject() noexcept
{
    delete FTransaction;
    delete FCategory;
    FTransaction = nullptr;
    FCategory = nullptr;
}
