#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>

// Recognises key words ("DEBIT PURCHASE", month abbreviations) in free text after
// stripping the punctuation, currency signs and spaces that statement files add.
class TMatchHelper
{
public:
    // MatchesAsString is a comma text whose words may stand in double quotes.
    static bool Match(const QString& s, const QString& MatchesAsString, bool HasToBeExact,
                      bool HastoStartWith, const QString& ExtraValue = QString());

    // The key list exactly as Match builds it, for callers that test many texts
    // against one fixed list.
    static QStringList PrepareKeys(const QString& MatchesAsString,
                                   const QString& ExtraValue = QString());
    static QString Normalise(const QString& s);
    // The same text without allocating for text of ASCII characters alone (most payees and
    // memos): a view into buffer, which must outlive it.
    struct TNormaliseBuffer
    {
        QVarLengthArray<char16_t, 128> Ascii;
        QString Other;
    };
    static QStringView Normalise(QStringView s, TNormaliseBuffer& buffer);
    static bool MatchNormalised(QStringView normalised, const QStringList& keys, bool HasToBeExact,
                                bool HastoStartWith);
};
