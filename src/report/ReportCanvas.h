#pragma once

#include "report/ReportTemplate.h"

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

#include <vector>

class QPaintDevice;
class QPainter;
class QTextLayout;

// Measures and draws report texts, in millimetres from the paper's top-left corner. Texts
// keep a small gap to their box's edges, wrap at word boundaries (or anywhere in a word too
// long for the box) and show as many whole lines as fit.
//
// Texts are laid out at one fixed resolution whatever the device, so that a preview on the
// screen, a printer and the PDF break lines and pages alike; a painter draws them after
// Scale has fitted it to its device.
class TReportCanvas
{
public:
    TReportCanvas();

    // Makes the painter's units the canvas's, for the device it paints on.
    static void Scale(QPainter& painter, const QPaintDevice& device);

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
    static QRectF ToDots(const QRectF& box);

    // Stands for the resolution that texts are laid out at.
    QImage FReference;
    std::vector<std::pair<TReportFont, QFont>> FFonts;
};
