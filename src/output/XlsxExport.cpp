/*
 * Builds an XLSX package: SaveWorkbook writes the fixed parts first, then the transactions sheet
 * and the accounts sheet, as entries of one ZIP file. The workbook part already names the filter's
 * range, so the row and column counts must be known before a sheet is written. A sheet is XML text
 * in a TSheetPiece, compressed there and handed to the ZIP writer, whose open entry joins the
 * pieces in the order they arrive. The row chunks of the first sheet are formatted independently,
 * which works because FirstRowOfChunks has settled their row numbers beforehand.
 */
#include "output/XlsxExport.h"

#include "model/ParsedTransaction.h"
#include "output/AccountOverviewText.h"
#include "output/CheckedRows.h"
#include "output/RowChunks.h"
#include "output/SheetXml.h"
#include "output/ZipWriter.h"
#include "presentation/ColumnSets.h"
#include "presentation/ItemListModel.h"

#include <QFileInfo>

#include <cmath>
#include <iterator>

namespace {

// What a worksheet holds at most.
constexpr qsizetype MaxRows = 1048576;

// The cell formats of styles.xml, by their place in it.
enum TCellStyle : int {
    // These values index the xf elements of cellXfs in Styles(): a new format goes in both places,
    // at the same position. TSheetXml writes a style as a single digit, so the values must stay
    // below 10.
    csGeneral = 0,
    csHeader = 1,
    csDate = 2,
    csMoney = 3,
    csShares = 4,
};

constexpr char XmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

const QByteArray& Styles()
{
    // Built on the first call and shared afterwards. The order of the xf elements in cellXfs is
    // what TCellStyle counts on, and the count attributes have to follow the elements. Formats 164
    // to 166 are defined here, as lower numbers belong to built-in formats. The last one shows two
    // to four decimals: 12.5 as 12.50, 0.1234 in full.
    static const QByteArray styles =
        QByteArray(XmlDeclaration)
        + "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
          "<numFmts count=\"3\"><numFmt numFmtId=\"164\" formatCode=\"yyyy-mm-dd\"/>"
          "<numFmt numFmtId=\"165\" formatCode=\"#,##0.00\"/>"
          "<numFmt numFmtId=\"166\" formatCode=\"#,##0.00##\"/></numFmts>"
          "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family "
          "val=\"2\"/></font>"
          "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
          "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
          "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
          "<borders "
          "count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
          "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
          "</cellStyleXfs><cellXfs count=\"5\">"
          "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
          "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
          "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
          "applyNumberFormat=\"1\"/>"
          "<xf numFmtId=\"165\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
          "applyNumberFormat=\"1\"/>"
          "<xf numFmtId=\"166\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
          "applyNumberFormat=\"1\"/></cellXfs>"
          "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" "
          "builtinId=\"0\"/></cellStyles>"
          "</styleSheet>";
    return styles;
}

const QByteArray& ContentTypes()
{
    // A further sheet needs an Override here, a relationship in WorkbookRelationships and a sheet
    // element in Workbook.
    static const QByteArray types =
        QByteArray(XmlDeclaration)
        + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" "
          "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
          "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
          "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/"
          "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
          "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/"
          "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
          "<Override PartName=\"/xl/worksheets/sheet2.xml\" ContentType=\"application/"
          "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>";
    return types;
}

// Type and target go in unescaped, so they must hold no markup characters.
QByteArray Relationship(int id, const char* type, const char* target)
{
    return "<Relationship Id=\"rId" + QByteArray::number(id) + "\" Type=\"" + type + "\" Target=\""
           + target + "\"/>";
}

QByteArray Relationships(const QByteArray& list)
{
    return QByteArray(XmlDeclaration)
           + "<Relationships "
             "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           + list + "</Relationships>";
}

QByteArray PackageRelationships()
{
    // This target is relative to the root of the package, those of the workbook to its own folder,
    // xl.
    return Relationships(Relationship(
        1, "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument",
        "xl/workbook.xml"));
}

QByteArray WorkbookRelationships()
{
    constexpr char worksheet[] =
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
    // The IDs 1 and 2 are the r:id values that Workbook gives its sheets; changing one side alone
    // would break the link.
    return Relationships(
        Relationship(1, worksheet, "worksheets/sheet1.xml")
        + Relationship(2, worksheet, "worksheets/sheet2.xml")
        + Relationship(3,
                       "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles",
                       "styles.xml"));
}

// The two sheets; the filter over the transactions is a name that spreadsheets look for.
QByteArray Workbook(int lastColumn, qint64 lastRow)
{
    // With lastColumn 2 and lastRow 8 this is 'Transactions'!$A$1:$C$8, the same cells that the
    // autoFilter of the first sheet names as A1:C8. The localSheetId below counts sheets from 0,
    // unlike sheetId.
    const QByteArray filtered = "'Transactions'!$A$1:$" + TSheetXml::ColumnName(lastColumn) + "$"
                                + QByteArray::number(lastRow);
    return QByteArray(XmlDeclaration)
           + "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
             "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
             "<bookViews><workbookView/></bookViews><sheets>"
             "<sheet name=\"Transactions\" sheetId=\"1\" r:id=\"rId1\"/>"
             "<sheet name=\"Accounts\" sheetId=\"2\" r:id=\"rId2\"/></sheets>"
             "<definedNames><definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"0\" "
             "hidden=\"1\">"
           + filtered + "</definedName></definedNames></workbook>";
}

// A sheet's start, up to its first row: its extent, the header row frozen, column widths in
// characters (as a spreadsheet stores them: with the padding of its default font).
void BeginSheet(TSheetXml& xml, bool selected, int lastColumn, qint64 lastRow,
                const std::vector<double>& widths)
{
    // The last row includes the header: 7 transactions make lastRow 8.
    const QByteArray range = TSheetXml::Range(lastColumn, lastRow);
    // The format fixes the order of a worksheet's elements: dimension, sheetViews, sheetFormatPr,
    // cols, sheetData, and after the rows autoFilter and pageMargins. BeginSheet and EndSheet keep
    // to it between them, so a new element has to go in at its place.
    xml.Markup(XmlDeclaration);
    xml.Markup("<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
               "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
               "<dimension ref=\"");
    xml.Markup(range.toStdString());
    // One sheet is marked as selected; two would open as a group, in which an edit goes to both.
    xml.Markup(selected ? "\"/><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\">"
                        : "\"/><sheetViews><sheetView workbookViewId=\"0\">");
    xml.Markup("<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"
               "<selection pane=\"bottomLeft\"/></sheetView></sheetViews>"
               "<sheetFormatPr defaultRowHeight=\"15\"/><cols>");
    for (size_t i = 0; i < widths.size(); ++i) {
        // Columns count from 1 here, but from 0 in the cell methods.
        const QByteArray column = QByteArray::number(qsizetype(i) + 1);
        // The width is cut down to a multiple of 1/256. For 14: (14 * 7 + 5) / 7 * 256 is 3766.86,
        // cut to 3766, and 3766 / 256 gives 14.7109375.
        const double stored = std::trunc((widths[i] * 7 + 5) / 7 * 256) / 256;
        xml.Markup(("<col min=\"" + column + "\" max=\"" + column + "\" width=\""
                    + QByteArray::number(stored, 'g', 17) + "\" customWidth=\"1\"/>")
                       .toStdString());
    }
    xml.Markup("</cols><sheetData>");
}

// Must follow the last EndRow, as it closes sheetData. An empty filter leaves the element out.
void EndSheet(TSheetXml& xml, const QByteArray& filter)
{
    xml.Markup("</sheetData>");
    if (!filter.isEmpty())
        xml.Markup(("<autoFilter ref=\"" + filter + "\"/>").toStdString());
    xml.Markup("<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" "
               "header=\"0.3\" footer=\"0.3\"/></worksheet>");
}

// A piece of a sheet's XML and the same compressed, as one thread makes it.
struct TSheetPiece
{
    // Made without a file name, so it keeps its blocks for Compress to read.
    TTextSink Xml;
    TDeflatedPiece Deflated;

    // The compressed side needs no clearing, as Deflate starts its stream, bytes, CRC and size
    // afresh.
    void Clear() { Xml.Clear(); }
    // Deflate ends with a sync flush rather than a last block, so the bytes of several pieces can
    // stand one after another in a single entry.
    void Compress() { Deflated.Deflate(Xml.Blocks()); }
};

bool IsSharesColumn(int column)
{
    using enum TTransactionColumn;
    // Prices, quantities and commissions may have more than two decimals, which the money format
    // would round in the display.
    const auto position = TTransactionColumn(column);
    return position == Price || position == Quantity || position == Commission;
}

// Texts by their kind: a date column fits its date, a payee or memo more than a number.
double ColumnWidth(int column, QStringView header)
{
    using enum TTransactionColumn;
    // The kind sets a least width and a long header overrides it: a date column starts at 11, but
    // a header of 12 characters makes it 15.
    double width = 14;
    switch (TColumnSets::Kind(TColumnSet::Transactions, column)) {
    case TColumnKind::Date:
        width = 11;
        break;
    case TColumnKind::Number:
        width = 7;
        break;
    case TColumnKind::Amount:
        width = 13;
        break;
    case TColumnKind::Text: {
        const auto position = TTransactionColumn(column);
        width = position == Payee || position == FileName ? 30 : position == Memo ? 40 : 14;
        break;
    }
    }
    // Room for the filter's button beside the header.
    return std::max(width, double(header.size()) + 3);
}

// A cell of a row: the number behind a date or amount that the row shows, else its text.
void WriteCell(TSheetXml& xml, int col, int column, const TParsedTransaction& T, QStringView text)
{
    // The shown text decides whether there is a cell at all, so a value the row leaves blank does
    // not turn up as 0.
    if (text.isEmpty())
        return;
    switch (TColumnSets::Kind(TColumnSet::Transactions, column)) {
    case TColumnKind::Text:
        xml.Text(col, text);
        return;
    case TColumnKind::Date:
        // The whole part of the value is the day; floor drops a time of day, which the format
        // would hide but a comparison or filter would still see.
        xml.Number(col, std::floor(TColumnSets::Value<TColumnSet::Transactions>(T, column)),
                   csDate);
        return;
    case TColumnKind::Amount:
        xml.Number(col, TColumnSets::Value<TColumnSet::Transactions>(T, column),
                   IsSharesColumn(column) ? csShares : csMoney);
        return;
    case TColumnKind::Number:
        xml.Number(col, TColumnSets::Value<TColumnSet::Transactions>(T, column));
        return;
    }
}

// The sheet row of the first checked row of each chunk of the list (row 1 is the header).
std::vector<qint64> FirstRowOfChunks(const TItemListModel& list)
{
    // Chunks are cut by position in the list, but sheet rows count checked transactions alone, so
    // a chunk's first row depends on all the chunks before it. If the first chunk has 3 checked
    // rows, the second starts at row 5; a chunk with none leaves the next one the same start.
    std::vector<qint64> firstRows;
    qint64 row = 2;
    for (int first = 0; first < list.Count(); first += ChunkRows) {
        firstRows.push_back(row);
        ForEachCheckedRow<TParsedTransaction>(list, first,
                                              std::min(list.Count(), first + ChunkRows),
                                              [&row](const TParsedTransaction&) { ++row; });
    }
    return firstRows;
}

// The sheet is one ZIP entry made of a header piece, the row chunks and a closing piece. The rows
// argument must equal the number of checked transactions, as the sheet's extent and filter are
// taken from it.
void WriteTransactions(TZipWriter& zip, const TItemListModel& list, const TColumnSets& columns,
                       const TColumnChoice& choice, qint64 rows)
{
    const TColumnChoice written = ColumnsWritten(choice, TColumnSet::Transactions);
    const int lastColumn = int(written.size()) - 1;
    TRowText cells;
    // Without a transaction, Populate fills in the headers. The cells are indexed by the column's
    // number in the set, not by its place among the written ones.
    columns.Populate<TColumnSet::Transactions>(cells, nullptr);
    std::vector<double> widths;
    for (int column : written)
        widths.push_back(ColumnWidth(column, cells.At(column)));

    // From here to EndEntry the pieces belong to this sheet; beginning another entry in between
    // would split it.
    zip.BeginEntry("xl/worksheets/sheet1.xml");
    TSheetPiece piece;
    TSheetXml header(piece.Xml);
    BeginSheet(header, true, lastColumn, rows + 1, widths);
    header.BeginRow(1);
    for (int col = 0; col <= lastColumn; ++col)
        header.Text(col, cells.At(written[size_t(col)]), csHeader);
    header.EndRow();
    piece.Compress();
    zip.AddPiece(piece.Deflated);

    const std::vector<qint64> firstRows = FirstRowOfChunks(list);
    // Each call has its own TSheetXml and TRowText, because both change with every row, while the
    // list, the columns and firstRows are shared and just read. The chunk must arrive with its XML
    // empty, as text left in it would be compressed again.
    const auto fill = [&](int first, int last, TSheetPiece& chunk) {
        TSheetXml xml(chunk.Xml);
        TRowText rowCells;
        // Relies on first being a multiple of ChunkRows, the same division of the list that
        // FirstRowOfChunks makes.
        qint64 row = firstRows[size_t(first / ChunkRows)];
        ForEachCheckedRow<TParsedTransaction>(list, first, last, [&](const TParsedTransaction& T) {
            columns.Populate<TColumnSet::Transactions>(rowCells, &T);
            xml.BeginRow(row++);
            for (int col = 0; col <= lastColumn; ++col)
                WriteCell(xml, col, written[size_t(col)], T, rowCells.At(written[size_t(col)]));
            xml.EndRow();
        });
        // Compressing belongs to the chunk's own work, so the step that adds it to the ZIP file
        // has nothing left but the writing.
        chunk.Compress();
    };
    // The chunks have to reach AddPiece in list order: their row numbers are already in the XML,
    // and the entry's CRC is combined piece by piece.
    ForEachRowChunk<TSheetPiece>(
        list.Count(), fill, [&zip](const TSheetPiece& chunk) { zip.AddPiece(chunk.Deflated); });

    // The piece still holds the header's XML, which is already in the entry; without clearing it
    // would be written a second time.
    piece.Clear();
    TSheetXml end(piece.Xml);
    EndSheet(end, TSheetXml::Range(lastColumn, rows + 1));
    piece.Compress();
    zip.AddPiece(piece.Deflated);
    zip.EndEntry();
}

// The loaded accounts at a glance, as the command line's --summary prints them.
void WriteAccounts(TZipWriter& zip, const std::vector<TAccountSummary>& accounts)
{
    const std::vector<double> widths = {24, 20, 14, 10, 9, 12, 12, 16, 16, 16, 10, 10};
    const QStringList headers = AccountOverviewHeaders();
    // The widths also give the sheet's last column, so they, the headers and the cells numbered 0
    // to 11 below must change together.
    Q_ASSERT(size_t(headers.size()) == widths.size());
    TSheetPiece piece;
    TSheetXml xml(piece.Xml);
    BeginSheet(xml, false, int(widths.size()) - 1, qint64(accounts.size()) + 1, widths);
    xml.BeginRow(1);
    for (int column = 0; column < headers.size(); ++column)
        xml.Text(column, headers[column], csHeader);
    xml.EndRow();
    qint64 row = 1;
    // A date of 0 stands for none: its cell is left out instead of showing the day with serial
    // number 0.
    const auto day = [&xml](int column, TDate date) {
        if (date != 0)
            xml.Number(column, std::floor(date), csDate);
    };
    for (const TAccountSummary& account : accounts) {
        // Row 1 is the header, so the first account goes to row 2.
        xml.BeginRow(++row);
        xml.Text(0, QFileInfo(account.FileName).fileName());
        xml.Text(1, account.Name);
        xml.Text(2, account.AccountType);
        xml.Text(3, account.Currency);
        xml.Number(4, account.Transactions);
        day(5, account.FirstDate);
        day(6, account.LastDate);
        xml.Number(7, account.OpeningBalance.ToDouble(), csMoney);
        xml.Number(8, account.ClosingBalance.ToDouble(), csMoney);
        // Without a ledger balance column 9 has no cell. The later columns stay in place, as each
        // cell carries its own reference.
        if (account.HasLedgerBalance)
            xml.Number(9, account.LedgerBalance.ToDouble(), csMoney);
        xml.Number(10, account.Repeated);
        xml.Number(11, account.Changed);
        xml.EndRow();
    }
    // No filter for this sheet, so none is named in the workbook either.
    EndSheet(xml, {});
    piece.Compress();
    // This sheet is a single piece, made completely before its entry begins.
    zip.BeginEntry("xl/worksheets/sheet2.xml");
    zip.AddPiece(piece.Deflated);
    zip.EndEntry();
}

// The workbook, or false with the reason in failure.
bool SaveWorkbook(const TExportJob& job, QString& failure)
{
    // Every row of the list holds a transaction: the checked ones are the rows written.
    const qsizetype rows = job.List.CheckedCount();
    // The header takes a row: 1048575 transactions just fit, one more fails. The test stands
    // before the ZIP writer is made, so a list that is too long writes nothing.
    if (rows + 1 > MaxRows) {
        failure = u"a worksheet holds no more than %1 rows"_qs.arg(MaxRows - 1);
        return false;
    }
    // Derived from the same choice as in WriteTransactions, so that the filter's name in the
    // workbook and the sheet itself end at the same column.
    const int lastColumn =
        int(ColumnsWritten(job.Table.Columns, TColumnSet::Transactions).size()) - 1;
    TZipWriter zip(job.FileName);
    zip.AddEntry("[Content_Types].xml", ContentTypes());
    zip.AddEntry("_rels/.rels", PackageRelationships());
    zip.AddEntry("xl/workbook.xml", Workbook(lastColumn, rows + 1));
    zip.AddEntry("xl/_rels/workbook.xml.rels", WorkbookRelationships());
    zip.AddEntry("xl/styles.xml", Styles());
    WriteTransactions(zip, job.List, job.Columns, job.Table.Columns, rows);
    WriteAccounts(zip, SummarizeAccounts(job.List, TSummarizedRows::Shown));
    // The calls before this one return no result, so a failed save shows up here, with its reason
    // in ErrorString.
    if (zip.Commit())
        return true;
    failure = zip.ErrorString();
    return false;
}

} // namespace

TWriteOutcome WriteXlsxFile(const TExportJob& job)
{
    QString failure;
    return FileOutcome(SaveWorkbook(job, failure), failure);
}
