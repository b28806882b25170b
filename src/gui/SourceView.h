#pragma once

#include "readers/TextLines.h"

#include <QAbstractScrollArea>

// The read-only text of the last loaded file, with both scroll bars. It keeps the decoded
// text the reader already holds (shared, not copied) and paints only the lines in sight,
// so that a file of hundreds of megabytes shows at once and costs no second copy. Text is
// selected with the mouse (Shift+click extends it) or Ctrl+A, and Ctrl+C copies it.
class TSourceView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit TSourceView(QWidget* parent = nullptr);

    void SetLines(const TTextLines& lines);
    const TTextLines& Lines() const { return FLines; }

    // A place in the text: a line and a character of it.
    struct TPlace
    {
        qsizetype Line = 0;
        qsizetype Column = 0;
        auto operator<=>(const TPlace&) const = default;
    };
    void Select(TPlace from, TPlace to);
    void SelectAll();
    // The selected text, its lines ended by line feeds.
    QString SelectedText() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateScrollBars();
    int LineHeight() const;
    int CharWidth() const;
    TPlace PlaceAt(QPoint point) const;
    void PaintLine(QPainter& painter, qsizetype line, int y) const;

    TTextLines FLines;
    // The width of the longest line, in characters.
    qsizetype FLongestLine = 0;
    TPlace FAnchor;
    TPlace FCursor;
};
