#include "report/Report.h"

#include "platform/AtomicFileWriter.h"
#include "platform/Clock.h"
#include "platform/UserTexts.h"
#include "report/ReportCanvas.h"
#include "report/ReportError.h"

#include <QBuffer>
#include <QSet>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Bands may overrun the page by rounding to a hundredth of a millimetre.
constexpr double Tolerance = 0.01;

} // namespace

TReport::TReport(TReportTemplate layout, const TReportTable& table, const QString& dataSource)
    : FLayout(std::move(layout)),
      FTable(table),
      FDate(TClock::TodayDay())
{
    if (FLayout.DataSource != dataSource)
        throw TReportError(u"%1: the template reads \"%2\", not \"%3\""_qs.arg(
            FLayout.Name, FLayout.DataSource, dataSource));
    MakeGroups(FLayout.GroupBy());
    for (const TReportBand& band : FLayout.Bands)
        Prepare(band);
}

// The fields that the band's objects show must be the table's; what they show of all the
// records (sums, lists of values) is made once.
void TReport::Prepare(const TReportBand& band)
{
    using TKind = TReportText::TPartKind;
    for (const TReportObject& object : band.Objects) {
        for (const TReportText* text : {&object.Text, &object.TextPerGroup}) {
            for (const TReportText::TPart& part : text->Parts()) {
                if (!TReportText::NamesField(part))
                    continue;
                const int field = FTable.FieldIndex(part.Text);
                if (field < 0)
                    throw TReportError(
                        u"%1: the table has no field \"%2\""_qs.arg(FLayout.Name, part.Text));
                if (part.Kind == TKind::Sum
                    && FTable.Field(field).Type != TReportTable::TFieldType::Currency)
                    throw TReportError(
                        u"%1: \"%2\" is not a number to sum"_qs.arg(FLayout.Name, part.Text));
                if (part.Kind == TKind::Sum)
                    AddUp(field);
                if (part.Kind == TKind::Distinct)
                    ListValues(field);
            }
        }
    }
}

// Every sum of the report is made here, for each group and for the whole report.
void TReport::AddUp(int field)
{
    const auto addUp = [&](TGroup& group) {
        TMoneyTotal sum;
        for (int record = group.First; record < group.End; ++record)
            sum.Add(FTable.Amount(record, field));
        group.Sums[size_t(field)] = sum;
    };
    for (TGroup& group : FGroups)
        addUp(group);
    addUp(FWhole);
}

void TReport::ListValues(int field)
{
    QStringList values;
    QSet<QString> seen;
    for (int record = 0; record < FTable.RecordCount(); ++record) {
        const QString value = FTable.Value(record, field).Text;
        if (!value.isEmpty() && !seen.contains(value)) {
            seen.insert(value);
            values.append(value);
        }
    }
    FDistinct.insert(field, values.join(u", "_qs));
}

// Records of different accounts or currencies are never added together: each run of one
// value of the field is a group of its own. A report without records has one empty group.
void TReport::MakeGroups(const QString& name)
{
    const int count = FTable.RecordCount();
    const std::vector<TMoneyTotal> noSums(size_t(FTable.FieldCount()));
    FWhole = {QString(), 0, count, noSums};
    const int field = name.isEmpty() ? -1 : FTable.FieldIndex(name);
    if (!name.isEmpty() && field < 0)
        throw TReportError(u"%1: the table has no field \"%2\""_qs.arg(FLayout.Name, name));
    for (int record = 0; record < count; ++record) {
        QString value = field < 0 ? QString() : FTable.Value(record, field).Text;
        if (FGroups.empty() || FGroups.back().Value != value)
            FGroups.push_back({std::move(value), record, record, noSums});
        FGroups.back().End = record + 1;
    }
    if (FGroups.empty())
        FGroups.push_back(FWhole);
}

int TReport::Field(const QString& name) const
{
    const int field = FTable.FieldIndex(name);
    Q_ASSERT(field >= 0); // checked when the report was made
    return field;
}

const TReport::TGroup& TReport::GroupAt(const TPosition& at) const
{
    return at.Group == NoGroup ? FWhole : FGroups[size_t(at.Group)];
}

TReportValue TReport::Value(const TReportText::TPart& part, const TPosition& at) const
{
    using TKind = TReportText::TPartKind;
    switch (part.Kind) {
    case TKind::Literal:
        return TReportValue::OfText(part.Text);
    case TKind::Field:
        return at.Record < 0 ? TReportValue{} : FTable.Value(at.Record, Field(part.Text));
    case TKind::Sum: {
        const int field = Field(part.Text);
        return FTable.NumberOf(field, GroupAt(at).Sums[size_t(field)]);
    }
    case TKind::Label:
        return TReportValue::OfText(FTable.Field(Field(part.Text)).Label);
    case TKind::Distinct:
        return TReportValue::OfText(FDistinct.value(Field(part.Text)));
    case TKind::Count:
        return TReportValue::OfNumber(GroupAt(at).Count());
    case TKind::Group:
        return at.Group == NoGroup ? TReportValue{} : TReportValue::OfText(GroupAt(at).Value);
    case TKind::Date:
        return TReportValue::OfDate(FDate);
    case TKind::Page:
        return TReportValue::OfNumber(at.Page);
    case TKind::TotalPages:
        return TReportValue::OfNumber(at.TotalPages);
    }
    return {};
}

bool TReport::ShowsEveryValue(const TReportText& text, const TPosition& at) const
{
    return std::all_of(text.Parts().begin(), text.Parts().end(), [&](const auto& part) {
        const TReportValue value = Value(part, at);
        return value.Kind != TReportValue::TKind::Empty
               && !(value.Kind == TReportValue::TKind::Text && value.Text.isEmpty());
    });
}

QString TReport::Evaluate(const TReportObject& object, const TPosition& at) const
{
    // "Total [DS."currency"]:" for a group of one currency, "Total:" for a group of none.
    const bool perGroup = at.Group != NoGroup && !object.TextPerGroup.Parts().empty()
                          && ShowsEveryValue(object.TextPerGroup, at);
    const std::vector<TReportText::TPart>& parts =
        perGroup ? object.TextPerGroup.Parts() : object.Text.Parts();
    if (parts.size() == 1)
        return object.Format.Format(Value(parts.front(), at));
    QString text;
    for (const TReportText::TPart& part : parts)
        text += part.Kind == TReportText::TPartKind::Literal
                    ? part.Text
                    : object.Format.Format(Value(part, at));
    // An empty field on a line of its own ("[payee]\n[memo]" without a memo) takes no room.
    while (text.endsWith(u'\n'))
        text.chop(1);
    while (text.startsWith(u'\n'))
        text.remove(0, 1);
    return text;
}

// No band: no height.
double TReport::BandHeight(TReportCanvas& canvas, const TReportBand* band,
                           const TPosition& at) const
{
    if (!band)
        return 0;
    double height = band->Height;
    for (const TReportObject& object : band->Objects) {
        if (object.Grows) {
            const double needed =
                canvas.TextHeight(Evaluate(object, at), object.Font, object.Box.width());
            height = std::max(height, object.Box.top() + needed);
        }
    }
    return height;
}

std::vector<TReport::TPage> TReport::Paginate(TReportCanvas& canvas) const
{
    const QRectF area = FLayout.PrintableArea();
    const TReportBand* title = FLayout.Band(TBandKind::ReportTitle);
    const TReportBand* pageHeader = FLayout.Band(TBandKind::PageHeader);
    const TReportBand* columnHeader = FLayout.Band(TBandKind::ColumnHeader);
    const TReportBand* groupHeader = FLayout.Band(TBandKind::GroupHeader);
    const TReportBand* data = FLayout.Band(TBandKind::Data);
    const TReportBand* footer = FLayout.Band(TBandKind::Footer);
    const TReportBand* pageFooter = FLayout.Band(TBandKind::PageFooter);
    const double bottom = area.bottom() - (pageFooter ? pageFooter->Height : 0);

    std::vector<TPage> pages;
    double y = 0;
    bool pageHasBody = false;
    int lastRecord = -1;
    const auto place = [&](const TReportBand* band, int record, double height, int group) {
        pages.back().push_back({band, record, y, height, group});
        y += height;
    };
    const auto finishPage = [&] {
        if (pageFooter)
            pages.back().push_back({pageFooter, lastRecord, bottom, pageFooter->Height, NoGroup});
    };
    // The page header shows the record that comes next, as the first one on its page.
    const auto startPage = [&](int nextRecord) {
        pages.emplace_back();
        y = area.top();
        pageHasBody = false;
        if (title && pages.size() == 1)
            place(title, nextRecord, title->Height, NoGroup);
        if (pageHeader)
            place(pageHeader, nextRecord,
                  BandHeight(canvas, pageHeader, {nextRecord, int(pages.size()), 0}), NoGroup);
    };
    // A band that does not fit goes to the next page, together with what it is kept with,
    // unless the page holds nothing else: then it stays, cut at the page's bottom, rather
    // than making pages without end.
    const auto placeBody = [&](const TReportBand* band, int record, int group, double keepWith) {
        if (!band)
            return;
        const double height = BandHeight(canvas, band, {record, int(pages.size()), 0, group});
        if (y + height + keepWith > bottom + Tolerance && pageHasBody) {
            finishPage();
            startPage(record);
        }
        place(band, record, height, group);
        pageHasBody = true;
        lastRecord = std::max(lastRecord, record);
    };

    startPage(FTable.RecordCount() > 0 ? 0 : -1);
    for (int index = 0; index < int(FGroups.size()); ++index) {
        const TGroup& group = FGroups[size_t(index)];
        const int first = group.Count() > 0 ? group.First : -1;
        const int last = group.End - 1;
        const auto height = [&](const TReportBand* band, int record) {
            return BandHeight(canvas, band, {record, int(pages.size()), 0, index});
        };
        // The totals never stand alone: the last record goes with them, and the headers
        // with the first record.
        const double totals = height(footer, last);
        const double firstRecord = first < 0 ? 0 : height(data, first);
        const double opening = firstRecord + (group.Count() == 1 ? totals : 0);
        if (index == 0)
            placeBody(columnHeader, first, NoGroup, height(groupHeader, first) + opening);
        if (first >= 0)
            placeBody(groupHeader, first, index, opening);
        for (int record = group.First; record < group.End; ++record)
            placeBody(data, record, index, record == last ? totals : 0);
        placeBody(footer, last, index, 0);
    }
    finishPage();
    return pages;
}

void TReport::PaintBand(QPainter& painter, TReportCanvas& canvas, const TPlacedBand& placed,
                        const TPosition& at) const
{
    const QPointF origin(FLayout.PrintableArea().left(), placed.Top);
    for (const TReportObject& object : placed.Band->Objects) {
        QRectF box = object.Box.translated(origin);
        // A growing object takes the height its band grew to.
        if (object.Grows)
            box.setBottom(placed.Top + placed.Height);
        canvas.DrawText(painter, box, Evaluate(object, at), object.Font, object.Alignment);
        if (object.FrameTop)
            canvas.DrawTopLine(painter, box);
    }
}

int TReport::Print(QPagedPaintDevice& device)
{
    const QSizeF size = FLayout.PageSize;
    const bool landscape = size.width() > size.height();
    const QPageSize paper(landscape ? size.transposed() : size, QPageSize::Millimeter);
    QPageLayout page(paper, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF());
    page.setMode(QPageLayout::FullPageMode);
    device.setPageLayout(page);

    TReportCanvas canvas;
    const std::vector<TPage> pages = Paginate(canvas);
    const int total = int(pages.size());
    QPainter painter(&device);
    if (!painter.isActive())
        throw TReportError(u"The report cannot be printed"_qs);
    TReportCanvas::Scale(painter, device);
    for (int index = 0; index < total; ++index) {
        if (index > 0)
            device.newPage();
        for (const TPlacedBand& placed : pages[size_t(index)])
            PaintBand(painter, canvas, placed, {placed.Record, index + 1, total, placed.Group});
    }
    return total;
}

void TReport::ExportPDF(const QString& fileName)
{
    // Made in memory first (a few hundred bytes a record), so that the file is written in
    // one piece by the writer every output file goes through.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setCreator(u"Ravelle"_qs);
        writer.setTitle(FDescription);
        Print(writer);
    }
    TAtomicFileWriter file(fileName);
    if (!file.Write(pdf.data()) || !file.Commit())
        throw TReportError(UserText(TUserText::CannotSave) + u": "_qs + file.ErrorString());
}
