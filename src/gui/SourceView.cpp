/*
 * Shows a text as rows of equal height and characters of equal width, and turns mouse positions
 * back into places in it. SetLines stores the text and sets the scroll ranges, which resizeEvent
 * computes again; painting and PlaceAt read the scroll bars to know what is in sight. Both rely on
 * the same Margin, LineHeight and CharWidth, so a change to the layout in one must be made in the
 * other. The selection is an anchor and a cursor in either order, sorted where it is read.
 */
#include "gui/SourceView.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

namespace {

constexpr int Margin = 4;
// Lines up to this long are drawn whole, so that their letters join and right-to-left text
// reads in its order; only longer ones (a whole statement on one line) are cut to the
// characters in sight.
constexpr qsizetype WholeLine = 4096;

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
    // Old places may lie outside the new text, so the selection goes back to the start, where it
    // is empty.
    FAnchor = FCursor = {};
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    UpdateScrollBars();
    viewport()->update();
}

void TSourceView::Select(TPlace from, TPlace to)
{
    FAnchor = from;
    FCursor = to;
    viewport()->update();
}

void TSourceView::SelectAll()
{
    const qsizetype last = std::max<qsizetype>(0, FLines.Count() - 1);
    Select({}, {last, FLines.Count() > 0 ? FLines.Line(last).size() : 0});
}

QString TSourceView::SelectedText() const
{
    const auto [from, to] = std::minmax(FAnchor, FCursor);
    QString text;
    for (qsizetype line = from.Line; line <= to.Line && line < FLines.Count(); ++line) {
        const QStringView whole = FLines.Line(line);
        // Columns may lie past a line's end, since PlaceAt does not limit them, so they are cut
        // here. Lines "abc" and "de" selected from {0, 1} to {1, 9} give "bc", a line feed and
        // "de".
        const qsizetype begin = line == from.Line ? std::min(from.Column, whole.size()) : 0;
        const qsizetype end = line == to.Line ? std::min(to.Column, whole.size()) : whole.size();
        if (line > from.Line)
            text += u'\n';
        text += whole.mid(begin, std::max<qsizetype>(0, end - begin));
    }
    return text;
}

TSourceView::TPlace TSourceView::PlaceAt(QPoint point) const
{
    const qsizetype line = verticalScrollBar()->value() + std::max(0, point.y()) / LineHeight();
    const int x = std::max(0, point.x() + horizontalScrollBar()->value() - Margin);
    // Half a character is added so that the nearest gap between letters is taken: with 8-pixel
    // characters x = 11 gives column 1 and x = 12 gives column 2.
    return {std::min(line, std::max<qsizetype>(0, FLines.Count() - 1)),
            (x + CharWidth() / 2) / CharWidth()};
}

void TSourceView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    const TPlace place = PlaceAt(event->position().toPoint());
    Select(event->modifiers() & Qt::ShiftModifier ? FAnchor : place, place);
}

void TSourceView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        Select(FAnchor, PlaceAt(event->position().toPoint()));
}

// Ctrl+A and Ctrl+C are the text's own while it has the focus, not the window's commands.
bool TSourceView::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
            // Accepting the override makes Qt send the key on to keyPressEvent instead of running
            // a shortcut.
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void TSourceView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::SelectAll))
        SelectAll();
    else if (event->matches(QKeySequence::Copy))
        QGuiApplication::clipboard()->setText(SelectedText());
    else
        QAbstractScrollArea::keyPressEvent(event);
}

int TSourceView::LineHeight() const
{
    return fontMetrics().lineSpacing();
}

int TSourceView::CharWidth() const
{
    return std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('M')));
}

// The vertical bar counts lines, so that its range holds for any number of them; the
// horizontal one counts pixels.
void TSourceView::UpdateScrollBars()
{
    // Only whole rows count: 100 lines in a viewport 310 pixels high with 15-pixel rows give 20
    // visible ones, so the last top line is 80.
    const int visibleLines = std::max(1, viewport()->height() / LineHeight());
    const qsizetype lastTop = std::max<qsizetype>(0, FLines.Count() - visibleLines);
    verticalScrollBar()->setRange(0, int(std::min<qsizetype>(lastTop, INT_MAX)));
    verticalScrollBar()->setPageStep(visibleLines);
    // The product is taken in 64 bits, as 300 million characters of 8 pixels make 2.4 billion,
    // more than an int holds; the range is then cut to INT_MAX.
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

void TSourceView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const int lineHeight = LineHeight();
    const qsizetype top = verticalScrollBar()->value();
    const int firstVisible = event->rect().top() / lineHeight;
    const int lastVisible = event->rect().bottom() / lineHeight;
    for (int i = firstVisible; i <= lastVisible && top + i < FLines.Count(); ++i)
        PaintLine(painter, top + i, i * lineHeight);
}

// The line's text, then its selected part again, in the selection's colours.
void TSourceView::PaintLine(QPainter& painter, qsizetype line, int y) const
{
    const QStringView text = FLines.Line(line);
    const int charWidth = CharWidth();
    const int scrolled = horizontalScrollBar()->value();
    qsizetype firstChar = 0;
    QStringView shown = text;
    if (text.size() > WholeLine) {
        // With 8-pixel characters and the bar at 804, firstChar is 100 and x below becomes 4 - 804
        // + 800 = 0. The two extra characters cover those cut by the viewport's edges.
        firstChar = std::max(0, scrolled - Margin) / charWidth;
        shown = text.mid(std::min(firstChar, text.size()), viewport()->width() / charWidth + 2);
    }
    const int x = Margin - scrolled + int(firstChar) * charWidth;
    const int baseline = y + fontMetrics().ascent();
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(x, baseline, shown.toString());

    const auto [from, to] = std::minmax(FAnchor, FCursor);
    if (from == to || line < from.Line || line > to.Line)
        return;
    const qsizetype begin = line == from.Line ? from.Column : 0;
    // A line whose selection goes on to the next gets one cell more, standing for its line feed,
    // so that even an empty line shows as selected.
    const qsizetype end = line == to.Line ? to.Column : text.size() + 1;
    const QRect selected(Margin - scrolled + int(begin) * charWidth, y,
                         int(std::max<qsizetype>(0, end - begin)) * charWidth, LineHeight());
    painter.save();
    painter.setClipRect(selected);
    painter.fillRect(selected, palette().color(QPalette::Highlight));
    painter.setPen(palette().color(QPalette::HighlightedText));
    // The same text is drawn at the same x, with the clip letting only the selected cells through,
    // so the letters join as before.
    painter.drawText(x, baseline, shown.toString());
    // Drops the clip, which would otherwise hide the lines painted next.
    painter.restore();
}
