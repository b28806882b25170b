/*
 * Turns values into SpreadsheetML cells and appends them to a sink. A row is a BeginRow call, its
 * Text and Number calls, then EndRow: BeginRow stores the row number that CellStart joins to the
 * column's letters in a cell's reference. CellStart leaves the cell's tag open, and Text or Number
 * finishes it as its kind needs. Text is cut and, where necessary, escaped on its way to the sink,
 * while markup goes in as bytes, unescaped.
 */
#include "output/SheetXml.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace {

// Sixteen digits hold every amount that money holds exactly, and no more: the last binary
// digits of a sum are noise, not money.
constexpr int SignificantDigits = 16;

bool IsHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// "_x" and four hexadecimal digits and "_": what readers take for an escaped character.
bool LooksEscaped(QStringView text, qsizetype at)
{
    // The length test comes first, as it keeps the indexing after it inside the text: "_x0041_" is
    // seven characters.
    return text.size() - at >= 7 && text[at] == u'_' && text[at + 1] == u'x'
           && std::all_of(text.begin() + at + 2, text.begin() + at + 6, IsHex)
           && text[at + 6] == u'_';
}

bool CannotStand(QChar c)
{
    // A carriage return counts too: an XML parser would turn a bare one into a line feed, so it is
    // written as "_x000D_".
    return (c < u' ' && c != u'\t' && c != u'\n') || c.unicode() >= 0xFFFE;
}

bool NeedsEscape(QStringView text)
{
    // Any underscore sends the text the slower way; EscapedCellText then decides whether it needs
    // escaping.
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c == u'&' || c == u'<' || c == u'>' || c == u'_' || CannotStand(c);
    });
}

// Leading or trailing white space is kept only when the element says so.
bool HasOuterSpace(QStringView text)
{
    return !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
}

} // namespace

QString EscapedCellText(QStringView text)
{
    QString escaped;
    escaped.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'&')
            escaped += u"&amp;";
        else if (c == u'<')
            escaped += u"&lt;";
        else if (c == u'>')
            escaped += u"&gt;";
        else if (CannotStand(c) || (c == u'_' && LooksEscaped(text, i)))
            escaped += u"_x"_qs + QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0')
                       + u'_';
        else
            escaped += c;
    }
    return escaped;
}

void TSheetXml::BeginRow(qint64 row)
{
    FRow = QByteArray::number(row);
    Markup("<row r=\"");
    Markup(std::string_view(FRow.constData(), size_t(FRow.size())));
    Markup("\">");
}

void TSheetXml::Text(int column, QStringView text, int style)
{
    if (text.isEmpty())
        return;
    // The limit applies to the text before escaping, so the XML written may be longer.
    text = text.left(MaxCellText);
    CellStart(column, style);
    if (HasOuterSpace(text))
        Markup(" t=\"inlineStr\"><is><t xml:space=\"preserve\">");
    else
        Markup(" t=\"inlineStr\"><is><t>");
    if (NeedsEscape(text))
        FSink.Add(EscapedCellText(text));
    else
        FSink.Add(text);
    Markup("</t></is></c>");
}

void TSheetXml::Number(int column, double value, int style)
{
    Q_ASSERT(std::isfinite(value)); // a spreadsheet reads no text for infinity as a number
    CellStart(column, style);
    // Sixteen digits with sign, point and exponent fit in 32 characters. The sum 0.1 + 0.2 comes
    // out as "0.3", and the decimal point does not depend on the locale.
    std::array<char, 32> digits;
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                   std::chars_format::general, SignificantDigits)
                         .ptr;
    Markup("><v>");
    Markup(std::string_view(digits.data(), size_t(end - digits.data())));
    Markup("</v></c>");
}

void TSheetXml::EndRow()
{
    Markup("</row>");
}

void TSheetXml::Markup(std::string_view markup)
{
    FSink.AddBytes(qsizetype(markup.size()),
                   [markup](char* out) { return std::copy(markup.begin(), markup.end(), out); });
}

void TSheetXml::CellStart(int column, int style)
{
    // The style is written as one digit, hence the bound of ten.
    Q_ASSERT(style >= 0 && style < 10);
    // Letters are worked out once per column and kept for the rows that follow.
    if (size_t(column) >= FColumnNames.size()) {
        const size_t known = FColumnNames.size();
        FColumnNames.resize(size_t(column) + 1);
        for (size_t i = known; i < FColumnNames.size(); ++i)
            FColumnNames[i] = ColumnName(int(i));
    }
    // "<c r=\"AA123\" s=\"3\"": one piece, as nearly every cell starts
    std::array<char, 48> start;
    char* out = start.data();
    // Nothing here checks the room: seven column letters, a row of 19 digits and a style make 39
    // of the 48 bytes.
    const auto put = [&out](QByteArrayView bytes) {
        out = std::copy(bytes.begin(), bytes.end(), out);
    };
    put("<c r=\"");
    put(FColumnNames[size_t(column)]);
    put(FRow);
    put("\"");
    if (style != 0) {
        put(" s=\"");
        *out++ = char('0' + style);
        put("\"");
    }
    Markup(std::string_view(start.data(), size_t(out - start.data())));
}

QByteArray TSheetXml::ColumnName(int column)
{
    Q_ASSERT(column >= 0);
    QByteArray name;
    // The letters have no zero, so n counts from 1 and loses 1 before each division. Column 27
    // gives n = 28: 27 % 26 = 1 is "B", then n = 1 gives "A", so "AB".
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(char('A' + (n - 1) % 26));
    return name;
}

QByteArray TSheetXml::Range(int lastColumn, qint64 lastRow)
{
    return "A1:" + ColumnName(lastColumn) + QByteArray::number(lastRow);
}
