// The API's routes on arbitrary requests, without a server process: the bytes are the
// method, the request target, the Authorization header and the body, one per line (the
// body is the rest). The target goes through the same parser the server uses, so what the
// server refuses before routing is skipped. Every answer under /api/ is a status the site
// sends and JSON (a refusal {"error": sentence}), except a replay's bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/Api.h"
#include "store/Database.h"
#include "store/Entrants.h"
#include "store/SeriesRecords.h"
#include "store/Versions.h"
#include "web/Target.h"

namespace fs = std::filesystem;

namespace {

struct TFixture {
    fs::path Dir;
    std::string Token;
    std::unique_ptr<TRouter> Router;
};

std::chrono::steady_clock::time_point FakeNow;

// A data folder with an entrant, a ranked version, a house bot and a done series with a
// replay, made once: the routes then have something to find.
TFixture& Fixture()
{
    static TFixture f = [] {
        TFixture made;
        made.Dir = fs::temp_directory_path() / ("api-fuzz-" + std::to_string(getpid()));
        fs::remove_all(made.Dir);
        for (const char* sub : {"uploads", "versions", "replays", "pages"}) fs::create_directories(made.Dir / sub);
        TDatabase db = TDatabase::Open(made.Dir.string());
        const TNewEntrant alice = AddEntrant(db, "Alice", 1);
        made.Token = alice.Token;
        const TVersion v = AddVersion(db, alice.Entrant.Id, "c", (made.Dir / "uploads/1.tar.gz").string(), 1);
        SetVersionStatus(db, v.Id, EVersionStatus::Ranked);
        SetVersionRating(db, v.Id, 26.0, 7.0);
        const TNewEntrant house = AddEntrant(db, "Zentrax", 1);
        const TVersion h = AddHouseVersion(db, house.Entrant.Id, "zentrax", 1);
        const std::int64_t series = QueueSeries(db, ESeriesKind::Ladder, 1000, {v.Id, h.Id, h.Id, h.Id}, 1);
        TakeNextSeries(db, 1);
        FinishSeries(db, series, R"({"seats":[{"seat":1,"points":3}]})", "1-1000.replay", {{v.Id, 27.0, 6.5, 1}}, 2);
        std::FILE* replay = std::fopen((made.Dir / "replays/1-1000.replay").c_str(), "w");
        if (replay) {
            std::fputs("replay", replay);
            std::fclose(replay);
        }
        std::FILE* page = std::fopen((made.Dir / "pages/index.html").c_str(), "w");
        if (page) {
            std::fputs("<!doctype html><title>arena</title>\n", page);
            std::fclose(page);
        }
        TApiSetup setup;
        setup.Data = made.Dir.string();
        setup.Pages = (made.Dir / "pages").string();
        setup.Now = [] { return std::int64_t{1700000000}; };
        // Each request a minute after the last, so the upload route is never only a 429.
        setup.Clock = [] { return FakeNow += std::chrono::seconds(61); };
        made.Router = MakeApi(setup);
        return made;
    }();
    return f;
}

std::string_view Line(std::string_view& rest)
{
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return line;
}

bool IsJsonAnswer(const TResponse& r)
{
    if (r.ContentType.rfind("application/json", 0) != 0) return false;
    const auto body = nlohmann::json::parse(r.Body, nullptr, false);
    if (!body.is_object()) return false;
    if (r.Status >= 400) return body.contains("error") && body["error"].is_string();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFixture& f = Fixture();
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    TRequest request;
    request.Method = std::string(Line(rest));
    const std::string_view target = Line(rest);
    if (!ParseTarget(target, request.Path, request.Query)) return 0;
    // "@" stands for the entrant's real token, so the routes behind it are reached.
    const std::string_view authorization = Line(rest);
    request.Authorization = authorization == "@" ? "Bearer " + f.Token : std::string(authorization);
    request.Body = std::string(rest);
    request.ContentLength = request.Body.size();
    request.Peer = "127.0.0.1";

    const TResponse answer = f.Router->Handle(request);
    if (answer.Status < 200 || answer.Status > 599) std::abort();
    const bool api = request.Path.rfind("/api/", 0) == 0 || request.Path == "/api";
    const bool replay = answer.Status == 200 && answer.ContentType == "application/octet-stream";
    if (api && !replay && !IsJsonAnswer(answer)) std::abort();
    if (!api && answer.Status >= 400 && !IsJsonAnswer(answer)) std::abort();
    // Accepted uploads pile up: keep the folder small.
    static int runs = 0;
    if (++runs % 256 == 0)
        for (const auto& file : fs::directory_iterator(f.Dir / "uploads")) fs::remove(file.path());
    return 0;
}
