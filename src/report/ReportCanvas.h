#pragma once

#include "report/ReportTemplate.h"

#include <QFont>
#include <QRectF>
#include <QString>

#include <vector>

class QPaintDevice;
class QPainter;
class QTextLayout;

// Measures and draws report texts on one paint device, in millimetres from the paper's
// top-left corner. Texts keep a small gap to their box's edges, wrap at word boundaries
// (or anywhere in a word too long for the box) and show as many whole lines as fit.
class TReportCanvas
{
public:
    explicit TReportCanvas(QPaintDevice& device);

    // The height a text needs at that width, gaps included.
    double TextHeight(const QString& text, const TReportFont& font, double width);
    void DrawText(QPainter& painter, const QRectF& box, const QString& text,
                  const TReportFont& font, Qt::Alignment alignment);
    void DrawTopLine(QPainter& painter, const QRectF& box) const;

private:
    const QFont& Font(const TReportFont& font);
    // Lays the text out in lines at the box's inner width (device units); returns the
    // height of the lines.
    double LayOut(QTextLayout& layout, double width, Qt::Alignment alignment) const;
    QRectF ToDevice(const QRectF& box) const;

    QPaintDevice& FDevice;
    double FDotsPerMmX;
    double FDotsPerMmY;
    std::vector<std::pair<TReportFont, QFont>> FFonts;
};
