#include "report/ReportTable.h"

#include <cmath>
#include <limits>

namespace {

// A currency cell that was never set is empty, not 0 (a split part has no balance of its own).
constexpr double NoAmount = std::numeric_limits<double>::quiet_NaN();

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
    FColumns.push_back({field, {}, {}});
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
        column.Texts.clear();
    }
    FRecordCount = 0;
}

int TReportTable::Append()
{
    for (TColumn& column : FColumns) {
        if (column.Field.Type != TFieldType::Date)
            column.Texts.append(QString());
        if (column.Field.Type != TFieldType::Text)
            column.Numbers.push_back(column.Field.Type == TFieldType::Currency ? NoAmount : 0);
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

void TReportTable::SetCurrency(int record, int field, double value, const QString& shown)
{
    TColumn& column = Column(field, TFieldType::Currency);
    // Amounts are kept to four decimals, as money is everywhere else in statements.
    column.Numbers[size_t(record)] = std::round(value * 10000) / 10000;
    column.Texts[record] = shown;
}

void TReportTable::SetText(int record, int field, const QString& value)
{
    TColumn& column = Column(field, TFieldType::Text);
    column.Texts[record] = CutText(value, column.Field.Size);
}

TReportValue TReportTable::Value(int record, int field) const
{
    Q_ASSERT(record >= 0 && record < FRecordCount);
    const TColumn& column = FColumns[size_t(field)];
    switch (column.Field.Type) {
    case TFieldType::Date:
        return TReportValue::OfDate(column.Numbers[size_t(record)]);
    case TFieldType::Currency:
        if (std::isnan(column.Numbers[size_t(record)]))
            return {};
        if (!column.Texts[record].isEmpty())
            return TReportValue::OfNumber(column.Numbers[size_t(record)], column.Texts[record]);
        return NumberOf(field, column.Numbers[size_t(record)]);
    case TFieldType::Text:
        break;
    }
    return TReportValue::OfText(column.Texts[record]);
}

TReportValue TReportTable::NumberOf(int field, double value) const
{
    return TReportValue::OfNumber(value, Field(field).Numbers.Format(value));
}
