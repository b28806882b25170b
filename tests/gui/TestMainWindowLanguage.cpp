// The main window in the user's language: the stored language at creation, a switch from the
// Language menu that re-titles every open window, the menu's items and the translation editor.
#include "gui/ImportLoading.h"
#include "gui/LanguageMenu.h"
#include "gui/ListView.h"
#include "gui/MainWindow.h"
#include "gui/SelfUpdateDialog.h"
#include "i18n/CorvaneTranslator.h"
#include "platform/MessageBoxSink.h"
#include "presentation/FilePresenter.h"
#include "settings/SettingsKeys.h"
#include "settings/Storage.h"

#include "support/FileBytes.h"
#include "support/PlainLabels.h"
#include "support/QuietWindow.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Builds the main window on a throwaway settings file and checks how its texts follow the chosen
// language. Each test writes the language key before calling Window(), because the window takes
// its language from storage at creation. It then reads captions back by object name and compares
// them with literal translations. The translator is shared by the whole process and init() does
// not reset it, so a language set by one test is still in force when the next begins.
class TestMainWindowLanguage : public QObject
{
    Q_OBJECT

private:
    // Held until the next init() replaces it, so the storage freed in cleanup() goes before the
    // folder its file lives in.
    std::unique_ptr<QTemporaryDir> FFolder;
    std::unique_ptr<TStorage> FStorage;
    std::unique_ptr<TParsedFilePresenter> FPresenter;
    QStringList FEditedLanguages;
    QString FEditorResult;

    std::unique_ptr<TfmMain> Window()
    {
        TWindowServices services = QuietWindowServices();
        // Replaces the editor dialog: records the language it was opened for and answers at once,
        // so no test waits for input.
        services.EditTranslation = [this](QWidget*, const QString& language) {
            FEditedLanguages.append(language);
            return FEditorResult.isEmpty() ? language : FEditorResult;
        };
        TProductInfo product;
        product.Version = u"1.2.3"_qs;
        return std::make_unique<TfmMain>(*FPresenter, *FStorage, product, services,
                                         QuietMainCommands());
    }

    template <typename T>
    static QString Text(TfmMain& window, const QString& name)
    {
        T* found = window.findChild<T*>(name);
        // Ends the whole run with the missing name. QVERIFY cannot be used here because it returns
        // from the function without a value, and this one returns a QString.
        if (!found)
            qFatal("no control %s", qPrintable(name));
        // QMenu has title() where the other controls have text(); the discarded branch is not
        // instantiated, so one template serves both.
        if constexpr (std::is_same_v<T, QMenu>)
            return found->title();
        else
            return found->text();
    }

    static QString Header(TfmMain& window, int column)
    {
        return window.findChild<TListView*>(u"lvImport"_qs)
            ->model()
            ->headerData(column, Qt::Horizontal)
            .toString();
    }

    static QList<QAction*> LanguageItems(TfmMain& window)
    {
        auto* menu = window.findChild<QMenu*>(u"mnLanguage"_qs);
        // Raises the signal by hand so the menu refreshes as if opened, without showing a popup.
        // Tests also call this helper just for that refresh.
        emit menu->aboutToShow();
        QList<QAction*> items;
        for (QAction* item : menu->actions()) {
            // An action without the property yields an invalid QVariant, which leaves out
            // separators and commands that are not languages.
            if (item->property("languageCode").isValid())
                items << item;
        }
        return items;
    }

    static QAction* Item(TfmMain& window, const QString& name)
    {
        return window.findChild<QAction*>(name);
    }

private slots:
    void init()
    {
        FFolder = std::make_unique<QTemporaryDir>();
        FStorage = std::make_unique<TStorage>();
        FStorage->AssignFile(FFolder->filePath(u"Ravelle.ini"_qs));
        FPresenter = std::make_unique<TParsedFilePresenter>();
        FEditedLanguages.clear();
        FEditorResult.clear();
    }

    void cleanup()
    {
        FPresenter.reset();
        FStorage.reset();
    }

    // First: the window texts are process-wide, so later switches would leave theirs.
    void storedLanguageWithoutTextKeepsEnglish()
    {
        // The translator reports "zz" as its language although the captions stay English, and
        // since no item carries that code, none may be checked, not even English.
        FStorage->WriteString(SettingsKey::Language, u"zz"_qs);
        auto window = Window();
        QCOMPARE(GetTranslator().Language(), u"zz"_qs);
        QCOMPARE(Text<QPushButton>(*window, u"btReadFile"_qs), u"Browse"_qs);
        QCOMPARE(Text<QMenu>(*window, u"mnFile"_qs), u"&File"_qs);
        QCOMPARE(Header(*window, 1), u"Date"_qs);
        for (QAction* item : LanguageItems(*window))
            QVERIFY2(!item->isChecked(), qPrintable(item->text()));
    }

    void switchRetitlesEveryOpenWindow()
    {
        FStorage->WriteString(SettingsKey::Language, u"default"_qs);
        auto window = Window();
        // Created before the switch and never touched afterwards, so its new title can only come
        // from the switch reaching every open window.
        TfmSelfUpdate update;
        QCOMPARE(update.windowTitle(), u"Auto Update"_qs);

        const QList<QAction*> items = LanguageItems(*window);
        QAction* german = nullptr;
        for (QAction* item : items) {
            if (item->property("languageCode") == u"de"_qs)
                german = item;
        }
        QVERIFY(german);
        QCOMPARE(german->text(), u"de - Deutsch"_qs);
        german->trigger();

        QCOMPARE(GetTranslator().Language(), u"de"_qs);
        QCOMPARE(FStorage->ReadString(SettingsKey::Language, QString()), u"de"_qs);
        QCOMPARE(Text<QPushButton>(*window, u"btReadFile"_qs), u"Durchsuchen"_qs);
        QCOMPARE(Text<QPushButton>(*window, u"btPrint"_qs), u"Dr&ucken"_qs);
        QCOMPARE(Text<QPushButton>(*window, u"btSave"_qs), u"In &PDF umwandeln"_qs);
        QCOMPARE(Text<QMenu>(*window, u"mnFile"_qs), u"&Datei"_qs);
        QCOMPARE(Item(*window, u"mnExit"_qs)->text(), u"&Beenden"_qs);
        QCOMPARE(Header(*window, 1), u"Datum"_qs);
        QCOMPARE(update.windowTitle(), u"Automatische Aktualisierung"_qs);
        QVERIFY(LabelsArePlain(*window));
        QVERIFY(LabelsArePlain(update));

        // A second switch, now from German, shows that captions are replaced from any language and
        // not only from the English originals.
        window->findChild<TLanguageMenu*>(u"mnLanguage"_qs)->ChooseLanguage(u"ru"_qs);
        QCOMPARE(Text<QPushButton>(*window, u"btReadFile"_qs), u"Обзор"_qs);
        QCOMPARE(Header(*window, 1), u"Дата"_qs);
        QCOMPARE(update.windowTitle(), u"Автоматическое обновление"_qs);
    }

    void languageMenu()
    {
        FStorage->WriteString(SettingsKey::Language, u"fr"_qs);
        auto window = Window();
        QList<QAction*> items = LanguageItems(*window);
        QCOMPARE(items.size(), 10);
        QStringList checked;
        for (QAction* item : items) {
            if (item->isChecked())
                checked << item->property("languageCode").toString();
        }
        QCOMPARE(checked, QStringList{u"fr"_qs});
        // Opening the menu again must rebuild or reuse its items; appending would give 20 here.
        QCOMPARE(LanguageItems(*window).size(), 10);
        QVERIFY(!Item(*window, u"Submitselectedtranslation1"_qs)->isEnabled());

        // Choosing the language in force stores nothing.
        FStorage->DeleteValue(SettingsKey::Language);
        // French is already in force. With the stored value deleted first, any write by
        // ChooseLanguage would make the key reappear.
        window->findChild<TLanguageMenu*>(u"mnLanguage"_qs)->ChooseLanguage(u"fr"_qs);
        QVERIFY(!FStorage->ValueStored(SettingsKey::Language));

        // A file of the user's own makes the language submittable.
        const QString own = GetTranslator().GetPathToWrite() + u"fr.lng"_qs;
        // This goes to the translator's own write folder, not the temporary one, so it is not
        // cleared away with FFolder.
        WriteFileBytes(own, "[TfmMain]\r\n10003=Chercher\r\n");
        // Called only to refresh the menu after the file appears; the returned list is not needed.
        LanguageItems(*window);
        // Kept in a variable so the file is removed before the check: a failing QVERIFY returns at
        // once and would leave the file to affect later tests.
        const bool enabled = Item(*window, u"Submitselectedtranslation1"_qs)->isEnabled();
        QFile::remove(own);
        QVERIFY(enabled);
    }

    void loadingDialogSpeaksTheLanguage()
    {
        FStorage->WriteString(SettingsKey::Language, u"de"_qs);
        auto window = Window();
        // A hand-driven clock: loading starts at 1000 and progress is reported at 1600, by which
        // time the dialog must exist, with no real waiting.
        quint32 now = 1000;
        TfmImportLoading::SetClock([&now] { return now; });
        TfmImportLoading::Loading(TLoadMode::Start, 0);
        now += 600;
        TfmImportLoading::Loading(TLoadMode::Progress, 42);
        TfmImportLoading* dialog = TfmImportLoading::Current();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), u"Datei wird geladen..."_qs);
        QCOMPARE(dialog->findChild<QPushButton*>(u"btCancel"_qs)->text(), u"Abbrechen"_qs);
        QCOMPARE(dialog->findChild<QLabel*>(u"laProgress"_qs)->text(), u"Bisher geladen: 42"_qs);
        QVERIFY(LabelsArePlain(*dialog));
        TfmImportLoading::Loading(TLoadMode::End, 0);
        // The clock lambda refers to the local variable now, so it is replaced before that
        // variable goes out of scope.
        TfmImportLoading::SetClock({});
    }

    void editorSwitchesToTheLanguageItSaved()
    {
        FStorage->WriteString(SettingsKey::Language, u"de"_qs);
        auto window = Window();
        // The editor is opened for German but reports Polish as saved, so the two languages can be
        // told apart below.
        FEditorResult = u"pl"_qs;
        Item(*window, u"mnAddEditTranslation"_qs)->trigger();
        QCOMPARE(FEditedLanguages, QStringList{u"de"_qs});
        QCOMPARE(GetTranslator().Language(), u"pl"_qs);
        QCOMPARE(Text<QPushButton>(*window, u"btReadFile"_qs), u"Przeglądaj"_qs);
        // Unlike a choice from the menu, the switch after editing changes only the running
        // program; the stored language stays German.
        QCOMPARE(FStorage->ReadString(SettingsKey::Language, QString()), u"de"_qs);
    }
};

QTEST_MAIN(TestMainWindowLanguage)
#include "TestMainWindowLanguage.moc"
