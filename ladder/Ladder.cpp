#include "ladder/Ladder.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "batch/LocalWorkers.h"
#include "batch/Series.h"
#include "batch/SlurmWorkers.h"
#include "batch/Workers.h"
#include "ladder/LadderJob.h"
#include "ladder/LineUpChoice.h"
#include "ladder/Pool.h"
#include "ladder/PoolFile.h"
#include "ladder/ResultJson.h"
#include "ladder/Validation.h"
#include "league/LineUpDetail.h"
#include "league/PlayLineUp.h"
#include "league/Rating.h"
#include "store/Database.h"
#include "store/Entrants.h"
#include "store/SeriesRecords.h"
#include "store/Settings.h"
#include "store/Versions.h"
#include "system/Files.h"
#include "system/SysCalls.h"
#include "system/Terminal.h"

namespace fs = std::filesystem;

namespace {

// A new version starts from its entrant's last rating, as uncertain as a newcomer.
constexpr double FreshSigma = 25.0 / 3.0;
// A build whose worker process itself is lost is tried again this often, then refused.
constexpr int BuildAttempts = 3;
// A series the host loses is played again at most this often.
constexpr int SeriesAttempts = 3;

// The ladder seats versions only: a house bot is a version of its house entrant.
std::vector<std::int64_t> VersionsOf(const TSeriesRecord& r)
{
    std::vector<std::int64_t> ids;
    for (const TSeat& seat : r.LineUp) ids.push_back(seat.Version);
    return ids;
}

std::vector<TSeat> SeatsOf(const std::vector<std::int64_t>& ids) { return {ids.begin(), ids.end()}; }

class TLadder {
public:
    explicit TLadder(const TLadderSetup& setup)
        : s_(setup), db_(TDatabase::Open(setup.Data)), pool_(setup.Hooks.FixedSeat)
    {
    }

    int Run();

private:
    const TLadderSetup& s_;
    TDatabase db_;
    TLadderPool pool_;
    std::set<std::int64_t> building_;
    std::map<std::int64_t, int> buildTries_;
    std::map<int, int> pending_; // pool index: series queued or playing
    std::map<std::uint64_t, int> lost_; // per seed: the times its series was lost
    std::size_t written_ = 0; // versions of the pool in the Slurm tasks' pool file

    std::string VersionFolder(std::int64_t v) const { return ::VersionFolder(s_.Data, v); }
    std::string BuildResultFile(std::int64_t v) const { return ::BuildResultFile(s_.Data, v); }

    int IndexOf(const TVersion& v)
    {
        if (const int known = pool_.Find(v.Id); known >= 0) return known;
        const auto entrant = EntrantById(db_, v.Entrant);
        return pool_.IndexOf(TPoolVersion{v.Id, v.Entrant, entrant ? entrant->Name : "?", v.Folder, CommandOf(v)});
    }

    std::string CommandOf(const TVersion& v) const { return BuiltCommand(s_.Data, v.Id); }

    std::optional<TSeriesJob> Next();
    bool Finished(const TSeriesResult& r);
    void BuildFinished(std::int64_t version, const TSeriesResult& r);
    void QueueValidations();
    void QueueLadderSeries();
    std::uint64_t NextSeed();
};

std::uint64_t TLadder::NextSeed()
{
    // Seeds count up with the series, so the ladder's history can be played again.
    // Rows are never deleted, so the last id counts them without reading them all.
    TStatement s = db_.Prepare("SELECT IFNULL(MAX(id), 0) FROM series");
    s.Step();
    return 1000 + static_cast<std::uint64_t>(s.Int(0));
}

void TLadder::QueueValidations()
{
    std::set<std::int64_t> waiting;
    for (const auto state : {ESeriesState::Queued, ESeriesState::Playing})
        for (const auto& r : SeriesInState(db_, state))
            if (r.Kind == ESeriesKind::Validation)
                for (std::int64_t id : VersionsOf(r)) waiting.insert(id);
    std::vector<TVersion> house;
    for (const auto& v : VersionsWithStatus(db_, EVersionStatus::Ranked))
        if (!v.Folder.empty() && v.Folder[0] == '@') house.push_back(v);
    for (const auto& v : VersionsWithStatus(db_, EVersionStatus::Validating)) {
        if (waiting.count(v.Id)) continue;
        // The new version against three house bots, each in its seat; the verdict finds it
        // as the one seat that is not a house bot.
        const int self = IndexOf(v);
        std::array<int, 4> chosen{self, -1, -1, -1};
        int taken = 1;
        for (const auto& h : house)
            if (const int index = IndexOf(h); taken < 4 && FitsLineUp(pool_.Needs(), chosen, taken, index))
                chosen[static_cast<std::size_t>(taken++)] = index;
        if (taken < 4) continue; // no house bots to play against yet
        const TLineUp seats = SeatFour(pool_.Needs(), chosen, pool_.Counts());
        std::vector<std::int64_t> lineUp;
        for (int i : seats) lineUp.push_back(pool_.VersionAt(i));
        QueueSeries(db_, ESeriesKind::Validation, NextSeed(), SeatsOf(lineUp), s_.Now());
    }
}

void TLadder::QueueLadderSeries()
{
    int waiting = 0;
    for (const auto state : {ESeriesState::Queued, ESeriesState::Playing})
        for (const auto& r : SeriesInState(db_, state)) waiting += r.Kind == ESeriesKind::Ladder;
    if (waiting >= s_.Workers) return;
    std::vector<TLadderCandidate> candidates;
    for (const auto& v : VersionsWithStatus(db_, EVersionStatus::Ranked)) {
        // A revoked entrant's version plays no more.
        if (const auto e = EntrantById(db_, v.Entrant); !e || e->Revoked) continue;
        const int index = IndexOf(v);
        TStatement played = db_.Prepare("SELECT COUNT(*) FROM ratings WHERE version = ?");
        played.Bind(1, v.Id);
        played.Step();
        candidates.push_back({index, static_cast<int>(played.Int(0)) + pending_[index], v.Sigma.value_or(FreshSigma)});
    }
    const auto seats = ChooseLineUp(candidates, pool_.Needs(), pool_.Counts());
    if (!seats) return;
    std::vector<std::int64_t> lineUp;
    for (int i : *seats) lineUp.push_back(pool_.VersionAt(i));
    QueueSeries(db_, ESeriesKind::Ladder, NextSeed(), SeatsOf(lineUp), s_.Now());
}

std::optional<TSeriesJob> TLadder::Next()
{
    if (s_.Stopping && s_.Stopping()) return std::nullopt;
    // Frozen, the ladder takes no new versions: builds and validations wait, the ranked play on.
    const bool frozen = IsFrozen(db_);
    for (const auto& v : frozen ? std::vector<TVersion>{} : VersionsWithStatus(db_, EVersionStatus::Building)) {
        if (building_.count(v.Id)) continue;
        building_.insert(v.Id);
        std::error_code ignored;
        fs::remove(BuildResultFile(v.Id), ignored);
        fs::create_directories(fs::path(VersionFolder(v.Id)).parent_path(), ignored);
        return BuildJob(v.Id, v.Language, v.Upload);
    }
    if (!frozen) QueueValidations();
    QueueLadderSeries();
    const auto record = TakeNextSeries(db_, s_.Now());
    if (!record) return std::nullopt;
    TLineUp seats{};
    const auto ids = VersionsOf(*record);
    for (std::size_t i = 0; i < 4 && i < ids.size(); ++i) {
        const auto v = FindVersion(db_, ids[i]);
        seats[i] = v ? IndexOf(*v) : 0;
        ++pending_[seats[i]];
    }
    pool_.Counts().Add(seats);
    // Slurm's tasks learn the versions from the shared pool file, written before the job goes.
    if (s_.Slurm && pool_.Entrants().size() > written_) {
        if (const std::string why = WritePoolFile(PoolFilePath(s_.Slurm->Folder), pool_.Entrants()); !why.empty())
            std::fprintf(stderr, "arena-server: %s\n", why.c_str());
        written_ = pool_.Entrants().size();
    }
    return TSeriesJob{static_cast<int>(record->Id), record->Seed, LineUpDetail(seats)};
}

void TLadder::BuildFinished(std::int64_t version, const TSeriesResult& r)
{
    building_.erase(version);
    std::ifstream in(BuildResultFile(version));
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object() || j.value("host_fault", false)) {
        // The worker was lost, or the machine could not build: the host's fault, not the upload's.
        if (++buildTries_[version] < BuildAttempts) return;
        SetVersionStatus(db_, version, EVersionStatus::Rejected,
                         "the build could not be run: " + (j.is_object() ? j.value("reason", std::string()) : r.Failure));
        return;
    }
    if (j.value("built", false)) {
        SetVersionFolder(db_, version, VersionFolder(version));
        SetVersionStatus(db_, version, EVersionStatus::Validating);
    } else {
        SetVersionStatus(db_, version, EVersionStatus::Rejected, j.value("reason", std::string("the build failed")));
    }
}

bool TLadder::Finished(const TSeriesResult& r)
{
    if (r.Index >= BuildJobBase) {
        BuildFinished(r.Index - BuildJobBase, r);
        return true;
    }
    const auto record = FindSeries(db_, r.Index);
    if (!record) return true;
    TLineUp seats{};
    const auto ids = VersionsOf(*record);
    for (std::size_t i = 0; i < 4 && i < ids.size(); ++i) {
        seats[i] = pool_.Find(ids[i]);
        if (seats[i] >= 0) --pending_[seats[i]];
    }
    std::error_code ignored;
    fs::remove_all(s_.Data + "/seats/" + std::to_string(r.Seed), ignored);
    const std::string replay = ReplayName(r.Index, r.Seed);
    if (r.Failed) {
        // No program can fail a series (its seat answers zero); a failed series was lost by
        // the host. It is played again and never rated, unless it keeps failing: then the
        // fault is not the host's passing trouble, and the organiser reads why.
        VoidSeries(db_, r.Index, s_.Now());
        const int lost = ++lost_[record->Seed];
        std::fprintf(stderr, "arena-server: %s series %d (seed %llu) was lost: %s%s\n", KindName(record->Kind), r.Index,
                     static_cast<unsigned long long>(record->Seed), r.Failure.c_str(), lost < SeriesAttempts ? "; it is played again" : "");
        if (lost < SeriesAttempts) {
            QueueSeries(db_, record->Kind, record->Seed, record->LineUp, s_.Now());
        } else if (record->Kind == ESeriesKind::Validation) {
            for (std::int64_t id : ids)
                if (auto v = FindVersion(db_, id); v && v->Status == EVersionStatus::Validating)
                    SetVersionStatus(db_, id, EVersionStatus::Rejected, "its validation series could not be played: " + r.Failure);
        }
        return true;
    }
    const std::string result = ResultJson(r, ids);
    if (record->Kind == ESeriesKind::Validation) {
        // The version on trial is the one that is not a house bot.
        std::optional<TVersion> v;
        int seat = 0;
        for (std::size_t i = 0; i < ids.size(); ++i)
            if (auto w = FindVersion(db_, ids[i]); w && (w->Folder.empty() || w->Folder[0] != '@')) {
                v = w;
                seat = static_cast<int>(i) + 1;
            }
        FinishSeries(db_, r.Index, result, replay, {}, s_.Now());
        if (!v || v->Status != EVersionStatus::Validating) return true;
        const std::int64_t version = v->Id;
        if (const auto fault = ValidationFault(r, seat, CommandOf(*v))) {
            SetVersionStatus(db_, version, EVersionStatus::Rejected, *fault);
            return true;
        }
        double mu = TRating{}.Mu;
        if (const auto before = RankedVersion(db_, v->Entrant)) {
            mu = before->Mu.value_or(mu);
            SetVersionStatus(db_, before->Id, EVersionStatus::Retired, "replaced by version " + std::to_string(v->Number));
        }
        SetVersionRating(db_, version, mu, FreshSigma);
        SetVersionStatus(db_, version, EVersionStatus::Ranked);
        return true;
    }
    // A rated series: the places of its four versions move their ratings.
    std::vector<TRating> ratings;
    for (std::int64_t id : ids) {
        const auto v = FindVersion(db_, id);
        TRating rating;
        if (v && v->Mu) rating.Mu = *v->Mu;
        if (v && v->Sigma) rating.Sigma = *v->Sigma;
        ratings.push_back(rating);
    }
    std::vector<TRating*> pointers;
    for (auto& rating : ratings) pointers.push_back(&rating);
    const auto points = r.Points();
    std::vector<long> four;
    for (std::size_t i = 0; i < ratings.size(); ++i) four.push_back(i < points.size() ? points[i] : 0);
    const std::vector<int> places = PlacesFromPoints(four);
    UpdateRatings(pointers, places);
    std::vector<TRatingRow> rows;
    for (std::size_t i = 0; i < ratings.size(); ++i) rows.push_back({ids[i], ratings[i].Mu, ratings[i].Sigma, static_cast<double>(places[i])});
    FinishSeries(db_, r.Index, result, replay, rows, s_.Now());
    return true;
}

int TLadder::Run()
{
    RequeuePlayingSeries(db_);
    fs::create_directories(s_.Data + "/replays");
    fs::create_directories(s_.Data + "/seats");
    fs::create_directories(s_.Data + "/logs");
    const TLineUpPlay play{s_.Games, s_.Outside, s_.Data + "/seats", s_.Data + "/replays", s_.Hooks.SeatBots, s_.Data + "/logs"};
    const pid_t ladder = getpid();
    while (!(s_.Stopping && s_.Stopping())) {
        bool started = false;
        TRunOutcome outcome;
        {
            std::unique_ptr<TWorkerHost> workers;
            if (s_.Slurm) {
                workers = std::make_unique<TSlurmWorkers>(*s_.Slurm);
            } else {
                workers = std::make_unique<TLocalWorkers>([&](const TSeriesJob& job, const std::function<void(const std::string&)>& write) {
                    // A worker dies with its ladder: a ladder started again plays the same series
                    // in the same seat folders, and must not find the old one still at it.
                    Sys.ProcessControl(PR_SET_PDEATHSIG, SIGKILL);
                    if (getppid() != ladder) _exit(ExitSeriesLost);
                    Sys.ProcessControl(PR_SET_NAME, reinterpret_cast<unsigned long>("arena-worker"));
                    PlayLadderJob(job, pool_.Entrants(), play, s_.Data, s_.Build, write);
                });
            }
            outcome = RunJobs(
                *workers, s_.Workers, s_.Games,
                [&]() {
                    auto job = Next();
                    started |= job.has_value();
                    return job;
                },
                [&](const TSeriesResult& r) {
                    // A series' end is one transaction: its result, its ratings, the verdict on
                    // a version on trial, or the series put back in the queue. Killed half-way,
                    // the ladder would otherwise leave a version retired with no successor, or
                    // a lost series never played again.
                    TTransaction t(db_);
                    const bool more = Finished(r);
                    t.Commit();
                    return more;
                },
                [](long, double) {}, 250);
        }
        // The workers caught a stop while they lived; the ladder's own handlers are back.
        if (outcome.Interrupted || TInterruptCatch::Signal() != 0) break;
        // Nothing to do: look again soon for uploads and organisers' changes.
        if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    RequeuePlayingSeries(db_);
    return 0;
}

} // namespace

int RunLadder(const TLadderSetup& setup)
{
    QuietStartUp("arena-server", [&] { setup.Hooks.InitModules(); }, "sizeof(tview) = ");
    TLadder ladder(setup);
    return ladder.Run();
}
