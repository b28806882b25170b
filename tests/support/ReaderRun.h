#pragma once

#include "model/ParsedAccount.h"
#include "model/ParsedCategory.h"
#include "model/ParsedTransaction.h"
#include "readers/ReaderDispatch.h"

#include <QList>

#include <memory>
#include <vector>

// One run of a reader over lines in memory, keeping what it delivered, with everything it
// created freed again when the run goes.
struct TReaderRun
{
    int Result = 0;
    std::vector<TParsedTransaction*> Delivered;
    std::vector<TParsedTransaction*> Memorized;
    std::vector<std::unique_ptr<TParsedCategory>> Categories;
    std::vector<TParsedAccount*> Accounts;
    // The load modes of the progress calls, in order.
    QList<TLoadMode> LoadModes;
    TLoadReport Report;

    // Without receivers, categories and memorized transactions are left with the reader.
    TReaderRun(TReadFunction read, const TTextLines& lines, const QString& fileName,
               const TReaderOptions& options = {}, const TLoadCallback& load = {},
               bool withReceivers = true)
    {
        const int accountsBefore = ParsedAccountList::Count();
        const TLoadCallback recordingLoad = [&](TLoadMode mode, int progress) {
            LoadModes.append(mode);
            return load ? load(mode, progress) : true;
        };
        TImportCategoryItemCallback categories;
        TImportMemorizedItemCallback memorized;
        if (withReceivers) {
            categories = [&](TParsedCategory* C) { Categories.emplace_back(C); };
            memorized = [&](TParsedTransaction* T) { Memorized.push_back(T); };
        }
        Result =
            ParseStrings(read, lines, fileName,
                         {.Progress = recordingLoad,
                          .Transaction = [&](TParsedTransaction* T) { Delivered.push_back(T); },
                          .Category = categories,
                          .Memorized = memorized},
                         options, &Report);
        const auto& all = ParsedAccountList::Accounts();
        Accounts.assign(all.begin() + accountsBefore, all.end());
    }

    ~TReaderRun()
    {
        for (auto it = Accounts.rbegin(); it != Accounts.rend(); ++it)
            delete *it;
    }

    TReaderRun(const TReaderRun&) = delete;
    TReaderRun& operator=(const TReaderRun&) = delete;

    TParsedTransaction* operator[](size_t i) const { return Delivered.at(i); }
};
