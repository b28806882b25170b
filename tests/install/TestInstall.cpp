// Installs the build into a temporary folder, as `cmake --install` and the Debian package
// do, and checks what a desktop gets from it: exactly the expected files, a valid desktop
// entry and AppStream metainfo, statement file types that the desktop recognises by name
// and by content, icons of the sizes their folders promise, and a manual page that agrees
// with `ravelle --help` and `--version`. Nothing is installed into the real system.
#include "readers/ReaderDispatch.h"
#include "output/ExportFormats.h"

#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

// The resources of the window library, which hold the icon the window shows.
static void LoadWindowResources()
{
    Q_INIT_RESOURCE(gui);
}

namespace {

const QString AppId = QStringLiteral(RAVELLE_APP_ID);
const QString Version = QStringLiteral(RAVELLE_VERSION);
const QList<int> IconSizes = {16, 24, 32, 48, 64, 128, 256};

// Every file the installation holds, relative to the root it is installed into.
QStringList ExpectedFiles()
{
    QStringList files = {
        u"usr/bin/ravelle"_qs,
        u"usr/share/applications/"_qs + AppId + u".desktop"_qs,
        u"usr/share/doc/ravelle/changelog.gz"_qs,
        u"usr/share/doc/ravelle/copyright"_qs,
        u"usr/share/icons/hicolor/scalable/apps/"_qs + AppId + u".svg"_qs,
        u"usr/share/man/man1/ravelle.1.gz"_qs,
        u"usr/share/metainfo/"_qs + AppId + u".metainfo.xml"_qs,
        u"usr/share/mime/packages/"_qs + AppId + u".xml"_qs,
    };
    for (const int size : IconSizes)
        files << u"usr/share/icons/hicolor/%1x%1/apps/%2.png"_qs.arg(size).arg(AppId);
    files.sort();
    return files;
}

struct TRun
{
    int ExitCode = -1;
    QByteArray Output;
    QByteArray Errors;
};

TRun Run(const QString& program, const QStringList& arguments,
         const QList<std::pair<QString, QString>>& environment = {})
{
    QProcess process;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : environment)
        variables.insert(name, value);
    process.setProcessEnvironment(variables);
    process.start(program, arguments);
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

QByteArray Contents(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray Sample(const QString& name)
{
    return Contents(QStringLiteral(RAVELLE_TEST_DATA "/../../samples/") + name);
}

// The lines of a help text or a rendered manual page from the line after `heading` up to
// the end of its section (a blank line in the help, the next heading in the page).
QStringList Section(const QString& text, const QString& heading, bool endsAtBlankLine)
{
    const QStringList lines = text.split(u'\n');
    const qsizetype start = lines.indexOf(heading);
    if (start < 0)
        return {};
    QStringList section;
    for (qsizetype i = start + 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (endsAtBlankLine ? line.isEmpty() : (!line.isEmpty() && !line.front().isSpace()))
            break;
        section << line;
    }
    return section;
}

// The items of a list whose tags stand at the left, each with its description: "-h, --help"
// with "Print a short help and exit.", "0" with "the CSV file was written". A description
// starts beside its tag (two or more blanks between) or on the next lines, further in.
QMap<QString, QString> Items(const QStringList& lines)
{
    static const QRegularExpression tagged(u"^( +)(\\S.*?)(?: {2,}(\\S.*))?$"_qs);
    QMap<QString, QString> items;
    QString tag;
    qsizetype tagIndent = -1;
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = tagged.match(line);
        if (!match.hasMatch())
            continue;
        if (tagIndent < 0 || match.capturedLength(1) <= tagIndent) {
            tagIndent = match.capturedLength(1);
            tag = match.captured(2);
            items[tag] = match.captured(3);
        } else if (!tag.isEmpty()) {
            items[tag] = (items[tag] + u' ' + line.trimmed()).trimmed();
        }
    }
    return items;
}

QStringList Trimmed(const QStringList& lines)
{
    QStringList trimmed;
    for (const QString& line : lines) {
        if (!line.trimmed().isEmpty())
            trimmed << line.simplified();
    }
    return trimmed;
}

// The values of a "Key=a;b;c;" line of a desktop entry.
QStringList DesktopEntryList(const QByteArray& entry, const QByteArray& key)
{
    for (const QByteArray& line : entry.split('\n')) {
        if (line.startsWith(key + '='))
            return QString::fromUtf8(line.mid(key.size() + 1)).split(u';', Qt::SkipEmptyParts);
    }
    return {};
}

// The texts of every `element`, or the values of its `attribute` when one is named.
QStringList XmlValues(const QByteArray& xml, const QString& element, const QString& attribute = {})
{
    QStringList values;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != element)
            continue;
        values << (attribute.isEmpty() ? reader.readElementText()
                                       : reader.attributes().value(attribute).toString());
    }
    return values;
}

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir FWork;

    QString Root() const { return FWork.filePath(u"root"_qs); }
    QString Installed(const QString& path) const { return Root() + u"/usr/"_qs + path; }
    QString XdgData() const { return FWork.filePath(u"xdg"_qs); }
    QString Ravelle() const { return Installed(u"bin/ravelle"_qs); }

    QList<std::pair<QString, QString>> XdgEnvironment() const
    {
        return {{u"XDG_DATA_DIRS"_qs, XdgData()},
                {u"XDG_DATA_HOME"_qs, FWork.filePath(u"xdg-home"_qs)},
                {u"GIO_USE_VFS"_qs, u"local"_qs}};
    }

    QString RenderedManualPage() const
    {
        const TRun run =
            Run(u"man"_qs,
                {u"-E"_qs, u"UTF-8"_qs, u"-l"_qs, Installed(u"share/man/man1/ravelle.1.gz"_qs)},
                {{u"LC_ALL"_qs, u"C.UTF-8"_qs}, {u"MANWIDTH"_qs, u"250"_qs}});
        return run.ExitCode == 0 ? QString::fromUtf8(run.Output) : QString();
    }

    QString HelpText() const
    {
        const TRun run = Run(Ravelle(), {u"--help"_qs});
        return run.ExitCode == 0 ? QString::fromUtf8(run.Output) : QString();
    }

    static QStringList InstalledFiles(const QString& root)
    {
        QStringList files;
        QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(root).relativeFilePath(it.next());
        files.sort();
        return files;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(FWork.isValid());
        const TRun install =
            Run(QStringLiteral(RAVELLE_CMAKE),
                {u"--install"_qs, QStringLiteral(RAVELLE_BUILD_DIR), u"--prefix"_qs, u"/usr"_qs},
                {{u"DESTDIR"_qs, Root()}});
        QVERIFY2(install.ExitCode == 0, install.Errors.constData());

        // The desktop compiles every package in mime/packages into one database, the system's
        // own definitions included; so does this copy, which then answers as the desktop will.
        const QString packages = XdgData() + u"/mime/packages"_qs;
        QVERIFY(QDir().mkpath(packages));
        QVERIFY(QDir().mkpath(FWork.filePath(u"xdg-home"_qs)));
        QVERIFY(QFile::copy(u"/usr/share/mime/packages/freedesktop.org.xml"_qs,
                            packages + u"/freedesktop.org.xml"_qs));
        QVERIFY(QFile::copy(Installed(u"share/mime/packages/"_qs + AppId + u".xml"_qs),
                            packages + u'/' + AppId + u".xml"_qs));
        const TRun update = Run(u"update-mime-database"_qs, {XdgData() + u"/mime"_qs});
        QVERIFY2(update.ExitCode == 0, update.Errors.constData());
        // Before the first QMimeDatabase is made, which reads these once.
        for (const auto& [name, value] : XdgEnvironment())
            qputenv(name.toLatin1().constData(), value.toLocal8Bit());
    }

    void installsExactlyTheExpectedFiles() { QCOMPARE(InstalledFiles(Root()), ExpectedFiles()); }

    void debianPackageHoldsTheSameFiles()
    {
        const QString packageDir = FWork.filePath(u"package"_qs);
        const TRun pack =
            Run(QStringLiteral(RAVELLE_CPACK),
                {u"--config"_qs, QStringLiteral(RAVELLE_BUILD_DIR "/CPackConfig.cmake"), u"-B"_qs,
                 packageDir});
        QVERIFY2(pack.ExitCode == 0, pack.Errors.constData());
        const QString deb = packageDir + u"/ravelle_"_qs + Version + u"_amd64.deb"_qs;
        QVERIFY2(QFile::exists(deb), qPrintable(deb));

        const TRun contents = Run(u"dpkg-deb"_qs, {u"--contents"_qs, deb});
        QCOMPARE(contents.ExitCode, 0);
        QStringList files;
        for (const QByteArray& line : contents.Output.split('\n')) {
            // "-rwxr-xr-x root/root 373568 2026-12-15 08:43 ./usr/bin/ravelle"
            if (!line.isEmpty() && line.front() != 'd')
                files << QString::fromUtf8(line.mid(line.indexOf(" ./") + 3));
        }
        files.sort();
        QCOMPARE(files, ExpectedFiles());

        const auto field = [&deb](const QString& name) {
            return QString::fromUtf8(Run(u"dpkg-deb"_qs, {u"--field"_qs, deb, name}).Output)
                .trimmed();
        };
        QCOMPARE(field(u"Package"_qs), u"ravelle"_qs);
        QCOMPARE(field(u"Version"_qs), Version);
        QCOMPARE(field(u"Architecture"_qs), u"amd64"_qs);
        QVERIFY(field(u"Maintainer"_qs).contains(u'@'));
        QVERIFY(!field(u"Section"_qs).isEmpty());
        QVERIFY(field(u"Description"_qs).contains(u'\n'));
        // Computed from the program's libraries.
        const QString depends = field(u"Depends"_qs);
        QVERIFY2(depends.contains(u"libqt6widgets6 (>= 6"_qs), qPrintable(depends));
        // Loaded at run time, so named by hand: the report's font, and the fonts that other
        // scripts fall back to.
        QVERIFY2(depends.contains(u"fonts-liberation2"_qs), qPrintable(depends));
        const QString recommends = field(u"Recommends"_qs);
        QVERIFY2(recommends.contains(u"fonts-noto-core"_qs)
                     && recommends.contains(u"fonts-noto-cjk"_qs),
                 qPrintable(recommends));
    }

    // The language files, the report's template and the icon are compiled in: the installed
    // program, away from the build and source trees, writes both kinds of output.
    void installedProgramNeedsNothingElse()
    {
        const QString statement = FWork.filePath(u"statement.qfx"_qs);
        QVERIFY(QFile::copy(QStringLiteral(RAVELLE_TEST_DATA "/../../samples/checking.qfx"),
                            statement));
        const QList<std::pair<QString, QString>> user = {
            {u"XDG_CONFIG_HOME"_qs, FWork.filePath(u"config"_qs)}, {u"LC_ALL"_qs, u"C.UTF-8"_qs}};
        for (const QString& output : {u"statement.csv"_qs, u"statement.pdf"_qs}) {
            const TRun run = Run(Ravelle(), {statement, FWork.filePath(output)}, user);
            QVERIFY2(run.ExitCode == 0, run.Errors.constData());
            QVERIFY(QFileInfo(FWork.filePath(output)).size() > 1000);
        }
    }

    void desktopEntryIsValid()
    {
        const TRun run = Run(u"desktop-file-validate"_qs,
                             {Installed(u"share/applications/"_qs + AppId + u".desktop"_qs)});
        QCOMPARE(run.ExitCode, 0);
        QCOMPARE(run.Output + run.Errors, QByteArray()); // no warnings or hints either
    }

    void metainfoIsValid()
    {
        const QString metainfo = Installed(u"share/metainfo/"_qs + AppId + u".metainfo.xml"_qs);
        const TRun run =
            Run(u"appstreamcli"_qs, {u"validate"_qs, u"--no-net"_qs, u"--strict"_qs, metainfo});
        QVERIFY2(run.ExitCode == 0, run.Output.constData());
    }

    // The desktop entry, the metainfo and the file-type package name the same types, and
    // each is one the desktop's database knows.
    void everyStatementTypeIsOffered()
    {
        QStringList packaged =
            XmlValues(Contents(Installed(u"share/mime/packages/"_qs + AppId + u".xml"_qs)),
                      u"mime-type"_qs, u"type"_qs);
        QStringList offered = DesktopEntryList(
            Contents(Installed(u"share/applications/"_qs + AppId + u".desktop"_qs)), "MimeType");
        QStringList provided =
            XmlValues(Contents(Installed(u"share/metainfo/"_qs + AppId + u".metainfo.xml"_qs)),
                      u"mediatype"_qs);
        packaged.sort();
        offered.sort();
        provided.sort();
        QCOMPARE(packaged.size(), 6);
        QCOMPARE(offered, packaged);
        QCOMPARE(provided, packaged);
        QMimeDatabase database;
        for (const QString& type : packaged)
            QVERIFY2(database.mimeTypeForName(type).isValid(), qPrintable(type));
    }

    // The reader table's extensions are the ones the desktop knows the program opens.
    void everyStatementExtensionHasItsType()
    {
        const QStringList packaged =
            XmlValues(Contents(Installed(u"share/mime/packages/"_qs + AppId + u".xml"_qs)),
                      u"mime-type"_qs, u"type"_qs);
        QMimeDatabase database;
        for (const QString& extension : StatementExtensions()) {
            const QString type =
                database
                    .mimeTypeForFile(u"statement."_qs + extension, QMimeDatabase::MatchExtension)
                    .name();
            QVERIFY2(packaged.contains(type), qPrintable(extension + u": "_qs + type));
        }
    }

    // The help, the manual page and README name every statement file and every output format
    // of the tables.
    void everyFormatIsDocumented()
    {
        const QString help = HelpText();
        const QString page = RenderedManualPage();
        const QString readme = QString::fromUtf8(Sample(u"../README.md"_qs));
        QVERIFY(!help.isEmpty() && !page.isEmpty() && !readme.isEmpty());
        for (const QString& extension : StatementExtensions()) {
            const QRegularExpression named(u"\\."_qs + extension + u"\\b"_qs);
            QVERIFY2(help.contains(extension.toUpper()), qPrintable(extension));
            QVERIFY2(page.contains(named), qPrintable(extension));
            QVERIFY2(readme.contains(named), qPrintable(extension));
        }
        for (const TExportFormatInfo& format : ExportFormats()) {
            const QString output = u"OUTPUT.%1"_qs.arg(format.Extension);
            QVERIFY2(help.contains(output), qPrintable(output));
            QVERIFY2(page.contains(output), qPrintable(output));
            QVERIFY2(readme.contains(output), qPrintable(output));
        }
    }

    void fileTypes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("type");
        const QString ofx = u"application/x-ofx"_qs, qfx = u"application/vnd.intu.qfx"_qs,
                      qbo = u"application/vnd.intu.qbo"_qs, aso = u"application/x-aso"_qs,
                      ofc = u"application/x-ofc"_qs, qif = u"application/x-qw"_qs;
        const QByteArray ofcContent = "<OFC>\r\n<DTD>1\r\n<CPAGE>1252\r\n<ACCTSTMT>\r\n";
        const QByteArray bomQif = "\xEF\xBB\xBF!Type:Bank\nD03/01/2017\nT-87.42\n^\n";

        // By name: what the extension says, in either letter case.
        QTest::newRow("QFX") << u"checking.qfx"_qs << Sample(u"checking.qfx"_qs) << qfx;
        QTest::newRow("QBO in capitals")
            << u"BROKERAGE.QBO"_qs << Sample(u"brokerage.qbo"_qs) << qbo;
        QTest::newRow("OFX, XML form")
            << u"creditcard.ofx"_qs << Sample(u"creditcard.ofx"_qs) << ofx;
        QTest::newRow("OFX in capitals") << u"CARD.OFX"_qs << Sample(u"creditcard.ofx"_qs) << ofx;
        QTest::newRow("ASO") << u"statement.aso"_qs << Sample(u"checking.qfx"_qs) << aso;
        QTest::newRow("OFC in capitals") << u"STATEMENT.OFC"_qs << ofcContent << ofc;
        QTest::newRow("QIF") << u"checking.qif"_qs << Sample(u"checking.qif"_qs) << qif;
        QTest::newRow("QIF in capitals") << u"CHECKING.QIF"_qs << Sample(u"checking.qif"_qs) << qif;
        QTest::newRow("QMTF") << u"memorized.QMTF"_qs << Sample(u"categories.qif"_qs) << qif;

        // By content: a download saved without an extension.
        QTest::newRow("content: OFX, SGML form")
            << u"download1"_qs << Sample(u"checking.qfx"_qs) << ofx;
        QTest::newRow("content: OFX, XML form")
            << u"download2"_qs << Sample(u"creditcard.ofx"_qs) << ofx;
        QTest::newRow("content: investment OFX")
            << u"download3"_qs << Sample(u"brokerage.qbo"_qs) << ofx;
        QTest::newRow("content: OFC") << u"download4"_qs << ofcContent << ofc;
        QTest::newRow("content: QIF bank") << u"download5"_qs << Sample(u"checking.qif"_qs) << qif;
        QTest::newRow("content: QIF categories")
            << u"download6"_qs << Sample(u"categories.qif"_qs) << qif;
        QTest::newRow("content: QIF after a byte-order mark") << u"download7"_qs << bomQif << qif;
        // Ordinary XML is not taken for a statement.
        QTest::newRow("content: other XML")
            << u"download8"_qs << QByteArray("<?xml version=\"1.0\"?>\n<note>OFX</note>\n")
            << u"application/xml"_qs;
    }

    // As a Qt desktop (QMimeDatabase) and a GLib one (gio) see the files.
    void fileTypes()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, type);
        QVERIFY(!content.isEmpty());
        const QString path = FWork.filePath(u"files/"_qs + name);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        QCOMPARE(QMimeDatabase().mimeTypeForFile(path).name(), type);
        const TRun gio =
            Run(u"gio"_qs, {u"info"_qs, u"--attributes=standard::content-type"_qs, path},
                XdgEnvironment());
        QVERIFY2(gio.Output.contains("standard::content-type: " + type.toUtf8() + '\n'),
                 gio.Output.constData());
    }

    void iconsHaveTheirFoldersSizes()
    {
        for (const int size : IconSizes) {
            QImageReader reader(
                Installed(u"share/icons/hicolor/%1x%1/apps/%2.png"_qs.arg(size).arg(AppId)));
            QCOMPARE(reader.format(), QByteArray("png"));
            QCOMPARE(reader.size(), QSize(size, size));
        }
        const QByteArray svg =
            Contents(Installed(u"share/icons/hicolor/scalable/apps/"_qs + AppId + u".svg"_qs));
        QXmlStreamReader reader(svg);
        QVERIFY(reader.readNextStartElement());
        QCOMPARE(reader.name(), u"svg"_qs);
    }

    // The desktop's menu, the window's title bar and the About box show one icon.
    void menuIconIsTheWindowsIcon()
    {
        LoadWindowResources();
        const QByteArray installed =
            Contents(Installed(u"share/icons/hicolor/scalable/apps/"_qs + AppId + u".svg"_qs));
        QVERIFY(!installed.isEmpty());
        QCOMPARE(Contents(u":/MAINICON"_qs), installed);
    }

    void manualPageRendersWithoutWarnings()
    {
        // As Debian's lintian checks manual pages.
        const TRun run = Run(u"man"_qs,
                             {u"--warnings"_qs, u"-E"_qs, u"UTF-8"_qs, u"-l"_qs, u"-Tutf8"_qs,
                              u"-Z"_qs, Installed(u"share/man/man1/ravelle.1.gz"_qs)},
                             {{u"LC_ALL"_qs, u"C.UTF-8"_qs}});
        QCOMPARE(run.ExitCode, 0);
        QCOMPARE(run.Errors, QByteArray());
    }

    void helpAgreesWithManualPage_data()
    {
        QTest::addColumn<QString>("helpHeading");
        QTest::addColumn<QString>("pageHeading");
        QTest::newRow("options") << u"Options:"_qs << u"OPTIONS"_qs;
        QTest::newRow("exit statuses") << u"Exit status:"_qs << u"EXIT STATUS"_qs;
    }

    void helpAgreesWithManualPage()
    {
        QFETCH(QString, helpHeading);
        QFETCH(QString, pageHeading);
        const QMap<QString, QString> help = Items(Section(HelpText(), helpHeading, true));
        const QMap<QString, QString> page =
            Items(Section(RenderedManualPage(), pageHeading, false));
        QVERIFY(!help.isEmpty());
        QCOMPARE(help, page);
    }

    void usageAgreesWithSynopsis()
    {
        // The help starts with its usage lines, up to the first blank line.
        QStringList usage = HelpText().section(u"\n\n"_qs, 0, 0).split(u'\n');
        QVERIFY(usage.front().startsWith(u"Usage: "_qs));
        usage.front().remove(0, 6);
        QCOMPARE(Trimmed(usage), Trimmed(Section(RenderedManualPage(), u"SYNOPSIS"_qs, false)));
    }

    void versionAgreesWithManualPage()
    {
        const TRun run = Run(Ravelle(), {u"--version"_qs});
        QCOMPARE(run.ExitCode, 0);
        QCOMPARE(run.Output, (u"ravelle "_qs + Version + u'\n').toUtf8());
        const QStringList lines = RenderedManualPage().trimmed().split(u'\n');
        QVERIFY(!lines.isEmpty());
        QVERIFY2(lines.last().startsWith(u"Ravelle "_qs + Version + u' '),
                 qPrintable(lines.last()));
    }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "TestInstall.moc"
