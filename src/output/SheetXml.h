#pragma once

#include "output/TextSink.h"

#include <QByteArray>
#include <QStringView>

#include <string_view>
#include <vector>

// The cells of a worksheet as SpreadsheetML spells them, appended to a sink row by row. Texts
// are inline strings, so a cell never runs as a formula and no table of shared strings has
// to be held. Numbers are written with sixteen significant digits, all that money has.
class TSheetXml
{
public:
    // A cell holds at most this many characters; longer texts are cut.
    static constexpr qsizetype MaxCellText = 32767;

    explicit TSheetXml(TTextSink& sink)
        : FSink(sink)
    {
    }

    // Rows count from 1, columns from 0. An empty text is no cell.
    void BeginRow(qint64 row);
    void Text(int column, QStringView text, int style = 0);
    void Number(int column, double value, int style = 0);
    void EndRow();

    // Markup as it stands (ASCII).
    void Markup(std::string_view markup);

    // "A" for column 0, "AA" for column 26.
    static QByteArray ColumnName(int column);
    // "A1:C8", the cells from the first to the given last.
    static QByteArray Range(int lastColumn, qint64 lastRow);

private:
    void CellStart(int column, int style);

    TTextSink& FSink;
    QByteArray FRow;
    std::vector<QByteArray> FColumnNames;
};

// Text as XML element content: markup characters escaped, and the characters that XML
// cannot hold (control characters, U+FFFE, U+FFFF) written as spreadsheets escape them,
// "_x0001_"; a text that looks like such an escape keeps its look ("_x005F_x0041_").
QString EscapedCellText(QStringView text);
