// The names the main window works with: what an open dialog's file box asked for, and the
// name Convert proposes.
#include "gui/MainFileNames.h"
#include "gui/MainServices.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Types the text into the file box of the file dialog once it is up and has settled (it
// fills the box with the proposed name while it lists the folder), and accepts it.
void AnswerFileDialog(const QString& typed)
{
    // Allocated on the heap because this function returns before the dialog opens. The timer then
    // fires from the event loop that the modal dialog runs, and that is why callers call this
    // first and open the dialog second.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, typed] {
        // The cast gives null when no modal widget is up yet or when it is another kind of dialog;
        // the timer simply tries again 10 ms later.
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before anything else so that the text is typed once. The deletion is deferred
        // because the timer's own signal is being handled at this moment.
        poll->stop();
        poll->deleteLater();
        // The dialog is the context object: if it goes away within the 200 ms, the function is not
        // called with a dangling pointer.
        QTimer::singleShot(200, dialog, [dialog, typed] {
            // "fileNameEdit" is the object name of the file box in Qt's own dialog. A native
            // system dialog has no such child, so these tests depend on Qt's dialog being used.
            dialog->findChild<QLineEdit*>(u"fileNameEdit"_qs)->setText(typed);
            // Called by name because accept is protected in QFileDialog, and queued so that the
            // dialog closes only after this function has returned.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
    });
    poll->start(10);
}

} // namespace

class TestMainFileNames : public QObject
{
    Q_OBJECT

private slots:
    void typedFileNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        // Relative names are completed with the folder /home/u that the test body passes. The
        // paths are only text here and need not exist.
        QTest::newRow("one name") << u"a.qfx"_qs << QStringList{u"/home/u/a.qfx"_qs};
        QTest::newRow("one name with blanks")
            << u"my statement.qif"_qs << QStringList{u"/home/u/my statement.qif"_qs};
        // Quotes separate several names. An absolute name keeps its own folder, and "../c.qif" is
        // resolved against /home/u to /home/c.qif. Without quotes, as in the row before, blanks
        // belong to the single name.
        QTest::newRow("several, in other folders, one that is not there")
            << u"\"a.qbo\" \"/data/b.ofx\" \"../c.qif\" \"missing.qif\""_qs
            << QStringList{u"/home/u/a.qbo"_qs, u"/data/b.ofx"_qs, u"/home/c.qif"_qs,
                           u"/home/u/missing.qif"_qs};
        // Duplicates are kept, so a file typed twice is returned twice.
        QTest::newRow("the same file twice")
            << u"\"a.qif\" \"a.qif\""_qs << QStringList{u"/home/u/a.qif"_qs, u"/home/u/a.qif"_qs};
        QTest::newRow("nothing") << u"  "_qs << QStringList();
        // An empty pair of quotes yields no name. Completing it would give the folder itself as if
        // it were a file.
        QTest::newRow("empty quotes") << u"\"\" \"a.qif\""_qs << QStringList{u"/home/u/a.qif"_qs};
    }

    void typedFileNames()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QCOMPARE(TypedFileNames(text, u"/home/u"_qs), names);
    }

    // Qt's own dialog drops a typed name that is not there; the open dialog gives it back,
    // so that the window can name it.
    void openDialogGivesBackEveryTypedName()
    {
        QTemporaryDir dir;
        // Two of the three typed names must exist and the third must not, since the missing one is
        // what the test is about.
        for (const QString& name : {u"a.qbo"_qs, u"b.qif"_qs}) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Has to come before OpenFiles, which does not return until the dialog is answered.
        AnswerFileDialog(u"\"a.qbo\" \"missing.qif\" \"b.qif\""_qs);
        const QStringList files = TWindowServices::Desktop({}).OpenFiles(
            nullptr, {.Title = u"Open"_qs,
                      .FileName = dir.filePath(u"a.qbo"_qs),
                      .Filter = u"Statement files (*.qbo *.qif)"_qs,
                      .DefaultSuffix = u"qfx"_qs});
        QStringList expected{dir.filePath(u"a.qbo"_qs), dir.filePath(u"b.qif"_qs),
                             dir.filePath(u"missing.qif"_qs)};
        // Both lists are sorted before the comparison, so the test does not fix the order in which
        // existing and missing names come back.
        QStringList sorted = files;
        sorted.sort();
        expected.sort();
        QCOMPARE(sorted, expected);
    }

    // The extension follows the type chosen in the save dialog; a name that already names an
    // offered type keeps it.
    void nameForFileType_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("result");
        const QString both = u"PDF (*.pdf);;CSV (*.csv)"_qs;
        QTest::newRow("the chosen type's extension")
            << u"/o/a.csv"_qs << u"CSV (*.csv)"_qs << both << u"/o/a.csv"_qs;
        // The type chosen is CSV, but .pdf is among the offered types, so the typed extension wins
        // and ".csv" is not appended. Capitals do not matter, and the name keeps them.
        QTest::newRow("another offered type's extension, in capitals")
            << u"/o/a.PDF"_qs << u"CSV (*.csv)"_qs << both << u"/o/a.PDF"_qs;
        // Here .pdf is not on offer, so it counts as part of the name: the chosen extension is
        // added behind it and X.pdf becomes X.pdf.csv.
        QTest::newRow("a report name for a CSV-only list")
            << u"/o/X.pdf"_qs << u"CSV (*.csv)"_qs << u"CSV (*.csv)"_qs << u"/o/X.pdf.csv"_qs;
        QTest::newRow("a ledger for Beancount")
            << u"/o/ledger"_qs << u"Beancount (*.beancount)"_qs
            << u"PDF (*.pdf);;Beancount (*.beancount)"_qs << u"/o/ledger.beancount"_qs;
        // ".2024" belongs to no offered type. It is kept, and .pdf is appended to it instead of
        // taking its place.
        QTest::newRow("an extension of no type")
            << u"/o/march.2024"_qs << u"PDF (*.pdf)"_qs << both << u"/o/march.2024.pdf"_qs;
    }

    void nameForFileType()
    {
        QFETCH(QString, name);
        QFETCH(QString, chosen);
        QFETCH(QString, offered);
        QFETCH(QString, result);
        QCOMPARE(NameForFileType(name, chosen, offered), result);
    }

    void saveDialogNameFollowsTheChosenType()
    {
        QTemporaryDir dir;
        // Typed without a folder, so the result also shows that the name lands in the folder of
        // the proposed file. The only type is CSV, hence X.pdf.csv as in the table above.
        AnswerFileDialog(u"X.pdf"_qs);
        const QString name = TWindowServices::Desktop({}).SaveFile(
            nullptr, {.Title = u"Save"_qs,
                      .FileName = dir.filePath(u"categories.csv"_qs),
                      .Filter = u"CSV (*.csv)"_qs,
                      .DefaultSuffix = u"csv"_qs});
        QCOMPARE(name, dir.filePath(u"X.pdf.csv"_qs));
    }

    void proposedSaveName_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("lastSave");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("beside the file") << u"/in/jan.qfx"_qs << QString() << u"/in/jan.pdf"_qs;
        // The base name comes from the file shown and the folder from the last save: jan and /out
        // give /out/jan.pdf, while "dec" is not used.
        QTest::newRow("in the folder of the last save")
            << u"/in/jan.qfx"_qs << u"/out/dec.pdf"_qs << u"/out/jan.pdf"_qs;
        QTest::newRow("a name without extension")
            << u"/in/jan"_qs << QString() << u"/in/jan.pdf"_qs;
    }

    void proposedSaveName()
    {
        QFETCH(QString, shown);
        QFETCH(QString, lastSave);
        QFETCH(QString, proposed);
        QCOMPARE(ProposedSaveName(shown, lastSave, u".pdf"_qs), proposed);
    }
};

QTEST_MAIN(TestMainFileNames)
#include "TestMainFileNames.moc"
