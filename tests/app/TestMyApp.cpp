/*
 * Checks the addresses and names that TMyApp builds from a version and a set of servers. One test
 * feeds fixed servers and several version strings to objects of its own; the other examines the
 * shared object from GetMyApp against the build's own values.
 */
#include "app/MyApp.h"

#include "platform/SystemUtils.h"

#include <QTest>
#include <QUrl>

namespace {

// The first two are bases that paths get appended to, so they end without a slash; the third is
// expected back unchanged.
const TMyApp::TServers Servers{u"http://update.test.example/files"_qs,
                               u"https://www.test.example"_qs,
                               u"http://www.test.example/activate"_qs};

} // namespace

class TestMyApp : public QObject
{
    Q_OBJECT

private slots:
    void constants_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("query");
        QTest::newRow("file version") << u"3.0.0.2"_qs << u"3.0.0.2"_qs;
        QTest::newRow("with origin tag") << u"3.0.0.2-magazine"_qs << u"3.0.0.2-magazine"_qs;
        QTest::newRow("tag that would break the address")
            << u"3.0.0.2-a b&c#d"_qs << u"3.0.0.2-a%20b%26c%23d"_qs;
    }

    void constants()
    {
        QFETCH(QString, version);
        QFETCH(QString, query);
        const TMyApp myApp(version, Servers);
        QCOMPARE(myApp.Version(), version);
        QCOMPARE(myApp.VersionURL(),
                 u"http://update.test.example/files/ravelle.inf?version="_qs + query);
        QCOMPARE(myApp.DownloadURL(),
                 u"http://update.test.example/files/ravelle.zip?version="_qs + query);
        QCOMPARE(QUrl(myApp.DownloadURL()).query(QUrl::FullyDecoded), u"version="_qs + version);
        QCOMPARE(myApp.DownloadWebURL(), u"https://www.test.example/ravelle/download"_qs);
        QCOMPARE(myApp.SetupFileName(), u"Ravelle.zip"_qs);
        QCOMPARE(myApp.ActivateURL(), u"http://www.test.example/activate"_qs);
    }

    void runningProgram()
    {
        QString caption;
        SetMessageBoxSink([&caption](const QString&, int, const QString& shownCaption) {
            caption = shownCaption;
            return IDOK;
        });
        const TMyApp& myApp = GetMyApp();
        // Compares addresses, so both calls must return the same object.
        QCOMPARE(&GetMyApp(), &myApp);
        QCOMPARE(myApp.Version(), GetVersionString());
        // The version is appended unescaped here, so this matches only while the build's version
        // has no characters that need escaping.
        QCOMPARE(myApp.VersionURL(), TMyApp::BuildServers().UpdateServer
                                         + u"/ravelle.inf?version="_qs + myApp.Version());
        QVERIFY(QUrl(myApp.VersionURL(), QUrl::StrictMode).isValid());
        QVERIFY(QUrl(myApp.ActivateURL(), QUrl::StrictMode).isValid());
        // Reading the constants changes nothing else: the caption is start-up's business.
        ShowMessageBox(u"text"_qs, MB_OK);
        QCOMPARE(caption, QString());
        SetMessageBoxSink(TMessageBoxSink());
    }
};

QTEST_GUILESS_MAIN(TestMyApp)
#include "TestMyApp.moc"
