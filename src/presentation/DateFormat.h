#pragma once

#include "model/ParsedTransaction.h"

#include <QString>

#include <vector>

// A date format of the Settings boxes, letters in any case: "d"/"dd" day, "ddd"/"dddd" day
// name, "m"/"mm" month, "mmm"/"mmmm" month name, "yy"/"yyyy" year, "/" for the regional date
// separator, quoted text, and every other character as it stands ("#YYYY-MM-DD#"). Read once,
// so that formatting a date cell parses nothing and allocates only the result.
class TDateFormat
{
public:
    // An empty format stands for the regional short date format.
    explicit TDateFormat(QStringView format = {});

    // False when the text cannot serve as a date format: a quote is never closed, or nothing
    // in it shows a part of the date.
    bool IsValid() const { return FValid; }

    // Names and the separator are the regional ones in force at the call. The time of day
    // plays no part; a date outside the years 1 to 9999 gives the empty text.
    QString Format(TDate date) const;
    // The same text, appended to target.
    void AppendTo(QString& target, TDate date) const;

private:
    enum class TElementKind : quint8 {
        Text,
        Day,
        Day2,
        DayShortName,
        DayLongName,
        Month,
        Month2,
        MonthShortName,
        MonthLongName,
        Year2,
        Year4,
        DateSeparator
    };

    struct TElement
    {
        TElementKind Kind;
        // For text: the characters FText[TextStart, TextStart + TextLength).
        qsizetype TextStart = 0;
        qsizetype TextLength = 0;
    };

    void Read(QStringView format);
    static TElementKind ElementFor(QChar letter, qsizetype count);

    std::vector<TElement> FElements;
    QString FText;
    bool FValid = true;
    // Tells formats apart for the texts that AppendTo keeps; a copy formats alike.
    quint64 FId;
};
