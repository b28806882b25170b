// The translation editor: create and edit modes, the grid, saving into the user's folder,
// the fallback save dialog and the upload after saving.
#include "gui/SelfTranslate.h"

#include "i18n/CorvaneTranslator.h"
#include "platform/MessageBoxSink.h"

#include "support/FileBytes.h"
#include "support/PlainLabels.h"
#include "support/LocalHttpServer.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One message box as the sink received it, kept so that a test can check the wording, the buttons
// and the icon.
struct TMessage
{
    QString Text;
    int Flags = 0;
};

} // namespace

class TestSelfTranslate : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> FRoot;
    std::unique_ptr<TCorvaneTranslator> FTranslator;
    // Message boxes in the order they were shown; the tests rely on that order when they index it.
    QList<TMessage> FMessages;
    // The answer to a Yes / No question, which the editor asks after saving to offer the upload.
    // With No as the default, a test that merely saves sends nothing.
    int FAnswer = IDNO;
    // The answer to Save / Discard / Cancel.
    int FCloseAnswer = IDCANCEL;
    // One entry for each save dialog asked for, as title, a bar and the proposed path.
    QStringList FSaveDialogs;
    // The path the save dialog returns; empty means that the user cancelled it.
    QString FSaveDialogAnswer;
    // A local address, so a test that starts no server of its own cannot reach beyond this
    // machine.
    QString FUrlHome = u"http://127.0.0.1:9/"_qs;

    QString UserFolder() const { return FRoot->filePath(u"user/"_qs); }

    // Builds an editor on the current FTranslator and FUrlHome, so a test that changes either does
    // so first. FSaveDialogAnswer is read when the dialog is asked for and may change between two
    // saves.
    std::unique_ptr<TfmSelfTranslate> Editor()
    {
        TSelfTranslateContext context{
            u"Ravelle"_qs, u"1.0.0"_qs, FUrlHome,
            [this](QWidget*, const QString& title, const QString& proposed) {
                FSaveDialogs << title + u'|' + proposed;
                return FSaveDialogAnswer;
            }};
        return std::make_unique<TfmSelfTranslate>(*FTranslator, context);
    }

    // Picks a language by its code, not its displayed name. Setting the index from code does not
    // emit activated, the signal for a choice made by the user, so it is emitted by hand.
    static void Choose(TfmSelfTranslate& editor, const char* list, const QString& code)
    {
        auto* cb = editor.findChild<QComboBox*>(QString::fromLatin1(list));
        const int index = cb->findData(code);
        QVERIFY2(index >= 0, qPrintable(code));
        cb->setCurrentIndex(index);
        emit cb->activated(index);
    }

    static QTableWidget* Grid(TfmSelfTranslate& editor)
    {
        return editor.findChild<QTableWidget*>(u"listTranslation"_qs);
    }

    // The row whose translation column reads text; -1 when none does.
    static int RowOf(QTableWidget* grid, const QString& text)
    {
        // Compares the whole text and stops at the first match, so a text that occurs twice yields
        // its upper row.
        for (int row = 0; row < grid->rowCount(); ++row) {
            if (grid->item(row, 1)->text() == text)
                return row;
        }
        return -1;
    }

    static void Click(TfmSelfTranslate& editor, const QString& button)
    {
        QTest::mouseClick(editor.findChild<QPushButton*>(button), Qt::LeftButton);
    }

private slots:
    void init()
    {
        FRoot = std::make_unique<QTemporaryDir>();
        QDir().mkpath(FRoot->filePath(u"program"_qs));
        QDir().mkpath(UserFolder());
        // The program folder is empty and the locale is fixed to C, so the languages come from the
        // built-in ones whatever the machine is set to.
        FTranslator = std::make_unique<TCorvaneTranslator>(
            u"Ravelle"_qs, FRoot->filePath(u"program"_qs), QLocale::c());
        // Files saved here take the place of the built-in language of the same code, which the
        // tests see as a change of type from tlftResource to tlftFile.
        FTranslator->AddPathFirst(UserFolder());
        // The editor's own texts are therefore expected in German in the tests below.
        FTranslator->SetLanguage(u"de"_qs);
        FMessages.clear();
        FSaveDialogs.clear();
        FSaveDialogAnswer.clear();
        FAnswer = IDNO;
        SetMessageBoxSink([this](const QString& text, int flags, const QString&) {
            FMessages.append({text, flags});
            // The mask leaves the button type and drops icon bits, so a Yes / No question is
            // recognised whatever icon it carries. Other boxes are answered with OK.
            switch (flags & MB_TYPEMASK) {
            case MB_YESNO:
                return FAnswer;
            case MB_YESNOCANCEL:
                return FCloseAnswer;
            default:
                return IDOK;
            }
        });
    }

    void cleanup() { SetMessageBoxSink({}); }

    // Escape (or the close box) with edits that are not saved asks: Save saves and closes,
    // Discard closes, Cancel keeps the editor open with the edits.
    void unsavedEditsAreNotThrownAway_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("saved");
        QTest::newRow("save") << IDYES << true << true;
        QTest::newRow("discard") << IDNO << true << false;
        QTest::newRow("cancel") << IDCANCEL << false << false;
    }

    // Makes one edit in a new de-at translation, presses Escape, and checks three things for each
    // answer: the question, whether the window is still up, and whether the file exists.
    void unsavedEditsAreNotThrownAway()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(bool, saved);
        FCloseAnswer = answer;
        auto editor = Editor();
        Choose(*editor, "cbExistingLanguageLocale", u"de"_qs);
        Choose(*editor, "cbLanguageLocale", u"de-at"_qs);
        QTableWidget* grid = Grid(*editor);
        // The row is found by its present translation; after this edit it answers to the new text
        // instead.
        grid->item(RowOf(grid, u"Durchsuchen"_qs), 1)->setText(u"Suchen"_qs);
        // The editor must be shown first, otherwise it would count as closed in every row.
        editor->show();
        QTest::keyClick(editor.get(), Qt::Key_Escape);
        // Saving goes on to ask about the upload, so the Save row can record more than one
        // message; the question about the edits is the first.
        QCOMPARE(FMessages.size() >= 1, true);
        QCOMPARE(FMessages[0].Flags & MB_TYPEMASK, MB_YESNOCANCEL);
        QCOMPARE(editor->isVisible(), !closes);
        QCOMPARE(QFile::exists(UserFolder() + u"de-at.lng"_qs), saved);
        if (!closes)
            QCOMPARE(grid->item(RowOf(grid, u"Suchen"_qs), 1)->text(), u"Suchen"_qs);
    }

    // Without a country in the locale (C.UTF-8) the target list still chooses a language,
    // and Save writes it into the user's folder instead of asking for a file again and again.
    void everyLanguageOfferedWithoutALocale()
    {
        auto editor = Editor();
        auto* target = editor->findChild<QComboBox*>(u"cbLanguageLocale"_qs);
        QVERIFY(target->count() > 100);
        QVERIFY(target->currentIndex() >= 0);
        Choose(*editor, "cbExistingLanguageLocale", u"de"_qs);
        Click(*editor, u"btSave"_qs);
        QVERIFY(FSaveDialogs.isEmpty());
        // The combo box keeps the language code as item data, and that code is the file's base
        // name.
        QVERIFY(QFile::exists(UserFolder() + target->currentData().toString() + u".lng"_qs));
    }

    // Follows a new translation from start to finish: the grid opens with the reference text in
    // both columns, one text is changed, and the saved file has to be found by the translator as a
    // language of its own.
    void createModeStartsFromTheReference()
    {
        auto editor = Editor();
        Choose(*editor, "cbExistingLanguageLocale", u"de"_qs);
        Choose(*editor, "cbLanguageLocale", u"de-at"_qs);
        QTableWidget* grid = Grid(*editor);
        QStringList german;
        QVERIFY(FTranslator->GetLanguageFile(u"de"_qs, german));
        // The grid has one row for each line of the language file, section headers included.
        QCOMPARE(grid->rowCount(), german.size());

        const int browse = RowOf(grid, u"Durchsuchen"_qs);
        QVERIFY(browse >= 0);
        QCOMPARE(grid->item(browse, 0)->text(), u"Durchsuchen"_qs);
        // Column 0 shows the reference and column 1 takes the translation.
        QVERIFY(grid->item(browse, 1)->flags() & Qt::ItemIsEditable);
        QCOMPARE(grid->item(0, 0)->text(), u"[TfmMain]"_qs);
        // A section header has to reach the file unchanged, so its translation cell is locked.
        QVERIFY(!(grid->item(0, 1)->flags() & Qt::ItemIsEditable));
        QVERIFY(grid->item(RowOf(grid, u"Tamberlin"_qs), 1)->flags() & Qt::ItemIsEditable);

        grid->item(browse, 1)->setText(u"Auswählen"_qs);
        Click(*editor, u"btSave"_qs);
        QCOMPARE(editor->result(), int(QDialog::Accepted));
        QCOMPARE(editor->SavedLanguage(), u"de-at"_qs);
        const QByteArray saved = FileBytes(UserFolder() + u"de-at.lng"_qs);
        // The file starts with the UTF-8 byte-order mark and has CRLF line ends. The grid shows a
        // text without its number, so saving has to put 10003= back in front; the two bytes C3 A4
        // are the letter ä.
        QVERIFY(saved.startsWith("\xEF\xBB\xBF[TfmMain]\r\n10003=Ausw\xC3\xA4hlen\r\n"));
        QCOMPARE(int(FTranslator->GetTranslationType(u"de-at"_qs)),
                 int(TTranlationLanguageFileType::tlftFile));
        // The one message is the upload question, which FAnswer declines.
        QCOMPARE(FMessages.size(), 1);
        QCOMPARE(FMessages[0].Flags & MB_TYPEMASK, MB_YESNO);
    }

    void editModeOnABuiltInLanguageWritesAFile()
    {
        // Confirms the starting point: without it, finding a file at the end would not prove that
        // saving made one.
        QCOMPARE(int(FTranslator->GetTranslationType(u"fr"_qs)),
                 int(TTranlationLanguageFileType::tlftResource));
        auto editor = Editor();
        editor->ChooseEditMode();
        Choose(*editor, "cbExistingLanguageLocale", u"fr"_qs);
        // In edit mode the translation column opens with the language's own texts.
        QVERIFY(RowOf(Grid(*editor), u"Parcourir"_qs) >= 0);
        // Nothing was edited, yet Save still writes the file.
        Click(*editor, u"btSave"_qs);
        QCOMPARE(editor->SavedLanguage(), u"fr"_qs);
        QCOMPARE(int(FTranslator->GetTranslationType(u"fr"_qs)),
                 int(TTranlationLanguageFileType::tlftFile));
    }

    // Changing the source language reloads the grid, which would wipe out work in progress; after
    // the first edit the texts must therefore stay.
    void anEditKeepsTheGridWhenTheLanguageChanges()
    {
        auto editor = Editor();
        Choose(*editor, "cbExistingLanguageLocale", u"de"_qs);
        QTableWidget* grid = Grid(*editor);
        // The row number is remembered because the German text can no longer be searched for once
        // it is overwritten.
        const int browse = RowOf(grid, u"Durchsuchen"_qs);
        grid->item(browse, 1)->setText(u"Öffnen"_qs);
        Choose(*editor, "cbExistingLanguageLocale", u"fr"_qs);
        QCOMPARE(grid->item(browse, 1)->text(), u"Öffnen"_qs);
        // Not one French text was loaded, so the whole grid was kept and not just the edited cell.
        QCOMPARE(RowOf(grid, u"Parcourir"_qs), -1);
    }

    void aFolderThatCannotBeWrittenOffersTheSaveDialog()
    {
        // Replaces the translator from init before the editor is made, because the editor holds a
        // reference to it.
        FTranslator = std::make_unique<TCorvaneTranslator>(
            u"Ravelle"_qs, FRoot->filePath(u"program"_qs), QLocale::c());
        // This folder is never created, so opening de.lng in it for writing fails.
        FTranslator->AddPathFirst(FRoot->filePath(u"missing/"_qs));
        FTranslator->SetLanguage(u"de"_qs);
        auto editor = Editor();
        editor->ChooseEditMode();
        Choose(*editor, "cbExistingLanguageLocale", u"de"_qs);

        Click(*editor, u"btSave"_qs);
        QCOMPARE(FMessages.size(), 1);
        QCOMPARE(FMessages[0].Flags, MB_OK | MB_ICONERROR);
        QVERIFY(
            FMessages[0].Text.startsWith(u"Die Sprachdatei konnte nicht gespeichert werden"_qs));
        // The dialog proposes the very path that could not be written, so the user sees the
        // intended file name.
        QCOMPARE(FSaveDialogs,
                 QStringList{u"Sprachdatei speichern|"_qs + FRoot->filePath(u"missing/de.lng"_qs)});
        // The empty answer cancels the save dialog: nothing is accepted and no language is
        // reported as saved.
        QCOMPARE(editor->result(), int(QDialog::Rejected));
        QVERIFY(editor->SavedLanguage().isEmpty());

        // The same editor is used again, which shows that a failed save leaves it ready for
        // another try.
        FSaveDialogAnswer = FRoot->filePath(u"chosen.lng"_qs);
        Click(*editor, u"btSave"_qs);
        QCOMPARE(editor->result(), int(QDialog::Accepted));
        QVERIFY(FileBytes(FSaveDialogAnswer).startsWith("\xEF\xBB\xBF[TfmMain]\r\n"));
    }

    void savedFileIsSentOnYes()
    {
        TLocalHttpServer server;
        server.Serve("/ravelle/lib/translate.php", {200, "Danke!"});
        // The home address ends in a slash and the editor appends lib/translate.php, which gives
        // the path served above.
        FUrlHome = server.Url(u"/ravelle/"_qs);
        FAnswer = IDYES;
        auto editor = Editor();
        editor->ChooseEditMode();
        Choose(*editor, "cbExistingLanguageLocale", u"de"_qs);
        Click(*editor, u"btSave"_qs);

        QCOMPARE(server.Requests().size(), 1);
        const auto& request = server.Requests().first();
        QCOMPARE(request.Method, QByteArray("POST"));
        // In a multipart form an empty line separates a part's header from its value, hence the
        // two line ends before de.
        QVERIFY(request.Body.contains("name=\"language\"\r\n\r\nde\r\n"));
        QVERIFY(request.Body.contains("filename=\"de.lng\""));
        // The first message is the question answered with Yes, the second passes on the server's
        // reply.
        QCOMPARE(FMessages.size(), 2);
        QCOMPARE(FMessages[1].Text, u"Antwort des Servers:\r\nDanke!"_qs);
        QCOMPARE(FMessages[1].Flags, MB_OK | MB_ICONINFORMATION);
    }

    void sendingToAClosedPortTellsTheUser()
    {
        // Listening without a port number lets the system pick a free one. Closing the socket
        // again leaves a port where nobody answers, so the connection is refused quickly.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString home = u"http://127.0.0.1:%1/"_qs.arg(closed.serverPort());
        closed.close();
        const QString fileName = UserFolder() + u"de.lng"_qs;
        WriteFileBytes(fileName, "[TfmMain]\r\n10003=x\r\n");

        // Called without an editor, so the file is written by hand above. The result false tells
        // the caller that nothing was sent.
        QVERIFY(!TfmSelfTranslate::SendLanguageFile(u"de"_qs, fileName, u"Ravelle"_qs, u"1.0.0"_qs,
                                                    home));
        QCOMPARE(FMessages.size(), 1);
        QCOMPARE(
            FMessages[0].Text,
            u"Unable to send the file.\nPlease send us the file by email (support@tamberlin.example)"_qs);
        QCOMPARE(FMessages[0].Flags, MB_OK | MB_ICONINFORMATION);
    }

    void textsFollowTheLanguage()
    {
        auto editor = Editor();
        QCOMPARE(editor->windowTitle(), u"Selbst übersetzen! (Vielen Dank im Voraus!)"_qs);
        QCOMPARE(Grid(*editor)->horizontalHeaderItem(1)->text(), u"Übersetzung"_qs);
        QVERIFY(LabelsArePlain(*editor));
        // The open editor takes over the new language without being built again. The ampersand
        // marks the button's shortcut letter.
        FTranslator->SetLanguage(u"en"_qs);
        QCOMPARE(editor->findChild<QPushButton*>(u"btSave"_qs)->text(), u"&Save"_qs);
    }
};

QTEST_MAIN(TestSelfTranslate)
#include "TestSelfTranslate.moc"
