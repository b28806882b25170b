#pragma once

#include "presentation/AccountSummary.h"

#include <QTableWidget>

#include <vector>

// Every loaded account at a glance: its file, number, type and currency, its rows and days,
// its opening and closing balance, the statement's ledger balance and the repeated rows.
class TAccountsTable : public QTableWidget
{
    Q_OBJECT

public:
    explicit TAccountsTable(QWidget* parent = nullptr);

    void Show(const std::vector<TAccountSummary>& accounts);
    // The column headers in the language in force.
    void Retranslate();

private:
    static Qt::Alignment AlignmentOf(int column);
};
