#pragma once

#include "readers/TextLines.h"

#include <QByteArrayView>
#include <QString>

// Turns a statement file's bytes into lines. A byte-order mark selects UTF-8 or UTF-16;
// without one, UTF-16 is recognised by its zero bytes, and otherwise each line that is
// valid UTF-8 is read as UTF-8 and any other as Windows-1252, the code page that statement
// files without a mark are normally written in. NUL characters are dropped.
TTextLines DecodeTextLines(QByteArrayView bytes);
// Text without a byte-order mark: each line UTF-8 when it is valid UTF-8, else Windows-1252.
QString DecodeAnsiText(QByteArrayView bytes);

// False when the file cannot be read (missing, unreadable, a folder); lines stay untouched
// and failure, when given, gets the system's reason.
bool ReadTextLines(const QString& fileName, TTextLines& lines, QString* failure = nullptr);
