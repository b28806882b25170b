#pragma once

#include <QString>
#include <QStringList>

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
    static bool MatchNormalised(const QString& normalised, const QStringList& keys,
                                bool HasToBeExact, bool HastoStartWith);
};
