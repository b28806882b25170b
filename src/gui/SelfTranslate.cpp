/*
 * Shows a language file as a grid of rows, lets the user edit the translations, saves them and can
 * upload the result. Loading turns the lines of two language files into FRows and fills the grid
 * from them; saving goes the other way, from grid to FRows to lines to file. FDirty records edits
 * since the last save and decides whether a changed language reloads the grid and whether closing
 * asks first. The message texts live in a separate translatable object, so that the static upload
 * can show them without an editor.
 */
#include "gui/SelfTranslate.h"

#include "gui/PlainText.h"
#include "i18n/CorvaneTranslator.h"
#include "i18n/LanguageChoices.h"
#include "platform/SystemUtils.h"
#include "update/TranslationUpload.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <algorithm>

namespace {

// The numbers are the keys that the translator hands to Translate. The window and its messages
// share one section, so a number may stand for one text only.
enum : quint16 {
    KeyCaption = 32001,
    KeyCreateNew = 32002,
    KeyEditExisting = 32003,
    KeyBasedOn = 32004,
    KeyStep3 = 32005,
    KeySaveDialogTitle = 32006,
    KeyLoad = 32007,
    KeyOriginal = 32008,
    KeyTranslation = 32009,
    KeySave = 32010,
    KeyCannotSave = 32011,
    KeyReceived = 32012,
    KeyCannotSend = 32013,
    KeySendQuestion = 32014,
    KeyUnsavedEdits = 32015,
};

} // namespace

// The texts the editor shows later, in message boxes and the save dialog. They are read
// from the language files like a window's, also by the upload that runs without an editor.
struct TSelfTranslateMessages : ITranslatable
{
    // The initial texts stay in force for each key that Translate is never called with.
    QString SaveDialogTitle = u"Save the language file"_qs;
    QString CannotSave = u"Could not save the language file. Please select another location"_qs;
    QString Received = u"Received response:"_qs;
    QString CannotSend = u"Unable to send the file.\nPlease send us the file by email (%s)"_qs;
    QString SendQuestion =
        u"Would you like to send the language file to us to be included on the official release?"_qs;
    QString UnsavedEdits = u"The translation has changes that are not saved. Save them?"_qs;

    // The editor passes on every key it receives, so the keys of its buttons and labels arrive
    // here too and must be ignored.
    void Translate(quint16 iKey, const QString& value) override
    {
        switch (iKey) {
        case KeySaveDialogTitle:
            SaveDialogTitle = value;
            break;
        case KeyCannotSave:
            CannotSave = value;
            break;
        case KeyReceived:
            Received = value;
            break;
        case KeyCannotSend:
            CannotSend = value;
            break;
        case KeySendQuestion:
            SendQuestion = value;
            break;
        case KeyUnsavedEdits:
            UnsavedEdits = value;
            break;
        default:
            break;
        }
    }
    // The same section as the editor's own, which lets a messages object be translated alone as
    // well as through the editor.
    QString GetTranslateSectionName() const override { return u"TfmSelfTranslate"_qs; }
    void PostTranslate() override {}

    QString CannotSendText() const
    {
        // QString::replace changes the string it is called on, so it works on a copy and
        // CannotSend keeps its placeholder. A translation without "%s" comes out unchanged, and
        // then shows no address.
        return QString(CannotSend).replace(u"%s"_qs, QStringLiteral(RAVELLE_SUPPORT_EMAIL));
    }
};

namespace {

// The messages in the translator's language, for an upload that runs without an editor.
TSelfTranslateMessages MessagesOf(TCorvaneTranslator& translator)
{
    // The object is local, so it is taken off the translator again before it is returned; the
    // caller's copy is not registered and keeps the texts as they are now.
    TSelfTranslateMessages messages;
    translator.Translate(&messages);
    translator.RemoveForm(&messages);
    return messages;
}

// A language that is not in the list (the C locale names none) leaves the first one chosen:
// a list with nothing chosen looks empty, and Save had nowhere to write.
void FillLanguageList(QComboBox* cb, const QList<TLanguageChoice>& choices, const QString& selected)
{
    cb->clear();
    for (const TLanguageChoice& choice : choices)
        cb->addItem(choice.Caption, choice.Code);
    // findData gives -1 for a code that is not in the list, which max turns into entry 0. With an
    // empty list nothing gets selected, and GetSelectedLanguage then returns an empty code.
    cb->setCurrentIndex(std::max(0, cb->findData(selected)));
}

QTableWidgetItem* Cell(const QString& text, bool editable)
{
    auto* item = new QTableWidgetItem(text);
    // Only the editable flag is changed; a read-only cell can still be selected.
    item->setFlags(editable ? item->flags() | Qt::ItemIsEditable
                            : item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

TSelfTranslateContext TSelfTranslateContext::Desktop(const QString& appName,
                                                     const QString& appVersion,
                                                     const QString& urlHome)
{
    return {appName, appVersion, urlHome,
            [](QWidget* parent, const QString& title, const QString& proposed) {
                // Cancelling gives an empty name, which ends the loop in btSaveClick.
                return QFileDialog::getSaveFileName(parent, title, proposed, u"(*.lng);;(*)"_qs);
            }};
}

QString GetSelectedLanguage(const QComboBox* cb)
{
    return cb->currentIndex() < 0 ? QString() : cb->currentData().toString();
}

TfmSelfTranslate::TfmSelfTranslate(TCorvaneTranslator& translator, TSelfTranslateContext context,
                                   QWidget* parent)
    : QDialog(parent),
      FTranslator(translator),
      FContext(std::move(context)),
      FMessages(std::make_unique<TSelfTranslateMessages>())
{
    setObjectName(u"TfmSelfTranslate"_qs);
    // The order matters: the lists must exist before they are filled, loading reads the languages
    // chosen in them, and Translate writes to the controls and to the grid's header items.
    CreateControls();
    FillLanguageLists(FTranslator.Language());
    btLoadClick();
    FTranslator.Translate(this);
}

TfmSelfTranslate::~TfmSelfTranslate()
{
    // The translator was given a pointer to this window in the constructor, so it has to drop it
    // before the window is gone.
    FTranslator.RemoveForm(this);
}

void TfmSelfTranslate::CreateControls()
{
    setWindowTitle(u"Translate yourself! (Thank you in advance!)"_qs);
    resize(640, 520);
    rbCreateNewTranslation = new QRadioButton(u"Create New Translation"_qs, this);
    rbCreateNewTranslation->setObjectName(u"rbCreateNewTranslation"_qs);
    rbCreateNewTranslation->setChecked(true);
    rbEditExistingTranslation = new QRadioButton(u"Edit Existing Translation"_qs, this);
    rbEditExistingTranslation->setObjectName(u"rbEditExistingTranslation"_qs);
    cbLanguageLocale = new QComboBox(this);
    cbLanguageLocale->setObjectName(u"cbLanguageLocale"_qs);
    laBasedOn = PlainLabel(u"Based on:"_qs, this);
    laBasedOn->setObjectName(u"laBasedOn"_qs);
    cbExistingLanguageLocale = new QComboBox(this);
    cbExistingLanguageLocale->setObjectName(u"cbExistingLanguageLocale"_qs);
    laBasedOn->setBuddy(cbExistingLanguageLocale);
    btLoad = new QPushButton(u"Load"_qs, this);
    btLoad->setObjectName(u"btLoad"_qs);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press one.
    // Load would replace the grid's rows, so both it and Save need a deliberate click.
    btLoad->setAutoDefault(false);
    laStep3 = PlainLabel(u"Translation:"_qs, this);
    laStep3->setObjectName(u"laStep3"_qs);
    listTranslation = new QTableWidget(0, 2, this);
    listTranslation->setObjectName(u"listTranslation"_qs);
    // This call also creates the two header items; Translate uses them without a null check.
    listTranslation->setHorizontalHeaderLabels({u"Original"_qs, u"Translation"_qs});
    listTranslation->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    listTranslation->verticalHeader()->hide();
    listTranslation->verticalHeader()->setDefaultSectionSize(listTranslation->fontMetrics().height()
                                                             + 6);
    btSave = new QPushButton(u"Save"_qs, this);
    btSave->setObjectName(u"btSave"_qs);
    btSave->setAutoDefault(false);

    // The modes side by side; below them the language to create, the reference (or in edit
    // mode the language to edit) and Load; then the grid.
    auto* modes = new QHBoxLayout;
    modes->addWidget(rbCreateNewTranslation);
    modes->addWidget(rbEditExistingTranslation);
    modes->addStretch();
    auto* languages = new QHBoxLayout;
    languages->addWidget(cbLanguageLocale, 1);
    languages->addWidget(laBasedOn);
    languages->addWidget(cbExistingLanguageLocale, 1);
    languages->addWidget(btLoad);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btSave);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(modes);
    layout->addLayout(languages);
    layout->addWidget(laStep3);
    layout->addWidget(listTranslation, 1);
    layout->addLayout(buttons);

    // The clicked signal comes from the user only, not from setChecked, which is why
    // ChooseEditMode has to call ShowBasedOnControls itself. Changing the mode does not load
    // anything: the grid keeps its rows.
    connect(rbCreateNewTranslation, &QRadioButton::clicked, this,
            [this] { ShowBasedOnControls(true); });
    connect(rbEditExistingTranslation, &QRadioButton::clicked, this,
            [this] { ShowBasedOnControls(false); });
    // The activated signal is sent only for a choice the user makes, so filling the lists from
    // code does not load a file for each list.
    connect(cbLanguageLocale, &QComboBox::activated, this, &TfmSelfTranslate::LanguageChanged);
    connect(cbExistingLanguageLocale, &QComboBox::activated, this,
            &TfmSelfTranslate::LanguageChanged);
    connect(btLoad, &QPushButton::clicked, this, &TfmSelfTranslate::btLoadClick);
    connect(btSave, &QPushButton::clicked, this, &TfmSelfTranslate::btSaveClick);
    // The signal is also sent when code sets a cell, so anything that fills the grid must block
    // it, as ShowRows does.
    connect(listTranslation, &QTableWidget::itemChanged, this, [this] { FDirty = true; });
}

void TfmSelfTranslate::FillLanguageLists(const QString& current)
{
    // The list of existing languages starts at the language passed in, the list of languages to
    // create at the translator's default language.
    FillLanguageList(cbExistingLanguageLocale, EditorLanguageChoices(FTranslator, true), current);
    FillLanguageList(cbLanguageLocale, EditorLanguageChoices(FTranslator, false),
                     FTranslator.GetDefaultLanguage());
}

void TfmSelfTranslate::ShowBasedOnControls(bool show)
{
    // The list of existing languages stays visible in both modes: it names the reference in create
    // mode and the language to edit in edit mode.
    laBasedOn->setVisible(show);
    cbLanguageLocale->setVisible(show);
}

void TfmSelfTranslate::ChooseEditMode()
{
    rbEditExistingTranslation->setChecked(true);
    ShowBasedOnControls(false);
}

QString TfmSelfTranslate::TargetLanguage() const
{
    // Read afresh on each call, so the mode and list entry at the moment of saving decide the
    // language, not those at the last load.
    return GetSelectedLanguage(rbCreateNewTranslation->isChecked() ? cbLanguageLocale
                                                                   : cbExistingLanguageLocale);
}

void TfmSelfTranslate::btLoadClick()
{
    // In edit mode both codes come from the same list, so reference and target are one language.
    // In create mode they may differ: with reference "en" and target "de", and no lines found for
    // "de", the rows are built from the "en" lines on both sides.
    const QString reference = GetSelectedLanguage(cbExistingLanguageLocale);
    const QString target = TargetLanguage();
    QStringList referenceLines;
    if (!reference.isEmpty())
        FTranslator.GetLanguageFile(reference, referenceLines);
    QStringList lines;
    if (!target.isEmpty())
        FTranslator.GetLanguageFile(target, lines);
    // A new translation starts as a copy of the reference.
    if (lines.isEmpty() && !reference.isEmpty())
        lines = referenceLines;
    // With no lines at all, the rows and the grid stay as they were.
    if (lines.isEmpty())
        return;
    FRows = BuildTranslationRows(lines, referenceLines);
    ShowRows();
}

void TfmSelfTranslate::ShowRows()
{
    // Filling the grid is no edit of the user's.
    const QSignalBlocker blocker(listTranslation);
    // Grid row n shows FRows[n], and TakeEdits relies on that match; sorting the grid or inserting
    // rows in it alone would put texts into the wrong entries. In rows that are no entry the right
    // cell is read-only too.
    listTranslation->setRowCount(int(FRows.size()));
    for (int row = 0; row < FRows.size(); ++row) {
        listTranslation->setItem(row, 0, Cell(FRows[row].Original, false));
        listTranslation->setItem(row, 1, Cell(FRows[row].Value, FRows[row].IsEntry));
    }
}

void TfmSelfTranslate::LanguageChanged()
{
    // Choosing another language must not wipe out typed text, so with unsaved edits the grid stays
    // until the user presses Load, which does not ask.
    if (!FDirty)
        btLoadClick();
}

void TfmSelfTranslate::TakeEdits()
{
    for (int row = 0; row < FRows.size(); ++row) {
        // Until this runs, typed text exists only in the grid. The other rows keep the value they
        // were loaded with, so their lines are not affected by the grid.
        if (FRows[row].IsEntry)
            FRows[row].Value = listTranslation->item(row, 1)->text();
    }
}

bool TfmSelfTranslate::TrySave(const QString& fileName)
{
    // Returns without a message: an empty name is no failed write, and the caller goes on to ask
    // for a file name.
    if (FRows.isEmpty() || fileName.isEmpty())
        return false;
    if (SaveLanguageLines(fileName, TranslationRowLines(FRows)))
        return true;
    ShowMessageBox(FMessages->CannotSave, MB_OK | MB_ICONERROR);
    return false;
}

void TfmSelfTranslate::btSaveClick()
{
    // Must come before TrySave, which writes FRows and does not look at the grid.
    TakeEdits();
    const QString target = TargetLanguage();
    // Nothing loaded, or no language to save it as: nothing for a file dialog to do.
    if (FRows.isEmpty() || target.isEmpty())
        return;
    QString fileName =
        target.isEmpty() ? QString() : FTranslator.GetPathToWrite() + target + u".lng"_qs;
    // The first try needs no dialog: for "de" it is the translator's write folder followed
    // directly by "de.lng". After each failure the user picks another name, starting from the one
    // that failed. Cancelling returns with the editor open and FDirty unchanged, so closing still
    // asks about edits.
    while (!TrySave(fileName)) {
        fileName = FContext.SaveFile(this, FMessages->SaveDialogTitle, fileName);
        if (fileName.isEmpty())
            return;
    }
    // ShowSelfTranslate reads this after the dialog has closed; it is set only once a file has
    // been written.
    FSavedLanguage = target;
    FDirty = false;
    // The answer and the outcome of the upload do not affect the save: the editor closes as
    // accepted either way.
    if (QFileInfo::exists(fileName)
        && ShowMessageBox(FMessages->SendQuestion, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        Send(FTranslator, {FContext.AppName, FContext.AppVersion, target, fileName},
             FContext.UrlHome);
    }
    accept();
}

// Escape and the close box: edits that are not saved are saved, thrown away or kept open, as
// the user answers.
void TfmSelfTranslate::reject()
{
    // Yes leaves the closing to btSaveClick, which accepts the dialog only after a successful
    // write; if its file dialog is cancelled, the editor stays open. No goes on to the base class
    // and drops the edits.
    if (FDirty) {
        switch (ShowMessageBox(FMessages->UnsavedEdits, MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDYES:
            btSaveClick();
            return; // closed by a save that worked
        case IDNO:
            break;
        default:
            return;
        }
    }
    QDialog::reject();
}

void TfmSelfTranslate::Translate(quint16 iKey, const QString& value)
{
    // The messages get every key first; the ones that only they use, such as the save dialog's
    // title, then fall through to the default case below.
    FMessages->Translate(iKey, value);
    switch (iKey) {
    case KeyCaption:
        setWindowTitle(value);
        break;
    case KeyCreateNew:
        rbCreateNewTranslation->setText(value);
        break;
    case KeyEditExisting:
        rbEditExistingTranslation->setText(value);
        break;
    case KeyBasedOn:
        laBasedOn->setText(value);
        break;
    case KeyStep3:
        laStep3->setText(value);
        break;
    case KeyLoad:
        btLoad->setText(value);
        break;
    case KeyOriginal:
        listTranslation->horizontalHeaderItem(0)->setText(value);
        break;
    case KeyTranslation:
        listTranslation->horizontalHeaderItem(1)->setText(value);
        break;
    case KeySave:
        btSave->setText(value);
        break;
    default:
        break;
    }
}

QString TfmSelfTranslate::GetTranslateSectionName() const
{
    return u"TfmSelfTranslate"_qs;
}

QString TfmSelfTranslate::ShowSelfTranslate(const QString& aLanguage,
                                            const QString& AppInternalName,
                                            const QString& AppVersion, const QString& aUrlHome,
                                            QWidget* parent)
{
    TCorvaneTranslator& translator = GetTranslator();
    TfmSelfTranslate editor(
        translator, TSelfTranslateContext::Desktop(AppInternalName, AppVersion, aUrlHome), parent);
    // The passed language selects the mode and is the answer when nothing was saved. The
    // constructor has already filled the grid, and this switch leaves it alone.
    if (aLanguage == translator.GetDefaultLanguage())
        editor.ChooseEditMode();
    return editor.exec() == QDialog::Accepted ? editor.SavedLanguage() : aLanguage;
}

bool TfmSelfTranslate::SendLanguageFile(const QString& aLanguage, const QString& aFileName,
                                        const QString& AppInternalName, const QString& AppVersion,
                                        const QString& aUrlHome)
{
    return Send(GetTranslator(), {AppInternalName, AppVersion, aLanguage, aFileName}, aUrlHome);
}

bool TfmSelfTranslate::Send(TCorvaneTranslator& translator, const TLanguageUpload& upload,
                            const QString& urlHome)
{
    // Read anew from the translator, because this static method has no editor whose messages it
    // could use.
    const TSelfTranslateMessages messages = MessagesOf(translator);
    const TUploadAnswer answer = UploadLanguageFile(TranslationUploadUrl(urlHome), upload);
    // The server's own text is shown only for an accepted upload; otherwise the user gets the
    // support address instead.
    if (!answer.Accepted) {
        ShowMessageBox(messages.CannotSendText(), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    ShowMessageBox(messages.Received + u"\r\n"_qs + answer.Text, MB_OK | MB_ICONINFORMATION);
    return true;
}
