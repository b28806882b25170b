#include "gui/SourceView.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

namespace {

constexpr int Margin = 4;

} // namespace

TSourceView::TSourceView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    // A fixed-pitch font makes the longest line, in characters, the widest one.
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

void TSourceView::SetLines(const TTextLines& lines)
{
    FLines = lines;
    FLongestLine = 0;
    for (qsizetype i = 0; i < FLines.Count(); ++i)
        FLongestLine = std::max(FLongestLine, FLines.Line(i).size());
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    UpdateScrollBars();
    viewport()->update();
}

int TSourceView::LineHeight() const
{
    return fontMetrics().lineSpacing();
}

// The vertical bar counts lines, so that its range holds for any number of them; the
// horizontal one counts pixels.
void TSourceView::UpdateScrollBars()
{
    const int visibleLines = std::max(1, viewport()->height() / LineHeight());
    const qsizetype lastTop = std::max<qsizetype>(0, FLines.Count() - visibleLines);
    verticalScrollBar()->setRange(0, int(std::min<qsizetype>(lastTop, INT_MAX)));
    verticalScrollBar()->setPageStep(visibleLines);
    const qint64 textWidth =
        qint64(FLongestLine) * fontMetrics().horizontalAdvance(QLatin1Char('M')) + 2 * Margin;
    horizontalScrollBar()->setRange(
        0, int(std::clamp<qint64>(textWidth - viewport()->width(), 0, INT_MAX)));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(fontMetrics().horizontalAdvance(QLatin1Char('M')));
}

void TSourceView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

// Statement files are often one single line of many megabytes: only the characters in
// sight are drawn.
void TSourceView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    const int lineHeight = LineHeight();
    const int charWidth = std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('M')));
    const int scrolled = horizontalScrollBar()->value();
    const qsizetype firstChar = std::max(0, scrolled - Margin) / charWidth;
    const qsizetype visibleChars = viewport()->width() / charWidth + 2;
    const int x = Margin - scrolled + int(firstChar) * charWidth;
    const qsizetype top = verticalScrollBar()->value();
    const int firstVisible = event->rect().top() / lineHeight;
    const int lastVisible = event->rect().bottom() / lineHeight;
    for (int i = firstVisible; i <= lastVisible && top + i < FLines.Count(); ++i) {
        const QStringView line = FLines.Line(top + i);
        if (firstChar >= line.size())
            continue;
        const int y = i * lineHeight + fontMetrics().ascent();
        painter.drawText(x, y, line.mid(firstChar, visibleChars).toString());
    }
}
