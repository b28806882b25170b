#include "gui/WheelForwarder.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// One notch of an ordinary mouse wheel; touchpads send smaller steps that add up.
constexpr int NotchDelta = 120;
// Sideways, a step of a view that scrolls by pixels is a few pixels: a notch takes several.
constexpr int SideStepsPerNotch = 3;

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

namespace {

// Whole notches of delta move the bar a step each; the rest waits for the next turn.
void Scroll(QScrollBar* bar, int& pending, int delta, int stepsPerNotch)
{
    pending += delta;
    for (; pending >= NotchDelta; pending -= NotchDelta) {
        for (int step = 0; step < stepsPerNotch; ++step)
            bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    }
    for (; pending <= -NotchDelta; pending += NotchDelta) {
        for (int step = 0; step < stepsPerNotch; ++step)
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    }
}

} // namespace

// Shift turns the wheel sideways, and a tilting wheel scrolls sideways by itself.
bool TWheelForwarder::ForwardWheel(QObject* receiver, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!FTarget || !widget || widget->window() != FWindow)
        return false;
    const auto* wheel = static_cast<QWheelEvent*>(event);
    const QPoint delta = wheel->angleDelta();
    const bool sideways = wheel->modifiers() & Qt::ShiftModifier;
    Scroll(FTarget->verticalScrollBar(), FPendingDelta, sideways ? 0 : delta.y(), 1);
    Scroll(FTarget->horizontalScrollBar(), FPendingAcross, delta.x() + (sideways ? delta.y() : 0),
           SideStepsPerNotch);
    event->accept();
    return true;
}
