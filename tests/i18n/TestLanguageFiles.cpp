// Every built-in language: well-formed, complete for every window, placeholders as in
// English, and accelerators that do not clash within one menu or window.
#include "i18n/LanguageFile.h"
#include "platform/UserTexts.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// Parses each built-in language from the Qt resources and holds it against two hand-kept tables:
// the keys each window needs and the groups of captions shown together. ReadLanguage gathers
// format problems as text instead of stopping at the first, so one failure message can list them
// all. initTestCase loads English once into a member before the other tests run, and both
// language() and builtInEnglishOfUserTexts() compare with it. A new language needs its code in
// this list, and a new caption its key in the tables, or neither is checked.
const QStringList LanguageCodes = {u"de"_qs, u"en"_qs, u"en-ca"_qs, u"es"_qs, u"fr"_qs,
                                   u"it"_qs, u"pl"_qs, u"pt"_qs,    u"ru"_qs, u"uk"_qs};

QList<int> Keys(std::initializer_list<int> keys)
{
    return QList<int>(keys);
}

// Both ends are included: KeyRange(14001, 14003) gives 14001, 14002 and 14003. A first above last
// gives an empty list.
QList<int> KeyRange(int first, int last)
{
    QList<int> keys;
    for (int key = first; key <= last; ++key)
        keys << key;
    return keys;
}

// The keys each window reads, by section.
const QHash<QString, QList<int>>& WindowKeys()
{
    static const QHash<QString, QList<int>> keys = {
        {u"TfmMain"_qs,
         Keys({10003, 10007, 10008, 10010, 10011, 10012, 10013, 10014, 10015, 10016, 10017, 10018,
               10019, 10020, 10021, 10022, 10023, 10027, 10029, 10030, 10031, 10032, 10033, 10034,
               10035, 10036, 10037, 10038, 10039, 10040, 10043, 10044, 10045, 10046, 10047, 10048,
               10049, 10052, 10053, 10054, 10055, 10056, 10057, 10058, 10059, 10060, 10062, 10063,
               10064, 10065, 10066, 10067, 10068, 10069, 10070, 10071, 10072, 10073, 10074, 10075,
               10076, 10077, 10078, 10079, 10080, 10081, 10082, 10084, 10085, 10086, 10087, 10088,
               10089, 10300, 10301, 10302, 10310, 10312, 10313, 10320, 10321, 10322, 10323, 10324,
               10325, 10326, 10327, 10328, 10329, 10330, 10349, 10350, 10390})},
        {u"TfmImportLoading"_qs, KeyRange(14001, 14003)},
        {u"TfmSelfUpdate"_qs, KeyRange(31001, 31005)},
        {u"TfmSelfTranslate"_qs, KeyRange(32001, 32015)},
        {u"credits"_qs, KeyRange(1, 2)},
    };
    return keys;
}

// Captions shown together, whose accelerators must differ: each menu, and each window with
// the menu bar that shares its Alt key.
const QList<QPair<QString, QList<int>>>& AcceleratorGroups()
{
    // A list of pairs, not a hash, because TfmMain has several groups. Keys named here should also
    // stand in WindowKeys(): a key missing from a language reads as an empty text, which has no
    // accelerator and so would pass unnoticed.
    static const QList<QPair<QString, QList<int>>> groups = {
        {u"TfmMain"_qs, Keys({10029, 10033, 10035, 10038, 10003, 10011, 10014, 10084, 10085, 10086,
                              10088, 10089, 10300, 10016, 10054, 10324})},
        {u"TfmMain"_qs, Keys({10030, 10031, 10032})},
        {u"TfmMain"_qs, Keys({10034, 10059, 10328})},
        {u"TfmMain"_qs, Keys({10036})},
        {u"TfmMain"_qs, Keys({10037, 10048})},
        {u"TfmMain"_qs, Keys({10040, 10046, 10039})},
        {u"TfmImportLoading"_qs, Keys({14002})},
        {u"TfmSelfUpdate"_qs, Keys({31003, 31004, 31005})},
        {u"TfmSelfTranslate"_qs, Keys({32002, 32003, 32004, 32005, 32007, 32010})},
    };
    return groups;
}

using TSectionTexts = QHash<int, QString>;
using TLanguageTexts = QHash<QString, TSectionTexts>;

QByteArray BuiltInBytes(const QString& code)
{
    // "en-ca" becomes ":/LNG_EN_CA". A resource that cannot be opened gives the same empty bytes
    // as an empty one, and ReadLanguage reports both.
    QFile file(u":/LNG_"_qs + code.toUpper().replace(u'-', u'_'));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The texts by section and key; what is not well-formed goes into problems.
TLanguageTexts ReadLanguage(const QString& code, QStringList& problems)
{
    const QByteArray bytes = BuiltInBytes(code);
    if (bytes.isEmpty())
        problems << code + u": no built-in text"_qs;
    // Decoding puts a replacement character in place of invalid bytes, so encoding again no longer
    // gives the same bytes.
    if (QString::fromUtf8(bytes).toUtf8() != bytes)
        problems << code + u": not UTF-8"_qs;

    TLanguageTexts texts;
    QSet<QString> seenSections;
    for (const TLanguageSection& section : ParseLanguageLines(SplitLanguageText(bytes))) {
        const QString where = code + u" ["_qs + section.Name + u']';
        // Names that differ only in case count as the same section here, while texts keeps the
        // spelling of the file, and language() looks sections up by exact name.
        if (seenSections.contains(section.Name.toLower()))
            problems << where + u" twice"_qs;
        seenSections << section.Name.toLower();
        TSectionTexts& sectionTexts = texts[section.Name];
        for (const QString& line : section.Entries) {
            const TLanguageEntry entry = ParseLanguageEntry(line);
            const QString lineWhere = where + u": "_qs + line;
            if (entry.Key == 0)
                problems << lineWhere + u": no key"_qs;
            else if (sectionTexts.contains(entry.Key))
                problems << lineWhere + u": key again"_qs;
            else if (entry.Value.isEmpty())
                problems << lineWhere + u": no text"_qs;
            // Stored even when the line was reported, so a repeated key ends with its later text.
            // Both callers check problems before they use the result.
            sectionTexts.insert(entry.Key, entry.Value);
        }
    }
    return texts;
}

// "%s", and "%1", "%2" of the report's words ("Page %1 of %2"), which a translation must keep
// (in any order).
QStringList Placeholders(const QString& text)
{
    static const QRegularExpression placeholder(u"%[sd1-9]"_qs);
    QStringList found;
    for (const auto& match : placeholder.globalMatch(text))
        found << match.captured();
    // Sorting makes the order irrelevant but keeps repeats: "%2 / %1" equals "Page %1 of %2",
    // while a text with one "%s" does not equal one with two.
    found.sort();
    return found;
}

// The accelerator letters of a caption; "&&" stands for a plain "&".
QString Accelerators(const QString& caption)
{
    QString letters;
    // Stops one short of the end, so caption[i + 1] is always valid and a lone "&" at the end
    // counts for nothing.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] != u'&')
            letters += caption[i + 1].toLower();
        // Steps over the character after "&", so the second half of "&&" is not taken for a new
        // mark: "A&&&B" skips the pair, then yields "b".
        ++i;
    }
    return letters;
}

} // namespace

class TestLanguageFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStringList problems;
        // If this fails, Qt Test skips the remaining tests, which could not be judged without
        // English.
        English = ReadLanguage(u"en"_qs, problems);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    void language_data()
    {
        QTest::addColumn<QString>("code");
        for (const QString& code : LanguageCodes)
            QTest::newRow(qPrintable(code)) << code;
    }

    void language()
    {
        QFETCH(QString, code);
        QStringList problems;
        const TLanguageTexts texts = ReadLanguage(code, problems);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));

        for (auto section = WindowKeys().cbegin(); section != WindowKeys().cend(); ++section) {
            for (int key : section.value()) {
                const QString where =
                    code + u" ["_qs + section.key() + u"] "_qs + QString::number(key);
                // Must come before the lookup below, which would return an empty text for a
                // missing key and hide the gap.
                QVERIFY2(texts.value(section.key()).contains(key),
                         qPrintable(where + u" missing"_qs));
                const QString text = texts[section.key()][key];
                QCOMPARE(Placeholders(text), Placeholders(English[section.key()][key]));
                QVERIFY2(Accelerators(text).size() <= 1, qPrintable(where + u": "_qs + text));
            }
        }

        // Runs after the loop above has shown that the windows' keys are present. The map starts
        // empty for each group, so a letter may recur in another menu. With "&Open" and "&Options"
        // in one group, the second finds 'o' already used and the message names both keys.
        for (const auto& [section, keys] : AcceleratorGroups()) {
            QHash<QChar, int> used;
            for (int key : keys) {
                for (QChar letter : Accelerators(texts[section][key])) {
                    QVERIFY2(!used.contains(letter),
                             qPrintable(code + u": &"_qs + letter + u" in "_qs
                                        + QString::number(key) + u" and "_qs
                                        + QString::number(used[letter])));
                    used.insert(letter, key);
                }
            }
        }
    }

    // The built-in English of the core's messages is the English file's, so that a program
    // without a language says what the English language says.
    void builtInEnglishOfUserTexts_data()
    {
        QTest::addColumn<TUserText>("text");
        QTest::addColumn<int>("key");
        QTest::newRow("cannot open") << TUserText::CannotOpenFile << 10049;
        QTest::newRow("no transactions") << TUserText::NoTransactions << 10027;
        QTest::newRow("cannot save") << TUserText::CannotSave << 10063;
    }

    void builtInEnglishOfUserTexts()
    {
        QFETCH(TUserText, text);
        QFETCH(int, key);
        // The whole text is compared, including any "%s" or "&", so rewording a message on one
        // side alone fails here.
        QCOMPARE(UserText(text), English[u"TfmMain"_qs][key]);
    }

private:
    // Not const, so operator[] adds an empty text for a key English lacks instead of failing; the
    // "en" row of language() reports such a gap if a window needs the key.
    TLanguageTexts English;
};

QTEST_GUILESS_MAIN(TestLanguageFiles)
#include "TestLanguageFiles.moc"
