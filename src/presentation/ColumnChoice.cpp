#include "presentation/ColumnChoice.h"

#include <algorithm>
#include <numeric>

TColumnChoice TransactionColumnsNamed(const QStringList& names, QStringList& unknown)
{
    const QStringList headers = TransactionColumnNames();
    TColumnChoice choice;
    for (const QString& name : names) {
        const auto header = std::find_if(headers.begin(), headers.end(), [&](const QString& h) {
            return h.compare(name.trimmed(), Qt::CaseInsensitive) == 0;
        });
        if (header == headers.end())
            unknown.append(name);
        else
            choice.push_back(int(header - headers.begin()));
    }
    return choice;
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
