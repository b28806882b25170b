#pragma once

#include <QLabel>
#include <QWidget>

// Whether every label of the window that shows a text shows it as it stands: captions come
// from language files, which anyone may write, and markup in them could load images from the
// disk.
inline bool LabelsArePlain(const QWidget& window)
{
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->pixmap().isNull() && label->textFormat() != Qt::PlainText)
            return false;
    }
    return true;
}
