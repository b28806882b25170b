#pragma once

#include "report/ReportDisplayFormat.h"
#include "report/ReportText.h"

#include <QByteArray>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

// A report layout, read from a JSON template: the page, and bands of text objects that the
// engine prints in this order: the report title (first page only), the page header (every
// page), the column header (once, before the first record), one data band per record, the
// footer (after the records) and the page footer (at the bottom of every page). Distances
// are in millimetres, font sizes in points.
enum class TBandKind : quint8 { ReportTitle, PageHeader, ColumnHeader, Data, Footer, PageFooter };

struct TReportFont
{
    QString Family;
    double PointSize = 0;
    bool Bold = false;
};

struct TReportObject
{
    QRectF Box; // within its band
    TReportText Text;
    // In a band repeated per group, the text when there is more than one group ("Total
    // [GROUP]:"); empty: Text.
    TReportText TextPerGroup;
    TReportFont Font;
    Qt::Alignment Alignment = Qt::AlignLeft;
    TReportDisplayFormat Format;
    // A line along the top edge.
    bool FrameTop = false;
    // The object grows downwards to fit its text (words wrap at its width), and its band
    // grows with it. Other objects show what fits in their box.
    bool Grows = false;
};

struct TReportBand
{
    TBandKind Kind = TBandKind::Data;
    double Height = 0;
    // The footer only: a field whose values group the records. With records of more than one
    // value the footer stands once per value, in the order the values first appear, and its
    // counts and sums are the group's.
    QString GroupBy;
    std::vector<TReportObject> Objects;
};

struct TReportTemplate
{
    QString Name;
    QSizeF PageSize; // portrait or landscape as the template says
    QMarginsF Margins;
    // The name under which expressions refer to the table: [DS."field"].
    QString DataSource;
    std::vector<TReportBand> Bands;

    // The band of that kind, or none.
    const TReportBand* Band(TBandKind kind) const;
    QRectF PrintableArea() const { return QRectF(QPointF(0, 0), PageSize).marginsRemoved(Margins); }
};

// Reads a template; throws TReportError with what is wrong.
TReportTemplate ParseReportTemplate(const QByteArray& json);
// Reads the program's resource of that name; throws TReportError when there is none.
TReportTemplate LoadReportTemplate(const QString& resourceName);
