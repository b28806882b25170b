/*
 * Maps column names to positions in the transactions set and settles which positions are shown or
 * written. Both header lists are built in table order on each lookup, so an index into either is
 * the column's position. An empty choice passes through unchanged and becomes the full run of
 * positions only in ColumnsWritten.
 */
#include "presentation/ColumnChoice.h"

#include <algorithm>
#include <iterator>
#include <numeric>

namespace {

// The position of the header named, without regard to letter case; -1 for none.
int PositionNamed(const QStringList& headers, const QString& name)
{
    const auto header = std::find_if(headers.begin(), headers.end(), [&](const QString& h) {
        return h.compare(name.trimmed(), Qt::CaseInsensitive) == 0;
    });
    return header == headers.end() ? -1 : int(header - headers.begin());
}

} // namespace

TColumnChoice TransactionColumnsNamed(const QStringList& names, QStringList& unknown)
{
    const QStringList english = TransactionColumnNames();
    QStringList inForce;
    for (int position = 0; position < TColumnSets::ColumnCount(TColumnSet::Transactions);
         ++position)
        inForce.append(TColumnSets::Header(TColumnSet::Transactions, position));
    TColumnChoice choice;
    for (const QString& name : names) {
        // The English headers win: a name that is one column's English header and another's header
        // in force picks the first. Repeated names give repeated positions.
        int position = PositionNamed(english, name);
        if (position < 0)
            position = PositionNamed(inForce, name);
        if (position < 0)
            unknown.append(name);
        else
            choice.push_back(position);
    }
    return choice;
}

TColumnChoice WithFirstColumnFirst(const TColumnChoice& choice)
{
    if (choice.empty())
        return choice;
    TColumnChoice shown{0};
    // Leaving out 0 here keeps it from appearing twice: {3, 0, 5} becomes {0, 3, 5}.
    std::copy_if(choice.begin(), choice.end(), std::back_inserter(shown),
                 [](int column) { return column != 0; });
    return shown;
}

QStringList TransactionColumnNames()
{
    QStringList names;
    for (int position = 0; position < TColumnSets::ColumnCount(TColumnSet::Transactions);
         ++position)
        names.append(TColumnSets::EnglishHeader(TColumnSet::Transactions, position));
    return names;
}

TColumnChoice ColumnsWritten(const TColumnChoice& choice, TColumnSet set)
{
    if (!choice.empty())
        return choice;
    TColumnChoice every(size_t(TColumnSets::ColumnCount(set)));
    std::iota(every.begin(), every.end(), 0);
    return every;
}
