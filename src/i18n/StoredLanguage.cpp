#include "i18n/StoredLanguage.h"

#include "i18n/CorvaneTranslator.h"
#include "platform/SystemUtils.h"
#include "settings/SettingsKeys.h"
#include "settings/Storage.h"

#include <QFileInfo>

QString UserLanguageFolder(const QString& appName)
{
    return GetDataFolder(appName, QFileInfo(CompanyStorage().FileName()).absolutePath() + u'/');
}

TCorvaneTranslator& UseStoredLanguage(TStorage& settings)
{
    TCorvaneTranslator& translator = GetTranslator();
    const QString stored = settings.ReadString(SettingsKey::Language, translator.Language());
    if (stored != translator.Language())
        translator.SetLanguage(stored);
    return GetTranslatorWithPath(UserLanguageFolder(translator.AppName()));
}
