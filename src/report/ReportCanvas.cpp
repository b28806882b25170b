#include "report/ReportCanvas.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace {

// Gaps and lines are sized as a screen shows them: in pixels at 96 dots per inch.
constexpr double ScreenPixel = 25.4 / 96;
constexpr double GapX = 2 * ScreenPixel;
constexpr double GapY = ScreenPixel;
constexpr double LineWidth = ScreenPixel;

// Enough for the distinct texts of many pages; a few megabytes.
constexpr qsizetype MaxLaidOutTexts = 4096;

// The resolution of the PDF writer, so that a PDF is painted without scaling.
constexpr double DotsPerInch = 1200;
constexpr double DotsPerMm = DotsPerInch / 25.4;

// Templates name Arial. Liberation Sans has the same metrics and comes with the program's
// packages, so a report lays out alike on every machine (and the PDF embeds it).
QString DrawnFamily(const QString& family)
{
    return family.compare(u"Arial"_qs, Qt::CaseInsensitive) == 0 ? u"Liberation Sans"_qs : family;
}

// A text layout breaks lines only at the Unicode line separator.
QString WithLineSeparators(QString text)
{
    text.replace(u"\r\n"_qs, u"\n"_qs);
    for (QChar& c : text) {
        if (c == u'\n' || c == u'\r')
            c = QChar::LineSeparator;
    }
    return text;
}

bool SameFont(const TReportFont& a, const TReportFont& b)
{
    return a.Family == b.Family && a.PointSize == b.PointSize && a.Bold == b.Bold;
}

// A text that does not fit its box is drawn smaller, in steps of a twentieth of its size
// down to 30 %: a wide amount loses no digit. Few sizes, so that few fonts are made.
constexpr int ShrinkSteps = 14;

// Whether every line of the layout lies within room (in dots) from its top.
bool Fits(const QTextLayout& layout, double room)
{
    if (layout.lineCount() == 0)
        return true;
    const QTextLine last = layout.lineAt(layout.lineCount() - 1);
    return last.y() + last.height() <= room + 0.5;
}

} // namespace

TReportCanvas::TReportCanvas()
    : FReference(1, 1, QImage::Format_Mono)
{
    const int dotsPerMeter = qRound(DotsPerMm * 1000);
    FReference.setDotsPerMeterX(dotsPerMeter);
    FReference.setDotsPerMeterY(dotsPerMeter);
}

void TReportCanvas::Scale(QPainter& painter, const QPaintDevice& device)
{
    painter.scale(device.logicalDpiX() / DotsPerInch, device.logicalDpiY() / DotsPerInch);
}

int TReportCanvas::FontIndex(const TReportFont& font)
{
    for (size_t i = 0; i < FFonts.size(); ++i) {
        if (SameFont(FFonts[i].first, font))
            return int(i);
    }
    QFont drawn(DrawnFamily(font.Family));
    drawn.setPointSizeF(font.PointSize);
    drawn.setBold(font.Bold);
    // Hinting would fit glyphs to each device's pixels, so a preview and the PDF would
    // break lines differently.
    drawn.setHintingPreference(QFont::PreferNoHinting);
    FFonts.emplace_back(font, drawn);
    return int(FFonts.size()) - 1;
}

QRectF TReportCanvas::ToDots(const QRectF& box)
{
    return QRectF(box.topLeft() * DotsPerMm, box.size() * DotsPerMm);
}

const QTextLayout& TReportCanvas::LaidOut(const QString& text, const TReportFont& font,
                                          double width, Qt::Alignment alignment)
{
    const int fontIndex = FontIndex(font);
    const TLayoutKey key{text, fontIndex, qRound(width), int(alignment)};
    if (const auto found = FLayouts.constFind(key); found != FLayouts.cend())
        return **found;
    if (FLayouts.size() >= MaxLaidOutTexts)
        FLayouts.clear();

    auto layout = std::make_shared<QTextLayout>(WithLineSeparators(text),
                                                FFonts[size_t(fontIndex)].second, &FReference);
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    const double lineWidth = std::max(0.0, width - 2 * GapX * DotsPerMm);
    double height = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout->endLayout();
    return *FLayouts.insert(key, std::move(layout)).value();
}

double TReportCanvas::TextHeight(const QString& text, const TReportFont& font, double width)
{
    if (text.isEmpty())
        return 0;
    const QTextLayout& layout = LaidOut(text, font, width * DotsPerMm, Qt::AlignLeft);
    return layout.boundingRect().height() / DotsPerMm + 2 * GapY;
}

const QTextLayout& TReportCanvas::FittedLayout(const QString& text, const TReportFont& font,
                                               double width, double room, Qt::Alignment alignment)
{
    for (int step = 0; step <= ShrinkSteps; ++step) {
        TReportFont smaller = font;
        smaller.PointSize = font.PointSize * (20 - step) / 20;
        const QTextLayout& layout = LaidOut(text, smaller, width, alignment);
        if (Fits(layout, room))
            return layout;
    }
    // Lines that would not fit even so (a text with more line breaks than its box has
    // lines) keep their size: the first of them are shown.
    return LaidOut(text, font, width, alignment);
}

void TReportCanvas::DrawText(QPainter& painter, const QRectF& box, const QString& text,
                             const TReportFont& font, Qt::Alignment alignment)
{
    if (text.isEmpty())
        return;
    const QRectF area = ToDots(box);
    const QPointF origin(area.left() + GapX * DotsPerMm, area.top() + GapY * DotsPerMm);
    const double room = area.height() - 2 * GapY * DotsPerMm;
    const QTextLayout& layout = FittedLayout(text, font, area.width(), room, alignment);
    // Whole lines only: a line cut in half reads as a different text. The first line is
    // always shown.
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        if (i > 0 && line.y() + line.height() > room + 0.5)
            break;
        line.draw(&painter, origin);
    }
}

void TReportCanvas::DrawTopLine(QPainter& painter, const QRectF& box) const
{
    const QRectF area = ToDots(box);
    painter.save();
    painter.setPen(QPen(Qt::black, LineWidth * DotsPerMm, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(area.topLeft(), area.topRight());
    painter.restore();
}
