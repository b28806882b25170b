#include "presentation/ListItem.h"

#include "model/ParsedCategory.h"
#include "model/ParsedTransaction.h"

// Copied into a text of the exact size: the builder's text keeps room to grow, and a
// million rows would keep it all.
void TRowCaptions::Assign(const TRowText& cells)
{
    FText = cells.Whole().toString();
    FCount = cells.Count();
    FEnds.reset(new quint32[size_t(FCount)]);
    qsizetype end = 0;
    for (int i = 0; i < FCount; ++i) {
        end += cells.At(i).size();
        FEnds[size_t(i)] = quint32(end);
    }
}

QStringView TRowCaptions::At(int cell) const
{
    if (cell < 0 || cell >= FCount)
        return {};
    const quint32 start = cell == 0 ? 0 : FEnds[size_t(cell - 1)];
    return QStringView(FText).mid(start, FEnds[size_t(cell)] - start);
}

TListItem::~TListItem()
{
    FreeObject();
}

TListItem::TListItem(TListItem&& other) noexcept
    : FTransaction(std::exchange(other.FTransaction, nullptr)),
      FCategory(std::exchange(other.FCategory, nullptr)),
      FCaptions(std::move(other.FCaptions)),
      FChecked(other.FChecked)
{
}

TListItem& TListItem::operator=(TListItem&& other) noexcept
{
    if (this != &other) {
        FreeObject();
        FTransaction = std::exchange(other.FTransaction, nullptr);
        FCategory = std::exchange(other.FCategory, nullptr);
        FCaptions = std::move(other.FCaptions);
        FChecked = other.FChecked;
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
