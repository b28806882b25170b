#pragma once

#include "presentation/RepeatRule.h"
#include "recognize/Money.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class TParsedAccount;
class TParsedTransaction;

// Recognises transactions that an earlier load already brought, as overlapping downloads
// repeat them. Only transactions of the same account (number and type) can repeat each
// other, and never two of one load: a file's own rows are all kept, however alike. When
// both carry a transaction ID, the IDs decide; otherwise the same day, amount and payee,
// counted (two coffees of one day in one file stay two; a later file that repeats them
// repeats two, and a third is new). A row with an earlier ID repeats only an earlier row
// of that ID on its day with its amount; else the bank corrected the transaction, and the
// row is kept as a changed version of the first row with the ID.
//
// Rows are hashed once a later load comes to be compared with them (a single statement
// never is), and each kind of row keeps counts, not its rows: the n-th row of a kind looks
// up which earlier load brought the n-th earlier one, so a load costs time linear in its
// rows however alike they are. The index keeps each load's rows in their
// file order, so that forgetting a load can decide the later loads' rows again; the rows
// themselves belong to the lists, which tell the index before they free any.
class TRepeatIndex
{
public:
    TRepeatIndex();
    ~TRepeatIndex();

    TRepeatIndex(const TRepeatIndex&) = delete;
    TRepeatIndex& operator=(const TRepeatIndex&) = delete;

    // Starts a load; its rows are compared with those of the loads ended before.
    void BeginLoad(quint32 load);
    // Decides the load's next row. Split parts are not given: they share their parent's fate.
    TRepeatVerdict Add(const TParsedTransaction& T);
    // The load's rows that repeat nothing become earlier rows for the loads after it.
    void EndLoad();
    // Forgets a load, ended or running, as if it had never come, and decides the rows of
    // the ended loads again; the rows of the load are about to be freed.
    void Forget(quint32 load);
    void Clear();

    // What a row of an ended or running load repeats, split parts included.
    TRepeatVerdict VerdictOf(const TParsedTransaction* T) const;

private:
    // A row by account, day, amount and payee; the row is the first of its kind.
    struct TAlikeKey
    {
        const TParsedTransaction* Row = nullptr;
        int Account = 0;
        size_t Hash = 0;

        bool operator==(const TAlikeKey& other) const;
    };
    // The earlier rows of a kind that repeat nothing, load by load: how many came up to
    // and with the load, and how many of them without an ID. Loads only grow, so the runs
    // are in order of both counts.
    struct TRun
    {
        quint32 Load = 0;
        quint32 Rows = 0;
        quint32 RowsWithoutId = 0;
    };
    struct TKind
    {
        std::vector<TRun> Runs;

        // The load of the n-th earlier row (of those without an ID when withoutId), or none
        // when fewer came.
        std::optional<quint32> NthLoad(quint32 n, bool withoutId) const;
        void Add(quint32 load, bool withoutId);
    };
    // The first row that brought a transaction ID, and its load.
    struct TFirstWithId
    {
        const TParsedTransaction* Row = nullptr;
        quint32 Load = 0;
    };
    // A transaction ID's version on a day, with an amount.
    struct TVersion
    {
        int Account = 0;
        QString Id;
        qint64 Day = 0;
        TMoney Amount;

        bool operator==(const TVersion&) const = default;
    };
    friend size_t qHash(const TVersion& version, size_t seed) noexcept;
    struct TLoadRows
    {
        quint32 Load = 0;
        std::vector<const TParsedTransaction*> Rows;
    };
    friend size_t qHash(const TAlikeKey& key, size_t seed) noexcept;

    int AccountKey(const TParsedAccount* account);
    TAlikeKey AlikeKeyOf(const TParsedTransaction& T);
    TRepeatVerdict Decide(const TParsedTransaction& T, const TAlikeKey& key);
    TRepeatVerdict ById(const TParsedTransaction& T, int account, const TFirstWithId& first) const;
    void RememberEndedLoads();
    void Remember(const TParsedTransaction& T, const TAlikeKey& key, quint32 load);
    static TVersion VersionOf(int account, const TParsedTransaction& T);
    void Replay();

    // Every account by number and type, numbered; and the number of each account object.
    QHash<std::pair<QString, int>, int> FAccountNumbers;
    QHash<const TParsedAccount*, int> FAccountKeys;
    // The earlier rows: by day, amount and payee, and by transaction ID; with the other
    // days and amounts that later loads brought under an ID, each from the first load that
    // brought it.
    QHash<TAlikeKey, TKind> FAlike;
    QHash<std::pair<int, QString>, TFirstWithId> FIds;
    QHash<TVersion, quint32> FVersions;
    // The rows that repeat or change an earlier one, with that one.
    QHash<const TParsedTransaction*, TRepeatVerdict> FVerdicts;
    // The ended loads, oldest first, and the load that runs; the first FRemembered ended
    // loads are in the hashes above.
    std::vector<TLoadRows> FLoads;
    size_t FRemembered = 0;
    TLoadRows FRunning;
    bool FLoadRuns = false;
    // How often each kind of row came so far in the load that runs.
    QHash<TAlikeKey, quint32> FSeenInLoad;
};
