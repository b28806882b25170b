/*
 * Stores report records column by column and hands cells back as typed values. Fields come first,
 * then Append makes a record and the setters fill its cells through Column, which lengthens only
 * the vectors that the field's type uses. A column may therefore be shorter than the record count,
 * so the readers allow for an index past its end. There a date or currency cell gives an empty
 * value and a text cell an empty text.
 */
#include "report/ReportTable.h"

#include <cmath>
#include <limits>

namespace {

// The first `size` characters; a character made of two UTF-16 units is never split.
QString CutText(const QString& text, int size)
{
    if (text.size() <= size)
        return text;
    // With size 5 and a high surrogate at index 4, the second unit would fall outside, so only 4
    // are kept.
    const qsizetype keep = text.at(size - 1).isHighSurrogate() ? size - 1 : size;
    return text.left(keep);
}

} // namespace

void TReportTable::AddField(const TField& field)
{
    // Fields are fixed once records exist; Clear makes it possible to add more.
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

// A column keeps values up to the last record that was given one, so that fields a table
// never fills (a bank statement's investment columns) cost nothing.
int TReportTable::Append()
{
    return FRecordCount++;
}

TReportTable::TColumn& TReportTable::Column(int field, TFieldType type, int record)
{
    Q_ASSERT(field >= 0 && field < FieldCount());
    Q_ASSERT(record >= 0 && record < FRecordCount);
    TColumn& column = FColumns[size_t(field)];
    Q_ASSERT(column.Field.Type == type);
    // Growing to record + 1 fills skipped records with 0, which Value reads as no date: writing
    // record 4 of an empty column makes five entries.
    if (type == TFieldType::Date && column.Numbers.size() <= size_t(record))
        column.Numbers.resize(size_t(record) + 1);
    // Both vectors grow together, so the length of Amounts also tells whether HasAmount can be
    // indexed.
    if (type == TFieldType::Currency && column.Amounts.size() <= size_t(record)) {
        column.Amounts.resize(size_t(record) + 1);
        column.HasAmount.resize(size_t(record) + 1);
    }
    if (type != TFieldType::Date && column.Texts.size() <= record)
        column.Texts.resize(record + 1);
    return column;
}

void TReportTable::SetDate(int record, int field, TDate value)
{
    Column(field, TFieldType::Date, record).Numbers[size_t(record)] = std::trunc(value);
}

void TReportTable::SetCurrency(int record, int field, TMoney value, const QString& shown)
{
    TColumn& column = Column(field, TFieldType::Currency, record);
    column.Amounts[size_t(record)] = value;
    // Tells an amount of 0 from a cell that was skipped.
    column.HasAmount[size_t(record)] = true;
    column.Texts[record] = shown;
}

void TReportTable::SetText(int record, int field, const QString& value)
{
    TColumn& column = Column(field, TFieldType::Text, record);
    // Column has made Texts at least record + 1 long, so the entry before this one exists too.
    column.Texts[record] = CutText(value, column.Field.Size);
    // Texts that rows repeat (a currency, an account, a day) are kept once.
    if (record > 0 && column.Texts[record - 1] == column.Texts[record])
        column.Texts[record] = column.Texts[record - 1];
}

TMoney TReportTable::Amount(int record, int field) const
{
    Q_ASSERT(record >= 0 && record < FRecordCount);
    Q_ASSERT(field >= 0 && field < FieldCount());
    const TColumn& column = FColumns[size_t(field)];
    Q_ASSERT(column.Field.Type == TFieldType::Currency);
    return size_t(record) < column.Amounts.size() ? column.Amounts[size_t(record)] : TMoney();
}

TReportValue TReportTable::Value(int record, int field) const
{
    Q_ASSERT(record >= 0 && record < FRecordCount);
    const TColumn& column = FColumns[size_t(field)];
    switch (column.Field.Type) {
    case TFieldType::Date:
        return TReportValue::OfDate(
            size_t(record) < column.Numbers.size() ? column.Numbers[size_t(record)] : 0);
    case TFieldType::Currency:
        if (size_t(record) >= column.Amounts.size() || !column.HasAmount[size_t(record)])
            return {};
        // Texts needs no length check here, because SetCurrency lengthens it along with Amounts.
        if (!column.Texts[record].isEmpty())
            return TReportValue::OfMoney(TMoneyTotal(column.Amounts[size_t(record)]),
                                         column.Texts[record]);
        return NumberOf(field, TMoneyTotal(column.Amounts[size_t(record)]));
    case TFieldType::Text:
        break;
    }
    return TReportValue::OfText(column.Texts.value(record));
}

TReportValue TReportTable::NumberOf(int field, const TMoneyTotal& sum) const
{
    QString shown;
    Field(field).Numbers.AppendTo(shown, sum);
    return TReportValue::OfMoney(sum, shown);
}
