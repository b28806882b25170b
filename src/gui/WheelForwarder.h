#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAbstractScrollArea;
class QWidget;

// Lets the mouse wheel scroll the list or text the mouse was last over, wherever in the
// window the wheel is turned: moving over a list, or entering the source text, makes that
// control the target; leaving the source text clears it. Each notch scrolls one line; with
// Shift, or on a tilting wheel, it scrolls sideways.
class TWheelForwarder : public QObject
{
    Q_OBJECT

public:
    explicit TWheelForwarder(QWidget* window);

    // Moving over it makes it the target.
    void TrackList(QAbstractScrollArea* list);
    // Entering it makes it the target, leaving it clears the target.
    void TrackText(QAbstractScrollArea* text);
    QAbstractScrollArea* Target() const { return FTarget; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractScrollArea* ListOf(QObject* viewport) const;
    bool ForwardWheel(QObject* receiver, QEvent* event);

    QWidget* FWindow;
    QList<QAbstractScrollArea*> FLists;
    QAbstractScrollArea* FText = nullptr;
    QPointer<QAbstractScrollArea> FTarget;
    int FPendingDelta = 0;
    int FPendingAcross = 0;
};
