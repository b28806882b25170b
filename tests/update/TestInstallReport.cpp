/*
 * Tests the form encoding, the HTTP post and the first-start step that reports an installation,
 * against a local HTTP server. One server member is shared by the tests: a test sets the answer
 * for a path with Serve, makes the call, and then reads what arrived from Requests. That list goes
 * on growing from test to test, so the checks look at its last entry or at its growth since a
 * count taken before the call.
 */
#include "settings/SettingsKeys.h"
#include "settings/Storage.h"
#include "update/InstallReport.h"
#include "update/WebForm.h"

#include "support/LocalHttpServer.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

// The data columns and QFETCH pass values through QVariant, which needs the nested type to be
// known to Qt's meta type system.
Q_DECLARE_METATYPE(TLocalHttpServer::TResponse)

class TestInstallReport : public QObject
{
    Q_OBJECT

private:
    TLocalHttpServer FServer;

    // Builds the address and sends the report when the returned function is called, not before.
    // The path is captured by value, so the caller's string may be gone by then.
    std::function<void()> Reporter(const QString& path)
    {
        return [this, path] { SendInstallReport(FServer.Url(path), u"Ravelle"_qs, u"3.0.0.2"_qs); };
    }

private slots:
    void formBody_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("file version")
            << u"3.0.0.2"_qs << QByteArray("app=Ravelle&version=3.0.0.2&installed=1&os=linux&");
        // The tag must not break up the form: the accented letter becomes its two UTF-8 bytes
        // %C3%A9, blanks become +, and & and = become %26 and %3D, so the server still reads a
        // single version field.
        QTest::newRow("origin tag travels as one value")
            << u"3.0.0.2-Caf\u00e9 & co=1"_qs
            << QByteArray("app=Ravelle&version=3.0.0.2-Caf%C3%A9+%26+co%3D1&installed=1&os=linux&");
    }

    void formBody()
    {
        QFETCH(QString, version);
        FServer.Serve("/activate", {.Body = "ok"});
        SendInstallReport(FServer.Url(u"/activate"_qs), u"Ravelle"_qs, version);
        const TLocalHttpServer::TRequest& request = FServer.Requests().last();
        QCOMPARE(request.Method, QByteArray("POST"));
        QCOMPARE(request.Target, QByteArray("/activate"));
        QTEST(request.Body, "body");
        QCOMPARE(request.Header("Content-Type"),
                 QByteArray("application/x-www-form-urlencoded; charset=UTF-8"));
        QCOMPARE(request.Header("Accept-Charset"), QByteArray("UTF-8"));
    }

    void fieldsKeepTheirOrder()
    {
        // Setting "b" again replaces its value where it stands, so it stays ahead of "a". In the
        // last field the blank becomes +, while * - . _ pass unchanged and ~ turns into %7E. The
        // body ends with & after the last field too.
        TFormFields fields;
        fields.Set(u"b"_qs, u"1"_qs);
        fields.Set(u"a"_qs, u"2"_qs);
        fields.Set(u"b"_qs, u"3"_qs);
        fields.Set(u"x y"_qs, u"*-._~"_qs);
        QCOMPARE(fields.UrlEncoded(), QByteArray("b=3&a=2&x+y=*-._%7E&"));
    }

    void postForm_data()
    {
        QTest::addColumn<TLocalHttpServer::TResponse>("response");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("answer");
        // The literal is split because a hex escape takes in as many hex digits as follow:
        // unsplit, the "e" would be read as part of \x9f.
        QTest::newRow("success") << TLocalHttpServer::TResponse{.Body = "Gr\xc3\xbc\xc3\x9f"
                                                                        "e"}
                                 << true << u"Gr\u00fc\u00dfe"_qs;
        QTest::newRow("server error")
            << TLocalHttpServer::TResponse{.Status = 500, .Body = "oops"} << false << QString();
        QTest::newRow("connection closed")
            << TLocalHttpServer::TResponse{.Mode = TLocalHttpServer::TResponse::CloseAtOnce}
            << false << QString();
    }

    void postForm()
    {
        QFETCH(TLocalHttpServer::TResponse, response);
        FServer.Serve("/form", response);
        TFormFields fields;
        fields.Set(u"name"_qs, u"value"_qs);
        // The old text must be gone after a failed post, so the failing rows expect an empty
        // answer and not "stale".
        QString answer = u"stale"_qs;
        QTEST(PostForm(FServer.Url(u"/form"_qs), fields, answer), "ok");
        QTEST(answer, "answer");
    }

    // The day is stored before the report goes out, so there is never a second attempt.
    void firstStartReportsOnce()
    {
        QTemporaryDir folder;
        TStorage settings;
        settings.AssignFile(folder.filePath(u"Ravelle.ini"_qs));
        FServer.Serve("/activate", {.Status = 500});
        const qsizetype before = FServer.Requests().size();
        // The day 46000.75 is stored as the whole number 46000. The server answers 500, and the
        // day has to be in the file all the same.
        RunFirstStartStep(settings, 46000.75, Reporter(u"/activate"_qs));
        QCOMPARE(FServer.Requests().size(), before + 1);
        // A second storage object reads the file afresh, which shows that the day reached the
        // disk. The start on day 46001 finds the entry, sends nothing and leaves 46000 in place.
        TStorage reread;
        reread.AssignFile(settings.FileName());
        QCOMPARE(reread.ReadString(SettingsKey::Installed, QString()), u"46000"_qs);
        RunFirstStartStep(reread, 46001, Reporter(u"/activate"_qs));
        QCOMPARE(FServer.Requests().size(), before + 1);
        QCOMPARE(reread.ReadString(SettingsKey::Installed, QString()), u"46000"_qs);
    }

    // The build's default addresses lie in the reserved domain: no request, not even a name
    // look-up, leaves the machine.
    void reservedDomainFailsAtOnce_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("default report address") << u"https://www.tamberlin.example/activate"_qs;
        QTest::newRow("capitals") << u"http://UPDATE.Ravelle.EXAMPLE/ravelle.inf"_qs;
        // The bare host has no dot in front of it, so a test for the ending ".example" alone would
        // let it through.
        QTest::newRow("the domain itself") << u"http://example/activate"_qs;
    }

    void reservedDomainFailsAtOnce()
    {
        QFETCH(QString, url);
        QString answer;
        QVERIFY(!PostForm(url, TFormFields(), answer));
    }

    // A server that takes the request and never answers holds the start up for the
    // post's time limit at most.
    void firstStartOffline()
    {
        QTemporaryDir folder;
        TStorage settings;
        settings.AssignFile(folder.filePath(u"Ravelle.ini"_qs));
        FServer.Serve("/silent", {.Mode = TLocalHttpServer::TResponse::NeverAnswer});
        QElapsedTimer timer;
        timer.start();
        RunFirstStartStep(settings, 46000, Reporter(u"/silent"_qs));
        // The bound is wide, six times the post's limit: it catches a start that hangs without
        // depending on exact timing.
        QVERIFY(timer.elapsed() < 6 * PostFormTimeoutMs);
        // The request did arrive, so the step really waited for an answer and was not turned away
        // at the connection.
        QCOMPARE(FServer.Requests().last().Target, QByteArray("/silent"));
        QCOMPARE(settings.ReadString(SettingsKey::Installed, QString()), u"46000"_qs);
    }
};

QTEST_GUILESS_MAIN(TestInstallReport)
#include "TestInstallReport.moc"
