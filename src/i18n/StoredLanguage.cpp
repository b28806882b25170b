/*
 * Brings the process translator to the language saved in the settings and adds the user's own
 * language folder, which is placed beside the company settings file.
 */
#include "i18n/StoredLanguage.h"

#include "i18n/CorvaneTranslator.h"
#include "platform/SystemUtils.h"
#include "settings/SettingsKeys.h"
#include "settings/Storage.h"

#include <QFileInfo>
#include <QStandardPaths>

QString UserLanguageFolder(const QString& appName)
{
    const QString companyFile = CompanyStorage().FileName();
    // Before the settings files are assigned: where the maker's file goes by default.
    const QString makerFolder =
        companyFile.isEmpty()
            ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                  + u"/Tamberlin"_qs
            : QFileInfo(companyFile).absolutePath();
    return GetDataFolder(appName, makerFolder + u'/');
}

TCorvaneTranslator& UseStoredLanguage(TStorage& settings)
{
    TCorvaneTranslator& translator = GetTranslator();
    const QString stored = ReadSetting(settings, SettingsKey::Language, translator.Language());
    // Skips a pass over the registered objects when the language would not change.
    if (stored != translator.Language())
        translator.SetLanguage(stored);
    // In later lookups a ".lng" file in the user's folder wins over one of the same name in the
    // program folder.
    return GetTranslatorWithPath(UserLanguageFolder(translator.AppName()));
}
