#include "report/ReportTable.h"

#include <cmath>
#include <limits>

namespace {

// The first `size` characters; a character made of two UTF-16 units is never split.
QString CutText(const QString& text, int size)
{
    if (text.size() <= size)
        return text;
    const qsizetype keep = text.at(size - 1).isHighSurrogate() ? size - 1 : size;
    return text.left(keep);
}

} // namespace

void TReportTable::AddField(const TField& field)
{
    Q_ASSERT(FRecordCount == 0);
    Q_ASSERT(field.Type != TFieldType::Text || field.Size > 0);
    FColumns.push_back({field, {}, {}, {}, {}});
}

int TReportTable::FieldIndex(const QString& name) const
{
    for (size_t i = 0; i < FColumns.size(); ++i) {
        if (FColumns[i].Field.Name == name)
            return int(i);
    }
    return -1;
}

void TReportTable::Clear()
{
    for (TColumn& column : FColumns) {
        column.Numbers.clear();
        column.Amounts.clear();
        column.HasAmount.clear();
        column.Texts.clear();
    }
    FRecordCount = 0;
}

int TReportTable::Append()
{
    for (TColumn& column : FColumns) {
        switch (column.Field.Type) {
        case TFieldType::Date:
            column.Numbers.push_back(0);
            break;
        case TFieldType::Currency:
            column.Amounts.emplace_back();
            column.HasAmount.push_back(false);
            break;
        case TFieldType::Text:
            column.Texts.append(QString());
            break;
        }
    }
    return FRecordCount++;
}

TReportTable::TColumn& TReportTable::Column(int field, TFieldType type)
{
    Q_ASSERT(field >= 0 && field < FieldCount());
    TColumn& column = FColumns[size_t(field)];
    Q_ASSERT(column.Field.Type == type);
    return column;
}

void TReportTable::SetDate(int record, int field, TDate value)
{
    Column(field, TFieldType::Date).Numbers[size_t(record)] = std::trunc(value);
}

void TReportTable::SetCurrency(int record, int field, TMoney value)
{
    TColumn& column = Column(field, TFieldType::Currency);
    column.Amounts[size_t(record)] = value;
    column.HasAmount[size_t(record)] = true;
}

void TReportTable::SetText(int record, int field, const QString& value)
{
    TColumn& column = Column(field, TFieldType::Text);
    column.Texts[record] = CutText(value, column.Field.Size);
}

TMoney TReportTable::Amount(int record, int field) const
{
    Q_ASSERT(record >= 0 && record < FRecordCount);
    Q_ASSERT(field >= 0 && field < FieldCount());
    const TColumn& column = FColumns[size_t(field)];
    Q_ASSERT(column.Field.Type == TFieldType::Currency);
    return column.Amounts[size_t(record)];
}

TReportValue TReportTable::Value(int record, int field) const
{
    Q_ASSERT(record >= 0 && record < FRecordCount);
    const TColumn& column = FColumns[size_t(field)];
    switch (column.Field.Type) {
    case TFieldType::Date:
        return TReportValue::OfDate(column.Numbers[size_t(record)]);
    case TFieldType::Currency:
        if (!column.HasAmount[size_t(record)])
            return {};
        return TReportValue::OfMoney(TMoneyTotal(column.Amounts[size_t(record)]));
    case TFieldType::Text:
        break;
    }
    return TReportValue::OfText(column.Texts[record]);
}
