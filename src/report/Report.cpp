#include "report/Report.h"

#include "platform/AtomicFileWriter.h"
#include "platform/Clock.h"
#include "platform/UserTexts.h"
#include "report/ReportCanvas.h"
#include "report/ReportError.h"

#include <QBuffer>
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
      FSums(size_t(table.FieldCount())),
      FDate(TClock::TodayDay())
{
    if (FLayout.DataSource != dataSource)
        throw TReportError(u"%1: the template reads \"%2\", not \"%3\""_qs.arg(
            FLayout.Name, FLayout.DataSource, dataSource));
    for (const TReportBand& band : FLayout.Bands) {
        if (!band.GroupBy.isEmpty())
            MakeGroups(band.GroupBy);
    }
    for (const TReportBand& band : FLayout.Bands)
        SumFields(band);
}

// The fields that the band's objects show or sum must be the table's; the sums are made once.
void TReport::SumFields(const TReportBand& band)
{
    for (const TReportObject& object : band.Objects) {
        for (const TReportText* text : {&object.Text, &object.TextPerGroup}) {
            for (const TReportText::TPart& part : text->Parts()) {
                if (part.Kind != TReportText::TPartKind::Field
                    && part.Kind != TReportText::TPartKind::Sum)
                    continue;
                const int field = FTable.FieldIndex(part.Text);
                if (field < 0)
                    throw TReportError(
                        u"%1: the table has no field \"%2\""_qs.arg(FLayout.Name, part.Text));
                if (part.Kind != TReportText::TPartKind::Sum)
                    continue;
                if (FTable.Field(field).Type != TReportTable::TFieldType::Currency)
                    throw TReportError(
                        u"%1: \"%2\" is not a number to sum"_qs.arg(FLayout.Name, part.Text));
                TMoneyTotal sum;
                for (int record = 0; record < FTable.RecordCount(); ++record)
                    sum.Add(FTable.Amount(record, field));
                FSums[size_t(field)] = sum;
            }
        }
    }
}

// Records of different currencies are never added together: each value of the field is a
// group of its own.
void TReport::MakeGroups(const QString& name)
{
    const int field = FTable.FieldIndex(name);
    if (field < 0)
        throw TReportError(u"%1: the table has no field \"%2\""_qs.arg(FLayout.Name, name));
    std::vector<int> groupOf(size_t(FTable.RecordCount()));
    for (int record = 0; record < FTable.RecordCount(); ++record) {
        const QString value = FTable.Value(record, field).Text;
        auto group = std::find_if(FGroups.begin(), FGroups.end(),
                                  [&](const TGroup& g) { return g.Value == value; });
        if (group == FGroups.end())
            group = FGroups.insert(
                FGroups.end(), {value, 0, std::vector<TMoneyTotal>(size_t(FTable.FieldCount()))});
        ++group->Count;
        groupOf[size_t(record)] = int(group - FGroups.begin());
    }
    if (FGroups.size() < 2) {
        FGroups.clear();
        return;
    }
    for (int f = 0; f < FTable.FieldCount(); ++f) {
        if (FTable.Field(f).Type != TReportTable::TFieldType::Currency)
            continue;
        for (int record = 0; record < FTable.RecordCount(); ++record)
            FGroups[size_t(groupOf[size_t(record)])].Sums[size_t(f)].Add(FTable.Amount(record, f));
    }
}

int TReport::Field(const QString& name) const
{
    const int field = FTable.FieldIndex(name);
    Q_ASSERT(field >= 0); // checked when the report was made
    return field;
}

TReportValue TReport::Value(const TReportText::TPart& part, const TPosition& at) const
{
    using TKind = TReportText::TPartKind;
    switch (part.Kind) {
    case TKind::Literal:
        return TReportValue::OfText(part.Text);
    case TKind::Field:
        return at.Record < 0 ? TReportValue{} : FTable.Value(at.Record, Field(part.Text));
    case TKind::Sum:
        return TReportValue::OfMoney(
            at.Group == NoGroup ? FSums[size_t(Field(part.Text))]
                                : FGroups[size_t(at.Group)].Sums[size_t(Field(part.Text))]);
    case TKind::Count:
        return TReportValue::OfNumber(at.Group == NoGroup ? FTable.RecordCount()
                                                          : FGroups[size_t(at.Group)].Count);
    case TKind::Group:
        return at.Group == NoGroup ? TReportValue{}
                                   : TReportValue::OfText(FGroups[size_t(at.Group)].Value);
    case TKind::Date:
        return TReportValue::OfDate(FDate);
    case TKind::Page:
        return TReportValue::OfNumber(at.Page);
    case TKind::TotalPages:
        return TReportValue::OfNumber(at.TotalPages);
    }
    return {};
}

QString TReport::Evaluate(const TReportObject& object, const TPosition& at) const
{
    // A group without a name (rows that no currency was given for) takes the plain text.
    const bool perGroup = at.Group != NoGroup && !FGroups[size_t(at.Group)].Value.isEmpty()
                          && !object.TextPerGroup.Parts().empty();
    const std::vector<TReportText::TPart>& parts =
        perGroup ? object.TextPerGroup.Parts() : object.Text.Parts();
    if (parts.size() == 1)
        return object.Format.Format(Value(parts.front(), at));
    QString text;
    for (const TReportText::TPart& part : parts)
        text += part.Kind == TReportText::TPartKind::Literal
                    ? part.Text
                    : object.Format.Format(Value(part, at));
    return text;
}

double TReport::BandHeight(TReportCanvas& canvas, const TReportBand& band,
                           const TPosition& at) const
{
    double height = band.Height;
    for (const TReportObject& object : band.Objects) {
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
    const TReportBand* data = FLayout.Band(TBandKind::Data);
    const TReportBand* footer = FLayout.Band(TBandKind::Footer);
    const TReportBand* pageFooter = FLayout.Band(TBandKind::PageFooter);
    const double bottom = area.bottom() - (pageFooter ? pageFooter->Height : 0);

    std::vector<TPage> pages;
    double y = 0;
    bool pageHasBody = false;
    int lastRecord = -1;
    const auto place = [&](const TReportBand* band, int record, double height) {
        pages.back().push_back({band, record, y, height, NoGroup});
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
            place(title, nextRecord, title->Height);
        if (pageHeader)
            place(pageHeader, nextRecord,
                  BandHeight(canvas, *pageHeader, {nextRecord, int(pages.size()), 0}));
    };
    // A band that does not fit goes to the next page, unless the page holds nothing else:
    // then it stays, cut at the page's bottom, rather than making pages without end.
    const auto placeBody = [&](const TReportBand* band, int record, double height,
                               double keepWith) {
        if (y + height + keepWith > bottom + Tolerance && pageHasBody) {
            finishPage();
            startPage(record);
        }
        place(band, record, height);
        pageHasBody = true;
        lastRecord = std::max(lastRecord, record);
    };

    const int count = FTable.RecordCount();
    startPage(count > 0 ? 0 : -1);
    const auto dataHeight = [&](int record) {
        return BandHeight(canvas, *data, {record, int(pages.size()), 0});
    };
    if (columnHeader) {
        // The column header stays with the first record.
        const double first = count > 0 ? dataHeight(0) : 0;
        placeBody(columnHeader, count > 0 ? 0 : -1, columnHeader->Height, first);
    }
    for (int record = 0; record < count; ++record)
        placeBody(data, record, dataHeight(record), 0);
    // A footer repeated per group stands once for each.
    const int footers = footer && !FGroups.empty() ? int(FGroups.size()) : 1;
    for (int group = 0; footer && group < footers; ++group) {
        const TPosition at{count - 1, int(pages.size()), 0, FGroups.empty() ? NoGroup : group};
        placeBody(footer, count - 1, BandHeight(canvas, *footer, at), 0);
        pages.back().back().Group = at.Group;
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
