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
// page), the column header (once, before the first record), the group header (before each
// group's records), one data band per record, the footer (after the records, or after each
// group's) and the page footer (at the bottom of every page). Distances are in millimetres,
// font sizes in points.
enum class TBandKind : quint8 {
    ReportTitle,
    PageHeader,
    ColumnHeader,
    GroupHeader,
    Data,
    Footer,
    PageFooter
};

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
    // In a band repeated per group, the text that stands when every value it shows is there
    // ("Total [DS."currency"]:"); else, and when empty, Text.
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
    // The group header or the footer: a field whose values group the records. A group is a
    // run of records with the same value (the table gives them in the order they are to be
    // grouped); the group header stands before each group, the footer after it, and their
    // fields, counts and sums are the group's.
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
    // The field that groups the records; empty: the records are one group.
    QString GroupBy() const;
    QRectF PrintableArea() const { return QRectF(QPointF(0, 0), PageSize).marginsRemoved(Margins); }
};

// Reads a template; throws TReportError with what is wrong.
TReportTemplate ParseReportTemplate(const QByteArray& json);
// Reads the program's resource of that name; throws TReportError when there is none.
TReportTemplate LoadReportTemplate(const QString& resourceName);
