#include "gui/ImportLoading.h"

#include "gui/PlainText.h"
#include "gui/WindowTexts.h"
#include "i18n/CorvaneTranslator.h"
#include "platform/TickCount.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

// Reports closer together than this only let events run.
constexpr quint32 CheckInterval = 500;
// Readers report every line; letting events run that often would cost more than the load
// itself, while a pause this short keeps the window as responsive as a screen refresh.
constexpr quint32 EventInterval = 15;
constexpr quint32 CountInterval = 1000;

struct TLoadingState
{
    // Owned by the window it belongs to as well: whichever goes first takes it along.
    QPointer<TfmImportLoading> Dialog;
    quint32 LastCheck = 0;
    quint32 LastEvents = 0;
    bool StopRequested = false;
    TfmImportLoading::TClock Clock = GetTickCount32;
};

TLoadingState& State()
{
    static TLoadingState state;
    return state;
}

} // namespace

TfmImportLoading::TfmImportLoading(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(u"fmImportLoading"_qs);
    setWindowTitle(WindowText(TWindowText::LoadingCaption));
    setFixedSize(365, 88);
    laProgress = PlainLabel(WindowText(TWindowText::LoadedSoFar), this);
    laProgress->setObjectName(u"laProgress"_qs);
    btCancel = new QPushButton(WindowText(TWindowText::LoadingCancel), this);
    btCancel->setObjectName(u"btCancel"_qs);
    connect(btCancel, &QPushButton::clicked, this, [this] { StopLoading = true; });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(laProgress, 1);
    layout->addWidget(btCancel);
    GetTranslator().Translate(this);
}

TfmImportLoading::~TfmImportLoading()
{
    GetTranslator().RemoveForm(this);
}

void TfmImportLoading::Translate(quint16 iKey, const QString& value)
{
    TranslateWindowText(iKey, value);
}

QString TfmImportLoading::GetTranslateSectionName() const
{
    return u"TfmImportLoading"_qs;
}

void TfmImportLoading::PostTranslate()
{
    setWindowTitle(WindowText(TWindowText::LoadingCaption));
    btCancel->setText(WindowText(TWindowText::LoadingCancel));
    if (current_progress < 0)
        laProgress->setText(WindowText(TWindowText::LoadedSoFar));
}

// Closing the dialog counts as Cancel; it lives on, hidden, until the load ends.
void TfmImportLoading::closeEvent(QCloseEvent* event)
{
    StopLoading = true;
    hide();
    event->ignore();
}

// Escape counts as Cancel, as the close box does.
void TfmImportLoading::reject()
{
    StopLoading = true;
    hide();
}

void TfmImportLoading::ShowProgress(int count, quint32 now)
{
    // The first count shows at once, also within a second of the clock's start or wrap.
    const bool shown = current_progress >= 0;
    if (count == current_progress || (shown && quint32(now - last_update) <= CountInterval))
        return;
    laProgress->setText(WindowText(TWindowText::LoadedSoFar) + u' ' + QString::number(count));
    current_progress = count;
    last_update = now;
}

bool TfmImportLoading::Loading(TLoadMode loadmode, int progress)
{
    TLoadingState& state = State();
    const quint32 now = state.Clock();
    if (loadmode != TLoadMode::Progress || quint32(now - state.LastEvents) >= EventInterval) {
        QCoreApplication::processEvents();
        state.LastEvents = now;
    }
    switch (loadmode) {
    case TLoadMode::Start:
        state.LastCheck = now;
        state.StopRequested = false;
        delete state.Dialog;
        return true;
    case TLoadMode::Progress: {
        if (quint32(now - state.LastCheck) <= CheckInterval)
            return true;
        state.LastCheck = now;
        if (!state.Dialog) {
            state.Dialog = new TfmImportLoading(QApplication::activeWindow());
            state.Dialog->show();
        }
        state.Dialog->ShowProgress(progress, now);
        const bool goOn = !state.Dialog->StopLoading && !state.StopRequested;
        QCoreApplication::processEvents();
        return goOn;
    }
    case TLoadMode::End:
        delete state.Dialog;
        return true;
    }
    Q_UNREACHABLE();
    return true;
}

void TfmImportLoading::RequestStop()
{
    State().StopRequested = true;
}

TfmImportLoading* TfmImportLoading::Current()
{
    return State().Dialog;
}

void TfmImportLoading::SetClock(TClock clock)
{
    State().Clock = clock ? std::move(clock) : TClock(GetTickCount32);
}
