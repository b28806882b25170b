#include "presentation/ListItem.h"

#include "model/ParsedCategory.h"
#include "model/ParsedTransaction.h"

#include <algorithm>

void TRowCaptions::Assign(const QStringList& cells)
{
    qsizetype size = 0;
    for (const QString& cell : cells)
        size += cell.size();
    // Copied into a text of the exact size: appending cell by cell checks the capacity and
    // the sharing of the text again for every cell of a million rows.
    QString text(size, Qt::Uninitialized);
    char16_t* out = size > 0 ? reinterpret_cast<char16_t*>(text.data()) : nullptr;
    FEnds.reset(new quint32[size_t(cells.size())]);
    FCount = int(cells.size());
    qsizetype end = 0;
    for (int i = 0; i < FCount; ++i) {
        // A view: QString::utf16 would first copy a text that points at a literal.
        const QStringView cell = cells[i];
        std::copy_n(cell.utf16(), cell.size(), out + end);
        end += cell.size();
        FEnds[size_t(i)] = quint32(end);
    }
    FText = std::move(text);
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
