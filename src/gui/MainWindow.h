#pragma once

#include "gui/MainServices.h"
#include "gui/MainSettings.h"
#include "i18n/Translatable.h"

#include <QMainWindow>

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class TListView;
class TParsedFilePresenter;
class TSourceView;
class TStorage;
class TWheelForwarder;

// The program's main window: the file-name box and Browse at the top, the transactions
// table, the source text of the last file and the settings on three pages, the menus and
// the status bar. It owns no data: the presenter loads files into its lists, and the
// window turns the user's commands into presenter calls. Settings are read when it is
// created and written when it closes.
class TfmMain : public QMainWindow, public ITranslatable
{
    Q_OBJECT

public:
    // What the content page (which the window does not show) holds; it decides what Convert
    // writes.
    enum class TContentPage { Transactions, Categories, Memorized };

    // Loads commandLineFiles (names, not patterns) before the window is first shown; with
    // none, the first idle moment opens the load dialog.
    TfmMain(TParsedFilePresenter& presenter, TStorage& settings, const TProductInfo& product,
            TWindowServices services, TMainCommands commands,
            const QStringList& commandLineFiles = {}, QWidget* parent = nullptr);
    ~TfmMain() override;

    const TMainSettings& Settings() const { return FSettings; }
    TContentPage ContentPage() const;
    bool FirstTime() const { return FFirstTime; }
    // True while a load command runs (its file dialog aside).
    bool IsLoading() const;

    // The commands, as the buttons and menus run them.
    void BrowseAndLoad();
    void LoadTypedFile();
    void LoadDroppedFiles(const QStringList& files);
    void Convert();
    void Print();
    void SelectAll(bool checked);
    void CopyToClipboard();
    void UndoLastLoad();
    void CheckForUpdates();
    void EditTranslation();
    void SubmitTranslation();
    // The language items of the Language menu, built afresh each time it opens.
    void mnLanguageClick();
    // Switches every window to code and stores it; nothing when it is the language in force.
    void ChooseLanguage(const QString& code);

    void Translate(quint16 iKey, const QString& value) override;
    QString GetTranslateSectionName() const override;
    // Every text of the window from the texts in force, and the lists' column headers.
    void PostTranslate() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateTopBar(QWidget* parent);
    QWidget* CreateContentsPage();
    QWidget* CreateSourcePage();
    QWidget* CreateSettingsPage();
    void CreateHiddenContentPages();
    void CreateMenus();
    QAction* AddAction(QMenu* menu, const QString& name, const QString& text,
                       void (TfmMain::*command)());
    void AttachPresenter();
    void RememberFirstRun();
    void ApplySettings();
    void PlaceWindow();

    void LoadFromCommandLine(const QStringList& files);
    void RunLoadCommand(const std::function<void()>& load);
    // Loads one file on top of the lists; False when it did not exist.
    bool LoadFile(const QString& fileName);
    void UpdateContentPages();
    void UpdateUndo();
    // Takes the valid formats into force; True when one changed.
    bool TakeValidFormats();
    void PassFormatsToPresenter();
    // Writes what Convert writes for the page: CSV, or for transactions the report (CSV when
    // the name ends in ".csv"); True when the file was written.
    bool WriteConverted(TContentPage page, const QString& fileName);
    void PageChanged();
    void FirstIdle();
    void NotAvailable();

    TParsedFilePresenter& FPresenter;
    TStorage& FStorage;
    TProductInfo FProduct;
    TWindowServices FServices;
    TMainCommands FCommands;
    TMainSettings FSettings;

    bool FFirstTime = false;
    bool FLoading = false;
    bool FCloseAfterLoad = false;
    QString CurrentCurrencyFormat;
    QString CurrentSharesFormat;
    QString CurrentDateFormat;

    QLineEdit* edFileName = nullptr;
    QPushButton* btReadFile = nullptr;
    QTabWidget* pcMain = nullptr;
    TListView* lvImport = nullptr;
    QCheckBox* ckSelectAll = nullptr;
    TSourceView* meFileSource = nullptr;
    QCheckBox* ckOpenAfterSave = nullptr;
    QCheckBox* ckQifDateWholeFile = nullptr;
    QCheckBox* ckSplitAmounts = nullptr;
    QTabWidget* pcContents = nullptr;
    TListView* lvCategories = nullptr;
    TListView* lvMemorized = nullptr;
    QLabel* laStatus = nullptr;
    QAction* UndoLastLoad1 = nullptr;
    QMenu* mnLanguage = nullptr;
    QAction* Submitselectedtranslation1 = nullptr;
    TWheelForwarder* FWheel = nullptr;
};
