#pragma once

#include "presentation/RowText.h"

#include <QString>
#include <QStringView>

#include <cstddef>
#include <memory>

class TParsedCategory;
class TParsedTransaction;

// The cell texts of one row in one block: the number of cells, where each cell ends, then
// their text. A row of 27 cells costs one allocation, and a row without texts (nobody shows
// the list) a null pointer.
class TRowCaptions
{
public:
    void Assign(const TRowText& cells);
    int Count() const { return FBlock ? int(Numbers()[0]) : 0; }
    QStringView At(int cell) const;

private:
    const quint32* Numbers() const { return reinterpret_cast<const quint32*>(FBlock.get()); }

    std::unique_ptr<std::byte[]> FBlock;
};

// One row of a list: the model object it shows (and owns), its check box and its texts.
class TListItem
{
public:
    TListItem() = default;
    explicit TListItem(TParsedTransaction* transaction) : FTransaction(transaction) {}
    explicit TListItem(TParsedCategory* category) : FCategory(category) {}
    ~TListItem();

    TListItem(TListItem&& other) noexcept;
    TListItem& operator=(TListItem&& other) noexcept;

    TParsedTransaction* Transaction() const { return FTransaction; }
    TParsedCategory* Category() const { return FCategory; }
    bool Checked() const { return FChecked; }
    void SetChecked(bool value) { FChecked = value; }
    const TRowCaptions& Captions() const { return FCaptions; }
    void SetCaptions(const TRowText& cells) { FCaptions.Assign(cells); }

private:
    void FreeObject() noexcept;

    TParsedTransaction* FTransaction = nullptr;
    TParsedCategory* FCategory = nullptr;
    TRowCaptions FCaptions;
    bool FChecked = true;
};
