// Report templates: what a template may say, how its texts and formats read, and the
// table the report is fed from.
#include "recognize/RegionalSettings.h"
#include "report/ReportDisplayFormat.h"
#include "report/ReportError.h"
#include "report/ReportTable.h"
#include "report/ReportTemplate.h"
#include "support/MoneyValues.h"

#include <QTest>

namespace {

// JSON written with single quotes, which read better inside C++ strings.
QByteArray Json(const char* text)
{
    // Each single quote is replaced, so a text cannot contain an apostrophe. A quote inside a JSON
    // string is written as \\' in C++: the backslash stays, and '[frDB.\\'payee\\']' becomes
    // "[frDB.\"payee\"]", a properly escaped JSON string.
    return QByteArray(text).replace('\'', '"');
}

// A small valid template; each broken case below changes one thing in it.
QByteArray
Template(const QByteArray& object =
             Json("{'left': 0, 'top': 0, 'width': 20, 'height': 5, 'text': '[frDB.\\'payee\\']'}"),
         const QByteArray& extraBand = {})
{
    // The extra band goes in front of the data band and therefore has to end with a comma of its
    // own. An empty object argument gives a data band with no objects. The margins leave 215.9 -
    // 10 - 10 = 195.9 of the page's width.
    return Json("{'name': 'T', 'dataSource': 'frDB', 'font': {'family': 'Arial', 'size': 8},"
                "'page': {'width': 215.9, 'height': 279.4,"
                "         'margins': {'left': 10, 'top': 10, 'right': 10, 'bottom': 10}},"
                "'bands': [")
           + extraBand + Json("{'band': 'data', 'height': 5, 'objects': [") + object + "]}]}";
}

TReportDisplayFormat Format(const QString& kind, const QString& text, bool hideZeros)
{
    // A kind other than "date" or "number" gives the default format, which the tests use for
    // values with no format of their own.
    TReportDisplayFormat format = kind == u"date"     ? TReportDisplayFormat::ForDates(text)
                                  : kind == u"number" ? TReportDisplayFormat::ForNumbers(text)
                                                      : TReportDisplayFormat();
    format.SetHideZeros(hideZeros);
    return format;
}

TDate Day(int year, int month, int day)
{
    // The hour is 13 on purpose: the value has a fraction of a day, so the tests notice if a time
    // is compared or kept where just the day should count.
    TDate date = 0;
    TryEncodeDateTime(year, month, day, 13, 0, 0, 0, date);
    return date;
}

} // namespace

class TestReportTemplate : public QObject
{
    Q_OBJECT

private slots:
    // The regional settings are shared by the whole process. Restoring the defaults after each
    // test, even a failed one, keeps the separators set in regionalSeparators out of the tests
    // that follow.
    void cleanup() { TRegionalSettings::SetCurrent(TRegionalSettings{}); }

    void builtInTemplateReads()
    {
        const TReportTemplate report = LoadReportTemplate(u"REP_PARSED_TRANSACTIONS"_qs);
        QCOMPARE(report.DataSource, u"frDB"_qs);
        QCOMPARE(report.PageSize, QSizeF(215.9, 279.4));
        // QCOMPARE allows doubles a tiny relative difference, so widths that come from subtracting
        // margins need not match to the last bit.
        QCOMPARE(report.PrintableArea().width(), 195.9);
        const TBandKind kinds[] = {TBandKind::ReportTitle,  TBandKind::PageHeader,
                                   TBandKind::ColumnHeader, TBandKind::GroupHeader,
                                   TBandKind::Data,         TBandKind::Footer,
                                   TBandKind::PageFooter};
        // Heights in the same order as the kinds above; both arrays are read with one index and
        // have to be changed together.
        const double heights[] = {6.2, 13.8, 11.2, 7.0, 5.0, 9.3, 5.6};
        for (int i = 0; i < 7; ++i) {
            QVERIFY(report.Band(kinds[i]));
            QCOMPARE(report.Band(kinds[i])->Height, heights[i]);
        }
        const TReportBand& data = *report.Band(TBandKind::Data);
        QCOMPARE(data.Objects.size(), size_t(6));
        QCOMPARE(data.Objects[1].Box, QRectF(21.0, 0, 67.4, 5.0));
        QVERIFY(data.Objects[1].Grows);
        // The last column ends at 195.5, just inside the printable width of 195.9.
        QCOMPARE(data.Objects[5].Box.right(), 195.5);
        QCOMPARE(data.Objects[5].Alignment, Qt::AlignRight);
    }

    void missingTemplateIsAnError()
    {
        QVERIFY_THROWS_EXCEPTION(TReportError, LoadReportTemplate(u"REP_NO_SUCH_REPORT"_qs));
        QVERIFY_THROWS_EXCEPTION(TReportError, LoadReportTemplate(QString()));
    }

    void brokenTemplates_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        // The text breaks off in the middle of an object, so it fails in the JSON parser before
        // any template rule is applied.
        QTest::newRow("not JSON") << QByteArray("{\"name\": ") << u"not valid JSON"_qs;
        QTest::newRow("misspelt key")
            << Template(Json("{'left': 0, 'top': 0, 'width': 20, 'height': 5, 'txt': 'x'}"))
            << u"unknown key \"txt\""_qs;
        QTest::newRow("unknown expression")
            << Template(Json("{'left': 0, 'top': 0, 'width': 20, 'height': 5, 'text': '[NOW]'}"))
            << u"Unknown expression [NOW]"_qs;
        QTest::newRow("expression not closed")
            << Template(Json("{'left': 0, 'top': 0, 'width': 20, 'height': 5, 'text': '[PAGE#'}"))
            << u"not closed"_qs;
        // The field name is fine, but its prefix is "db" while the template declares "frDB".
        QTest::newRow("other data source") << Template(
            Json("{'left': 0, 'top': 0, 'width': 20, 'height': 5, 'text': '[db.\\'payee\\']'}"))
                                           << u"Unknown expression"_qs;
        // 190 + 20 is 210, beyond the 195.9 that the margins leave, although still within the
        // paper's 215.9.
        QTest::newRow("wider than the band")
            << Template(Json("{'left': 190, 'top': 0, 'width': 20, 'height': 5, 'text': 'x'}"))
            << u"within the band's width"_qs;
        // The object would fit from the top; starting at 1 it ends at 6 in a band 5 high.
        QTest::newRow("taller than the band")
            << Template(Json("{'left': 0, 'top': 1, 'width': 20, 'height': 5, 'text': 'x'}"))
            << u"within the band's height"_qs;
        QTest::newRow("negative distance")
            << Template(Json("{'left': -1, 'top': 0, 'width': 20, 'height': 5, 'text': 'x'}"))
            << u"\"left\" must be a number"_qs;
        // Differs from the accepted "%2.2n" in its last letter alone.
        QTest::newRow("bad number format")
            << Template(Json("{'left': 0, 'top': 0, 'width': 20, 'height': 5, 'text': 'x', "
                             "'format': {'number': '%2.2d'}}"))
            << u"Not a number format"_qs;
        QTest::newRow("bad date format")
            << Template(Json("{'left': 0, 'top': 0, 'width': 20, 'height': 5, 'text': 'x', "
                             "'format': {'date': 'abc'}}"))
            << u"Not a date format"_qs;
        QTest::newRow("unknown band")
            << Template({}, Json("{'band': 'summary', 'height': 5},")) << u"unknown band"_qs;
        // The extra band comes first, so the one reported as the second is the template's own data
        // band.
        QTest::newRow("two data bands")
            << Template({}, Json("{'band': 'data', 'height': 5},")) << u"second band"_qs;
        // The quotes are part of the search text, so the key "dataSource" is left alone and just
        // the band's kind changes.
        QTest::newRow("no data band")
            << QByteArray(Template().replace("\"data\"", "\"footer\"")) << u"needs a data band"_qs;
        // The misspelt key is what gets reported, not the font that is now missing.
        QTest::newRow("no font") << QByteArray(Template().replace("\"font\"", "\"fnt\""))
                                 << u"unknown key \"fnt\""_qs;
        QTest::newRow("data band in groups") << QByteArray(Template().replace(
            "\"band\": \"data\"", "\"band\": \"data\", \"groupBy\": \"frDB.\\\"payee\\\"\""))
                                             << u"only a group header or a footer"_qs;
        // Either band would be valid alone; the error is that the header groups by a and the
        // footer by b.
        QTest::newRow("groups by two fields")
            << Template({}, Json("{'band': 'groupHeader', 'height': 5, 'groupBy': 'frDB.\\'a\\''},"
                                 "{'band': 'footer', 'height': 5, 'groupBy': 'frDB.\\'b\\''},"))
            << u"grouped by one field only"_qs;
        QTest::newRow("label of no field") << Template(
            Json("{'left': 0, 'top': 0, 'width': 20, 'height': 5, 'text': '[LABEL(x)]'}"))
                                           << u"Unknown expression [LABEL(x)]"_qs;
        // The left and right margins add up to 10 + 210 = 220, more than the page's width of
        // 215.9.
        QTest::newRow("margins fill the page")
            << QByteArray(Template().replace("\"right\": 10", "\"right\": 210")) << u"no room"_qs;
    }

    void brokenTemplates()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        // Caught by hand instead of with the exception macro, because the text of the error is
        // checked too: a template refused for some other reason must not pass.
        try {
            ParseReportTemplate(json);
            QFAIL("the template was accepted");
        } catch (const TReportError& error) {
            QVERIFY2(error.Text().contains(message), qPrintable(error.Text()));
        }
    }

    void smallTemplateReads()
    {
        const TReportTemplate report = ParseReportTemplate(Template());
        QCOMPARE(report.Bands.size(), size_t(1));
        const TReportObject& object = report.Bands[0].Objects[0];
        // The object names no font, so it takes the one of the whole template.
        QCOMPARE(object.Font.Family, u"Arial"_qs);
        QCOMPARE(object.Font.PointSize, 8.0);
        QCOMPARE(object.Text.Parts().size(), size_t(1));
        // The part keeps the bare field name, without the data source and the quotes.
        QCOMPARE(object.Text.Parts()[0].Text, u"payee"_qs);
    }

    void texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("parts"); // kind:text

        QTest::newRow("literal") << u"Total:"_qs << QStringList{u"Literal:Total:"_qs};
        // Text between expressions becomes literal parts with its spaces kept, so joining the
        // parts gives back the whole line.
        QTest::newRow("page of pages")
            << u"Page [PAGE#] of [TOTALPAGES#]"_qs
            << QStringList{u"Literal:Page "_qs, u"Page:"_qs, u"Literal: of "_qs, u"TotalPages:"_qs};
        QTest::newRow("count") << u"[COUNT()] transaction(s)"_qs
                               << QStringList{u"Count:"_qs, u"Literal: transaction(s)"_qs};
        // The angle brackets around the field make no difference: this row and the next expect the
        // same part.
        QTest::newRow("sum in angle brackets")
            << u"[SUM(<frDB.\"inflow\">)]"_qs << QStringList{u"Sum:inflow"_qs};
        QTest::newRow("sum") << u"[SUM(frDB.\"inflow\")]"_qs << QStringList{u"Sum:inflow"_qs};
        // Spaces just inside the square brackets are ignored, while the line break between the
        // fields is kept as a literal.
        QTest::newRow("fields and a line break")
            << u"[frDB.\"payee\"]\n[ frDB.\"memo\" ]"_qs
            << QStringList{u"Field:payee"_qs, u"Literal:\n"_qs, u"Field:memo"_qs};
        QTest::newRow("date") << u"[DATE]"_qs << QStringList{u"Date:"_qs};
        QTest::newRow("label") << u"[LABEL(frDB.\"Check #\")]"_qs
                               << QStringList{u"Label:Check #"_qs};
        QTest::newRow("distinct values") << u"Files: [DISTINCT(<frDB.\"file\">)]"_qs
                                         << QStringList{u"Literal:Files: "_qs, u"Distinct:file"_qs};
        // The last part is a literal whose text is a single colon, hence the two colons in a row.
        QTest::newRow("group") << u"Total [GROUP]:"_qs
                               << QStringList{u"Literal:Total "_qs, u"Group:"_qs, u"Literal::"_qs};
    }

    void texts()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, parts);
        // Indexed by the numeric value of the part's kind, so the names must stand in the order of
        // that enum. A kind added in its middle shifts the names after it.
        static const QStringList kinds = {
            u"Literal"_qs, u"Field"_qs,      u"Sum"_qs,   u"Count"_qs, u"Date"_qs,
            u"Page"_qs,    u"TotalPages"_qs, u"Group"_qs, u"Label"_qs, u"Distinct"_qs};
        const TReportText parsed(text, u"frDB"_qs);
        QStringList read;
        for (const TReportText::TPart& part : parsed.Parts())
            read << kinds[int(part.Kind)] + u':' + part.Text;
        QCOMPARE(read, parts);
    }

    void displayFormats_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("hideZeros");
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("expected");

        QTest::newRow("two decimals, thousands")
            << u"number"_qs << u"%2.2n"_qs << false << 1234567.5 << u"1,234,567.50"_qs;
        QTest::newRow("negative") << u"number"_qs << u"%2.2n"_qs << false << -1234.5
                                  << u"-1,234.50"_qs;
        // The nearest double to 2.675 lies slightly below it, so rounding the binary value would
        // give 2.67. The expected 2.68 requires rounding the decimal number as written.
        QTest::newRow("rounded half away from zero")
            << u"number"_qs << u"%2.2n"_qs << false << 2.675 << u"2.68"_qs;
        QTest::newRow("zero shown") << u"number"_qs << u"%2.2n"_qs << false << 0.0 << u"0.00"_qs;
        QTest::newRow("zero hidden") << u"number"_qs << u"%2.2n"_qs << true << 0.0 << QString();
        // "f" leaves out the thousands separator that "n" puts in.
        QTest::newRow("no grouping")
            << u"number"_qs << u"%8.3f"_qs << false << 1234.5 << u"1234.500"_qs;
        QTest::newRow("plain number") << QString() << QString() << false << 7.75 << u"7.75"_qs;
        QTest::newRow("plain whole number") << QString() << QString() << false << 10.0 << u"10"_qs;
        // The double sum is 0.30000000000000004; without a format the number is still shown
        // without that noise.
        QTest::newRow("plain sum of tenths")
            << QString() << QString() << false << 0.1 + 0.2 << u"0.3"_qs;
        QTest::newRow("plain zero hidden") << QString() << QString() << true << 0.0 << QString();
    }

    void displayFormats()
    {
        QFETCH(QString, kind);
        QFETCH(QString, format);
        QFETCH(bool, hideZeros);
        QFETCH(double, number);
        QFETCH(QString, expected);
        // The outer call is the helper above, which builds the format; the inner one is the method
        // that turns the value into text.
        QCOMPARE(Format(kind, format, hideZeros).Format(TReportValue::OfNumber(number)), expected);
    }

    void regionalSeparators()
    {
        TRegionalSettings settings;
        settings.DecimalSeparator = u',';
        settings.ThousandSeparator = u' ';
        settings.ShortDateFormat = u"dd.MM.yyyy"_qs;
        TRegionalSettings::SetCurrent(settings);
        // The format's text asks for grouping and two decimals, but the characters come from the
        // regional settings: a space between thousands and a comma before the decimals.
        QCOMPARE(Format(u"number"_qs, u"%2.2n"_qs, false).Format(TReportValue::OfNumber(-9876.5)),
                 u"-9 876,50"_qs);
        // A number without a format takes the regional decimal separator as well, and the date
        // below it takes the regional short date.
        QCOMPARE(Format({}, {}, false).Format(TReportValue::OfNumber(7.75)), u"7,75"_qs);
        QCOMPARE(Format({}, {}, false).Format(TReportValue::OfDate(Day(2017, 3, 2))),
                 u"02.03.2017"_qs);
    }

    void dates()
    {
        const TReportDisplayFormat iso = Format(u"date"_qs, u"YYYY-MM-DD"_qs, false);
        QCOMPARE(iso.Format(TReportValue::OfDate(Day(2017, 3, 2))), u"2017-03-02"_qs);
        QCOMPARE(iso.Format(TReportValue::OfDate(0)), QString()); // no date
        // Without a format the short date of the default settings applies, which writes month and
        // day without leading zeros.
        QCOMPARE(Format({}, {}, false).Format(TReportValue::OfDate(Day(2017, 3, 2))),
                 u"3/2/2017"_qs);
        // Text passes through a date format unchanged.
        QCOMPARE(iso.Format(TReportValue::OfText(u"as is"_qs)), u"as is"_qs);
    }

    void tableKeepsDaysAndCutsTexts()
    {
        TReportTable table;
        table.AddField({u"day"_qs, TReportTable::TFieldType::Date, u"Day"_qs, 0});
        table.AddField({u"money"_qs, TReportTable::TFieldType::Currency, u"Money"_qs, 0});
        // The last value is the longest text the field keeps, here five UTF-16 units.
        table.AddField({u"name"_qs, TReportTable::TFieldType::Text, u"Name"_qs, 5});
        QCOMPARE(table.FieldIndex(u"name"_qs), 2);
        // An unknown field gives -1, so a caller has to check the index before using it.
        QCOMPARE(table.FieldIndex(u"other"_qs), -1);

        const int record = table.Append();
        table.SetDate(record, 0, Day(2017, 3, 2));
        table.SetCurrency(record, 1, Money(u"1.23456"));
        table.SetText(record, 2, u"abcdefgh"_qs);
        // The date went in with its time of 13:00; truncating the expected value shows that just
        // the whole day is kept.
        QCOMPARE(table.Value(record, 0).Number, std::trunc(Day(2017, 3, 2)));
        // Money is kept exactly, every decimal of it.
        QCOMPARE(table.Value(record, 1).Money.Money(), std::optional(Money(u"1.23456")));
        QCOMPARE(table.Value(record, 2).Text, u"abcde"_qs);
        // A character of two UTF-16 units is not split by the cut.
        table.SetText(record, 2, u"abcd\U0001F600x"_qs);
        // The emoji takes units 5 and 6, so a plain cut after five would keep half of it. The text
        // ends before it instead, one unit short of the limit.
        QCOMPARE(table.Value(record, 2).Text, u"abcd"_qs);
        QCOMPARE(table.Append(), 1);
        // Fields of a new record are empty until they are set, which differs from holding zero or
        // an empty text.
        QCOMPARE(table.Value(1, 0).Kind, TReportValue::TKind::Empty);
        // Clearing removes the records and keeps the three fields, so the table can be filled
        // again without defining them anew.
        table.Clear();
        QCOMPARE(table.RecordCount(), 0);
        QCOMPARE(table.FieldCount(), 3);
    }
};

// Reading templates and formatting values draws nothing, so these tests run without a GUI
// application.
QTEST_GUILESS_MAIN(TestReportTemplate)
#include "TestReportTemplate.moc"
