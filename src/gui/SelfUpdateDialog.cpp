/*
 * Offers a new version and, on the user's word, runs the update through a callback while the
 * dialog stays open. SetUpdate supplies the texts, the address and that callback; btUpdateClick
 * calls it with three functions for progress, cancelling and failure. The update runs inside the
 * click handler, so those functions process pending events to keep the window alive. The dialog's
 * result code doubles as the cancel mark: reject sets it and CheckForCancel reads it.
 */
#include "gui/SelfUpdateDialog.h"

#include "gui/LinkLabel.h"
#include "gui/PlainText.h"
#include "gui/ShellServices.h"
#include "i18n/CorvaneTranslator.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The dialog's keys in its language-file section.
enum TSelfUpdateKey : quint16 {
    CaptionKey = 31001,
    VersionFormatKey = 31002,
    DetailsKey = 31003,
    UpdateNowKey = 31004,
    LaterKey = 31005,
};

// The version line is cut to about this many characters: the version comes from the server,
// and a long one must not widen the dialog beyond the screen.
constexpr int VersionLineCharacters = 80;

// Lets the window repaint and take the clicks ("Later") that arrived meanwhile.
void LetMessagesRun()
{
    // Handlers such as reject can therefore run in the middle of a download callback, and code
    // after this call must expect a changed result.
    QCoreApplication::processEvents();
}

} // namespace

TfmSelfUpdate::TfmSelfUpdate(QWidget* parent, TBrowse browse)
    : QDialog(parent),
      laVersion(PlainLabel(QString(), this)),
      laDescription(PlainLabel(u"Additional details:"_qs, this)),
      meDescription(new QPlainTextEdit(this)),
      www(new TLinkLabel(
          QString(), [this] { wwwClick(); }, this)),
      ProgressBar1(new QProgressBar(this)),
      btUpdate(new QPushButton(u"Update Now"_qs, this)),
      btLater(new QPushButton(u"Later"_qs, this)),
      FBrowse(browse ? std::move(browse) : TBrowse(OpenURLInBrowser)),
      FVersionFormat(u"New version %s is available!"_qs)
{
    setObjectName(u"TfmSelfUpdate"_qs);
    setWindowTitle(u"Auto Update"_qs);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    laVersion->setObjectName(u"laVersion"_qs);
    laDescription->setObjectName(u"laDescription"_qs);
    meDescription->setObjectName(u"meDescription"_qs);
    meDescription->setReadOnly(true);
    meDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    www->setObjectName(u"www"_qs);
    ProgressBar1->setObjectName(u"ProgressBar1"_qs);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setVisible(false);
    btUpdate->setObjectName(u"btUpdate"_qs);
    btUpdate->setDefault(true);
    btUpdate->setIcon(style()->standardIcon(QStyle::SP_VistaShield));
    btLater->setObjectName(u"btLater"_qs);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(www);
    buttons->addStretch();
    buttons->addWidget(btUpdate);
    buttons->addWidget(btLater);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(laVersion);
    layout->addWidget(laDescription);
    layout->addWidget(meDescription);
    layout->addWidget(ProgressBar1);
    layout->addLayout(buttons);
    // The dialog follows its layout's size hint: the user cannot resize it, and it grows when the
    // progress bar appears.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btUpdate, &QPushButton::clicked, this, &TfmSelfUpdate::btUpdateClick);
    connect(btLater, &QPushButton::clicked, this, &TfmSelfUpdate::reject);
    // Comes last because Translate writes to the controls. The version is still empty then;
    // SetUpdate builds the line again.
    GetTranslator().Translate(this);
}

TfmSelfUpdate::~TfmSelfUpdate()
{
    GetTranslator().RemoveForm(this);
}

quint16 TfmSelfUpdate::ShowUpdate(QWidget* parent, const QString& aVersion,
                                  const QString& Description,
                                  const TUpdateProceedProc& aProceedProc,
                                  const QString& ProductURLLabel, const QString& ProductURL,
                                  bool installsInPlace)
{
    TfmSelfUpdate dialog(parent);
    dialog.SetUpdate(aVersion, Description, aProceedProc, ProductURLLabel, ProductURL,
                     installsInPlace);
    // The result is mrOk when the update callback returned true, mrCancel for Later or the
    // download page, and mrAbort after a failure.
    return quint16(dialog.exec());
}

void TfmSelfUpdate::SetUpdate(const QString& aVersion, const QString& Description,
                              const TUpdateProceedProc& aProceedProc,
                              const QString& ProductURLLabel, const QString& ProductURL,
                              bool installsInPlace)
{
    www->setText(ProductURLLabel);
    // The tooltip is also where wwwClick finds the address to open.
    www->setToolTip(ProductURL);
    FVersion = aVersion;
    ShowVersionLine();
    meDescription->setPlainText(Description);
    ProceedProc = aProceedProc;
    FInstallsInPlace = installsInPlace;
}

void TfmSelfUpdate::Translate(quint16 iKey, const QString& value)
{
    switch (iKey) {
    case CaptionKey:
        setWindowTitle(value);
        break;
    case VersionFormatKey:
        // The format is kept, not just the finished line, so text and version can arrive in either
        // order.
        FVersionFormat = value;
        ShowVersionLine();
        break;
    case DetailsKey:
        laDescription->setText(value);
        break;
    case UpdateNowKey:
        btUpdate->setText(value);
        break;
    case LaterKey:
        btLater->setText(value);
        break;
    default:
        break;
    }
}

QString TfmSelfUpdate::GetTranslateSectionName() const
{
    return u"TfmSelfUpdate"_qs;
}

void TfmSelfUpdate::ShowVersionLine()
{
    // simplified() turns line breaks and runs of spaces into single spaces, keeping the label on
    // one line: version "2.5\n" gives "New version 2.5 is available!". The cut is a width in
    // pixels: at an average character width of 7 it is 80 * 7 = 560.
    const QString line = QString(FVersionFormat).replace(u"%s"_qs, FVersion).simplified();
    const QFontMetrics metrics = laVersion->fontMetrics();
    laVersion->setText(metrics.elidedText(line, Qt::ElideRight,
                                          VersionLineCharacters * metrics.averageCharWidth()));
}

// A program that the package manager installed is updated by the package manager: the
// download page tells the user how.
void TfmSelfUpdate::btUpdateClick()
{
    if (!FInstallsInPlace) {
        wwwClick();
        done(mrCancel);
        return;
    }
    // Events are processed during the download, so a second click could otherwise start another
    // one inside the first.
    btUpdate->setEnabled(false);
    FDownloading = true;
    const bool started = ProceedProc([this](qint32 position) { ProgressStatus(position); },
                                     [this] { return CheckForCancel(); }, [this] { Failure(); });
    // The flag covers just the callback's run; from here on Later closes the dialog directly
    // again. When the callback returns false, this method does not close the dialog.
    FDownloading = false;
    if (started)
        done(mrOk);
}

// During a download the result only marks the wish to stop; the download's next progress
// report sees it, stops, and the dialog ends with mrAbort.
void TfmSelfUpdate::reject()
{
    setResult(mrCancel);
    // Calling done here would close the dialog while the update callback is still running and
    // using it.
    if (FDownloading)
        LetMessagesRun();
    else
        done(mrCancel);
}

bool TfmSelfUpdate::CheckForCancel()
{
    // Pending clicks are handled first, so a click on Later that is still waiting counts in this
    // very check.
    LetMessagesRun();
    return result() == mrCancel;
}

void TfmSelfUpdate::Failure()
{
    LetMessagesRun();
    // Replaces a cancel mark with mrAbort. The update callback must return false after calling
    // this, or btUpdateClick would overwrite the result with mrOk.
    done(mrAbort);
}

void TfmSelfUpdate::ProgressStatus(qint32 aPosition)
{
    // The bar stays hidden until the first report, so an update that never reports progress shows
    // none.
    if (ProgressBar1->isHidden())
        ProgressBar1->setVisible(true);
    if (ProgressBar1->value() != aPosition)
        ProgressBar1->setValue(aPosition);
    LetMessagesRun();
}

void TfmSelfUpdate::wwwClick()
{
    // Without an address the link's visible text is opened instead.
    FBrowse(www->toolTip().isEmpty() ? www->text() : www->toolTip());
}
