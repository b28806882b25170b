#include "gui/MainWindow.h"

#include "gui/About.h"
#include "gui/AccountsTable.h"
#include "gui/ImportLoading.h"
#include "gui/LanguageMenu.h"
#include "gui/LinkLabel.h"
#include "gui/LoadStatus.h"
#include "gui/ListView.h"
#include "gui/MainFileNames.h"
#include "gui/PlainText.h"
#include "gui/SelfTranslate.h"
#include "gui/SourceView.h"
#include "gui/WheelForwarder.h"
#include "gui/WindowTexts.h"
#include "presentation/IsoDay.h"
#include "i18n/CorvaneTranslator.h"
#include "i18n/StoredLanguage.h"
#include "platform/Clock.h"
#include "platform/SystemUtils.h"
#include "platform/UserTexts.h"
#include "presentation/FilePresenter.h"
#include "presentation/ParsedTransactionColumnNames.h"
#include "recognize/DateHelper.h"
#include "output/Export.h"
#include "report/ReportOutput.h"
#include "settings/SettingsKeys.h"
#include "settings/Storage.h"
#include "update/InstallReport.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The client area at design size.
constexpr QSize DesignSize(608, 354);
// A load that takes longer is followed by a beep, for a user who turned to other work.
constexpr quint32 LongLoadMilliseconds = 60'000;

template <typename TWidget>
TWidget* Named(TWidget* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// A page of the page control that one widget fills.
QWidget* FilledPage(const QString& name, QWidget* content)
{
    auto* page = Named(new QWidget, name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(content);
    return page;
}

TListView* CreateListView(const QString& name, TItemListModel* model, QWidget* parent)
{
    auto* view = Named(new TListView(parent), name);
    view->SetListModel(model);
    return view;
}

// Buttons and check boxes, labels, group boxes, menus and menu items each name their text
// differently.
void SetCaption(QObject* control, const QString& text)
{
    Q_ASSERT(control);
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(text);
    else if (auto* menu = qobject_cast<QMenu*>(control))
        menu->setTitle(text);
    else if (auto* item = qobject_cast<QAction*>(control))
        item->setText(text);
}

// The rows that Select All ticks and clears. While repeats are left out it leaves them
// alone: ticking every row would bring them back into the next Convert. Each can still be
// ticked by itself.
TItemListModel::TRowFilter SelectAllGoverns(TColumnSet page, bool skipRepeats)
{
    if (page != TColumnSet::Transactions || !skipRepeats)
        return {};
    return [](const TListItem& item) { return !IsRepeat(item.Repeat()); };
}

} // namespace

TfmMain::TfmMain(TParsedFilePresenter& presenter, TStorage& settings, const TProductInfo& product,
                 TWindowServices services, TMainCommands commands,
                 const QStringList& commandLineFiles, QWidget* parent)
    : QMainWindow(parent),
      FPresenter(presenter),
      FStorage(settings),
      FProduct(product),
      FServices(std::move(services)),
      FCommands(std::move(commands))
{
    setObjectName(u"fmMain"_qs);
    setWindowTitle(u"Ravelle ("_qs + FProduct.Version + u')');
    SetTranslatorAppName(u"Ravelle"_qs);
    setAcceptDrops(true);
    FWheel = new TWheelForwarder(this);

    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(6, 6, 6, 0);
    CreateTopBar(client);
    pcMain = Named(new QTabWidget(client), u"pcMain"_qs);
    pcMain->addTab(CreateContentsPage(), QString());
    pcMain->addTab(CreateSourcePage(), QString());
    pcMain->addTab(CreateSettingsPage(), QString());
    pcMain->addTab(CreateAccountsPage(), QString());
    layout->addWidget(pcMain);
    setCentralWidget(client);
    CreateHiddenContentPages();
    CreateMenus();
    laStatus = Named(PlainLabel(QString(), this), u"laStatus"_qs);
    statusBar()->setObjectName(u"StatusBar1"_qs);
    statusBar()->addWidget(laStatus, 1);

    AttachPresenter();
    RememberFirstRun();
    FSettings.Read(FStorage, TDateHelper::GetDateFormatIndex());
    // Before any load, so that a file shows the same however it was loaded.
    ApplyChosenFormats();
    // The pass sets every caption and builds the lists' column headers.
    UseStoredLanguage(FStorage).Translate(this);
    ApplySettings();
    pcMain->setCurrentIndex(1);
    pcMain->setCurrentIndex(0);
    connect(pcMain, &QTabWidget::currentChanged, this, &TfmMain::PageChanged);

    AddPageKeys();

    FFirstTime = true;
    FCommandLineFiles = commandLineFiles;
    PlaceWindow();
    edFileName->setFocus();
    QTimer::singleShot(0, this, &TfmMain::FirstIdle);
}

TfmMain::~TfmMain()
{
    GetTranslator().RemoveForm(this);
    FPresenter.SetSourceOutlet({});
    FPresenter.Clear();
}

void TfmMain::CreateTopBar(QWidget* parent)
{
    auto* bar = new QHBoxLayout;
    edFileName = Named(new QLineEdit(parent), u"edFileName"_qs);
    btReadFile = Named(new QPushButton(parent), u"btReadFile"_qs);
    connect(edFileName, &QLineEdit::returnPressed, this, &TfmMain::LoadTypedFile);
    edFileName->installEventFilter(this);
    connect(btReadFile, &QPushButton::clicked, this, &TfmMain::BrowseAndLoad);
    bar->addWidget(edFileName, 1);
    bar->addWidget(btReadFile);
    static_cast<QVBoxLayout*>(parent->layout())->addLayout(bar);
}

QWidget* TfmMain::CreateContentsPage()
{
    auto* page = Named(new QWidget, u"tsGrid"_qs);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    // One list shows at a time: the transactions, or the categories or memorized
    // transactions of a QIF file that brought only those.
    stLists = Named(new QStackedWidget(page), u"stLists"_qs);
    lvImport = CreateListView(u"lvImport"_qs, &FPresenter.Transactions(), stLists);
    lvImport->SetStriped(true);
    lvImport->AllowColumnChoice();
    lvCategories = CreateListView(u"lvCategories"_qs, &FPresenter.Categories(), stLists);
    lvMemorized = CreateListView(u"lvMemorized"_qs, &FPresenter.Memorized(), stLists);
    for (TListView* view : {lvImport, lvCategories, lvMemorized}) {
        stLists->addWidget(view);
        view->SetSortAllowed([this] { return !IsLoading(); });
        FWheel->TrackList(view);
        TItemListModel* model = view->ListModel();
        for (const auto changed :
             {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(model, changed, this, &TfmMain::UpdateSelectAll);
        connect(model, &QAbstractItemModel::dataChanged, this, &TfmMain::UpdateSelectAll);
        connect(model, &QAbstractItemModel::modelReset, this, &TfmMain::UpdateSelectAll);
    }
    layout->addWidget(stLists, 1);
    // What is wrong with the day fields, right above them.
    laDayProblem = Named(PlainLabel(QString(), page), u"laDayProblem"_qs);
    laDayProblem->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette problemColors = laDayProblem->palette();
    problemColors.setColor(QPalette::WindowText, Qt::red);
    laDayProblem->setPalette(problemColors);
    laDayProblem->hide();
    layout->addWidget(laDayProblem);

    auto* bottom = Named(new QWidget(page), u"paBottom"_qs);
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 0, 0, 0);
    ckSelectAll = Named(new QCheckBox(bottom), u"ckSelectAll"_qs);
    ckSelectAll->setChecked(true);
    // Shows a partial state while only some rows are ticked; a click ticks or clears them all.
    connect(ckSelectAll, &QCheckBox::clicked, this,
            [this] { SelectAll(ckSelectAll->checkState() != Qt::Unchecked); });
    row->addWidget(ckSelectAll);
    row->addStretch(1);
    AddDayFields(bottom, row);
    const auto addButton = [&](const QString& name, void (TfmMain::*command)()) {
        auto* button = Named(new QPushButton(bottom), name);
        connect(button, &QPushButton::clicked, this, command);
        row->addWidget(button);
        return button;
    };
    btPrint = addButton(u"btPrint"_qs, &TfmMain::Print);
    addButton(u"btCopyToClipboard"_qs, &TfmMain::CopyToClipboard);
    addButton(u"btSave"_qs, &TfmMain::Convert);
    layout->addWidget(bottom);
    return page;
}

// Two days, empty by default, between which the transactions show; the others are set
// aside, and no conversion writes them.
void TfmMain::AddDayFields(QWidget* parent, QHBoxLayout* row)
{
    const auto addField = [&](const QString& labelName, const QString& name) {
        auto* label = Named(PlainLabel(QString(), parent), labelName);
        auto* field = Named(new QLineEdit(parent), name);
        field->setPlaceholderText(u"YYYY-MM-DD"_qs);
        field->setMaxLength(10);
        field->setFixedWidth(field->fontMetrics().horizontalAdvance(field->placeholderText()) + 20);
        label->setBuddy(field);
        connect(field, &QLineEdit::editingFinished, this, &TfmMain::ShowChosenDays);
        row->addWidget(label);
        row->addWidget(field);
        return field;
    };
    edFirstDay = addField(u"laFirstDay"_qs, u"edFirstDay"_qs);
    edLastDay = addField(u"laLastDay"_qs, u"edLastDay"_qs);
    row->addSpacing(12);
}

// A field that holds no day, or a From after To, shows in red, and the line above the fields
// says what is wrong; meanwhile every day shows, so that no range is in force that the
// fields do not say.
void TfmMain::ShowChosenDays()
{
    if (IsLoading())
        return;
    TDayRange days;
    QString problem;
    for (QLineEdit* field : {edFirstDay, edLastDay}) {
        const QString text = field->text().trimmed();
        std::optional<TDate>& day = field == edFirstDay ? days.First : days.Last;
        day = text.isEmpty() ? std::nullopt : ParseIsoDay(text);
        const bool notADay = !text.isEmpty() && !day;
        if (notADay && problem.isEmpty())
            problem = WindowText(TWindowText::NotADay).arg(text);
        MarkDayField(field, notADay);
    }
    if (problem.isEmpty() && days.First && days.Last && *days.First > *days.Last) {
        problem = WindowText(TWindowText::FirstDayAfterLast);
        MarkDayField(edFirstDay, true);
        MarkDayField(edLastDay, true);
    }
    laDayProblem->setText(problem);
    laDayProblem->setVisible(!problem.isEmpty());
    FPresenter.ShowOnlyDays(problem.isEmpty() ? days : TDayRange());
    UpdateContentPages();
    LoadsChanged();
}

void TfmMain::MarkDayField(QLineEdit* field, bool wrong)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, wrong ? QColor(Qt::red) : QPalette().color(QPalette::Text));
    field->setPalette(palette);
}

QWidget* TfmMain::CreateSourcePage()
{
    meFileSource = Named(new TSourceView, u"meFileSource"_qs);
    FWheel->TrackText(meFileSource);
    return FilledPage(u"tsFile"_qs, meFileSource);
}

QWidget* TfmMain::CreateAccountsPage()
{
    lvAccounts = Named(new TAccountsTable, u"lvAccounts"_qs);
    return FilledPage(u"tsAccounts"_qs, lvAccounts);
}

QWidget* TfmMain::CreateSettingsPage()
{
    auto* page = Named(new QWidget, u"tsSettings"_qs);
    auto* layout = new QVBoxLayout(page);
    auto* other = Named(new QGroupBox(page), u"grBoxOther"_qs);
    auto* otherLayout = new QVBoxLayout(other);
    const auto addCheckBox = [other, otherLayout](const QString& name) {
        auto* box = Named(new QCheckBox(other), name);
        otherLayout->addWidget(box);
        return box;
    };
    ckOpenAfterSave = addCheckBox(u"ckOpenAfterSave"_qs);
    ckOpenAfterSave->setChecked(true);
    // The order in which QIF dates are read: the file's own words say nothing of it.
    auto* dateOrder = new QHBoxLayout;
    auto* label = Named(PlainLabel(QString(), other), u"laQIFDateFormat"_qs);
    cbQIFDateFormat = Named(new QComboBox(other), u"cbQIFDateFormat"_qs);
    cbQIFDateFormat->addItems({u"MM/DD/YYYY"_qs, u"DD/MM/YYYY"_qs, u"YYYY/MM/DD"_qs});
    label->setBuddy(cbQIFDateFormat);
    dateOrder->addWidget(label);
    dateOrder->addWidget(cbQIFDateFormat);
    dateOrder->addStretch(1);
    otherLayout->addLayout(dateOrder);
    ckQifDateWholeFile = addCheckBox(u"ckQifDateWholeFile"_qs);
    ckSplitAmounts = addCheckBox(u"ckSplitAmounts"_qs);
    ckSkipDuplicates = addCheckBox(u"ckSkipDuplicates"_qs);
    layout->addWidget(other);
    layout->addStretch(1);
    auto* notice = Named(new TLinkLabel(
                             GetCopyright(TfmAbout::FirstYear, TClock::Today().year()),
                             [this] { OpenPage(FProduct.MakerPage); }, page),
                         u"laCopyright"_qs);
    notice->SetBlueWhenHovered(true);
    layout->addWidget(notice, 0, Qt::AlignRight | Qt::AlignBottom);
    return page;
}

// The hidden content pages keep the lists' captions with their counts and the current page,
// which decides the list shown and what Convert writes.
void TfmMain::CreateHiddenContentPages()
{
    pcContents = Named(new QTabWidget(this), u"pcContents"_qs);
    pcContents->hide();
    for (const QString& name : {u"tsTransactions"_qs, u"tsCategories"_qs, u"tsMemorized"_qs})
        pcContents->addTab(Named(new QWidget, name), QString());
    connect(pcContents, &QTabWidget::currentChanged, this, &TfmMain::ShowContentPage);
}

void TfmMain::ShowContentPage(int page)
{
    stLists->setCurrentIndex(page);
    UpdateSelectAll();
    // The report is made of transactions.
    btPrint->setEnabled(ContentPage() == TColumnSet::Transactions);
}

QAction* TfmMain::AddAction(QMenu* menu, const QString& name, void (TfmMain::*command)())
{
    QAction* action = menu->addAction(QString());
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, command);
    return action;
}

void TfmMain::CreateMenus()
{
    menuBar()->setObjectName(u"MainMenu1"_qs);
    const auto addMenu = [this](QMenu* parent, const QString& name) {
        QMenu* menu = parent ? parent->addMenu(QString()) : menuBar()->addMenu(QString());
        return Named(menu, name);
    };
    QMenu* file = addMenu(nullptr, u"mnFile"_qs);
    AddAction(file, u"mnLoad"_qs, &TfmMain::BrowseAndLoad)->setShortcut(QKeySequence::Open);
    AddAction(file, u"mnSave"_qs, &TfmMain::Convert);
    mnLoadedFiles = addMenu(file, u"mnLoadedFiles"_qs);
    connect(mnLoadedFiles, &QMenu::aboutToShow, this, &TfmMain::ListLoadedFiles);
    file->addSeparator();
    QAction* exit = file->addAction(QString());
    exit->setObjectName(u"mnExit"_qs);
    exit->setShortcut(QKeySequence::Quit);
    connect(exit, &QAction::triggered, this, &TfmMain::close);

    QMenu* edit = addMenu(nullptr, u"mnEdit"_qs);
    QAction* copy = AddAction(edit, u"mnCopyRows"_qs, &TfmMain::CopyRows);
    // The file box, which takes Ctrl+C for its own text while it has the focus, keeps it.
    copy->setShortcut(QKeySequence::Copy);
    AddAction(edit, u"mnCopyToClipboard"_qs, &TfmMain::CopyToClipboard);
    UndoLastLoad1 = AddAction(edit, u"UndoLastLoad1"_qs, &TfmMain::UndoLastLoad);
    UndoLastLoad1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(edit, &QMenu::aboutToShow, this, &TfmMain::LoadsChanged);
    LoadsChanged();

    QMenu* settings = addMenu(nullptr, u"mnSettings"_qs);
    auto* language = new TLanguageMenu(
        FStorage,
        {.EditTranslation =
             [this](const QString& name) { return FServices.EditTranslation(this, name); },
         .SubmitTranslation =
             [this](const QString& name, const QString& fileName) {
                 TfmSelfTranslate::SendLanguageFile(name, fileName, u"Ravelle"_qs, FProduct.Version,
                                                    FProduct.HomePage);
             }},
        settings);
    settings->addMenu(language);

    QMenu* help = addMenu(nullptr, u"mnHelp"_qs);
    QAction* onlineHelp = help->addAction(QString());
    onlineHelp->setObjectName(u"mnOnlineHelp"_qs);
    onlineHelp->setShortcut(QKeySequence::HelpContents);
    connect(onlineHelp, &QAction::triggered, this, [this] { OpenPage(FProduct.HelpPage); });
    AddAction(help, u"mnCheckForUpdates"_qs, &TfmMain::CheckForUpdates);
    QAction* about = help->addAction(QString());
    about->setObjectName(u"mnAbout"_qs);
    connect(about, &QAction::triggered, this, [this] { FServices.About(this); });
}

void TfmMain::AttachPresenter()
{
    FPresenter.SetSourceOutlet([this](const TTextLines& lines) { meFileSource->SetLines(lines); });
    FPresenter.Clear();
}

// Ctrl+Tab and Ctrl+Page Down go to the next page, Ctrl+Shift+Tab and Ctrl+Page Up to the one
// before, wherever the focus is.
void TfmMain::AddPageKeys()
{
    const std::pair<QKeySequence, int> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1},
    };
    for (const auto& [key, step] : keys) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, [this, step = step] {
            pcMain->setCurrentIndex((pcMain->currentIndex() + step + pcMain->count())
                                    % pcMain->count());
        });
    }
}

void TfmMain::RememberFirstRun()
{
    RunFirstStartStep(FStorage, TClock::TodayDay(), FCommands.SendInstallReport);
}

void TfmMain::ApplySettings()
{
    const auto bind = [this](QCheckBox* box, bool& value) {
        box->setChecked(value);
        connect(box, &QCheckBox::toggled, this, [&value](bool checked) { value = checked; });
    };
    TConversionSettings& conversion = FSettings.Conversion;
    bind(ckOpenAfterSave, FSettings.OpenAfterSave);
    bind(ckQifDateWholeFile, conversion.QifDateOrderForWholeFile);
    bind(ckSplitAmounts, conversion.SplitAmounts);
    bind(ckSkipDuplicates, conversion.SkipRepeats);
    connect(ckSkipDuplicates, &QCheckBox::toggled, this, &TfmMain::UpdateSelectAll);
    lvImport->ShowColumns(conversion.Table.Columns);
    cbQIFDateFormat->setCurrentIndex(conversion.QifDateOrder);
    connect(cbQIFDateFormat, &QComboBox::currentIndexChanged, this,
            [&conversion](int index) { conversion.QifDateOrder = index; });
}

// Centred on the screen, on three quarters of it but never below the design size, then where
// the settings put it, within the screen that holds the stored position, or the main screen
// when none does (a monitor that is switched off now).
void TfmMain::PlaceWindow()
{
    const QSize designed(DesignSize.width(), DesignSize.height() + menuBar()->sizeHint().height());
    resize(designed);
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return;
    const QSize available = primary->availableGeometry().size();
    resize(available.boundedTo((available * 3 / 4).expandedTo(designed)));
    QRect frame = frameGeometry();
    frame.moveCenter(primary->availableGeometry().center());
    move(frame.topLeft());
    const QRect bounds =
        TMainSettings::ReadBounds(FStorage, QRect(pos(), size()), [primary](const QPoint& at) {
            const QScreen* screen = QGuiApplication::screenAt(at);
            return (screen ? screen : primary)->availableGeometry();
        });
    move(bounds.topLeft());
    resize(bounds.size());
}

// Window events run during a load; while it lasts, the commands that would change the lists
// are refused, and a close asked for meanwhile happens once it has ended.
void TfmMain::LoadFiles(const QStringList& files)
{
    QStringList existing = files;
    QStringList missing;
    existing.removeIf([&missing](const QString& file) {
        const bool isFile = QFileInfo(file).isFile();
        if (!isFile)
            missing.append(file);
        return !isFile;
    });
    if (!missing.isEmpty())
        ShowMessageBox(WindowText(TWindowText::FilesNotFound) + u"\n\n"_qs + missing.join(u'\n'),
                       MB_OK | MB_ICONWARNING);
    const std::vector<TLoadResult> results = FPresenter.LoadFiles(existing, LoadRequest());
    if (const QString text = LoadStatus(results); !text.isEmpty())
        laStatus->setText(text);
    LoadsChanged();
    if (FCloseAfterLoad)
        QTimer::singleShot(0, this, &QWidget::close);
}

TLoadRequest TfmMain::LoadRequest()
{
    TLoadRequest request = FSettings.Conversion.LoadRequest();
    request.Progress = TfmImportLoading::Loading;
    request.BeforeFile = [this](const QString& file) {
        if (FCloseAfterLoad)
            return false;
        edFileName->setText(file);
        FFileStarted = FServices.Ticks();
        return true;
    };
    request.AfterFile = [this](const TLoadResult& result) {
        SayLoad(result);
        UpdateContentPages();
        QCoreApplication::processEvents();
        // For a user who turned to other work meanwhile.
        if (quint32(FServices.Ticks() - FFileStarted) > LongLoadMilliseconds)
            FServices.Beep();
    };
    return request;
}

// What a load did, each fact told once: a failure in a message box; what a file brought and
// what its reader guessed in the status bar, where no earlier file's message stays.
void TfmMain::SayLoad(const TLoadResult& result)
{
    using TOutcome = TLoadResult::TOutcome;
    if (result.Outcome == TOutcome::Unreadable) {
        ShowMessageBox(UserText(TUserText::CannotOpenFile), MB_OK | MB_ICONERROR);
    } else if (result.Outcome == TOutcome::Failed) {
        ShowMessageBox(result.Failure, MB_OK | MB_ICONERROR);
    } else if (const QString text = FileLoadStatus(result); !text.isEmpty()) {
        laStatus->setText(text);
        FitFilledLists();
    }
}

// The lists that hold rows fit their columns to them.
void TfmMain::FitFilledLists()
{
    for (TListView* view : {lvImport, lvCategories, lvMemorized}) {
        if (view->ListModel()->Count() > 0)
            view->FitColumns();
    }
}

// The Loaded files menu: each file with its rows and accounts, and a command that takes it
// out of the table, whatever order the table shows.
void TfmMain::ListLoadedFiles()
{
    mnLoadedFiles->clear();
    for (const TParsedFilePresenter::TLoadEntry& entry : FPresenter.Loads()) {
        QString title = u"%1 (%2)"_qs.arg(QFileInfo(entry.FileName).fileName()).arg(entry.Rows);
        if (!entry.Accounts.isEmpty())
            title += u" \u2013 "_qs + entry.Accounts.join(u", "_qs);
        // An "&" of a file name is a letter, not an accelerator.
        QMenu* file = mnLoadedFiles->addMenu(title.replace(u'&', u"&&"_qs));
        file->setToolTip(PlainToolTip(entry.FileName));
        QAction* remove = file->addAction(WindowText(TWindowText::RemoveFromTable));
        connect(remove, &QAction::triggered, this,
                [this, load = entry.Load] { RemoveLoadedFile(load); });
    }
}

void TfmMain::RemoveLoadedFile(quint32 load)
{
    if (IsLoading())
        return;
    const auto entry = std::find_if(FPresenter.Loads().begin(), FPresenter.Loads().end(),
                                    [load](const auto& loaded) { return loaded.Load == load; });
    if (entry == FPresenter.Loads().end())
        return;
    const QString fileName = entry->FileName;
    const int before = TransactionsHeld();
    FPresenter.RemoveFromLists(load);
    laStatus->setText(TakenOutStatus(before - TransactionsHeld(), fileName));
    UpdateContentPages();
    LoadsChanged();
}

// The transactions the list holds, the ones a day range sets aside too.
int TfmMain::TransactionsHeld() const
{
    return FPresenter.Transactions().Count() + FPresenter.Transactions().SetAsideCount();
}

void TfmMain::FirstIdle()
{
    if (!FFirstTime)
        return;
    FFirstTime = false;
    if (FCommandLineFiles.isEmpty())
        BrowseAndLoad();
    else
        LoadFiles(std::exchange(FCommandLineFiles, {}));
}

void TfmMain::BrowseAndLoad()
{
    if (IsLoading())
        return;
    ApplyChosenFormats();
    const QString typed = edFileName->text();
    const QStringList files = FServices.OpenFiles(
        this, {.Title = WindowText(TWindowText::OpenDialogTitle),
               .FileName = typed.isEmpty() ? FSettings.LoadPath : typed,
               .Filter = OpenDialogFilter(WindowText(TWindowText::StatementFiles),
                                          WindowText(TWindowText::AllFiles)),
               .DefaultSuffix = u"qfx"_qs});
    if (files.isEmpty())
        return;
    FSettings.LoadPath = files.first();
    FPresenter.Clear();
    LoadFiles(files);
}

void TfmMain::LoadTypedFile()
{
    if (IsLoading())
        return;
    if (QFileInfo(edFileName->text()).isFile())
        LoadFiles({edFileName->text()});
    else
        BrowseAndLoad();
}

void TfmMain::LoadDroppedFiles(const QStringList& files)
{
    if (!IsLoading())
        LoadFiles(files);
}

// The hidden content page shows the first list that holds rows; it decides what Convert
// writes. Its pages are in the order of the lists' sets.
void TfmMain::UpdateContentPages()
{
    const TWindowText captions[] = {TWindowText::Transactions, TWindowText::Categories,
                                    TWindowText::Memorized};
    const TColumnSet sets[] = {TColumnSet::Transactions, TColumnSet::Categories,
                               TColumnSet::Memorized};
    for (int page = 0; page < 3; ++page)
        pcContents->setTabText(
            page,
            u"%1 (%2)"_qs.arg(WindowText(captions[page])).arg(FPresenter.List(sets[page]).Count()));
    for (int page = 0; page < 3; ++page) {
        if (FPresenter.List(sets[page]).Count() > 0) {
            pcContents->setCurrentIndex(page);
            break;
        }
    }
}

bool TfmMain::IsLoading() const
{
    return FPresenter.IsLoading();
}

TColumnSet TfmMain::ContentPage() const
{
    const int page = pcContents->currentIndex();
    Q_ASSERT(page >= 0 && page < 3);
    return TColumnSet(page);
}

void TfmMain::UpdateSelectAll()
{
    const auto [rows, checked] =
        FPresenter.List(ContentPage())
            .CheckCounts(SelectAllGoverns(ContentPage(), FSettings.Conversion.SkipRepeats));
    ckSelectAll->setCheckState(checked == rows ? Qt::Checked
                               : checked == 0  ? Qt::Unchecked
                                               : Qt::PartiallyChecked);
}

// After a load, an undo or a file taken out: what can be undone, and the accounts.
void TfmMain::LoadsChanged()
{
    lvAccounts->Show(SummarizeAccounts(FPresenter.Transactions(), TSummarizedRows::Shown));
    UndoLastLoad1->setEnabled(!FPresenter.Loads().empty());
    mnLoadedFiles->setEnabled(!FPresenter.Loads().empty());
}

void TfmMain::ApplyChosenFormats()
{
    ApplyDisplayFormats(FPresenter.Columns(), FSettings.Formats());
}

void TfmMain::PageChanged()
{
    if (IsLoading() || !FPresenter.Columns().ChooseFormats(FSettings.Formats()))
        return;
    FPresenter.Columns().ApplyChosenFormats();
    FPresenter.RepopulateItems(FPresenter.Transactions());
}

// Transactions go to the report by default, or, for people who want a spreadsheet, to CSV;
// the other lists to CSV.
void TfmMain::Convert()
{
    if (IsLoading())
        return;
    const TColumnSet set = ContentPage();
    if (!SaysWhenNothingIsChecked(set))
        return;
    const TExportFormatInfo& preferred = DefaultExportFormat(set);
    const QString fileName = FServices.SaveFile(
        this, {.Title = WindowText(TWindowText::SaveDialogTitle),
               .FileName = ProposedSaveName(edFileName->text(), FSettings.SavePath,
                                            u'.' + preferred.Extension.toString()),
               .Filter = ExportDialogFilter(set),
               .DefaultSuffix = preferred.Extension.toString()});
    if (fileName.isEmpty())
        return;
    FSettings.SavePath = fileName;
    const TExportFormatInfo* named = ExportFormatOfFile(fileName);
    const TExportFormatInfo& format = named && WritesList(*named, set) ? *named : preferred;
    TTableOptions table = FSettings.Conversion.Table;
    table.Columns = set == TColumnSet::Transactions ? lvImport->ShownColumns() : TColumnChoice();
    const TExportResult result = ExportList(
        FPresenter, {.Set = set, .Format = format.Format, .FileName = fileName, .Table = table});
    if (!result.Written) {
        ShowMessageBox(result.Message, MB_OK | MB_ICONERROR);
        return;
    }
    if (!result.LeftOut.isEmpty())
        ShowMessageBox(result.LeftOut, MB_OK | MB_ICONWARNING);
    if (!result.Note.isEmpty())
        ShowMessageBox(result.Note, MB_OK | MB_ICONWARNING);
    if (FSettings.OpenAfterSave)
        FServices.Open(fileName);
}

void TfmMain::Print()
{
    if (IsLoading() || !SaysWhenNothingIsChecked(TColumnSet::Transactions))
        return;
    if (const TExportResult result = PrintTransactions(FPresenter, lvImport->ShownColumns());
        !result.Written)
        ShowMessageBox(result.Message, MB_OK | MB_ICONERROR);
}

// A conversion of no rows would write a file of a header alone: the user is told instead.
bool TfmMain::SaysWhenNothingIsChecked(TColumnSet set)
{
    if (FPresenter.List(set).CheckedCount() > 0)
        return true;
    ShowMessageBox(WindowText(TWindowText::NothingChecked), MB_OK | MB_ICONINFORMATION);
    return false;
}

void TfmMain::SelectAll(bool checked)
{
    if (!IsLoading())
        FPresenter.List(ContentPage())
            .SetAllChecked(checked,
                           SelectAllGoverns(ContentPage(), FSettings.Conversion.SkipRepeats));
}

void TfmMain::CopyToClipboard()
{
    ShownList()->CopyCheckedRows();
}

void TfmMain::CopyRows()
{
    ShownList()->CopySelectedRows();
}

TListView* TfmMain::ShownList() const
{
    return static_cast<TListView*>(stLists->currentWidget());
}

void TfmMain::UndoLastLoad()
{
    if (!FPresenter.Loads().empty())
        RemoveLoadedFile(FPresenter.Loads().back().Load);
}

void TfmMain::CheckForUpdates()
{
    if (FCommands.CheckForUpdates)
        FCommands.CheckForUpdates(this);
    else
        NotAvailable();
}

void TfmMain::Translate(quint16 iKey, const QString& value)
{
    TranslateWindowText(iKey, value);
    GetColumnNames().Translate(iKey, value);
    // The messages and the report's words of the layers below, which this section holds.
    SetUserText(GetTranslateSectionName(), iKey, value);
}

QString TfmMain::GetTranslateSectionName() const
{
    return u"TfmMain"_qs;
}

void TfmMain::PostTranslate()
{
    static const QPair<const char16_t*, TWindowText> Captions[] = {
        {u"btReadFile", TWindowText::Browse},
        {u"ckSelectAll", TWindowText::SelectAll},
        {u"btPrint", TWindowText::Print},
        {u"btCopyToClipboard", TWindowText::CopyToClipboard},
        {u"btSave", TWindowText::ConvertToPdf},
        {u"grBoxOther", TWindowText::Other},
        {u"ckOpenAfterSave", TWindowText::OpenAfterSave},
        {u"laQIFDateFormat", TWindowText::QifDates},
        {u"ckQifDateWholeFile", TWindowText::QifDateWholeFile},
        {u"ckSplitAmounts", TWindowText::SplitAmounts},
        {u"ckSkipDuplicates", TWindowText::SkipRepeats},
        {u"laFirstDay", TWindowText::FirstDayShown},
        {u"laLastDay", TWindowText::LastDayShown},
        {u"mnFile", TWindowText::File},
        {u"mnLoad", TWindowText::Load},
        {u"mnSave", TWindowText::ConvertMenu},
        {u"mnLoadedFiles", TWindowText::LoadedFiles},
        {u"mnExit", TWindowText::Exit},
        {u"mnEdit", TWindowText::Edit},
        {u"mnCopyToClipboard", TWindowText::CopyToClipboardMenu},
        {u"UndoLastLoad1", TWindowText::UndoLastLoad},
        {u"mnCopyRows", TWindowText::CopyRows},
        {u"mnSettings", TWindowText::SettingsMenu},
        {u"mnLanguage", TWindowText::Language},
        {u"mnAddEditTranslation", TWindowText::AddEditTranslation},
        {u"Submitselectedtranslation1", TWindowText::SubmitTranslation},
        {u"mnHelp", TWindowText::Help},
        {u"mnOnlineHelp", TWindowText::OnlineHelp},
        {u"mnCheckForUpdates", TWindowText::CheckForUpdates},
        {u"mnAbout", TWindowText::About},
    };
    for (const auto& [name, key] : Captions)
        SetCaption(findChild<QObject*>(QString::fromUtf16(name)), WindowText(key));
    const TWindowText pages[] = {TWindowText::Contents, TWindowText::Source,
                                 TWindowText::SettingsPage, TWindowText::AccountsPage};
    for (int page = 0; page < pcMain->count(); ++page)
        pcMain->setTabText(page, WindowText(pages[page]));
    lvAccounts->Retranslate();
    if (!laDayProblem->isHidden())
        ShowChosenDays();
    UpdateContentPages();
    FPresenter.RepopulateHeaders();
    // Headers of another length.
    for (TListView* view : {lvImport, lvCategories, lvMemorized})
        view->FitColumns();
}

void TfmMain::OpenPage(const QString& address)
{
    if (!FServices.Open(address))
        ShowMessageBox(WindowText(TWindowText::NoBrowser).arg(address), MB_OK | MB_ICONWARNING);
}

void TfmMain::NotAvailable()
{
    ShowMessageBox(WindowText(TWindowText::NotAvailableYet), MB_OK | MB_ICONINFORMATION);
}

// A load in progress holds the lists and runs inside this window's event loop: it is asked
// to stop, and the window closes once it has.
void TfmMain::closeEvent(QCloseEvent* event)
{
    if (IsLoading()) {
        FCloseAfterLoad = true;
        TfmImportLoading::RequestStop();
        event->ignore();
        return;
    }
    const QRect frameOffset(geometry().topLeft() - pos(), QSize());
    const QRect bounds = isMaximized() ? QRect(normalGeometry().topLeft() - frameOffset.topLeft(),
                                               normalGeometry().size())
                                       : QRect(pos(), size());
    FSettings.Conversion.Table.Columns = lvImport->ShownColumns();
    FSettings.Write(FStorage, bounds, isMaximized());
    event->accept();
}

// Ctrl+Z undoes the last load wherever the focus is; the file box keeps its own text undo
// only while its text is being edited.
bool TfmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edFileName && event->type() == QEvent::ShortcutOverride
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Undo)
        && !(edFileName->isModified() && edFileName->isUndoAvailable())) {
        event->ignore();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfmMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfmMain::dropEvent(QDropEvent* event)
{
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    event->acceptProposedAction();
    // The drag source waits for the drop to finish; the load runs after it has.
    QTimer::singleShot(0, this, [this, files] { LoadDroppedFiles(files); });
}
