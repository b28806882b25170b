#include "gui/WheelForwarder.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// One notch of an ordinary mouse wheel; touchpads send smaller steps that add up.
constexpr int NotchDelta = 120;

} // namespace

TWheelForwarder::TWheelForwarder(QWidget* window)
    : QObject(window),
      FWindow(window)
{
    qApp->installEventFilter(this);
}

void TWheelForwarder::TrackList(QAbstractScrollArea* list)
{
    list->viewport()->setMouseTracking(true);
    FLists.append(list);
}

void TWheelForwarder::TrackText(QAbstractScrollArea* text)
{
    FText = text;
}

QAbstractScrollArea* TWheelForwarder::ListOf(QObject* viewport) const
{
    for (QAbstractScrollArea* list : FLists) {
        if (list->viewport() == viewport)
            return list;
    }
    return nullptr;
}

bool TWheelForwarder::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        if (QAbstractScrollArea* list = ListOf(watched))
            FTarget = list;
        break;
    case QEvent::Enter:
        if (QAbstractScrollArea* list = ListOf(watched))
            FTarget = list;
        else if (FText && watched == FText->viewport())
            FTarget = FText;
        break;
    case QEvent::Leave:
        if (FText && watched == FText->viewport())
            FTarget = nullptr;
        break;
    case QEvent::Wheel:
        return ForwardWheel(watched, event);
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool TWheelForwarder::ForwardWheel(QObject* receiver, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!FTarget || !widget || widget->window() != FWindow)
        return false;
    FPendingDelta += static_cast<QWheelEvent*>(event)->angleDelta().y();
    QScrollBar* bar = FTarget->verticalScrollBar();
    for (; FPendingDelta >= NotchDelta; FPendingDelta -= NotchDelta)
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    for (; FPendingDelta <= -NotchDelta; FPendingDelta += NotchDelta)
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    event->accept();
    return true;
}
