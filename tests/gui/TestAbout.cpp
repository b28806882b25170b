#include "gui/About.h"

#include "support/PlainLabels.h"

#include <QLabel>
#include <QTest>

class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    void theNoticeNamesTheYears_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("notice");
        QTest::newRow("range") << 2008 << 2026 << u"Copyright \u00a9 2008-2026 Tamberlin"_qs;
        // When the first and the current year are equal the notice gives the year once, not
        // "2026-2026".
        QTest::newRow("one year") << 2026 << 2026 << u"Copyright \u00a9 2026 Tamberlin"_qs;
    }

    void theNoticeNamesTheYears()
    {
        QFETCH(int, first);
        QFETCH(int, current);
        QFETCH(QString, notice);
        QCOMPARE(GetCopyright(first, current), notice);
    }

    void linksOpenTheirTargets()
    {
        // Declared before the dialog because the callback holds a reference to it: the list has to
        // outlive whatever may call back.
        QStringList opened;
        TfmAbout about({.ProductName = u"Ravelle"_qs,
                        .Version = u"1.2.3"_qs,
                        .HomePage = u"https://www.tamberlin.example/ravelle"_qs,
                        .MakerPage = u"https://www.tamberlin.example"_qs,
                        .CurrentYear = 2026},
                       [&](const QString& address) { opened.append(address); });
        QCOMPARE(about.windowTitle(), u"About"_qs);
        QCOMPARE(about.findChild<QLabel*>(u"laVersion"_qs)->text(), u"Version 1.2.3"_qs);
        QVERIFY(about.findChild<QLabel*>(u"laProductName"_qs)->font().bold());
        QVERIFY(!about.findChild<QLabel*>(u"imIcon"_qs)->pixmap().isNull());
        QVERIFY(LabelsArePlain(about));
        for (const char* name : {"www", "laTamberlinURL", "laCopyright"})
            QTest::mouseClick(about.findChild<QLabel*>(QString::fromLatin1(name)), Qt::LeftButton);
        QCOMPARE(opened, (QStringList{u"https://www.tamberlin.example/ravelle?version=1.2.3"_qs,
                                      u"https://www.tamberlin.example"_qs,
                                      u"https://www.tamberlin.example"_qs}));
    }
};

QTEST_MAIN(TestAbout)
#include "TestAbout.moc"
