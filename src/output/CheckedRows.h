#pragma once

#include "presentation/ItemListModel.h"
#include "presentation/ListItem.h"

#include <utility>

// The rows that output takes from a list: the checked ones, in the order the list shows them
// (sorting reorders the rows themselves), each with its TRecord (TParsedTransaction or
// TParsedCategory); a row without one is passed over. This one walks the rows from first up
// to (not including) last, for work shared between threads; the one below walks them all.
template <typename TRecord, typename TVisit>
void ForEachCheckedRow(const TItemListModel& list, int first, int last, TVisit&& visit)
{
    Q_ASSERT(first >= 0 && first <= last && last <= list.Count());
    for (int row = first; row < last; ++row) {
        const TListItem& item = list.Item(row);
        if (TRecord* record = item.Record<TRecord>(); record && item.Checked())
            visit(*record);
    }
}

template <typename TRecord, typename TVisit>
void ForEachCheckedRow(const TItemListModel& list, TVisit&& visit)
{
    ForEachCheckedRow<TRecord>(list, 0, list.Count(), std::forward<TVisit>(visit));
}
