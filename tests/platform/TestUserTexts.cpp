/*
 * Checks that texts for the user are English until SetUserText() replaces one by form name and
 * number, and that unknown keys are refused. The replacements are shared by the whole process, so
 * cleanup() resets them after each test.
 */
#include "platform/UserTexts.h"

#include <QTest>

class TestUserTexts : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { ResetUserTexts(); }

    static QString CannotOpenEnglish()
    {
        return u"Cannot open the file. If you have it opened in Excel or other application, "
               u"please close it first and try again."_qs;
    }

    void englishUntilTranslated()
    {
        QCOMPARE(UserText(TUserText::CannotOpenFile), CannotOpenEnglish());
        QCOMPARE(UserText(TUserText::CannotSave), u"Cannot save to this file"_qs);
        // The name is in lower case here and mixed case below, so the lookup must ignore case.
        QVERIFY(SetUserText(u"tfmmain", 10063, u"Kann nicht speichern"_qs));
        QCOMPARE(UserText(TUserText::CannotSave), u"Kann nicht speichern"_qs);
        QCOMPARE(UserText(TUserText::CannotOpenFile), CannotOpenEnglish());
        // An empty text withdraws the translation and brings the English back.
        QVERIFY(SetUserText(u"TfmMain", 10063, QString()));
        QCOMPARE(UserText(TUserText::CannotSave), u"Cannot save to this file"_qs);
    }

    void otherKeysAreNotTaken()
    {
        QVERIFY(!SetUserText(u"TfmMain", 10050, u"x"_qs));
        QVERIFY(!SetUserText(u"TfmAbout", 10049, u"x"_qs));
        QCOMPARE(UserText(TUserText::CannotOpenFile), CannotOpenEnglish());
    }
};

QTEST_GUILESS_MAIN(TestUserTexts)
#include "TestUserTexts.moc"
