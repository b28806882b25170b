#pragma once

#include <QByteArrayView>
#include <QString>

// The code pages and Unicode forms of the text files the program reads: statements, version
// files, names in ZIP archives. Nothing is lost on bytes that fit none: every byte is some
// character of Windows-1252.

// A byte-order mark selects UTF-8 or UTF-16; without one, UTF-16 is recognised by its zero
// bytes, and otherwise the text is read as DecodeAnsiText reads it.
QString DecodeText(QByteArrayView bytes);
// Whether the bytes start text that DecodeText reads as UTF-16.
bool IsUtf16(QByteArrayView bytes);
// Text without a byte-order mark: UTF-8 when it is valid UTF-8 throughout, else each line on
// its own (DecodeEachLine).
QString DecodeAnsiText(QByteArrayView bytes);
// Each line as UTF-8 when it is valid UTF-8, and as Windows-1252 otherwise, the code page
// that statement files without a mark are normally written in.
QString DecodeEachLine(QByteArrayView bytes);
// The bytes as Windows-1252, after text.
void AppendWindows1252(QString& text, QByteArrayView bytes);
