#pragma once

#include <QString>
#include <QStringView>

#include <string_view>
#include <unordered_map>

// Payees, categories, memos, cleared marks and transaction types repeat from record to
// record. Equal short texts share one string, so that a large file holds one copy of each
// rather than one per record. The pool stops growing at a fixed size; texts beyond it are
// copied as usual.
class TTextPool
{
public:
    QString Get(QStringView text)
    {
        if (text.size() > LongestPooled)
            return text.toString();
        const auto found = FTexts.find(Key(text));
        if (found != FTexts.end())
            return found->second;
        QString copy = text.toString();
        // The key looks into the pooled string's own characters, which never move.
        if (FTexts.size() < MostPooled)
            FTexts.emplace(Key(copy), copy);
        return copy;
    }

private:
    static std::u16string_view Key(QStringView text) { return {text.utf16(), size_t(text.size())}; }

    static constexpr qsizetype LongestPooled = 64;
    static constexpr size_t MostPooled = 4096;
    std::unordered_map<std::u16string_view, QString> FTexts;
};
