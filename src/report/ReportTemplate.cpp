/*
 * Turns a JSON layout into a TReportTemplate and throws TReportError when the layout breaks a
 * rule. LoadReportTemplate passes a resource's bytes to ParseReportTemplate, which goes from the
 * page and the base font down to the bands, their objects and their texts. The data source and the
 * page must be read before the bands, because expressions are checked against the one and widths
 * against the other. A `where` text grows on the way down, so that a message names its place, such
 * as "band 2 object 3".
 */
#include "report/ReportTemplate.h"

#include "platform/UserTexts.h"
#include "report/ReportError.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <array>
#include <utility>

namespace {

// Distances may miss the band's edge by rounding to a tenth of a millimetre.
constexpr double Tolerance = 0.05;

// ReadBandKind looks up the JSON names here, so a new TBandKind needs a row and a larger array
// size before a template can use it.
constexpr std::array<std::pair<TBandKind, const char16_t*>, 7> BandNames = {{
    {TBandKind::ReportTitle, u"reportTitle"},
    {TBandKind::PageHeader, u"pageHeader"},
    {TBandKind::ColumnHeader, u"columnHeader"},
    {TBandKind::GroupHeader, u"groupHeader"},
    {TBandKind::Data, u"data"},
    {TBandKind::Footer, u"footer"},
    {TBandKind::PageFooter, u"pageFooter"},
}};

// Being noreturn lets functions with a result, such as ReadAlignment, end in a call to it without
// a return after it.
[[noreturn]] void Fail(const QString& where, const QString& what)
{
    throw TReportError(where + u": "_qs + what);
}

// Unknown keys are most likely misspelt ones, which would otherwise be ignored silently.
void CheckKeys(const QJsonObject& object, const QStringList& known, const QString& where)
{
    // A key that a reader starts to use must join its `known` list too, or templates that have it
    // are refused.
    for (const QString& key : object.keys()) {
        if (!known.contains(key))
            Fail(where, u"unknown key \"%1\""_qs.arg(key));
    }
}

QJsonObject ObjectAt(const QJsonObject& parent, const QString& key, const QString& where)
{
    // A missing key gives an undefined value, which is no object, so it fails as well.
    const QJsonValue value = parent.value(key);
    if (!value.isObject())
        Fail(where, u"\"%1\" must be an object"_qs.arg(key));
    return value.toObject();
}

double Distance(const QJsonObject& object, const QString& key, const QString& where)
{
    const QJsonValue value = object.value(key);
    // A missing key is not a number either and fails here: distances have no default.
    if (!value.isDouble() || value.toDouble() < 0)
        Fail(where, u"\"%1\" must be a number of millimetres, 0 or more"_qs.arg(key));
    return value.toDouble();
}

QString Text(const QJsonObject& object, const QString& key, const QString& where,
             const QString& byDefault = QString())
{
    const QJsonValue value = object.value(key);
    // Only a missing key takes the default. A JSON null fails below, and an empty string is
    // returned as it is.
    if (value.isUndefined())
        return byDefault;
    if (!value.isString())
        Fail(where, u"\"%1\" must be a text"_qs.arg(key));
    return value.toString();
}

// "%1" and "%2" of a caption stand for the report's expressions of the English text, in their
// order: "%1 transaction(s)" is "[COUNT()] transaction(s)".
QString WithExpressions(const QString& caption, const QString& english)
{
    static const QRegularExpression expression(u"\\[[^\\]]*\\]"_qs);
    // Matches are numbered from 1 in the order of the English text. A caption may put its
    // placeholders in another order or leave one out, which drops that expression; a number with
    // no matching expression stays in the text as written.
    QString text = caption;
    int number = 0;
    for (const QRegularExpressionMatch& match : expression.globalMatch(english))
        text.replace(u'%' + QString::number(++number), match.captured());
    return text;
}

// A text the user's language may give: "caption" names its number in the main window's
// section of the language files, "text" is the English one, which stands when the language
// has none or gives one that is not a report text.
TReportText LocalText(const QJsonObject& object, const QString& textKey, const QString& captionKey,
                      const TReportTemplate& report, const QString& where)
{
    const QString english = Text(object, textKey, where);
    const QJsonValue caption = object.value(captionKey);
    // toInt gives 0 for a number that is not whole, so 12.5 is refused just as 0 and -3 are.
    if (!caption.isUndefined() && (!caption.isDouble() || caption.toInt() <= 0))
        Fail(where, u"\"%1\" must be the number of a text"_qs.arg(captionKey));
    // Without a caption this looks up number 0, and the test below ignores the result.
    const QString translated = UserText(u"TfmMain", quint16(caption.toInt()));
    if (!caption.isUndefined() && !translated.isEmpty()) {
        try {
            return TReportText(WithExpressions(translated, english), report.DataSource);
        } catch (const TReportError&) {
        }
    }
    // Nothing is left to fall back on, so an error in the English text ends the reading, with its
    // place added. A missing text is an empty string and gives a TReportText without parts, which
    // is how an object comes to have no text per group.
    try {
        return TReportText(english, report.DataSource);
    } catch (const TReportError& error) {
        Fail(where, error.Text());
    }
}

bool Flag(const QJsonObject& object, const QString& key, const QString& where)
{
    const QJsonValue value = object.value(key);
    // A missing flag passes and reads as false; a null, a number or a text fails.
    if (!value.isUndefined() && !value.isBool())
        Fail(where, u"\"%1\" must be true or false"_qs.arg(key));
    return value.toBool();
}

// An object's font changes only what it names of the template's font.
TReportFont ReadFont(const QJsonValue& value, TReportFont font, const QString& where)
{
    if (value.isUndefined())
        return font;
    if (!value.isObject())
        Fail(where, u"\"font\" must be an object"_qs);
    const QJsonObject object = value.toObject();
    CheckKeys(object, {u"family"_qs, u"size"_qs, u"bold"_qs}, where + u" font"_qs);
    font.Family = Text(object, u"family"_qs, where, font.Family);
    if (object.contains(u"size"_qs))
        font.PointSize = object.value(u"size"_qs).toDouble();
    // Flag reads a missing key as false, so without this test an object that does not mention
    // "bold" would lose the boldness of the template's font.
    if (object.contains(u"bold"_qs))
        font.Bold = Flag(object, u"bold"_qs, where);
    // Checked after merging: an object may leave out what the template's font gives, while the
    // template's own font starts from an empty TReportFont and so must name both.
    if (font.Family.isEmpty() || !(font.PointSize > 0))
        Fail(where, u"the font needs a family and a size above 0"_qs);
    return font;
}

Qt::Alignment ReadAlignment(const QJsonObject& object, const QString& where)
{
    // The names are compared with case, so "Left" fails while a missing key means left.
    const QString align = Text(object, u"align"_qs, where, u"left"_qs);
    if (align == u"left")
        return Qt::AlignLeft;
    if (align == u"right")
        return Qt::AlignRight;
    if (align == u"center")
        return Qt::AlignHCenter;
    Fail(where, u"\"align\" must be left, right or center"_qs);
}

TReportDisplayFormat ReadFormat(const QJsonObject& object, const QString& where)
{
    TReportDisplayFormat format;
    const QJsonValue value = object.value(u"format"_qs);
    if (!value.isUndefined()) {
        if (!value.isObject())
            Fail(where, u"\"format\" must be an object"_qs);
        const QJsonObject kind = value.toObject();
        CheckKeys(kind, {u"date"_qs, u"number"_qs}, where + u" format"_qs);
        // CheckKeys lets through both keys together and an empty object; the choice below needs
        // exactly one.
        if (kind.size() != 1)
            Fail(where, u"\"format\" holds either \"date\" or \"number\""_qs);
        try {
            format = kind.contains(u"date"_qs)
                         ? TReportDisplayFormat::ForDates(Text(kind, u"date"_qs, where))
                         : TReportDisplayFormat::ForNumbers(Text(kind, u"number"_qs, where));
        } catch (const TReportError& error) {
            Fail(where, error.Text());
        }
    }
    // "hideZeros" stands beside "format" and works without it. It is set last because the
    // assignment above replaces the whole format.
    format.SetHideZeros(Flag(object, u"hideZeros"_qs, where));
    return format;
}

TReportObject ReadObject(const QJsonObject& object, const TReportTemplate& report,
                         const TReportFont& font, double bandWidth, const QString& where)
{
    CheckKeys(object,
              {u"left"_qs, u"top"_qs, u"width"_qs, u"height"_qs, u"text"_qs, u"caption"_qs,
               u"textPerGroup"_qs, u"captionPerGroup"_qs, u"font"_qs, u"align"_qs, u"format"_qs,
               u"hideZeros"_qs, u"frame"_qs, u"grows"_qs},
              where);
    TReportObject result;
    // Distance refuses negative numbers, so the box cannot start left of or above its band, and
    // only its right and bottom edges are left to check.
    result.Box =
        QRectF(Distance(object, u"left"_qs, where), Distance(object, u"top"_qs, where),
               Distance(object, u"width"_qs, where), Distance(object, u"height"_qs, where));
    // isEmpty refuses a width or height of 0. In a band 190 wide, an object at 150 may be 40.04
    // wide (it ends at 190.04, within 190.05) but not 40.1.
    if (result.Box.isEmpty() || result.Box.right() > bandWidth + Tolerance)
        Fail(where, u"the object must have a size and end within the band's width"_qs);
    result.Text = LocalText(object, u"text"_qs, u"caption"_qs, report, where);
    result.TextPerGroup =
        LocalText(object, u"textPerGroup"_qs, u"captionPerGroup"_qs, report, where);
    result.Font = ReadFont(object.value(u"font"_qs), font, where);
    result.Alignment = ReadAlignment(object, where);
    result.Format = ReadFormat(object, where);
    const QString frame = Text(object, u"frame"_qs, where);
    // An empty "frame" counts as none, like a missing one.
    if (!frame.isEmpty() && frame != u"top")
        Fail(where, u"\"frame\" can only be \"top\""_qs);
    result.FrameTop = frame == u"top";
    result.Grows = Flag(object, u"grows"_qs, where);
    return result;
}

TBandKind ReadBandKind(const QJsonObject& band, const QString& where)
{
    const QString name = Text(band, u"band"_qs, where);
    // A missing "band" gives an empty name, which matches no row and fails below.
    for (const auto& [kind, text] : BandNames) {
        if (name == QStringView(text))
            return kind;
    }
    Fail(where, u"unknown band \"%1\""_qs.arg(name));
}

// "groupBy": "frDB.\"currency\"", a field of the template's data source; the group header
// and the footer only.
QString ReadGroupField(const QJsonObject& band, const TReportTemplate& report, TBandKind kind,
                       const QString& where)
{
    const QString text = Text(band, u"groupBy"_qs, where);
    if (text.isEmpty())
        return {};
    // Tested only once a field is named, so an empty "groupBy" is accepted in the other bands.
    if (kind != TBandKind::Footer && kind != TBandKind::GroupHeader)
        Fail(where, u"only a group header or a footer can be repeated per group"_qs);
    try {
        // The brackets turn the reference into an expression, so that TReportText checks its form
        // and its data source by the same rules as in an object's text.
        const TReportText field(u'[' + text + u']', report.DataSource);
        // A single part of kind Field shuts out functions such as SUM and texts that close the
        // bracket early. The band keeps the bare name: frDB."currency" becomes currency.
        if (field.Parts().size() == 1
            && field.Parts().front().Kind == TReportText::TPartKind::Field)
            return field.Parts().front().Text;
    } catch (const TReportError&) {
    }
    // Reached when TReportText threw as well as when it read something other than a plain field.
    Fail(where, u"\"groupBy\" must name a field of the data source"_qs);
}

TReportBand ReadBand(const QJsonObject& band, const TReportTemplate& report,
                     const TReportFont& font, const QString& where)
{
    CheckKeys(band, {u"band"_qs, u"height"_qs, u"groupBy"_qs, u"objects"_qs}, where);
    TReportBand result;
    // The kind must be known before the group field is read, since it decides whether one is
    // allowed.
    result.Kind = ReadBandKind(band, where);
    result.GroupBy = ReadGroupField(band, report, result.Kind, where);
    result.Height = Distance(band, u"height"_qs, where);
    // Distance accepts 0, which is a valid margin or position but not a valid band height.
    if (result.Height == 0)
        Fail(where, u"a band needs a height"_qs);
    const double width = report.PrintableArea().width();
    const QJsonArray objects = band.value(u"objects"_qs).toArray();
    for (qsizetype i = 0; i < objects.size(); ++i) {
        const QString objectWhere = where + u" object %1"_qs.arg(i + 1);
        if (!objects[i].isObject())
            Fail(objectWhere, u"not an object"_qs);
        result.Objects.push_back(
            ReadObject(objects[i].toObject(), report, font, width, objectWhere));
        // The bottom edge is checked here, where the band's height is known. An object that grows
        // must also fit with the box it is given: in a band 10 high, one at 6 may be 4 high.
        if (result.Objects.back().Box.bottom() > result.Height + Tolerance)
            Fail(objectWhere, u"the object must end within the band's height"_qs);
    }
    return result;
}

void ReadPage(const QJsonObject& page, TReportTemplate& report)
{
    const QString where = u"page"_qs;
    CheckKeys(page, {u"width"_qs, u"height"_qs, u"orientation"_qs, u"margins"_qs}, where);
    QSizeF size(Distance(page, u"width"_qs, where), Distance(page, u"height"_qs, where));
    const QString orientation = Text(page, u"orientation"_qs, where, u"portrait"_qs);
    if (orientation != u"portrait" && orientation != u"landscape")
        Fail(where, u"\"orientation\" must be portrait or landscape"_qs);
    // The size is the paper's, always given short side first.
    if (orientation == u"landscape")
        size.transpose();
    // The margins belong to the page as turned: for a paper of 210 by 297 in landscape, left and
    // right are taken off 297.
    const QJsonObject margins = ObjectAt(page, u"margins"_qs, where);
    CheckKeys(margins, {u"left"_qs, u"top"_qs, u"right"_qs, u"bottom"_qs}, where + u" margins"_qs);
    report.PageSize = size;
    report.Margins =
        QMarginsF(Distance(margins, u"left"_qs, where), Distance(margins, u"top"_qs, where),
                  Distance(margins, u"right"_qs, where), Distance(margins, u"bottom"_qs, where));
    // PrintableArea reads PageSize and Margins, so both must be set by now. Left and right margins
    // of 110 each on a page 210 wide leave -10, which counts as empty.
    if (report.PrintableArea().isEmpty())
        Fail(where, u"the margins leave no room on the page"_qs);
}

} // namespace

const TReportBand* TReportTemplate::Band(TBandKind kind) const
{
    // The result points into Bands, so adding a band can leave it dangling.
    for (const TReportBand& band : Bands) {
        if (band.Kind == kind)
            return &band;
    }
    return nullptr;
}

QString TReportTemplate::GroupBy() const
{
    // The first band with a field can speak for the template, because ParseReportTemplate refuses
    // a second band that names another one.
    for (const TReportBand& band : Bands) {
        if (!band.GroupBy.isEmpty())
            return band.GroupBy;
    }
    return {};
}

TReportTemplate ParseReportTemplate(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // fromJson gives a null document when parsing fails, and only then is the error worth reading.
    if (document.isNull())
        throw TReportError(
            u"The report template is not valid JSON: %1 at offset %2"_qs.arg(error.errorString())
                .arg(error.offset));
    // An array at the top is valid JSON too, but has no keys to read.
    if (!document.isObject())
        throw TReportError(u"The report template must be a JSON object"_qs);
    const QJsonObject root = document.object();
    const QString where = u"template"_qs;
    CheckKeys(root, {u"name"_qs, u"page"_qs, u"dataSource"_qs, u"font"_qs, u"bands"_qs}, where);

    TReportTemplate report;
    report.Name = Text(root, u"name"_qs, where);
    report.DataSource = Text(root, u"dataSource"_qs, where);
    if (report.DataSource.isEmpty())
        Fail(where, u"\"dataSource\" names the table"_qs);
    ReadPage(ObjectAt(root, u"page"_qs, where), report);
    // ReadFont takes a missing value as "no change" and would hand back the empty font unchecked,
    // so the key is required here.
    if (!root.contains(u"font"_qs))
        Fail(where, u"\"font\" gives the objects' family and size"_qs);
    const TReportFont font = ReadFont(root.value(u"font"_qs), TReportFont{}, where);
    const QJsonArray bands = root.value(u"bands"_qs).toArray();
    for (qsizetype i = 0; i < bands.size(); ++i) {
        const QString bandWhere = u"band %1"_qs.arg(i + 1);
        if (!bands[i].isObject())
            Fail(bandWhere, u"not an object"_qs);
        TReportBand band = ReadBand(bands[i].toObject(), report, font, bandWhere);
        // Both tests look at the bands accepted so far and must come before push_back, or the new
        // band would be found as its own duplicate.
        if (report.Band(band.Kind))
            Fail(bandWhere, u"a second band of the same kind"_qs);
        // The group header and the footer may both name the field, or just one of them. A header
        // by "currency" with a footer by "account" fails.
        if (!band.GroupBy.isEmpty() && !report.GroupBy().isEmpty()
            && band.GroupBy != report.GroupBy())
            Fail(bandWhere, u"the records are grouped by one field only"_qs);
        report.Bands.push_back(std::move(band));
    }
    if (!report.Band(TBandKind::Data))
        Fail(where, u"a template needs a data band"_qs);
    return report;
}

TReportTemplate LoadReportTemplate(const QString& resourceName)
{
    QFile file(u":/"_qs + resourceName);
    // An empty name is refused before the file is opened, since the path would then be the
    // resource root alone.
    if (resourceName.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw TReportError(u"Resource %1 not found"_qs.arg(resourceName));
    try {
        return ParseReportTemplate(file.readAll());
    } catch (const TReportError& error) {
        // Puts the resource's name before the place, as in "name: band 2: a band needs a height".
        throw TReportError(resourceName + u": "_qs + error.Text());
    }
}
