#pragma once

#include "gui/MainServices.h"
#include "gui/MainSettings.h"
#include "i18n/Translatable.h"
#include "presentation/ColumnSets.h"

#include <QMainWindow>

class QAction;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class TAccountsTable;
class TListView;
class TParsedFilePresenter;
struct TLoadRequest;
struct TLoadResult;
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
    // Loads commandLineFiles (names, not patterns) at the first idle moment, once the window
    // is shown; with none, that moment opens the load dialog.
    TfmMain(TParsedFilePresenter& presenter, TStorage& settings, const TProductInfo& product,
            TWindowServices services, TMainCommands commands,
            const QStringList& commandLineFiles = {}, QWidget* parent = nullptr);
    ~TfmMain() override;

    const TMainSettings& Settings() const { return FSettings; }
    // The list that the content page (which the window does not show) holds; it decides
    // what Convert writes.
    TColumnSet ContentPage() const;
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
    // The checked rows (or the selected rows) of the list shown, as tab-separated text with a
    // header line.
    void CopyToClipboard();
    void CopyRows();
    void UndoLastLoad();
    void CheckForUpdates();

    void Translate(quint16 iKey, const QString& value) override;
    QString GetTranslateSectionName() const override;
    // Every text of the window from the texts in force, and the lists' column headers.
    void PostTranslate() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateTopBar(QWidget* parent);
    QWidget* CreateContentsPage();
    QWidget* CreateSourcePage();
    QWidget* CreateSettingsPage();
    QWidget* CreateAccountsPage();
    void AddDayFields(QWidget* parent, QHBoxLayout* row);
    void ShowChosenDays();
    static void MarkDayField(QLineEdit* field, bool wrong);
    // False, and the user told, when the list has no checked row to convert.
    bool SaysWhenNothingIsChecked(TColumnSet set);
    void CreateHiddenContentPages();
    void CreateMenus();
    void AddPageKeys();
    QAction* AddAction(QMenu* menu, const QString& name, void (TfmMain::*command)());
    void AttachPresenter();
    void RememberFirstRun();
    void ApplySettings();
    void PlaceWindow();

    // Every load command ends here: the files on top of what the lists hold.
    void LoadFiles(const QStringList& files);
    TLoadRequest LoadRequest();
    void SayLoad(const TLoadResult& result);
    void FitFilledLists();
    int TransactionsHeld() const;
    void ListLoadedFiles();
    void RemoveLoadedFile(quint32 load);
    void UpdateContentPages();
    void LoadsChanged();
    void UpdateSelectAll();
    // The formats of the settings, where valid, come into force.
    void ApplyChosenFormats();
    void PageChanged();
    void ShowContentPage(int page);
    TListView* ShownList() const;
    void FirstIdle();
    void NotAvailable();
    // A web page in the browser; the user is told when none could be started.
    void OpenPage(const QString& address);

    TParsedFilePresenter& FPresenter;
    TStorage& FStorage;
    TProductInfo FProduct;
    TWindowServices FServices;
    TMainCommands FCommands;
    TMainSettings FSettings;

    QStringList FCommandLineFiles;
    bool FFirstTime = false;
    bool FCloseAfterLoad = false;
    // When the file being loaded started, for the beep after a long load.
    quint32 FFileStarted = 0;

    QLineEdit* edFileName = nullptr;
    QPushButton* btReadFile = nullptr;
    QTabWidget* pcMain = nullptr;
    QStackedWidget* stLists = nullptr;
    TListView* lvImport = nullptr;
    QCheckBox* ckSelectAll = nullptr;
    QPushButton* btPrint = nullptr;
    TSourceView* meFileSource = nullptr;
    QCheckBox* ckOpenAfterSave = nullptr;
    QComboBox* cbQIFDateFormat = nullptr;
    QCheckBox* ckQifDateWholeFile = nullptr;
    QCheckBox* ckSplitAmounts = nullptr;
    QCheckBox* ckSkipDuplicates = nullptr;
    TAccountsTable* lvAccounts = nullptr;
    QLineEdit* edFirstDay = nullptr;
    QLineEdit* edLastDay = nullptr;
    QLabel* laDayProblem = nullptr;
    QTabWidget* pcContents = nullptr;
    TListView* lvCategories = nullptr;
    TListView* lvMemorized = nullptr;
    QLabel* laStatus = nullptr;
    QAction* UndoLastLoad1 = nullptr;
    QMenu* mnLoadedFiles = nullptr;
    TWheelForwarder* FWheel = nullptr;
};
