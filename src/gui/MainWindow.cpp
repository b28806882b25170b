#include "gui/MainWindow.h"

#include "gui/About.h"
#include "gui/ImportLoading.h"
#include "gui/LinkLabel.h"
#include "gui/ListView.h"
#include "gui/MainFileNames.h"
#include "gui/WindowTexts.h"
#include "gui/SourceView.h"
#include "gui/SelfTranslate.h"
#include "gui/WheelForwarder.h"
#include "i18n/CorvaneTranslator.h"
#include "i18n/LanguageChoices.h"
#include "i18n/StoredLanguage.h"
#include "output/CsvExport.h"
#include "platform/DayNumbers.h"
#include "platform/SystemUtils.h"
#include "presentation/FilePresenter.h"
#include "presentation/ParsedTransactionColumnNames.h"
#include "recognize/DateHelper.h"
#include "settings/SettingsKeys.h"
#include "settings/Storage.h"
#include "update/InstallReport.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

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

TListView* CreateListView(const QString& name, TItemListModel* model, QWidget* parent)
{
    auto* view = Named(new TListView(parent), name);
    view->SetListModel(model);
    return view;
}

// Buttons and check boxes, group boxes, menus and menu items each name their text differently.
void SetCaption(QObject* control, const QString& text)
{
    Q_ASSERT(control);
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(text);
    else if (auto* menu = qobject_cast<QMenu*>(control))
        menu->setTitle(text);
    else if (auto* item = qobject_cast<QAction*>(control))
        item->setText(text);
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
    pcMain->addTab(CreateContentsPage(), WindowText(TWindowText::Contents));
    pcMain->addTab(CreateSourcePage(), WindowText(TWindowText::Source));
    pcMain->addTab(CreateSettingsPage(), WindowText(TWindowText::SettingsPage));
    layout->addWidget(pcMain);
    setCentralWidget(client);
    CreateHiddenContentPages();
    CreateMenus();
    laStatus = Named(new QLabel(this), u"laStatus"_qs);
    statusBar()->setObjectName(u"StatusBar1"_qs);
    statusBar()->addWidget(laStatus, 1);

    // The formats in force start as the built-in defaults, whatever the settings hold.
    CurrentCurrencyFormat = SettingsKey::CurrencyFormat.Default.toString();
    CurrentSharesFormat = SettingsKey::SharesFormat.Default.toString();
    CurrentDateFormat = SettingsKey::DateFormat.Default.toString();
    AttachPresenter();
    RememberFirstRun();
    FSettings.Read(FStorage, TDateHelper::GetDateFormatIndex());
    // The pass also builds the lists' column headers.
    UseStoredLanguage(FStorage).Translate(this);
    ApplySettings();
    pcMain->setCurrentIndex(1);
    pcMain->setCurrentIndex(0);
    connect(pcMain, &QTabWidget::currentChanged, this, &TfmMain::PageChanged);

    FFirstTime = true;
    LoadFromCommandLine(commandLineFiles);
    PlaceWindow();
    edFileName->setFocus();
    QTimer::singleShot(0, this, &TfmMain::FirstIdle);
}

TfmMain::~TfmMain()
{
    GetTranslator().RemoveForm(this);
    FPresenter.SetStatusOutlet({});
    FPresenter.SetErrorOutlet({});
    FPresenter.SetSourceOutlet({});
    FPresenter.SetColumnWidthsOutlet({});
    FPresenter.ClearListView(nullptr, 0);
}

void TfmMain::CreateTopBar(QWidget* parent)
{
    auto* bar = new QHBoxLayout;
    edFileName = Named(new QLineEdit(parent), u"edFileName"_qs);
    btReadFile = Named(new QPushButton(WindowText(TWindowText::Browse), parent), u"btReadFile"_qs);
    connect(edFileName, &QLineEdit::returnPressed, this, &TfmMain::LoadTypedFile);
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
    lvImport = CreateListView(u"lvImport"_qs, &FPresenter.Transactions(), page);
    lvImport->SetStriped(true);
    layout->addWidget(lvImport, 1);

    auto* bottom = Named(new QWidget(page), u"paBottom"_qs);
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 0, 0, 0);
    ckSelectAll =
        Named(new QCheckBox(WindowText(TWindowText::SelectAll), bottom), u"ckSelectAll"_qs);
    ckSelectAll->setChecked(true);
    connect(ckSelectAll, &QCheckBox::clicked, this, &TfmMain::SelectAll);
    row->addWidget(ckSelectAll);
    row->addStretch(1);
    const auto addButton = [&](const QString& name, const QString& text,
                               void (TfmMain::*command)()) {
        auto* button = Named(new QPushButton(text, bottom), name);
        connect(button, &QPushButton::clicked, this, command);
        row->addWidget(button);
    };
    addButton(u"btPrint"_qs, WindowText(TWindowText::Print), &TfmMain::Print);
    addButton(u"btCopyToClipboard"_qs, WindowText(TWindowText::CopyToClipboard),
              &TfmMain::CopyToClipboard);
    addButton(u"btSave"_qs, WindowText(TWindowText::ConvertToPdf), &TfmMain::Convert);
    layout->addWidget(bottom);
    return page;
}

QWidget* TfmMain::CreateSourcePage()
{
    auto* page = Named(new QWidget, u"tsFile"_qs);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    meFileSource = Named(new TSourceView(page), u"meFileSource"_qs);
    layout->addWidget(meFileSource);
    FWheel->TrackText(meFileSource);
    return page;
}

QWidget* TfmMain::CreateSettingsPage()
{
    auto* page = Named(new QWidget, u"tsSettings"_qs);
    auto* layout = new QVBoxLayout(page);
    auto* other = Named(new QGroupBox(WindowText(TWindowText::Other), page), u"grBoxOther"_qs);
    auto* otherLayout = new QVBoxLayout(other);
    const auto addCheckBox = [other, otherLayout](const QString& name, TWindowText caption) {
        auto* box = Named(new QCheckBox(WindowText(caption), other), name);
        otherLayout->addWidget(box);
        return box;
    };
    ckOpenAfterSave = addCheckBox(u"ckOpenAfterSave"_qs, TWindowText::OpenAfterSave);
    ckOpenAfterSave->setChecked(true);
    ckQifDateWholeFile = addCheckBox(u"ckQifDateWholeFile"_qs, TWindowText::QifDateWholeFile);
    ckSplitAmounts = addCheckBox(u"ckSplitAmounts"_qs, TWindowText::SplitAmounts);
    layout->addWidget(other);
    layout->addStretch(1);
    auto* notice = Named(new TLinkLabel(
                             GetCopyright(TfmAbout::FirstYear, QDate::currentDate().year()),
                             [this] { FServices.Open(FProduct.MakerPage); }, page),
                         u"laCopyright"_qs);
    notice->SetBlueWhenHovered(true);
    layout->addWidget(notice, 0, Qt::AlignRight | Qt::AlignBottom);
    return page;
}

// The categories and memorized lists are kept, hidden, with the captions and the current
// page that decide what Convert writes.
void TfmMain::CreateHiddenContentPages()
{
    pcContents = Named(new QTabWidget(this), u"pcContents"_qs);
    pcContents->hide();
    pcContents->addTab(Named(new QWidget, u"tsTransactions"_qs),
                       WindowText(TWindowText::Transactions));
    lvCategories = CreateListView(u"lvCategories"_qs, &FPresenter.Categories(), nullptr);
    pcContents->addTab(lvCategories, WindowText(TWindowText::Categories));
    lvMemorized = CreateListView(u"lvMemorized"_qs, &FPresenter.Memorized(), nullptr);
    pcContents->addTab(lvMemorized, WindowText(TWindowText::Memorized));
    for (TListView* view : {lvImport, lvCategories, lvMemorized}) {
        view->SetSortAllowed([this] { return !IsLoading(); });
        FWheel->TrackList(view);
    }
}

QAction* TfmMain::AddAction(QMenu* menu, const QString& name, const QString& text,
                            void (TfmMain::*command)())
{
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, command);
    return action;
}

void TfmMain::CreateMenus()
{
    menuBar()->setObjectName(u"MainMenu1"_qs);
    QMenu* file = Named(menuBar()->addMenu(WindowText(TWindowText::File)), u"mnFile"_qs);
    AddAction(file, u"mnLoad"_qs, WindowText(TWindowText::Load), &TfmMain::BrowseAndLoad)
        ->setShortcut(QKeySequence::Open);
    AddAction(file, u"mnSave"_qs, WindowText(TWindowText::ConvertMenu), &TfmMain::Convert);
    file->addSeparator();
    QAction* exit = file->addAction(WindowText(TWindowText::Exit));
    exit->setObjectName(u"mnExit"_qs);
    exit->setShortcut(QKeySequence::Quit);
    connect(exit, &QAction::triggered, this, &TfmMain::close);

    QMenu* edit = Named(menuBar()->addMenu(WindowText(TWindowText::Edit)), u"mnEdit"_qs);
    AddAction(edit, u"mnCopyToClipboard"_qs, WindowText(TWindowText::CopyToClipboardMenu),
              &TfmMain::CopyToClipboard);
    UndoLastLoad1 = AddAction(edit, u"UndoLastLoad1"_qs, WindowText(TWindowText::UndoLastLoad),
                              &TfmMain::UndoLastLoad);
    UndoLastLoad1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(edit, &QMenu::aboutToShow, this, &TfmMain::UpdateUndo);
    UpdateUndo();

    QMenu* settings =
        Named(menuBar()->addMenu(WindowText(TWindowText::SettingsMenu)), u"mnSettings"_qs);
    mnLanguage = Named(settings->addMenu(WindowText(TWindowText::Language)), u"mnLanguage"_qs);
    AddAction(mnLanguage, u"mnAddEditTranslation"_qs, WindowText(TWindowText::AddEditTranslation),
              &TfmMain::EditTranslation);
    Submitselectedtranslation1 =
        AddAction(mnLanguage, u"Submitselectedtranslation1"_qs,
                  WindowText(TWindowText::SubmitTranslation), &TfmMain::SubmitTranslation);
    mnLanguage->addSeparator();
    connect(mnLanguage, &QMenu::aboutToShow, this, &TfmMain::mnLanguageClick);

    QMenu* help = Named(menuBar()->addMenu(WindowText(TWindowText::Help)), u"mnHelp"_qs);
    QAction* onlineHelp = help->addAction(WindowText(TWindowText::OnlineHelp));
    onlineHelp->setObjectName(u"mnOnlineHelp"_qs);
    onlineHelp->setShortcut(QKeySequence::HelpContents);
    connect(onlineHelp, &QAction::triggered, this, [this] { FServices.Open(FProduct.HelpPage); });
    AddAction(help, u"mnCheckForUpdates"_qs, WindowText(TWindowText::CheckForUpdates),
              &TfmMain::CheckForUpdates);
    QAction* about = help->addAction(WindowText(TWindowText::About));
    about->setObjectName(u"mnAbout"_qs);
    connect(about, &QAction::triggered, this, [this] { FServices.About(this); });
}

void TfmMain::AttachPresenter()
{
    FPresenter.SetStatusOutlet([this](const QString& text) { laStatus->setText(text); });
    FPresenter.SetSourceOutlet([this](const TTextLines& lines) { meFileSource->SetLines(lines); });
    FPresenter.SetErrorOutlet(
        [](const QString& text) { ShowMessageBox(text, MB_OK | MB_ICONERROR); });
    FPresenter.SetColumnWidthsOutlet([this](TItemListModel& model) {
        for (TListView* view : {lvImport, lvCategories, lvMemorized}) {
            if (view->ListModel() == &model)
                view->FitColumns();
        }
    });
    FPresenter.ClearListView(nullptr, 0);
}

void TfmMain::RememberFirstRun()
{
    const QDate today = QDate::currentDate();
    TDate day = 0;
    TryEncodeDate(today.year(), today.month(), today.day(), day);
    RunFirstStartStep(FStorage, day, FCommands.SendInstallReport);
}

void TfmMain::ApplySettings()
{
    const auto bind = [this](QCheckBox* box, bool TMainSettings::*value) {
        box->setChecked(FSettings.*value);
        connect(box, &QCheckBox::toggled, this,
                [this, value](bool checked) { FSettings.*value = checked; });
    };
    bind(ckOpenAfterSave, &TMainSettings::OpenAfterSave);
    bind(ckQifDateWholeFile, &TMainSettings::QifDateWholeFile);
    bind(ckSplitAmounts, &TMainSettings::SplitAmounts);
}

// Centred on the screen at design size, then where the settings put it, even off the
// screens: the user may have a monitor there that is switched off now.
void TfmMain::PlaceWindow()
{
    resize(DesignSize.width(), DesignSize.height() + menuBar()->sizeHint().height());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    const QRect bounds = TMainSettings::ReadBounds(FStorage, QRect(pos(), size()));
    move(bounds.topLeft());
    resize(bounds.size());
}

void TfmMain::LoadFromCommandLine(const QStringList& files)
{
    RunLoadCommand([&] {
        for (const QString& file : files) {
            edFileName->setText(file);
            LoadFile(file);
            QCoreApplication::processEvents();
            FFirstTime = false;
        }
    });
}

// Window events run during a load; while it lasts, the commands that would change the lists
// are refused, and a close asked for meanwhile happens once it has ended.
void TfmMain::RunLoadCommand(const std::function<void()>& load)
{
    FLoading = true;
    load();
    FLoading = false;
    UpdateUndo();
    if (FCloseAfterLoad)
        QTimer::singleShot(0, this, &QWidget::close);
}

void TfmMain::FirstIdle()
{
    if (!FFirstTime)
        return;
    FFirstTime = false;
    BrowseAndLoad();
}

bool TfmMain::LoadFile(const QString& fileName)
{
    if (!QFileInfo(fileName).isFile())
        return false;
    FPresenter.SetReadingChoices(FSettings.QifDateWholeFile, FSettings.SplitAmounts);
    try {
        FPresenter.ShowFile(fileName, QString(), FSettings.QIFDateFormat,
                            TfmImportLoading::Loading);
    } catch (const std::exception& error) {
        // Out of memory, mostly: the rows read so far stay, the user is told.
        ShowMessageBox(QString::fromLocal8Bit(error.what()), MB_OK | MB_ICONERROR);
    }
    return true;
}

void TfmMain::BrowseAndLoad()
{
    if (IsLoading())
        return;
    TakeValidFormats();
    PassFormatsToPresenter();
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
    FPresenter.ClearListView(nullptr, 0);
    RunLoadCommand([&] {
        for (const QString& file : files) {
            if (FCloseAfterLoad)
                break;
            edFileName->setText(file);
            const quint32 started = FServices.Ticks();
            if (!LoadFile(file))
                continue;
            UpdateContentPages();
            QCoreApplication::processEvents();
            if (quint32(FServices.Ticks() - started) > LongLoadMilliseconds)
                FServices.Beep();
        }
    });
}

void TfmMain::LoadTypedFile()
{
    if (IsLoading())
        return;
    if (QFileInfo(edFileName->text()).isFile())
        RunLoadCommand([this] { LoadFile(edFileName->text()); });
    else
        BrowseAndLoad();
}

void TfmMain::LoadDroppedFiles(const QStringList& files)
{
    if (IsLoading())
        return;
    RunLoadCommand([&] {
        for (const QString& file : files) {
            if (FCloseAfterLoad)
                break;
            if (!QFileInfo(file).isFile())
                continue;
            edFileName->setText(file);
            LoadFile(file);
        }
    });
}

void TfmMain::UpdateContentPages()
{
    const TItemListModel* lists[] = {&FPresenter.Transactions(), &FPresenter.Categories(),
                                     &FPresenter.Memorized()};
    const TWindowText captions[] = {TWindowText::Transactions, TWindowText::Categories,
                                    TWindowText::Memorized};
    for (int page = 0; page < 3; ++page)
        pcContents->setTabText(
            page, u"%1 (%2)"_qs.arg(WindowText(captions[page])).arg(lists[page]->Count()));
    for (int page = 0; page < 3; ++page) {
        if (lists[page]->Count() > 0) {
            pcContents->setCurrentIndex(page);
            break;
        }
    }
}

bool TfmMain::IsLoading() const
{
    return FLoading || FPresenter.IsLoading();
}

TfmMain::TContentPage TfmMain::ContentPage() const
{
    return TContentPage(pcContents->currentIndex());
}

void TfmMain::UpdateUndo()
{
    UndoLastLoad1->setEnabled(!FPresenter.LoadList().isEmpty());
}

bool TfmMain::TakeValidFormats()
{
    bool changed = false;
    const auto take = [&changed](const QString& text, bool valid, QString& current) {
        if (valid && text != current) {
            current = text;
            changed = true;
        }
    };
    take(FSettings.CurrencyFormat, TColumnSets::IsValidNumberFormat(FSettings.CurrencyFormat),
         CurrentCurrencyFormat);
    take(FSettings.SharesFormat, TColumnSets::IsValidNumberFormat(FSettings.SharesFormat),
         CurrentSharesFormat);
    take(FSettings.DateFormat, TColumnSets::IsValidDateFormat(FSettings.DateFormat),
         CurrentDateFormat);
    return changed;
}

void TfmMain::PassFormatsToPresenter()
{
    FPresenter.Columns().SetDateFormat(CurrentDateFormat);
    FPresenter.Columns().SetCurrencyFormat(CurrentCurrencyFormat);
    FPresenter.Columns().SetSharesFormat(CurrentSharesFormat);
}

void TfmMain::PageChanged()
{
    if (IsLoading() || !TakeValidFormats())
        return;
    PassFormatsToPresenter();
    FPresenter.RepopulateItems(FPresenter.Transactions());
}

void TfmMain::Convert()
{
    if (IsLoading())
        return;
    const TContentPage page = ContentPage();
    const bool transactions = page == TContentPage::Transactions;
    if (transactions && !FCommands.ExportPdf) {
        NotAvailable();
        return;
    }
    // Transactions go to the report, or, for people who want a spreadsheet, to CSV.
    const QString fileName = FServices.SaveFile(
        this, {.Title = WindowText(TWindowText::SaveDialogTitle),
               .FileName = ProposedSaveName(edFileName->text(), FSettings.SavePath, u".pdf"_qs),
               .Filter = transactions ? u"PDF (*.pdf);;CSV (*.csv)"_qs : u"CSV (*.csv)"_qs,
               .DefaultSuffix = transactions ? u"pdf"_qs : u"csv"_qs});
    if (fileName.isEmpty())
        return;
    FSettings.SavePath = fileName;
    if (WriteConverted(page, fileName) && FSettings.OpenAfterSave)
        FServices.Open(fileName);
}

bool TfmMain::WriteConverted(TContentPage page, const QString& fileName)
{
    const TCSVOptions options{.AddRToReferences = FSettings.FixReferences,
                              .FormulaGuard = FSettings.CsvFormulaGuard};
    switch (page) {
    case TContentPage::Categories:
        return SaveCSVFileCategories(fileName, FPresenter.Categories(), FPresenter.Columns(),
                                     options);
    case TContentPage::Memorized:
        return SaveCSVFileMemorized(fileName, FPresenter.Memorized(), FPresenter.Columns(),
                                    options);
    case TContentPage::Transactions:
        break;
    }
    if (fileName.endsWith(u".csv"_qs, Qt::CaseInsensitive))
        return SaveCSVFile(fileName, FPresenter.Transactions(), FPresenter.Columns(), options);
    return FCommands.ExportPdf(this, fileName, FPresenter.Transactions())
           && QFileInfo::exists(fileName);
}

void TfmMain::Print()
{
    if (IsLoading())
        return;
    if (FCommands.Print)
        FCommands.Print(this, FPresenter.Transactions());
    else
        NotAvailable();
}

void TfmMain::SelectAll(bool checked)
{
    if (IsLoading())
        return;
    TItemListModel& list = FPresenter.Transactions();
    for (int row = 0; row < list.Count(); ++row) {
        if (list.Item(row).Transaction())
            list.Item(row).SetChecked(checked);
    }
    if (list.rowCount() > 0)
        emit list.dataChanged(list.index(0, 0), list.index(list.rowCount() - 1, 0),
                              {Qt::CheckStateRole});
}

void TfmMain::CopyToClipboard()
{
    if (ShowMessageBox(WindowText(TWindowText::CopyToClipboardQuestion), MB_YESNO | MB_ICONQUESTION)
        == IDYES)
        FServices.Open(FProduct.SiblingPage);
}

void TfmMain::UndoLastLoad()
{
    if (IsLoading())
        return;
    FPresenter.ResetToPreviousState();
    UpdateUndo();
}

void TfmMain::CheckForUpdates()
{
    if (FCommands.CheckForUpdates)
        FCommands.CheckForUpdates(this);
    else
        NotAvailable();
}

void TfmMain::EditTranslation()
{
    TCorvaneTranslator& translator = GetTranslator();
    const QString edited = FServices.EditTranslation(this, translator.Language());
    if (!edited.isEmpty())
        translator.SetLanguage(edited);
}

void TfmMain::SubmitTranslation()
{
    const TCorvaneTranslator& translator = GetTranslator();
    TfmSelfTranslate::SendLanguageFile(translator.Language(), translator.GetFileName(),
                                       u"Ravelle"_qs, FProduct.Version, FProduct.HomePage);
}

void TfmMain::mnLanguageClick()
{
    // The language items carry their code; the editor's two items and the separator do not.
    static const char* const CodeProperty = "languageCode";
    for (QAction* item : mnLanguage->actions()) {
        if (item->property(CodeProperty).isValid())
            delete item;
    }
    const TCorvaneTranslator& translator = GetTranslator();
    for (const TLanguageChoice& choice : MenuLanguageChoices(translator)) {
        QAction* item = mnLanguage->addAction(choice.Caption);
        item->setProperty(CodeProperty, choice.Code);
        item->setCheckable(true);
        item->setChecked(choice.Code.compare(translator.Language(), Qt::CaseInsensitive) == 0);
        connect(item, &QAction::triggered, this,
                [this, code = choice.Code] { ChooseLanguage(code); });
    }
    Submitselectedtranslation1->setEnabled(translator.GetTranslationType()
                                           == TTranlationLanguageFileType::tlftFile);
}

void TfmMain::ChooseLanguage(const QString& code)
{
    TCorvaneTranslator& translator = GetTranslator();
    if (code == translator.Language())
        return;
    translator.SetLanguage(code);
    FStorage.WriteString(SettingsKey::Language, code);
}

void TfmMain::Translate(quint16 iKey, const QString& value)
{
    TranslateWindowText(iKey, value);
    GetColumnNames().Translate(iKey, value);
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
        // Whatever the language gives for "Convert" (10008).
        {u"btSave", TWindowText::ConvertToPdf},
        {u"grBoxOther", TWindowText::Other},
        {u"ckOpenAfterSave", TWindowText::OpenAfterSave},
        {u"ckQifDateWholeFile", TWindowText::QifDateWholeFile},
        {u"ckSplitAmounts", TWindowText::SplitAmounts},
        {u"mnFile", TWindowText::File},
        {u"mnLoad", TWindowText::Load},
        {u"mnSave", TWindowText::ConvertMenu},
        {u"mnExit", TWindowText::Exit},
        {u"mnEdit", TWindowText::Edit},
        {u"mnCopyToClipboard", TWindowText::CopyToClipboardMenu},
        {u"UndoLastLoad1", TWindowText::UndoLastLoad},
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
                                 TWindowText::SettingsPage};
    for (int page = 0; page < 3; ++page)
        pcMain->setTabText(page, WindowText(pages[page]));
    FPresenter.RepopulateHeaders();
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
    FSettings.Write(FStorage, bounds, isMaximized());
    event->accept();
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
