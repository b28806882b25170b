// The translator: where a language's text comes from, the start language, and passes over
// registered windows.
#include "i18n/CorvaneTranslator.h"
#include "i18n/QtTranslations.h"
#include "i18n/Translatable.h"

#include "support/FileBytes.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace {

// A window that records what the translator gives it.
class TFakeWindow : public ITranslatable
{
public:
    // The section name is what the translator asks for to choose this window's entries.
    explicit TFakeWindow(const QString& section)
        : FSection(section)
    {
    }

    void Translate(quint16 iKey, const QString& value) override
    {
        // Written as key=value, so a test can compare with the line of a language file, such as
        // "10003=Durchsuchen".
        Entries << QString::number(iKey) + u'=' + value;
    }
    QString GetTranslateSectionName() const override { return FSection; }
    // Counts passes, including those that bring no entries.
    void PostTranslate() override { ++PostTranslates; }

    // Entries of successive passes pile up; a test that wants those of one pass clears the list or
    // compares its size.
    QStringList Entries;
    int PostTranslates = 0;

private:
    QString FSection;
};

// A user folder and a program folder of their own for each test.
struct TFolders
{
    // Must stay the first member: the two paths below are built from it, and members are
    // initialised in the order of declaration.
    QTemporaryDir Root;
    // Ends with a slash because the tests append file names directly.
    QString User = Root.path() + u"/user/"_qs;
    QString Program = Root.path() + u"/program/"_qs;

    TFolders()
    {
        QDir().mkpath(User);
        QDir().mkpath(Program);
    }
};

QString BrowseOf(const QString& fileText)
{
    return u"[TfmMain]\r\n10003="_qs + fileText + u"\r\n"_qs;
}

void WriteText(const QString& fileName, const QString& text)
{
    WriteFileBytes(fileName, text.toUtf8());
}

} // namespace

// Most tests here follow one path: write language files into temporary folders, build a translator
// on them, choose a language and look at what a recording window received. Folders and translators
// are local to each test, so no state passes from one to the next.
class TestCorvaneTranslator : public QObject
{
    Q_OBJECT

private slots:
    void precedence_data()
    {
        QTest::addColumn<bool>("inUser");
        QTest::addColumn<bool>("inProgram");
        QTest::addColumn<QString>("browse");
        QTest::addColumn<int>("type");

        // The enumeration travels as int, so the test table needs just a plain column.
        const int file = int(TTranlationLanguageFileType::tlftFile);
        QTest::newRow("built-in only") << false << false << u"Durchsuchen"_qs
                                       << int(TTranlationLanguageFileType::tlftResource);
        QTest::newRow("program folder over built-in") << false << true << u"program"_qs << file;
        QTest::newRow("user folder over built-in") << true << false << u"user"_qs << file;
        QTest::newRow("user folder over program folder") << true << true << u"user"_qs << file;
    }

    // Each folder's file holds its own folder's name as the text, so the recorded value shows
    // which source won. The reported type confirms whether it was a file or the built-in text.
    void precedence()
    {
        QFETCH(bool, inUser);
        QFETCH(bool, inProgram);
        QFETCH(QString, browse);
        QFETCH(int, type);

        TFolders folders;
        if (inUser)
            WriteText(folders.User + u"de.lng"_qs, BrowseOf(u"user"_qs));
        if (inProgram)
            WriteText(folders.Program + u"de.lng"_qs, BrowseOf(u"program"_qs));
        // The C locale has no text of its own, so what the window receives comes from the
        // SetLanguage() call below.
        TCorvaneTranslator translator(u"Ravelle"_qs, folders.Program, QLocale::c());
        // Puts the user's folder ahead of the program's, which gives it precedence.
        translator.AddPathFirst(folders.User);
        translator.SetLanguage(u"de"_qs);

        TFakeWindow window(u"TfmMain"_qs);
        translator.Translate(&window);
        // Looks for one entry, so the section may hold others too.
        QVERIFY(window.Entries.contains(u"10003="_qs + browse));
        QCOMPARE(int(translator.GetTranslationType()), type);
    }

    // Whatever lies under the language file's name, the program goes on with the built-in
    // text. A pipe would block a read for good and a device read without end: each case
    // runs on a thread of its own, so that such a fault fails the test instead of hanging it.
    void hostileFilesFallBackToBuiltIn_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << u"folder"_qs;
        QTest::newRow("pipe") << u"pipe"_qs;
        QTest::newRow("device") << u"device"_qs;
        QTest::newRow("larger than 4 MB") << u"large"_qs;
        QTest::newRow("dangling link") << u"dangling"_qs;
    }

    void hostileFilesFallBackToBuiltIn()
    {
        QFETCH(QString, kind);
        TFolders folders;
        const QString fileName = folders.User + u"de.lng"_qs;
        // mkfifo() is a system call and needs the name in the file system's encoding.
        const QByteArray name = QFile::encodeName(fileName);
        // The oversized file starts with a valid entry, followed by 4 * 1024 * 1024 line feeds,
        // which puts it just over 4 MB. Were it read all the same, the window would receive
        // "large" and the last check would fail.
        if (kind == u"folder")
            QVERIFY(QDir().mkpath(fileName));
        else if (kind == u"pipe")
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        else if (kind == u"device")
            QVERIFY(QFile::link(u"/dev/zero"_qs, fileName));
        else if (kind == u"large")
            WriteFileBytes(fileName,
                           BrowseOf(u"large"_qs).toUtf8() + QByteArray(4 * 1024 * 1024, '\n'));
        else
            QVERIFY(QFile::link(folders.Root.filePath(u"missing.lng"_qs), fileName));

        // Shared with the thread, because a blocked thread outlives this function and may still
        // set the value later.
        auto entries = std::make_shared<std::promise<QStringList>>();
        std::future<QStringList> translated = entries->get_future();
        // The paths are copied for the same reason: the folders' object may be gone while the
        // thread still runs. Detaching keeps the test from waiting for it.
        std::thread([entries, user = folders.User, program = folders.Program] {
            TCorvaneTranslator translator(u"Ravelle"_qs, program, QLocale::c());
            translator.AddPathFirst(user);
            translator.SetLanguage(u"de"_qs);
            TFakeWindow window(u"TfmMain"_qs);
            translator.Translate(&window);
            entries->set_value(window.Entries);
        }).detach();
        // Waits with a limit and returns on a time-out; get() alone would wait without end.
        QVERIFY(translated.wait_for(std::chrono::seconds(30)) == std::future_status::ready);
        QVERIFY(translated.get().contains(u"10003=Durchsuchen"_qs));
    }

    // A code is a name, never a path: "../x" does not read x.lng beside the user's folder.
    void codesStayInTheLanguageFolders()
    {
        TFolders folders;
        // Lies exactly where user/ joined with ../x.lng would lead, so a code taken as a path
        // would find it.
        WriteText(folders.Root.filePath(u"x.lng"_qs), BrowseOf(u"outside"_qs));
        TCorvaneTranslator translator(u"Ravelle"_qs, folders.Program, QLocale::c());
        translator.AddPathFirst(folders.User);
        translator.SetLanguage(u"../x"_qs);
        TFakeWindow window(u"TfmMain"_qs);
        translator.Translate(&window);
        // The refused code leaves no entries, no file name and no source, and does not fall back
        // to another language.
        QVERIFY(window.Entries.isEmpty());
        QCOMPARE(translator.GetFileName(), QString());
        QCOMPARE(int(translator.GetTranslationType()),
                 int(TTranlationLanguageFileType::tlftNotAvailable));
    }

    void fileNames()
    {
        TFolders folders;
        TCorvaneTranslator translator(u"Ravelle"_qs, folders.Program, QLocale::c());
        // The path to write is the first in the list: the program's folder while it stands alone,
        // the user's once that is put in front.
        QCOMPARE(translator.GetPathToWrite(), folders.Program);
        translator.AddPathFirst(folders.User);
        // The same folder in capitals is not added again, so paths are compared without letter
        // case and the first spelling stays.
        translator.AddPathFirst(folders.User.toUpper());
        QCOMPARE(translator.PathList(), (QStringList{folders.User, folders.Program}));
        QCOMPARE(translator.GetPathToWrite(), folders.User);

        // With no file anywhere the name is the last folder's; an existing file wins.
        QCOMPARE(translator.GetFileName(u"de"_qs), folders.Program + u"de.lng"_qs);
        WriteText(folders.User + u"de.lng"_qs, BrowseOf(u"user"_qs));
        QCOMPARE(translator.GetFileName(u"de"_qs), folders.User + u"de.lng"_qs);
        // A folder given explicitly is used as it is, without a search and without the file having
        // to exist.
        QCOMPARE(translator.GetFileName(u"fr"_qs, u"/x/"_qs), u"/x/fr.lng"_qs);

        // The resource name is the code in capitals with an underscore for the hyphen, behind the
        // prefix LNG_.
        QCOMPARE(TCorvaneTranslator::GetResourceLanguageFileName(u"en-ca"_qs), u"LNG_EN_CA"_qs);
        QVERIFY(translator.IsResourceLanguageFileAvailable(u"en-ca"_qs));
        // German is built in, but a code with path parts in front does not reach it.
        QVERIFY(!translator.IsResourceLanguageFileAvailable(u"../LNG_DE"_qs));
    }

    void startLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("programFile");
        QTest::addColumn<QString>("language");

        // The rows show the order of choice: language with country, then the language alone, then
        // "default". A text counts whether it is built in or lies in a file.
        QTest::newRow("language with country built in") << u"en_CA"_qs << QString() << u"en-ca"_qs;
        QTest::newRow("language built in") << u"en_GB"_qs << QString() << u"en"_qs;
        QTest::newRow("Brazilian Portuguese") << u"pt_BR"_qs << QString() << u"pt"_qs;
        QTest::newRow("Ukrainian") << u"uk_UA"_qs << QString() << u"uk"_qs;
        QTest::newRow("language built in, country not") << u"de_AT"_qs << QString() << u"de"_qs;
        // Without the file the same locale gives "de", as the row above shows.
        QTest::newRow("file for the country") << u"de_AT"_qs << u"de-at.lng"_qs << u"de-at"_qs;
        QTest::newRow("no text for the language") << u"ja_JP"_qs << QString() << u"default"_qs;
        QTest::newRow("C locale") << u"C"_qs << QString() << u"default"_qs;
    }

    void startLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, programFile);
        QFETCH(QString, language);

        TFolders folders;
        if (!programFile.isEmpty())
            WriteText(folders.Program + programFile, BrowseOf(u"x"_qs));
        // The constructor chooses the start language from the locale; SetLanguage() is not called
        // here.
        TCorvaneTranslator translator(u"Ravelle"_qs, folders.Program, QLocale(locale));
        QCOMPARE(translator.Language(), language);
    }

    void switchRetitlesRegisteredWindows()
    {
        TFolders folders;
        // The file serves two sections, so the test also shows that each window gets just its own
        // entries.
        WriteText(folders.User + u"xx.lng"_qs,
                  u"[TfmMain]\n10003=Main\n[TfmImportLoading]\n14001=Loading\n"_qs);
        TCorvaneTranslator translator(u"Ravelle"_qs, folders.Program, QLocale::c());
        translator.AddPathFirst(folders.User);
        TFakeWindow main(u"TfmMain"_qs);
        // Spelt in small letters although the file has capitals: section names are matched without
        // letter case.
        TFakeWindow loading(u"tfmimportloading"_qs);
        translator.Translate(&main);
        translator.Translate(&loading);
        // The first call registers the window, and this second one must not do so twice. The count
        // goes from 2 to 3 at the switch below; a double registration would make it 4.
        translator.Translate(&main);
        QCOMPARE(main.PostTranslates, 2);
        QVERIFY(main.Entries.isEmpty());

        // The switch itself runs the pass over the registered windows, with no further Translate()
        // call.
        translator.SetLanguage(u"xx"_qs);
        QCOMPARE(main.Entries, QStringList{u"10003=Main"_qs});
        QCOMPARE(loading.Entries, QStringList{u"14001=Loading"_qs});
        QCOMPARE(main.PostTranslates, 3);

        translator.RemoveForm(&loading);
        // Choosing the current language again still runs a pass. The main window gets its entry a
        // second time, while the removed one stays at one entry.
        translator.SetLanguage(u"xx"_qs);
        QCOMPARE(main.Entries.size(), 2);
        QCOMPARE(loading.Entries.size(), 1);
    }

    void languageWithoutTextLeavesTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("default") << u"default"_qs;
        QTest::newRow("unknown code") << u"zz"_qs;
        QTest::newRow("not a code") << u"../../etc/passwd"_qs;
    }

    void languageWithoutTextLeavesTexts()
    {
        QFETCH(QString, language);
        TFolders folders;
        // Starts in German, so there is a text in use that the switch could wrongly leave active
        // or send again.
        TCorvaneTranslator translator(u"Ravelle"_qs, folders.Program, QLocale(u"de_DE"_qs));
        QCOMPARE(translator.Language(), u"de"_qs);
        TFakeWindow window(u"TfmMain"_qs);
        translator.Translate(&window);
        // Drops the German entries, so anything recorded afterwards comes from the switch.
        window.Entries.clear();

        translator.SetLanguage(language);
        // The code asked for is reported back even when there is no text for it.
        QCOMPARE(translator.Language(), language);
        QVERIFY(window.Entries.isEmpty());
        // One pass from Translate() and one from the switch: windows are told about it though no
        // entry arrives.
        QCOMPARE(window.PostTranslates, 2);
        QCOMPARE(int(translator.GetTranslationType()),
                 int(TTranlationLanguageFileType::tlftNotAvailable));
    }

    void localeInfo_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("withCountry");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("caption");

        QTest::newRow("German") << u"de_DE"_qs << false << u"de"_qs << u"de - Deutsch"_qs;
        QTest::newRow("Austrian German, language only")
            << u"de_AT"_qs << false << u"de"_qs << u"de - Deutsch"_qs;
        // With the country the code becomes "en-ca", but the caption still begins with the bare
        // language code and adds the country in brackets.
        QTest::newRow("Canadian English")
            << u"en_CA"_qs << true << u"en-ca"_qs << u"en - English ( Canada )"_qs;
        QTest::newRow("Ukrainian with country")
            << u"uk_UA"_qs << true << u"uk-ua"_qs << u"uk - українська ( Україна )"_qs;
    }

    void localeInfo()
    {
        QFETCH(QString, locale);
        QFETCH(bool, withCountry);
        QFETCH(QString, code);
        QFETCH(QString, caption);
        const TMyLocaleInfo info = GetMyLocaleInfo(QLocale(locale), withCountry);
        QCOMPARE(info.CountryLanguage, code);
        QCOMPARE(info.Caption, caption);
    }

    void qtTextsFollowTheLanguage()
    {
        TFolders folders;
        TCorvaneTranslator translator(u"Ravelle"_qs, folders.Program, QLocale(u"de_DE"_qs));
        // Declared after the translator it refers to, so it is destroyed first.
        TQtTranslations qtTexts(translator);
        // Passed in like a window, which registers it; the later switch then reaches it without
        // another call.
        translator.Translate(&qtTexts);
        QCOMPARE(qtTexts.InstalledLanguage(), u"de"_qs);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Abbrechen"_qs);

        translator.SetLanguage(u"default"_qs);
        QCOMPARE(qtTexts.InstalledLanguage(), QString());
        // With no translation installed Qt returns the source text, so the English word proves
        // that the German one was taken out.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Cancel"_qs);
    }
};

// Runs with a QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(TestCorvaneTranslator)
#include "TestCorvaneTranslator.moc"
