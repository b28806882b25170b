#pragma once

#include "report/ReportTemplate.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

class QPaintDevice;
class QPainter;
class QTextLayout;

// Measures and draws report texts, in millimetres from the paper's top-left corner. Texts
// keep a small gap to their box's edges and wrap at word boundaries (or anywhere in a word
// too long for the box). A text that does not fit its box is drawn smaller until it does
// (down to 30 % of its size); beyond that, as many whole lines as fit are shown.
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
    struct TLayoutKey
    {
        QString Text;
        int Font;
        int Width;
        int Alignment;

        bool operator==(const TLayoutKey&) const = default;
        friend size_t qHash(const TLayoutKey& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.Text, key.Font, key.Width, key.Alignment);
        }
    };

    int FontIndex(const TReportFont& font);
    // The text laid out in lines at a box's width (in dots). Statements repeat their dates,
    // payees and memos, and a growing text is measured before it is drawn, so layouts are
    // kept for a while.
    const QTextLayout& LaidOut(const QString& text, const TReportFont& font, double width,
                               Qt::Alignment alignment);
    // LaidOut at the largest size of the font's steps at which the text fits room (dots).
    const QTextLayout& FittedLayout(const QString& text, const TReportFont& font, double width,
                                    double room, Qt::Alignment alignment);
    static QRectF ToDots(const QRectF& box);

    // Stands for the resolution that texts are laid out at.
    QImage FReference;
    std::vector<std::pair<TReportFont, QFont>> FFonts;
    QHash<TLayoutKey, std::shared_ptr<QTextLayout>> FLayouts;
};
