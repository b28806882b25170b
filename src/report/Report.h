#pragma once

#include "report/ReportTable.h"
#include "report/ReportTemplate.h"

#include <QHash>
#include <QString>

#include <vector>

class QPagedPaintDevice;
class QPainter;
class TReportCanvas;

// A template filled from a table. Printing makes two passes over the records: the first
// measures every band and breaks the pages, so that the second, which paints them, knows
// how many pages there are ("Page 1 of 12").
class TReport
{
public:
    // The table is known to the template under the name dataSource. Throws TReportError
    // when the template reads another data source or a field the table does not have.
    TReport(TReportTemplate layout, const TReportTable& table, const QString& dataSource);

    // Kept with the report (the PDF's title); no template shows it.
    void SetDescription(const QString& description) { FDescription = description; }
    const QString& Description() const { return FDescription; }
    // The day [DATE] shows; today unless set.
    void SetDate(TDate day) { FDate = day; }

    // Sets the device's page to the template's and paints every page; returns the number of
    // pages.
    int Print(QPagedPaintDevice& device);
    // Writes the report as a PDF file, replacing the file only once all of it is written.
    // Throws TReportError when the file cannot be written.
    void ExportPDF(const QString& fileName);

private:
    static constexpr int NoGroup = -1; // the whole report

    struct TPlacedBand
    {
        const TReportBand* Band;
        int Record; // the record its fields show; -1 for none
        double Top;
        double Height;
        int Group = NoGroup; // the group its counts and sums are of
    };
    using TPage = std::vector<TPlacedBand>;

    // A run of records with the same value of the grouping field, or every record.
    struct TGroup
    {
        QString Value;
        int First = 0;
        int End = 0;                        // after its last record
        std::vector<TMoneyTotal> Sums = {}; // by field; only those that the template sums are made

        int Count() const { return End - First; }
    };

    struct TPosition
    {
        int Record;
        int Page;
        int TotalPages;
        int Group = NoGroup;
    };

    std::vector<TPage> Paginate(TReportCanvas& canvas) const;
    double BandHeight(TReportCanvas& canvas, const TReportBand* band, const TPosition& at) const;
    void PaintBand(QPainter& painter, TReportCanvas& canvas, const TPlacedBand& placed,
                   const TPosition& at) const;
    QString Evaluate(const TReportObject& object, const TPosition& at) const;
    bool ShowsEveryValue(const TReportText& text, const TPosition& at) const;
    TReportValue Value(const TReportText::TPart& part, const TPosition& at) const;
    const TGroup& GroupAt(const TPosition& at) const;
    int Field(const QString& name) const;
    void MakeGroups(const QString& field);
    void Prepare(const TReportBand& band);
    void AddUp(int field);
    void ListValues(int field);

    TReportTemplate FLayout;
    const TReportTable& FTable;
    TGroup FWhole;                 // every record
    std::vector<TGroup> FGroups;   // in order; without records, one group of none
    QHash<int, QString> FDistinct; // by field: its values, as [DISTINCT()] shows them
    QString FDescription;
    TDate FDate;
};
