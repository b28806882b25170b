#pragma once

#include "presentation/NumberFormat.h"
#include "report/ReportValue.h"

#include <QString>
#include <QStringList>

#include <vector>

// The in-memory table a report is fed from: named, typed fields and records appended one
// after another. Values are kept column by column, so that a hundred thousand records cost
// little more than their texts.
class TReportTable
{
public:
    enum class TFieldType : quint8 { Date, Currency, Text };

    struct TField
    {
        QString Name;
        TFieldType Type = TFieldType::Text;
        QString Label;
        // Text fields keep at most this many characters; longer values are cut.
        int Size = 0;
        // How a currency field's numbers read, its values and its sums, where a value comes
        // without its text; the empty format gives plain numbers.
        TNumberFormat Numbers = TNumberFormat();
    };

    void AddField(const TField& field);
    int FieldCount() const { return int(FColumns.size()); }
    const TField& Field(int field) const { return FColumns[size_t(field)].Field; }
    // -1 when the table has no field of that name.
    int FieldIndex(const QString& name) const;

    int RecordCount() const { return FRecordCount; }
    // Removes every record; the fields stay.
    void Clear();
    // Appends a record with every field empty (a currency field that is never set stays
    // empty, not 0) and returns its index.
    int Append();

    // A date keeps only its day (the time of day is dropped); a currency value is kept exactly
    // and reads as shown, or else in the field's format.
    void SetDate(int record, int field, TDate value);
    void SetCurrency(int record, int field, TMoney value, const QString& shown = {});
    void SetText(int record, int field, const QString& value);

    TReportValue Value(int record, int field) const;
    // A currency cell's amount; 0 for an empty one.
    TMoney Amount(int record, int field) const;
    // A sum of the field as the field's numbers read.
    TReportValue NumberOf(int field, const TMoneyTotal& sum) const;

private:
    struct TColumn
    {
        TField Field;
        std::vector<double> Numbers; // dates
        std::vector<TMoney> Amounts;
        // A currency cell that was never set is empty, not 0 (a split part has no balance
        // of its own).
        std::vector<bool> HasAmount;
        QStringList Texts; // texts, and currency values as shown
    };

    // The field's column, with room for the record's value.
    TColumn& Column(int field, TFieldType type, int record);

    std::vector<TColumn> FColumns;
    int FRecordCount = 0;
};
