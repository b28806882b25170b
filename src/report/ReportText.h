#pragma once

#include <QString>

#include <vector>

// The text of a report object: literal text with expressions in square brackets, read once
// when the template is loaded. Expressions:
//   [DS."field"]           the field of the current record (DS: the template's data source)
//   [SUM(<DS."field">)]    the sum of a field over all records (of the group, see below)
//   [LABEL(<DS."field">)]  the field's label (a column's caption)
//   [DISTINCT(<DS."field">)] every value of a field, once, in the order of the records,
//                          joined by ", "
//   [COUNT()]              the number of records
//   [GROUP]                in a band repeated per group (TReportBand::GroupBy): its value
//   [DATE]                 the day the report is prepared
//   [PAGE#] [TOTALPAGES#]  this page's number and the number of pages
class TReportText
{
public:
    enum class TPartKind : quint8 {
        Literal,
        Field,
        Sum,
        Count,
        Date,
        Page,
        TotalPages,
        Group,
        Label,
        Distinct
    };

    struct TPart
    {
        TPartKind Kind = TPartKind::Literal;
        QString Text; // the literal, or the field's name
    };
    // Whether the part names a field of the table.
    static bool NamesField(const TPart& part)
    {
        return part.Kind != TPartKind::Literal && !part.Text.isEmpty();
    }

    TReportText() = default;
    // Throws TReportError when an expression is not closed or not one of the above, or
    // names another data source.
    TReportText(const QString& text, const QString& dataSource);

    const std::vector<TPart>& Parts() const { return FParts; }

private:
    static TPart ReadExpression(const QString& expression, const QString& dataSource);

    std::vector<TPart> FParts;
};
