/*
 * Splits a report text into literal parts and bracketed expressions, in reading order. The
 * constructor finds the brackets and gives what is between them to ReadExpression, which tries the
 * fixed words first, then the functions of a field, then a plain field. FieldName checks the
 * reference itself, and its empty result becomes a TReportError.
 */
#include "report/ReportText.h"

#include "report/ReportError.h"

#include <QRegularExpression>

#include <utility>

namespace {

// DS."field", also written <DS."field">.
QString FieldName(const QString& reference, const QString& dataSource)
{
    static const QRegularExpression pattern(
        u"^(<?)([A-Za-z_][A-Za-z0-9_]*)\\.\"([^\"]+)\"(>?)$"_qs);
    const QRegularExpressionMatch match = pattern.match(reference);
    // Angle brackets come as a pair or not at all: <DS."a" has lengths 1 and 0 and is refused.
    if (!match.hasMatch() || match.capturedLength(1) != match.capturedLength(4))
        return {};
    if (match.captured(2) != dataSource)
        return {};
    return match.captured(3);
}

} // namespace

TReportText::TReportText(const QString& text, const QString& dataSource)
{
    // "Total [COUNT()]!" gives the literal "Total ", a Count part and the literal "!".
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(u'[', pos);
        const qsizetype literalEnd = open < 0 ? text.size() : open;
        if (literalEnd > pos)
            FParts.push_back({TPartKind::Literal, text.mid(pos, literalEnd - pos)});
        if (open < 0)
            break;
        // The first closing bracket ends the expression, so a field name cannot contain one.
        const qsizetype close = text.indexOf(u']', open);
        if (close < 0)
            throw TReportError(u"The expression in \"%1\" is not closed"_qs.arg(text));
        FParts.push_back(
            ReadExpression(text.mid(open + 1, close - open - 1).trimmed(), dataSource));
        pos = close + 1;
    }
}

TReportText::TPart TReportText::ReadExpression(const QString& expression, const QString& dataSource)
{
    if (expression == u"DATE")
        return {TPartKind::Date, {}};
    if (expression == u"PAGE#")
        return {TPartKind::Page, {}};
    if (expression == u"TOTALPAGES#")
        return {TPartKind::TotalPages, {}};
    if (expression == u"COUNT()")
        return {TPartKind::Count, {}};
    if (expression == u"GROUP")
        return {TPartKind::Group, {}};
    // The functions of a field: SUM(DS."field") and the like.
    static const std::pair<QStringView, TPartKind> functions[] = {
        {u"SUM(", TPartKind::Sum},
        {u"LABEL(", TPartKind::Label},
        {u"DISTINCT(", TPartKind::Distinct},
    };
    QString reference = expression;
    TPartKind kind = TPartKind::Field;
    for (const auto& [name, function] : functions) {
        if (expression.startsWith(name) && expression.endsWith(u')')) {
            // For SUM(<DS."a">) this drops the 4 characters of the name and the last parenthesis,
            // leaving <DS."a">.
            reference = expression.mid(name.size(), expression.size() - name.size() - 1).trimmed();
            kind = function;
        }
    }
    const QString field = FieldName(reference, dataSource);
    if (field.isEmpty())
        throw TReportError(u"Unknown expression [%1]"_qs.arg(expression));
    return {kind, field};
}
