#pragma once

#include "i18n/Translatable.h"
#include "update/SelfUpdater.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The "Auto Update" dialog: names the new version, shows the server's description and a
// link to the download page, and offers "Update Now" and "Later". "Update Now" runs the
// update step with a progress bar that "Later" stops. Results: mrOk when the new version
// was started, mrCancel for "Later" (also the close box and Escape), mrAbort when the
// update failed or was stopped.
class TfmSelfUpdate : public QDialog, public ITranslatable
{
    Q_OBJECT

public:
    using TBrowse = std::function<void(const QString& address)>;

    // Opens addresses with browse.
    explicit TfmSelfUpdate(QWidget* parent = nullptr, TBrowse browse = TBrowse());
    ~TfmSelfUpdate() override;

    // Shows the dialog modally over parent and returns its result. With installsInPlace
    // false, "Update Now" opens ProductURL instead of updating.
    static quint16 ShowUpdate(QWidget* parent, const QString& aVersion, const QString& Description,
                              const TUpdateProceedProc& aProceedProc,
                              const QString& ProductURLLabel, const QString& ProductURL,
                              bool installsInPlace);
    // What ShowUpdate puts into the dialog before it shows it.
    void SetUpdate(const QString& aVersion, const QString& Description,
                   const TUpdateProceedProc& aProceedProc, const QString& ProductURLLabel,
                   const QString& ProductURL, bool installsInPlace);

    void Translate(quint16 iKey, const QString& value) override;
    QString GetTranslateSectionName() const override;
    void PostTranslate() override {}

    // "Later", the close box and Escape; during a download this stops it.
    void reject() override;

private:
    void btUpdateClick();
    void wwwClick();
    void ProgressStatus(qint32 aPosition);
    bool CheckForCancel();
    void Failure();
    void ShowVersionLine();

    QLabel* laVersion;
    QLabel* laDescription;
    QPlainTextEdit* meDescription;
    QLabel* www;
    QProgressBar* ProgressBar1;
    QPushButton* btUpdate;
    QPushButton* btLater;

    TUpdateProceedProc ProceedProc;
    TBrowse FBrowse;
    QString FVersion;
    QString FVersionFormat;
    bool FInstallsInPlace = true;
    bool FDownloading = false;
};
