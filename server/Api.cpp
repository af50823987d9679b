/*
 * Answers the HTTP requests of the bot ladder: uploads, an entrant's own versions and series, the
 * leaderboard, replays, challenges and the organiser's actions. MakeApi builds one TApi, and the
 * router's handlers share it. A handler takes its thread's database connection, checks the token
 * where one is needed, then reads or changes the store and answers in JSON, or with the bytes of a
 * log or replay. What the requests share in memory is the two rate limits, the last leaderboard
 * answer and the lock for drawing viewer data; the rest lives in the database and the data folder.
 */
#include "server/Api.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <random>

#include <nlohmann/json.hpp>

#include "league/PlayLineUp.h"
#include "server/LeaderboardJson.h"
#include "server/OrganiserJson.h"
#include "server/SeriesJson.h"
#include "server/ViewerData.h"
#include "store/Database.h"
#include "store/Entrants.h"
#include "store/ReplaceFile.h"
#include "store/SeriesRecords.h"
#include "store/Settings.h"
#include "store/Tokens.h"
#include "store/Versions.h"
#include "system/Files.h"
#include "system/TempFolder.h"
#include "upload/Archive.h"
#include "upload/Recipe.h"
#include "web/Bearer.h"
#include "web/Json.h"
#include "web/StaticFiles.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// One connection per server thread: SQLite connections are not shared between threads.
TDatabase& Db(const std::string& data)
{
    // Opened at the thread's first request and kept until the thread ends. The data argument
    // counts only at that first call, so a thread stays with one data folder.
    thread_local std::unique_ptr<TDatabase> db;
    if (!db) db = std::make_unique<TDatabase>(TDatabase::Open(data));
    return *db;
}

// Nothing comes back both when the header holds no bearer token and when the token does not
// verify; the handlers answer both with the same 401.
std::optional<TEntrantRecord> Caller(TDatabase& db, const TRequest& request)
{
    const auto token = BearerToken(request.Authorization);
    if (!token) return std::nullopt;
    return VerifyToken(db, *token);
}

TResponse NoToken() { return JsonError(401, "a valid token is needed: Authorization: Bearer TOKEN"); }

// Serves both the answer to an upload and the list in Me. A reason that is empty and a rating that
// is not set are left out rather than sent as empty or null, so a reader has to test for the keys.
json VersionJson(const TVersion& v)
{
    json j{{"version", v.Number}, {"language", v.Language}, {"status", StatusName(v.Status)}, {"uploaded", v.Uploaded}};
    if (!v.Reason.empty()) j["reason"] = v.Reason;
    if (v.Mu) j["mu"] = *v.Mu;
    if (v.Sigma) j["sigma"] = *v.Sigma;
    return j;
}

// The handlers behind the routes. Requests come in on several threads, so a member that changes
// after construction needs a lock, as the leaderboard has; the database needs none here because
// each thread has its own connection.
class TApi {
public:
    // Both limits run on the setup's Clock, the same one that ages the leaderboard, so a caller
    // that supplies its own clock controls all three.
    explicit TApi(const TApiSetup& setup)
        : s_(setup), uploads_(setup.UploadsPerMinute, std::chrono::minutes(1), setup.Clock), challenges_(1, std::chrono::minutes(10), setup.Clock)
    {
    }

    TResponse Challenge(const TRequest& request)
    {
        TDatabase& db = Db(s_.Data);
        const auto entrant = Caller(db, request);
        if (!entrant) return NoToken();
        std::string error;
        const auto asked = ParseChallenge(request.Body, error);
        if (!asked) return JsonError(400, error);
        TRateVerdict verdict;
        // The allowance is taken in a callback rather than up front, which leaves it to
        // StartChallenge when, and whether, the entrant's one challenge in ten minutes is spent.
        // The verdict is kept outside the callback for the answer below.
        const std::string id = StartChallenge(db, s_.Challenges, entrant->Id, *asked, [&] {
            verdict = challenges_.Take(std::to_string(entrant->Id));
            return verdict.Allowed;
        }, error);
        // Checked before the empty id, so that an entrant who asked too soon is told about the
        // limit and not given a plain 400.
        if (!verdict.Allowed) return TooManyRequests(verdict, "one challenge in ten minutes");
        if (id.empty()) return JsonError(400, error);
        return JsonResponse({{"challenge", id}, {"state", "playing"}, {"result", "/api/challenge/" + id}}, 202);
    }

    // The caller's id goes along with the challenge's, and a challenge that is not found for that
    // pair is a 404.
    TResponse ChallengeResult(const TRequest& request, const TPathParams& params)
    {
        TDatabase& db = Db(s_.Data);
        const auto entrant = Caller(db, request);
        if (!entrant) return NoToken();
        const auto state = ChallengeState(s_.Data, entrant->Id, params.at("id"));
        if (!state) return JsonError(404, "no such challenge of yours");
        return JsonResponse(*state);
    }

    // The checks run from cheap to dear: token, language, freeze and rate come before the archive
    // is unpacked. A request refused for its language or by the freeze uses up no allowance, while
    // one whose archive or recipe is refused has already used it. The 202 says that the version is
    // recorded, not that it has been built.
    TResponse Upload(const TRequest& request)
    {
        TDatabase& db = Db(s_.Data);
        const auto entrant = Caller(db, request);
        if (!entrant) return NoToken();
        const auto language = request.Query.find("language");
        if (language == request.Query.end() || !IsLanguage(language->second))
            return JsonError(400, "say the language: ?language=c, c++ or python3");
        if (IsFrozen(db)) return JsonError(403, "the ladder is frozen: it takes no new versions now");
        if (const TRateVerdict verdict = uploads_.Take(std::to_string(entrant->Id)); !verdict.Allowed)
            return TooManyRequests(verdict, "one upload a minute");
        // The archive is read once here, so a bad one is refused at once with its reason.
        auto scratch = TTempFolder::Make("arena-server");
        if (!scratch) return JsonError(503, "the server cannot take uploads now");
        const TUploadRead read = ReadUpload(request.Body, scratch->Path() + "/check");
        // A fault of the host is a 503, which the entrant may try again unchanged; a fault of the
        // archive is a 400 and needs another archive.
        if (!read.Unpacked) return JsonError(read.HostFault ? 503 : 400, read.Refusal);
        TLanguage lang;
        ParseLanguage(language->second, lang);
        // The recipe is made only to learn whether the unpacked files can be built in this
        // language; it is not kept, and the version row names the archive instead.
        if (const TRecipe recipe = MakeRecipe(lang, scratch->Path() + "/check"); !recipe.Refusal.empty())
            return JsonError(400, recipe.Refusal);
        // The upload is on the disk before the version that names it is.
        std::random_device random;
        // Entrant, time and a random number make up the name: entrant 7 at time 1000 might get
        // 7-1000-42.tar.gz. The random part keeps two uploads in the same tick of the clock apart.
        const std::string file = s_.Data + "/uploads/" + std::to_string(entrant->Id) + "-" + std::to_string(s_.Now()) + "-" +
                                 std::to_string(random()) + ".tar.gz";
        if (const std::string why = ReplaceFile(file, request.Body); !why.empty()) return JsonError(503, "the upload cannot be kept now");
        const TVersion v = AddVersion(db, entrant->Id, language->second, file, s_.Now());
        return JsonResponse(VersionJson(v), 202);
    }

    TResponse Me(const TRequest& request)
    {
        TDatabase& db = Db(s_.Data);
        const auto entrant = Caller(db, request);
        if (!entrant) return NoToken();
        json versions = json::array();
        for (const auto& v : VersionsOf(db, entrant->Id)) {
            json j = VersionJson(v);
            std::string log;
            // The log is named after the version's id in the database, not its number among the
            // entrant's versions. A version without a readable log simply has no build_log.
            if (ReadTextFile(s_.Data + "/versions/" + std::to_string(v.Id) + "/build.log", log)) j["build_log"] = log;
            versions.push_back(j);
        }
        return JsonResponse({{"name", entrant->Name}, {"versions", versions}});
    }

    // Goes through the finished series and keeps those where a version of the caller had a seat,
    // whichever of its versions that was.
    TResponse MySeries(const TRequest& request)
    {
        TDatabase& db = Db(s_.Data);
        const auto entrant = Caller(db, request);
        if (!entrant) return NoToken();
        std::vector<std::int64_t> mine;
        for (const auto& v : VersionsOf(db, entrant->Id)) mine.push_back(v.Id);
        json list = json::array();
        for (const auto& r : SeriesInState(db, ESeriesState::Done)) {
            // Seats count from 1, so 0 is free to mean that the caller did not play: a version
            // found at index 2 of the line-up has seat 3. Should the caller hold several seats,
            // the last one counts.
            int seat = 0;
            for (std::size_t i = 0; i < r.LineUp.size(); ++i)
                if (std::find(mine.begin(), mine.end(), r.LineUp[i].Version) != mine.end()) seat = static_cast<int>(i) + 1;
            if (seat == 0) continue;
            // With exceptions turned off, a result that does not parse becomes a discarded value,
            // which is not an object. The series is then still listed, only without "own".
            const json result = json::parse(r.Result, nullptr, false);
            json row{{"series", r.Id}, {"kind", KindName(r.Kind)}, {"seed", r.Seed}, {"seat", seat}, {"replay", "/api/series/" + std::to_string(r.Id) + "/replay"},
                     {"log", "/api/me/series/" + std::to_string(r.Id) + "/log"}};
            // Only the entrant's own seat: its points, bad turns and faults.
            if (result.is_object() && result.contains("seats")) {
                // An entry without a seat number reads as 0 and so never matches, as seat is at
                // least 1 here.
                for (const auto& s : result["seats"])
                    if (s.value("seat", 0) == seat) row["own"] = s;
            }
            list.push_back(row);
        }
        return JsonResponse({{"series", list}});
    }

    // The standard error of the caller's own program in one of its series; never another's.
    TResponse OwnLog(const TRequest& request, const TPathParams& params)
    {
        TDatabase& db = Db(s_.Data);
        const auto entrant = Caller(db, request);
        if (!entrant) return NoToken();
        const std::int64_t id = SeriesId(params);
        const auto r = FindSeries(db, id);
        int seat = 0;
        if (r)
            for (std::size_t i = 0; i < r->LineUp.size(); ++i)
                if (const auto v = FindVersion(db, r->LineUp[i].Version); v && v->Entrant == entrant->Id) seat = static_cast<int>(i) + 1;
        // An unknown series, an id that is not a number and a series the caller did not play in
        // all get the same answer.
        if (seat == 0) return JsonError(404, "no such series of yours");
        std::string text;
        // The result is not looked at: when there is no log to read, the answer is still a 200
        // with whatever text holds, which starts out empty.
        ReadTextFile(s_.Data + "/logs/" + SeatLogName(static_cast<int>(id), seat), text);
        return TResponse{200, "text/plain; charset=utf-8", text, "", {}};
    }

    // The ladder changes the ratings several times a second and any number of visitors read
    // them: the answer is made at most once a second and shared, so readers cost the ladder
    // nothing however many there are.
    TResponse Leaderboard(const TRequest&)
    {
        // Held while the answer is made as well, so one thread does the work and the others wait
        // for it and then take their copy.
        std::lock_guard<std::mutex> hold(leaderboard_);
        const auto now = s_.Clock();
        // An answer made at 10.0 s is still given at 10.9 s and made anew at 11.0 s. The time is
        // stored after the answer, so if making it throws, the next request tries again.
        if (!leaderboardMade_ || now - *leaderboardMade_ >= LeaderboardAge) {
            leaderboardAnswer_ = JsonResponse(LeaderboardJson(Db(s_.Data)));
            leaderboardMade_ = now;
        }
        return leaderboardAnswer_;
    }

    // Public, with the caller's own faults when a token comes along.
    TResponse Series(const TRequest& request, const TPathParams& params)
    {
        TDatabase& db = Db(s_.Data);
        // 0 stands for a visitor without a token.
        std::int64_t caller = 0;
        // A token that comes along has to be valid: a bad one gets a 401 rather than the public
        // view, so its owner notices.
        if (!request.Authorization.empty()) {
            const auto entrant = Caller(db, request);
            if (!entrant) return NoToken();
            caller = entrant->Id;
        }
        const auto r = FindSeries(db, SeriesId(params));
        if (!r) return JsonError(404, "no such series");
        return JsonResponse(SeriesJson(db, *r, caller));
    }

    // The replay viewer's data: the index (no game), or one game by its place in the replay.
    TResponse Viewer(const TPathParams& params)
    {
        TDatabase& db = Db(s_.Data);
        const auto r = FindSeries(db, SeriesId(params));
        if (!r || r->State != ESeriesState::Done || r->Replay.empty()) return JsonError(404, "no such series");
        std::string file = "index.json";
        if (const auto game = params.find("game"); game != params.end()) {
            // Digits only, so the text cannot lead out of the folder, and at most five of them, so
            // std::stoi cannot overflow. The number is then written afresh: "007" asks for
            // game-7.json.
            if (game->second.empty() || game->second.size() > 5 || game->second.find_first_not_of("0123456789") != std::string::npos)
                return JsonError(404, "no such game");
            file = "game-" + std::to_string(std::stoi(game->second)) + ".json";
        }
        const std::string folder = s_.Data + "/replays/viewer/" + std::to_string(r->Id);
        std::string why;
        std::error_code error;
        // The index stands for the whole folder: once it is there, requests skip the lock and go
        // straight to the file. An error while looking counts as not there.
        if (!fs::exists(folder + "/index.json", error)) {
            // One drawing at a time: a visitor asking for many series at once waits rather
            // than starting an arena-replay for each.
            std::lock_guard<std::mutex> drawing(drawing_);
            // A failure here is a 503 with the reason, since the series does exist and only its
            // drawing went wrong.
            if (!EnsureViewerData(s_.ReplayProgram, ReplayPath(*r), folder, why)) return JsonError(503, why);
        }
        std::string text;
        if (!ReadTextFile(folder + "/" + file, text)) return JsonError(404, "no such game");
        // Browsers and proxies may keep the answer for a day (86400 seconds), as they may the
        // replay itself; only finished series get this far.
        return {200, "application/json", text, "public, max-age=86400", {}};
    }

    // The action is fixed by the route, not read from the request. "list" matches none of the
    // branches and so changes nothing; the others make their change first, and the answer then
    // shows the entrants as they are afterwards.
    TResponse Organiser(const TRequest& request, const std::string& action)
    {
        TDatabase& db = Db(s_.Data);
        const auto token = BearerToken(request.Authorization);
        // An entrant's token is checked by VerifyToken, this one by VerifyOrganiserToken, so the
        // handler does not go through Caller.
        if (!token || !VerifyOrganiserToken(db, *token)) return JsonError(401, "the organiser's token is needed: Authorization: Bearer TOKEN");
        if (action == "freeze" || action == "unfreeze") SetFrozen(db, action == "freeze");
        if (action == "revoke") {
            const auto name = request.Query.find("name");
            if (name == request.Query.end()) return JsonError(400, "say whom: ?name=NAME");
            if (RevokeEntrant(db, name->second) == ERevoke::NoSuchEntrant) return JsonError(404, "there is no such entrant");
        }
        return JsonResponse(OrganiserJson(db));
    }

    // Public like Series, but a series that is not done, or that names no replay, is treated as
    // not existing.
    TResponse Replay(const TPathParams& params)
    {
        TDatabase& db = Db(s_.Data);
        const auto r = FindSeries(db, SeriesId(params));
        if (!r || r->State != ESeriesState::Done || r->Replay.empty()) return JsonError(404, "no such series");
        std::string bytes;
        if (!ReadTextFile(ReplayPath(*r), bytes)) return JsonError(404, "the replay is gone");
        TResponse answer{200, "application/octet-stream", bytes, "public, max-age=86400", {}};
        // Offers the file for download under its own name, without the folders the row may carry.
        answer.Headers.push_back({"Content-Disposition", "attachment; filename=\"" + fs::path(r->Replay).filename().string() + "\""});
        return answer;
    }

private:
    // 0, which names no series, for anything but a plain number.
    static std::int64_t SeriesId(const TPathParams& params)
    {
        // Throws if the route has no {id}, so only handlers of such routes may call this. The
        // largest 64-bit number has 19 digits, so 18 of them fit and std::stoll cannot overflow.
        const std::string& text = params.at("id");
        if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
        return std::stoll(text);
    }
    // Replays are kept in the data folder's replays/ whatever path the row names.
    std::string ReplayPath(const TSeriesRecord& r) const { return s_.Data + "/replays/" + fs::path(r.Replay).filename().string(); }

    const TApiSetup s_;
    // Counted per entrant, with the id as the key, so several tokens or addresses of one entrant
    // share an allowance.
    TRateLimit uploads_;
    TRateLimit challenges_;
    // One lock for all series: drawings of two different series also run one after the other.
    std::mutex drawing_;
    static constexpr std::chrono::seconds LeaderboardAge{1};
    // Guards leaderboardMade_ and leaderboardAnswer_, which have to change together.
    std::mutex leaderboard_;
    // Empty until the first answer is made, which is what makes the first request build one.
    std::optional<std::chrono::steady_clock::time_point> leaderboardMade_;
    TResponse leaderboardAnswer_;
};

} // namespace

// The handlers hold the TApi and the static pages by shared pointer, so both live as long as the
// router does and the caller has only the router to keep.
std::unique_ptr<TRouter> MakeApi(const TApiSetup& setup)
{
    auto api = std::make_shared<TApi>(setup);
    auto pages = std::make_shared<TStaticFiles>(setup.Pages);
    auto router = std::make_unique<TRouter>();
    router->Add("PUT", "/api/bot", [api](const TRequest& r, const TPathParams&) { return api->Upload(r); });
    router->Add("GET", "/api/me", [api](const TRequest& r, const TPathParams&) { return api->Me(r); });
    router->Add("GET", "/api/me/series", [api](const TRequest& r, const TPathParams&) { return api->MySeries(r); });
    router->Add("GET", "/api/me/series/{id}/log", [api](const TRequest& r, const TPathParams& p) { return api->OwnLog(r, p); });
    router->Add("GET", "/api/leaderboard", [api](const TRequest& r, const TPathParams&) { return api->Leaderboard(r); });
    router->Add("GET", "/api/series/{id}", [api](const TRequest& r, const TPathParams& p) { return api->Series(r, p); });
    router->Add("GET", "/api/series/{id}/replay", [api](const TRequest&, const TPathParams& p) { return api->Replay(p); });
    router->Add("GET", "/api/series/{id}/viewer", [api](const TRequest&, const TPathParams& p) { return api->Viewer(p); });
    router->Add("GET", "/api/series/{id}/viewer/{game}", [api](const TRequest&, const TPathParams& p) { return api->Viewer(p); });
    router->Add("GET", "/api/organiser/entrants", [api](const TRequest& r, const TPathParams&) { return api->Organiser(r, "list"); });
    // The lambda copies just the pointer, which stays good because it points to a string literal.
    for (const char* action : {"freeze", "unfreeze", "revoke"})
        router->Add("POST", std::string("/api/organiser/") + action,
                    [api, action](const TRequest& r, const TPathParams&) { return api->Organiser(r, action); });
    router->Add("POST", "/api/challenge", [api](const TRequest& r, const TPathParams&) { return api->Challenge(r); });
    router->Add("GET", "/api/challenge/{id}", [api](const TRequest& r, const TPathParams& p) { return api->ChallengeResult(r, p); });
    // Requests that match no route are answered from the static pages.
    router->SetFallback([pages](const TRequest& r) { return pages->Serve(r); });
    return router;
}
