#pragma once

#include "recognize/Money.h"

#include <QString>
#include <QMetaType>
#include <QtGlobal>

#include <charconv>

// Money as a statement writes it ("-12.50"), for tests: exact, never through a double.
inline TMoney Money(QStringView text)
{
    TMoney money;
    if (ReadDecimal(text, u'.', money) != TDecimalReading::Money)
        qFatal("not money: %s", qPrintable(text.toString()));
    return money;
}

// A double literal of a test as the decimal it is written as ("-12.5"): its shortest text.
inline TMoney Money(double literal)
{
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, literal);
    return Money(QString::fromLatin1(text, written.ptr - text));
}

// QCOMPARE prints money as its exact decimal.
inline char* toString(const TMoney& money)
{
    return qstrdup(money.ToString().toUtf8().constData());
}

Q_DECLARE_METATYPE(TMoney)
