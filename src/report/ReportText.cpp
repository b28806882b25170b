#include "report/ReportText.h"

#include "report/ReportError.h"

#include <QRegularExpression>

namespace {

// DS."field", also written <DS."field">.
QString FieldName(const QString& reference, const QString& dataSource)
{
    static const QRegularExpression pattern(
        u"^(<?)([A-Za-z_][A-Za-z0-9_]*)\\.\"([^\"]+)\"(>?)$"_qs);
    const QRegularExpressionMatch match = pattern.match(reference);
    if (!match.hasMatch() || match.capturedLength(1) != match.capturedLength(4))
        return {};
    if (match.captured(2) != dataSource)
        return {};
    return match.captured(3);
}

} // namespace

TReportText::TReportText(const QString& text, const QString& dataSource)
{
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(u'[', pos);
        const qsizetype literalEnd = open < 0 ? text.size() : open;
        if (literalEnd > pos)
            FParts.push_back({TPartKind::Literal, text.mid(pos, literalEnd - pos)});
        if (open < 0)
            break;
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
    if (expression.startsWith(u"SUM(") && expression.endsWith(u')')) {
        const QString field =
            FieldName(expression.mid(4, expression.size() - 5).trimmed(), dataSource);
        if (!field.isEmpty())
            return {TPartKind::Sum, field};
    } else {
        const QString field = FieldName(expression, dataSource);
        if (!field.isEmpty())
            return {TPartKind::Field, field};
    }
    throw TReportError(u"Unknown expression [%1]"_qs.arg(expression));
}
