#pragma once

#include "recognize/Money.h"

#include <QString>
#include <QVarLengthArray>

#include <array>
#include <vector>

// A number format of the Settings boxes: "0" and "#" digit placeholders, "." for the decimal
// point, "," anywhere for thousands grouping, up to three ";"-separated sections (positive
// and zero, negative, zero) and quoted text. The text is read once, so that formatting one
// value, which happens for every amount cell of up to a million rows, parses nothing and
// allocates only the result.
class TNumberFormat
{
public:
    explicit TNumberFormat(QStringView format = {});

    // False when the text cannot serve as a number format: a quote is never closed, or the
    // section for positive or for negative values shows no digit at all.
    bool IsValid() const { return FValid; }

    // Rounds halves away from zero and uses the regional decimal and thousands separators in
    // force at the call. An empty format gives the general format (up to 15 significant
    // digits). Never fails: a format that is not valid still gives its best reading.
    QString Format(double value) const;
    // The same text, appended to target: a row of cells is built without a text per cell.
    void AppendTo(QString& target, double value) const;
    // Money is formatted from its exact digits: rounded halves are halves of the decimal,
    // and the general format shows every digit.
    QString Format(TMoney value) const;
    void AppendTo(QString& target, TMoney value) const;
    void AppendTo(QString& target, const TMoneyTotal& value) const;

private:
    enum class TElementKind : quint8 { Text, IntegerDigit, DecimalPoint, FractionDigit };

    struct TElement
    {
        TElementKind Kind;
        // For text: the characters FText[TextStart, TextStart + TextLength).
        qsizetype TextStart = 0;
        qsizetype TextLength = 0;
    };

    struct TSection
    {
        std::vector<TElement> Elements;
        QString Text;
        int IntegerPlaceholders = 0;
        // Integer digits always shown: the placeholders from the first "0" to the point.
        int MinIntegerDigits = 0;
        int Decimals = 0;
        // Fraction digits always shown: up to the last "0" after the point.
        int MinDecimals = 0;
        bool Grouping = false;
        bool HasDecimalPoint = false;
        bool Empty = true;
        // Text (all of the section's text) only before the placeholders.
        bool Plain = false;

        bool HasPlaceholders() const { return IntegerPlaceholders + Decimals > 0; }
    };

    struct TDigits;
    qsizetype ReadSection(QStringView format, qsizetype pos, TSection& section);
    const TSection& SectionFor(bool negative, bool zero) const;
    template <typename TExact>
    void AppendExact(QString& target, const TExact& value, bool negative, bool zero) const;
    void AppendDigits(QString& target, const TSection* section, const TDigits& digits,
                      bool negative) const;
    using TOutput = QVarLengthArray<QChar, 96>;
    static void FormatSection(TOutput& out, const TSection& section, const TDigits& digits,
                              bool minus);
    static void FormatGeneral(TOutput& out, const TDigits& digits, bool minus);
    static bool IsPlain(const TSection& section);
    static int FractionShown(const TSection& section, const TDigits& digits);
    static void AppendPlain(QString& target, const TSection& section, const TDigits& digits,
                            bool minus);

    std::array<TSection, 3> FSections;
    int FSectionCount = 0;
    bool FValid = true;
};
