#include "presentation/ListItem.h"

#include "model/ParsedCategory.h"
#include "model/ParsedTransaction.h"

#include <algorithm>

// Copied into a block of the exact size: the builder's text keeps room to grow, and a
// million rows would keep it all.
void TRowCaptions::Assign(const TRowText& cells)
{
    const int count = cells.Count();
    const QStringView text = cells.Whole();
    const size_t numbersSize = sizeof(quint32) * size_t(1 + count);
    FBlock.reset(new std::byte[numbersSize + sizeof(char16_t) * size_t(text.size())]);
    auto* numbers = reinterpret_cast<quint32*>(FBlock.get());
    numbers[0] = quint32(count);
    qsizetype end = 0;
    for (int i = 0; i < count; ++i) {
        end += cells.At(i).size();
        numbers[1 + i] = quint32(end);
    }
    std::copy_n(text.utf16(), text.size(),
                reinterpret_cast<char16_t*>(FBlock.get() + numbersSize));
}

QStringView TRowCaptions::At(int cell) const
{
    const int count = Count();
    if (cell < 0 || cell >= count)
        return {};
    const quint32* numbers = Numbers();
    const auto* text = reinterpret_cast<const char16_t*>(numbers + 1 + count);
    const quint32 start = cell == 0 ? 0 : numbers[cell];
    return QStringView(text + start, qsizetype(numbers[1 + cell] - start));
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
