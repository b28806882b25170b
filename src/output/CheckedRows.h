#pragma once

#include "presentation/ItemListModel.h"
#include "presentation/ListItem.h"

#include <utility>

// The rows that output takes from a list: the checked ones, in the order the list shows them
// (sorting reorders the rows themselves), each with the object of the list's kind; a row
// without one is passed over. The CSV writers and the report both walk the lists this way.
// This one walks the rows from first up to (not including) last, for work shared between
// threads; the one below walks them all.
template <typename TRecord, typename TVisit>
void ForEachCheckedRow(const TItemListModel& list, int first, int last,
                       TRecord* (TListItem::*object)() const, TVisit&& visit)
{
    Q_ASSERT(first >= 0 && first <= last && last <= list.Count());
    for (int row = first; row < last; ++row) {
        const TListItem& item = list.Item(row);
        if (TRecord* record = (item.*object)(); record && item.Checked())
            visit(*record);
    }
}

template <typename TRecord, typename TVisit>
void ForEachCheckedRow(const TItemListModel& list, TRecord* (TListItem::*object)() const,
                       TVisit&& visit)
{
    ForEachCheckedRow(list, 0, list.Count(), object, std::forward<TVisit>(visit));
}

// visit(TParsedTransaction&) for the transactions and memorized lists.
template <typename TVisit>
void ForEachCheckedTransaction(const TItemListModel& list, TVisit&& visit)
{
    ForEachCheckedRow(list, &TListItem::Transaction, std::forward<TVisit>(visit));
}

// visit(TParsedCategory&) for the categories list.
template <typename TVisit>
void ForEachCheckedCategory(const TItemListModel& list, TVisit&& visit)
{
    ForEachCheckedRow(list, &TListItem::Category, std::forward<TVisit>(visit));
}
