// Rows per second for the transaction row text: every cell of up to a million rows goes
// through the column sets and the number and date formats when a file is loaded.
#include "model/ParsedAccount.h"
#include "model/ParsedTransaction.h"
#include "presentation/ColumnSets.h"
#include "recognize/RegionalSettings.h"

#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int TransactionCount = 100000;
constexpr int Runs = 5;

// A mix like a real statement: every row dated and with an amount and balance, some with
// check numbers, one in ten a trade with shares.
void Generate(TParsedAccount& account)
{
    double balance = 1000;
    for (int i = 0; i < TransactionCount; ++i) {
        auto* T = new TParsedTransaction();
        T->SetRow(i + 1);
        T->SetDate(45000 + i / 40 + 0.5416);
        const double amount = (i % 3 == 0 ? 1 : -1) * (12.34 + (i % 997) * 3.07);
        T->SetAmount(amount);
        balance += amount;
        T->SetBalance(balance);
        T->SetPayee(u"Payee %1"_qs.arg(i % 500));
        T->SetMemo(u"Memo text for transaction %1"_qs.arg(i));
        T->SetReference(QString::number(900000000 + i));
        T->SetTransType(amount < 0 ? u"DEBIT"_qs : u"CREDIT"_qs);
        if (i % 7 == 0)
            T->SetCheckNum(QString::number(1000 + i));
        if (i % 10 == 0) {
            T->SetQuantity(10 + i % 90);
            T->SetCommission(4.95);
            T->SetTradeDate(45000 + i / 40);
            T->SetSecurityName(u"Example Corp"_qs);
        }
        account.AddTransaction(T);
    }
}

double BestRowsPerSecond(const std::vector<TParsedTransaction*>& transactions, bool keepRows)
{
    TColumnSets sets;
    sets.SetDateFormat(u"YYYY-MM-DD"_qs);
    double best = 0;
    qsizetype checksum = 0;
    for (int run = 0; run < Runs; ++run) {
        std::vector<QStringList> kept;
        if (keepRows)
            kept.reserve(transactions.size());
        QStringList row;
        QElapsedTimer timer;
        timer.start();
        for (const TParsedTransaction* T : transactions) {
            sets.PopulateHeaderOrRow(row, T);
            checksum += row.at(3).size();
            if (keepRows) {
                kept.push_back(std::move(row));
                row = QStringList();
            }
        }
        const double seconds = double(std::max<qint64>(timer.nsecsElapsed(), 1)) / 1e9;
        best = std::max(best, double(transactions.size()) / seconds);
    }
    std::printf("(checksum %lld) ", static_cast<long long>(checksum));
    return best;
}

} // namespace

int main()
{
    TRegionalSettings::SetCurrent(TRegionalSettings());
    TParsedAccount account(u"/tmp/bench.qfx"_qs);
    Generate(account);
    const std::vector<TParsedTransaction*>& transactions = account.Transactions();

    const double reused = BestRowsPerSecond(transactions, false);
    std::printf("PopulateHeaderOrRow, one list reused:  %.0f rows/s\n", reused);
    const double kept = BestRowsPerSecond(transactions, true);
    std::printf("PopulateHeaderOrRow, every row kept:   %.0f rows/s\n", kept);
    return 0;
}
