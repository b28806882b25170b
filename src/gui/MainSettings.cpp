/*
 * Moves the main window's settings between TMainSettings and the storage, one key per value, with
 * the conversion settings handling their own keys. Read fills the fields and must run before the
 * window applies formats and sets its controls from them. The bounds are no fields: ReadBounds
 * returns them fitted to a screen, and Write takes them from the caller.
 */
#include "gui/MainSettings.h"

#include "settings/SettingsKeys.h"
#include "settings/Storage.h"

#include <algorithm>

void TMainSettings::Read(const TStorage& storage, int systemDateOrder)
{
    LoadPath = ReadSetting(storage, SettingsKey::LoadPath);
    SavePath = ReadSetting(storage, SettingsKey::SavePath);
    Conversion.Read(storage, systemDateOrder);
    CurrencyFormats = ReadSetting(storage, SettingsKey::CurrencyFormatList);
    SharesFormats = ReadSetting(storage, SettingsKey::SharesFormatList);
    DateFormats = ReadSetting(storage, SettingsKey::DateFormatList);
    OpenAfterSave = ReadSetting(storage, SettingsKey::OpenAfterSave);
}

QRect TMainSettings::ReadBounds(const TStorage& storage, const QRect& current,
                                const std::function<QRect(const QPoint& topLeft)>& screenAt)
{
    const int top = ReadSetting(storage, SettingsKey::FormTop, current.top());
    const int left = ReadSetting(storage, SettingsKey::FormLeft, current.left());
    const int width = ReadSetting(storage, SettingsKey::FormWidth, current.width());
    const int height = ReadSetting(storage, SettingsKey::FormHeight, current.height());
    // The stored corner picks the screen before anything is fitted, so a window keeps to the
    // monitor it was left on.
    const QRect screen = screenAt(QPoint(left, top));
    // std::clamp needs a lower bound no greater than its upper one; a screen of width 0 would ask
    // for a width between 1 and 0.
    Q_ASSERT(!screen.isEmpty());
    // The size first, so that the position's bounds never cross; no sum of the stored
    // values is formed, since any of them may be near the limits of int.
    const int fittedWidth = std::clamp(width, 1, screen.width());
    const int fittedHeight = std::clamp(height, 1, screen.height());
    // QRect's right is left + width - 1, hence the + 1. On a screen from 0 to 1919, a window 800
    // wide stored at 1800 moves to 1120, its right edge on the last pixel.
    return {std::clamp(left, screen.left(), screen.right() - fittedWidth + 1),
            std::clamp(top, screen.top(), screen.bottom() - fittedHeight + 1), fittedWidth,
            fittedHeight};
}

// The caller must first put the shown columns into Conversion, as closeEvent does. For a maximized
// window it passes the normal bounds, so that the stored size is not the whole screen's.
void TMainSettings::Write(TStorage& storage, const QRect& bounds, bool maximized) const
{
    WriteSetting(storage, SettingsKey::LoadPath, LoadPath);
    WriteSetting(storage, SettingsKey::SavePath, SavePath);
    Conversion.Write(storage);
    WriteSetting(storage, SettingsKey::CurrencyFormatList, CurrencyFormats);
    WriteSetting(storage, SettingsKey::SharesFormatList, SharesFormats);
    WriteSetting(storage, SettingsKey::DateFormatList, DateFormats);
    WriteSetting(storage, SettingsKey::OpenAfterSave, OpenAfterSave);
    WriteSetting(storage, SettingsKey::FormTop, bounds.top());
    WriteSetting(storage, SettingsKey::FormLeft, bounds.left());
    WriteSetting(storage, SettingsKey::FormWidth, bounds.width());
    WriteSetting(storage, SettingsKey::FormHeight, bounds.height());
    WriteSetting(storage, SettingsKey::Maximized, maximized);
}
