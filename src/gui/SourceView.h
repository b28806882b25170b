#pragma once

#include "readers/TextLines.h"

#include <QAbstractScrollArea>

// The read-only text of the last loaded file, with both scroll bars. It keeps the decoded
// text the reader already holds (shared, not copied) and paints only the lines in sight,
// so that a file of hundreds of megabytes shows at once and costs no second copy.
class TSourceView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit TSourceView(QWidget* parent = nullptr);

    void SetLines(const TTextLines& lines);
    const TTextLines& Lines() const { return FLines; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateScrollBars();
    int LineHeight() const;

    TTextLines FLines;
    // The width of the longest line, in characters.
    qsizetype FLongestLine = 0;
};
