#pragma once

#include "presentation/AccountSummary.h"

#include <QStringList>

#include <vector>

// The headers of the account table's columns, in English: the same for every program that
// reads the table (--summary, the workbook's Accounts sheet).
QStringList AccountOverviewHeaders();

// The table as tab-separated text: a header line, then a line per account; days as
// YYYY-MM-DD, amounts with a full stop and two decimals, an absent value empty.
QString AccountOverviewText(const std::vector<TAccountSummary>& accounts);
