#pragma once

#include "presentation/RowText.h"

#include <QString>
#include <QStringView>

#include <memory>

class TParsedCategory;
class TParsedTransaction;

// The cell texts of one row, held as one text and the positions where cells end: a row of
// 27 cells costs two allocations instead of 27.
class TRowCaptions
{
public:
    void Assign(const TRowText& cells);
    int Count() const { return FCount; }
    QStringView At(int cell) const;

private:
    QString FText;
    std::unique_ptr<quint32[]> FEnds;
    int FCount = 0;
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
