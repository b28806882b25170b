#pragma once

#include "output/ConversionSettings.h"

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
    QStringList CurrencyFormats;
    QStringList SharesFormats;
    QStringList DateFormats;
    // How files are read, the formats and the table options of every conversion, as the
    // command line reads them too, with the transaction columns the table shows.
    TConversionSettings Conversion;
    bool OpenAfterSave = true;

    const TDisplayFormats& Formats() const { return Conversion.Formats; }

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
