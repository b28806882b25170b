/*
 * Posts a short form about a new installation and holds the step that triggers it, with the stored
 * install day as the mark that the step has run.
 */
#include "update/InstallReport.h"

#include "settings/SettingsKeys.h"
#include "settings/Storage.h"
#include "update/WebForm.h"

#include <cmath>

void SendInstallReport(const QString& url, const QString& appName, const QString& version)
{
    TFormFields fields;
    fields.Set(u"app"_qs, appName);
    fields.Set(u"version"_qs, version);
    fields.Set(u"installed"_qs, u"1"_qs);
    fields.Set(u"os"_qs, u"linux"_qs);
    QString answer;
    PostForm(url, fields, answer);
}

void RunFirstStartStep(TStorage& settings, TDate today, const std::function<void()>& sendReport)
{
    if (!ReadSetting(settings, SettingsKey::Installed).isEmpty())
        return;
    // The fraction of the day is cut off: 45000.75 is stored as "45000".
    WriteSetting(settings, SettingsKey::Installed, QString::number(qint64(std::floor(today))));
    settings.Flush();
    if (sendReport && ReadSetting(settings, SettingsKey::InstallReport))
        sendReport();
}
