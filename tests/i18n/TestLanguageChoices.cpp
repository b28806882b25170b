// The lists of languages in the Language menu and in the translation editor.
#include "i18n/CorvaneTranslator.h"
#include "i18n/LanguageChoices.h"

#include "support/FileBytes.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// The tests compare the lists of languages offered by the menu and by the translation editor, each
// built from a translator on a temporary program folder. Two small helpers reduce the choices to
// codes or captions, so that a whole list, including its order, is compared at once.
QStringList Codes(const QList<TLanguageChoice>& choices)
{
    QStringList codes;
    for (const TLanguageChoice& choice : choices)
        codes << choice.Code;
    return codes;
}

QStringList Captions(const QList<TLanguageChoice>& choices)
{
    QStringList captions;
    for (const TLanguageChoice& choice : choices)
        captions << choice.Caption;
    return captions;
}

} // namespace

class TestLanguageChoices : public QObject
{
    Q_OBJECT

private slots:
    void menuListsEachLanguageWithTextOnce()
    {
        QTemporaryDir program;
        // The program folder is empty, so the list comes from the built-in texts alone.
        TCorvaneTranslator translator(u"Ravelle"_qs, program.path(), QLocale::c());
        const QList<TLanguageChoice> choices = MenuLanguageChoices(translator);
        // The order is that of the codes, which puts "en-ca" right behind "en".
        QCOMPARE(Captions(choices),
                 (QStringList{u"de - Deutsch"_qs, u"en - English"_qs, u"en - English ( Canada )"_qs,
                              u"es - español"_qs, u"fr - français"_qs, u"it - italiano"_qs,
                              u"pl - polski"_qs, u"pt - português"_qs, u"ru - русский"_qs,
                              u"uk - українська"_qs}));
        QCOMPARE(Codes(choices), (QStringList{u"de"_qs, u"en"_qs, u"en-ca"_qs, u"es"_qs, u"fr"_qs,
                                              u"it"_qs, u"pl"_qs, u"pt"_qs, u"ru"_qs, u"uk"_qs}));
    }

    void menuAddsALanguageFromAFile()
    {
        QTemporaryDir program;
        WriteFileBytes(program.filePath(u"de-at.lng"_qs), "[TfmMain]\n10003=Durchsuchen\n");
        TCorvaneTranslator translator(u"Ravelle"_qs, program.path(), QLocale::c());
        const QList<TLanguageChoice> choices = MenuLanguageChoices(translator);
        // The ten built-in languages and the one from the file, which is sorted in behind "de" at
        // index 1.
        QCOMPARE(choices.size(), 11);
        QCOMPARE(choices[1].Code, u"de-at"_qs);
        QCOMPARE(choices[1].Caption, u"de - Deutsch ( Österreich )"_qs);
    }

    void editorOffersEveryLocaleForANewTranslation()
    {
        QTemporaryDir program;
        TCorvaneTranslator translator(u"Ravelle"_qs, program.path(), QLocale::c());
        // With true the editor offers the same languages as the menu.
        QCOMPARE(Codes(EditorLanguageChoices(translator, true)),
                 Codes(MenuLanguageChoices(translator)));
        const QStringList every = Codes(EditorLanguageChoices(translator, false));
        QVERIFY(every.contains(u"de-at"_qs));
        QVERIFY(every.contains(u"ja"_qs));
        // Several countries share German, yet the plain code may appear just once.
        QCOMPARE(every.count(u"de"_qs), 1);
        // A loose lower bound, because the number of locales depends on the Qt version.
        QVERIFY(every.size() > 300);
    }
};

QTEST_GUILESS_MAIN(TestLanguageChoices)
#include "TestLanguageChoices.moc"
