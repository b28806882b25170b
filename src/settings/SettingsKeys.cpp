#include "settings/SettingsKeys.h"

#include "settings/Storage.h"

namespace SettingsDefault {

QStringList CurrencyFormats()
{
    return {u"0.00;-0.00"_qs, u"0.00;(0.00)"_qs, u"#.00;-#.00"_qs, u",0.00;,0.00"_qs,
            u",#.00;,#.00"_qs, u"0;-0"_qs,       u"#;-#"_qs};
}

QStringList SharesFormats()
{
    return {u"0.0000;-0.0000"_qs,  u"0.0000;(0.0000)"_qs, u"#.0000;-#.0000"_qs,
            u",0.0000;,0.0000"_qs, u",#.0000;,#.0000"_qs, u"0;-0"_qs,
            u"#;-#"_qs};
}

QStringList DateFormats()
{
    return {u"YYYY-MM-DD"_qs, u"#YYYY-MM-DD#"_qs};
}

} // namespace SettingsDefault

int ReadInputDateFormat(const TStorage& storage, int systemOrder)
{
    constexpr int Unreadable = -1;
    int order = storage.ReadInteger(SettingsKey::InputDateFormat, Unreadable);
    if (order == Unreadable)
        order = systemOrder;
    return order >= 0 && order <= 2 ? order : 0;
}
