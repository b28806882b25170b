#include "presentation/RepeatIndex.h"

#include "model/ParsedAccount.h"
#include "model/ParsedTransaction.h"

#include <algorithm>
#include <cmath>

namespace {

// A time of day does not take a transaction out of its day.
qint64 DayOf(const TParsedTransaction& T)
{
    return qint64(std::floor(T.Date()));
}

bool SameDayAndAmount(const TParsedTransaction& T1, const TParsedTransaction& T2)
{
    return DayOf(T1) == DayOf(T2) && T1.Amount() == T2.Amount();
}

} // namespace

bool TRepeatIndex::TAlikeKey::operator==(const TAlikeKey& other) const
{
    return Account == other.Account && Row->Date() == other.Row->Date()
           && Row->Amount() == other.Row->Amount() && Row->Payee() == other.Row->Payee();
}

size_t qHash(const TRepeatIndex::TAlikeKey& key, size_t seed) noexcept
{
    return key.Hash ^ seed;
}

size_t qHash(const TRepeatIndex::TVersion& version, size_t seed) noexcept
{
    return qHashMulti(seed, version.Account, version.Id, version.Day, version.Amount);
}

// A search among the loads that brought the kind, which are at most the loads: the rows of
// the kind cost nothing.
std::optional<quint32> TRepeatIndex::TKind::NthLoad(quint32 n, bool withoutId) const
{
    const auto run = std::partition_point(Runs.begin(), Runs.end(), [&](const TRun& r) {
        return (withoutId ? r.RowsWithoutId : r.Rows) < n;
    });
    if (run == Runs.end())
        return std::nullopt;
    return run->Load;
}

void TRepeatIndex::TKind::Add(quint32 load, bool withoutId)
{
    if (Runs.empty() || Runs.back().Load != load)
        Runs.push_back(Runs.empty() ? TRun{load, 0, 0}
                                    : TRun{load, Runs.back().Rows, Runs.back().RowsWithoutId});
    ++Runs.back().Rows;
    if (withoutId)
        ++Runs.back().RowsWithoutId;
}

TRepeatIndex::TRepeatIndex() = default;
TRepeatIndex::~TRepeatIndex() = default;

void TRepeatIndex::BeginLoad(quint32 load)
{
    Q_ASSERT(!FLoadRuns);
    RememberEndedLoads();
    FRunning = {load, {}};
    FLoadRuns = true;
}

TRepeatVerdict TRepeatIndex::Add(const TParsedTransaction& T)
{
    Q_ASSERT(FLoadRuns);
    FRunning.Rows.push_back(&T);
    // The first load repeats nothing, and nothing needs hashing until a second one comes.
    if (FRemembered == 0)
        return {};
    const TRepeatVerdict verdict = Decide(T, AlikeKeyOf(T));
    if (verdict.Rule != TRepeatRule::None) {
        FVerdicts.insert(&T, verdict);
        for (const TParsedTransaction* part : T.SplitParts())
            FVerdicts.insert(part, verdict);
    }
    return verdict;
}

void TRepeatIndex::EndLoad()
{
    if (!FLoadRuns)
        return;
    FLoads.push_back(std::move(FRunning));
    FRunning = {};
    FSeenInLoad.clear();
    // An account's number may still change while its file is read; the next load looks
    // again.
    FAccountKeys.clear();
    FLoadRuns = false;
}

// The rows of the ended loads become earlier rows only when a load comes to be compared
// with them: a single statement, as most conversions are, is never hashed.
void TRepeatIndex::RememberEndedLoads()
{
    for (; FRemembered < FLoads.size(); ++FRemembered) {
        const TLoadRows& load = FLoads[FRemembered];
        for (const TParsedTransaction* T : load.Rows)
            Remember(*T, AlikeKeyOf(*T), load.Load);
        FAccountKeys.clear();
    }
}

void TRepeatIndex::Forget(quint32 load)
{
    if (FLoadRuns && FRunning.Load == load) {
        for (const TParsedTransaction* T : FRunning.Rows) {
            FVerdicts.remove(T);
            for (const TParsedTransaction* part : T->SplitParts())
                FVerdicts.remove(part);
        }
        FRunning = {};
        FSeenInLoad.clear();
        FAccountKeys.clear();
        FLoadRuns = false;
        return;
    }
    const auto ended = std::find_if(FLoads.begin(), FLoads.end(),
                                    [load](const TLoadRows& rows) { return rows.Load == load; });
    if (ended == FLoads.end())
        return;
    FLoads.erase(ended);
    Replay();
}

void TRepeatIndex::Clear()
{
    Q_ASSERT(!FLoadRuns);
    FAlike.clear();
    FIds.clear();
    FVersions.clear();
    FVerdicts.clear();
    FLoads.clear();
    FRemembered = 0;
    FAccountKeys.clear();
    FSeenInLoad.clear();
}

TRepeatVerdict TRepeatIndex::VerdictOf(const TParsedTransaction* T) const
{
    return FVerdicts.value(T);
}

int TRepeatIndex::AccountKey(const TParsedAccount* account)
{
    if (const auto known = FAccountKeys.constFind(account); known != FAccountKeys.cend())
        return *known;
    const std::pair<QString, int> identity =
        account ? std::pair<QString, int>{account->GetAccountID(), account->AccountType()}
                : std::pair<QString, int>{};
    auto number = FAccountNumbers.constFind(identity);
    if (number == FAccountNumbers.cend())
        number = FAccountNumbers.insert(identity, int(FAccountNumbers.size()));
    FAccountKeys.insert(account, *number);
    return *number;
}

TRepeatIndex::TAlikeKey TRepeatIndex::AlikeKeyOf(const TParsedTransaction& T)
{
    const int account = AccountKey(T.Account());
    return {&T, account, qHashMulti(0, account, T.Date(), T.Amount(), T.Payee())};
}

// The n-th row of a kind in a file repeats the n-th earlier row of that kind; a row with an
// ID only an earlier row without one, as two IDs that differ say two transactions.
TRepeatVerdict TRepeatIndex::Decide(const TParsedTransaction& T, const TAlikeKey& key)
{
    const quint32 nth = ++FSeenInLoad[key];
    const QString& id = T.Reference();
    if (!id.isEmpty()) {
        if (const auto first = FIds.constFind({key.Account, id}); first != FIds.cend())
            return ById(T, key.Account, *first);
    }
    const auto kind = FAlike.constFind(key);
    if (kind == FAlike.cend())
        return {};
    if (const std::optional<quint32> load = kind->NthLoad(nth, !id.isEmpty()))
        return {TRepeatRule::SameDayAmountPayee, *load};
    return {};
}

// A row with an earlier ID repeats the earlier row of the ID on its day with its amount;
// without one, it is the bank's correction of the first row of the ID.
TRepeatVerdict TRepeatIndex::ById(const TParsedTransaction& T, int account,
                                  const TFirstWithId& first) const
{
    if (SameDayAndAmount(T, *first.Row))
        return {TRepeatRule::SameId, first.Load};
    if (const auto version = FVersions.constFind(VersionOf(account, T));
        version != FVersions.cend())
        return {TRepeatRule::SameId, *version};
    return {TRepeatRule::SameIdChanged, first.Load, first.Row};
}

void TRepeatIndex::Remember(const TParsedTransaction& T, const TAlikeKey& key, quint32 load)
{
    const QString& id = T.Reference();
    if (!id.isEmpty()) {
        // The first load that brought the ID stays the one a later repeat names; another
        // day or amount under it is remembered as a version of its own.
        const std::pair<int, QString> identity{key.Account, id};
        if (const auto first = FIds.constFind(identity); first == FIds.cend())
            FIds.insert(identity, {&T, load});
        else if (const TVersion version = VersionOf(key.Account, T);
                 !SameDayAndAmount(T, *first->Row) && !FVersions.contains(version))
            FVersions.insert(version, load);
    }
    if (!FVerdicts.value(&T).Repeats())
        FAlike[key].Add(load, id.isEmpty());
}

TRepeatIndex::TVersion TRepeatIndex::VersionOf(int account, const TParsedTransaction& T)
{
    return {account, T.Reference(), DayOf(T), T.Amount()};
}

// Every ended load again, in its order, as if the forgotten one had never come.
void TRepeatIndex::Replay()
{
    std::vector<TLoadRows> loads = std::move(FLoads);
    Clear();
    for (TLoadRows& load : loads) {
        BeginLoad(load.Load);
        for (const TParsedTransaction* T : load.Rows)
            Add(*T);
        EndLoad();
    }
}
