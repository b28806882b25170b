#pragma once

#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Reads a PDF file as a user sees it, through poppler's tools: its text, its pages and the
// boxes of its words. Tests compare these, never the file's bytes.
namespace PdfReader {

inline QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text in reading order, with the page's layout kept; pages end in a form feed.
inline QString Text(const QString& fileName)
{
    return Run(QStringLiteral("pdftotext"),
               {QStringLiteral("-layout"), fileName, QStringLiteral("-")});
}

// The texts of one page, each of its lines with runs of blanks reduced to one.
inline QStringList Lines(const QString& fileName, int page)
{
    const QString text = Text(fileName).split(QChar(u'\f')).value(page - 1);
    QStringList lines;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QString& line : text.split(QChar(u'\n'))) {
        const QString simple = line.trimmed().replace(blanks, QStringLiteral(" "));
        if (!simple.isEmpty())
            lines << simple;
    }
    return lines;
}

// A value of pdfinfo, such as "Pages" or "Page size".
inline QString Info(const QString& fileName, const QString& key)
{
    const QStringList lines = Run(QStringLiteral("pdfinfo"), {fileName}).split(QChar(u'\n'));
    for (const QString& line : lines) {
        if (line.startsWith(key + QChar(u':')))
            return line.mid(key.size() + 1).trimmed();
    }
    return {};
}

inline int PageCount(const QString& fileName)
{
    return Info(fileName, QStringLiteral("Pages")).toInt();
}

struct TWord
{
    int Page = 0;
    QRectF Box; // in points from the page's top-left corner
    QString Text;
};

inline QList<TWord> Words(const QString& fileName)
{
    const QString html =
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), fileName, QStringLiteral("-")});
    static const QRegularExpression element(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<TWord> words;
    int page = 0;
    for (const QRegularExpressionMatch& match : element.globalMatch(html)) {
        if (match.captured(0) == QStringLiteral("<page ")) {
            ++page;
            continue;
        }
        const QPointF topLeft(match.captured(1).toDouble(), match.captured(2).toDouble());
        const QPointF bottomRight(match.captured(3).toDouble(), match.captured(4).toDouble());
        words.append({page, QRectF(topLeft, bottomRight), match.captured(5)});
    }
    return words;
}

// The fonts of the file as pdffonts lists them, one line each.
inline QString Fonts(const QString& fileName)
{
    return Run(QStringLiteral("pdffonts"), {fileName});
}

} // namespace PdfReader
