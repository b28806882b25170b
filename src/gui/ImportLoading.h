#pragma once

#include "i18n/Translatable.h"
#include "model/ImportCallbacks.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

// The small dialog that shows how far a long load has got and lets the user cancel it. The
// presenter's progress outlet calls Loading for every report of a reader: short loads never
// show the dialog; a load that runs longer than half a second shows it, with the count
// updated at most once a second. Every call lets pending window events run, so the window
// stays responsive and Cancel is heard.
class TfmImportLoading : public QDialog, public ITranslatable
{
    Q_OBJECT

public:
    ~TfmImportLoading() override;

    void Translate(quint16 iKey, const QString& value) override;
    QString GetTranslateSectionName() const override;
    void PostTranslate() override;

    // A load starts, goes on with the records read so far, or has ended. False asks the
    // reader to stop.
    static bool Loading(TLoadMode loadmode, int progress);
    // The load in progress, if any, stops at its next check (the window is closing).
    static void RequestStop();
    // The dialog of the load in progress, when it shows.
    static TfmImportLoading* Current();
    // Milliseconds since some start, truncated to 32 bits. Tests set their own.
    using TClock = std::function<quint32()>;
    static void SetClock(TClock clock);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape.
    void reject() override;

private:
    explicit TfmImportLoading(QWidget* parent);
    // Shows count when it changed and a second has passed since the last change.
    void ShowProgress(int count, quint32 now);

    QLabel* laProgress;
    QPushButton* btCancel;
    int current_progress = -1;
    quint32 last_update = 0;
    bool StopLoading = false;
};
