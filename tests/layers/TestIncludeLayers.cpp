// Includes run one way: a folder of src/ may include its own headers and those of the
// layers below it, never those above. Siblings on one level may include each other.
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTest>

namespace {

// Siblings share a number, such as output and update at 5. A folder missing from the table gives
// -1, and both callers below test for it.
int LayerOf(const QString& folder)
{
    static const QHash<QString, int> layers = {
        {QStringLiteral("platform"), 0},     {QStringLiteral("recognize"), 1},
        {QStringLiteral("model"), 2},        {QStringLiteral("readers"), 3},
        {QStringLiteral("presentation"), 4}, {QStringLiteral("output"), 5},
        {QStringLiteral("settings"), 5},     {QStringLiteral("i18n"), 5},
        {QStringLiteral("update"), 5},       {QStringLiteral("report"), 6},
        {QStringLiteral("gui"), 7},          {QStringLiteral("app"), 8},
    };
    return layers.value(folder, -1);
}

} // namespace

class TestIncludeLayers : public QObject
{
    Q_OBJECT

private slots:
    void includesRunDownward()
    {
        const QString root = QStringLiteral(RAVELLE_SOURCE_DIR);
        // MultilineOption lets ^ match at the start of every line, not just of the file.
        // Angle-bracket includes and quoted ones without a folder do not match, so they are not
        // judged.
        static const QRegularExpression include(
            QStringLiteral("^\\s*#\\s*include\\s+\"([a-z0-9]+)/[^\"]+\""),
            QRegularExpression::MultilineOption);
        QStringList upward;
        int filesRead = 0;
        QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = path.mid(root.size() + 1);
            // For model/ParsedAccount.h this is model. A source file lying directly in the root
            // would give its own name here, which has no layer, and stop the test below.
            const QString folder = relative.section(QLatin1Char('/'), 0, 0);
            const int layer = LayerOf(folder);
            QVERIFY2(layer >= 0, qPrintable(QStringLiteral("unknown folder: ") + relative));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            ++filesRead;
            for (const auto& match : include.globalMatch(text)) {
                const QString target = match.captured(1);
                const int targetLayer = LayerOf(target);
                // gui (7) including model (2) passes, the reverse is collected, and so is a target
                // folder the table does not know. Collecting lets one run report all offending
                // pairs.
                if (targetLayer < 0 || targetLayer > layer)
                    upward << relative + QStringLiteral(" -> ") + target;
            }
        }
        // A root without sources would leave the list empty and pass unnoticed.
        QVERIFY(filesRead > 0);
        QVERIFY2(upward.isEmpty(), qPrintable(upward.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestIncludeLayers)
#include "TestIncludeLayers.moc"
