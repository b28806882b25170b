#pragma once

#include "output/ConversionSettings.h"
#include "presentation/ColumnSets.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

class TStorage;

// What the main window keeps in the settings file. The input and output settings have no
// control of their own on screen; they live here as plain values and still travel through
// the settings file, read when the window is created and written when it closes.
struct TMainSettings
{
    QString LoadPath;
    QString SavePath;
    TConversionSettings Conversion;
    QStringList CurrencyFormats;
    QString CurrencyFormat;
    QStringList SharesFormats;
    QString SharesFormat;
    QStringList DateFormats;
    QString DateFormat;
    bool OpenAfterSave = true;
    QString TransactionColumns;

    TDisplayFormats Formats() const
    {
        return {.Currency = CurrencyFormat, .Shares = SharesFormat, .Date = DateFormat};
    }

    // Everything but the window's bounds; systemDateOrder is the QIF date order that matches
    // the system's short date format, used when none is stored.
    void Read(const TStorage& storage, int systemDateOrder);
    // The window's bounds, each value defaulting to the current one, fitted into the
    // available area of the screen that screenAt gives for their top-left corner: a size
    // edited by hand to far beyond the screen would take gigabytes to paint, and a window
    // off every screen could not be reached.
    static QRect ReadBounds(const TStorage& storage, const QRect& current,
                            const std::function<QRect(const QPoint& topLeft)>& screenAt);
    // Every value, then the window's bounds, each write on disk before the next.
    void Write(TStorage& storage, const QRect& bounds, bool maximized) const;
};
