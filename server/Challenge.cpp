/*
 * Checks a challenge request, seats the bots and starts two arena-eval runs in a background shell:
 * first with the entrant's ranked version, then with its newest built one, compared against the
 * first run's record. StartChallenge leaves everything in a folder named by entrant and id.
 * ChallengeState later answers from those files alone, so a challenge's state is not held in
 * memory and the file names must agree between the two.
 */
#include "server/Challenge.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <random>
#include <spawn.h>
#include <sys/wait.h>

#include "front/ShellQuoted.h"
#include "ladder/LadderJob.h"
#include "store/Entrants.h"
#include "store/ReplaceFile.h"
#include "store/Versions.h"
#include "system/Files.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// How a version takes a seat of arena-eval.
std::string SeatOf(const TVersion& v, const std::string& data)
{
    // A folder that starts with '@' is itself the seat's name; other versions play through their
    // built command.
    if (!v.Folder.empty() && v.Folder[0] == '@') return v.Folder;
    return BuiltCommand(data, v.Id);
}

// The newest version that was built, whatever became of it since.
std::optional<TVersion> NewestBuilt(TDatabase& db, std::int64_t entrant)
{
    const auto versions = VersionsOf(db, entrant);
    // Walks from the back, so it counts on VersionsOf listing older versions first. Other statuses
    // are passed over, so a newer upload without a finished build does not hide the last built
    // one.
    for (auto it = versions.rbegin(); it != versions.rend(); ++it)
        if (it->Status == EVersionStatus::Ranked || it->Status == EVersionStatus::Validating || it->Status == EVersionStatus::Retired)
            return *it;
    return std::nullopt;
}

// The id becomes part of a path, so '/' and '.' must stay out, and an empty id would name the
// entrant's whole folder. Letters are lower case, as %08x writes them.
bool Plain(const std::string& id) { return !id.empty() && id.find_first_not_of("0123456789abcdef") == std::string::npos; }

} // namespace

std::optional<TChallengeRequest> ParseChallenge(const std::string& body, std::string& error)
{
    // With exceptions turned off, malformed text gives a discarded value, which is_object()
    // refuses like any other wrong shape.
    const auto j = nlohmann::json::parse(body, nullptr, false);
    if (!j.is_object() || !j.contains("opponents") || !j["opponents"].is_array()) {
        error = "send {\"opponents\": [\"NAME\", ...], \"series\": N}";
        return std::nullopt;
    }
    TChallengeRequest r;
    for (const auto& o : j["opponents"]) {
        if (!o.is_string()) {
            error = "each opponent is an entrant's name";
            return std::nullopt;
        }
        r.Opponents.push_back(o.get<std::string>());
    }
    if (r.Opponents.empty() || r.Opponents.size() > 3) {
        error = "name one to three opponents";
        return std::nullopt;
    }
    if (j.contains("series")) {
        // The type is tested first because get would throw on a string. Both 2 and 50 are
        // accepted; 10.0 is refused, as JSON reads it as a float.
        if (!j["series"].is_number_integer() || j["series"].get<long long>() < 2 || j["series"].get<long long>() > 50) {
            error = "series: a whole number from 2 to 50";
            return std::nullopt;
        }
        r.Series = j["series"].get<int>();
    }
    return r;
}

std::string StartChallenge(TDatabase& db, const TChallengeSetup& setup, std::int64_t entrant, const TChallengeRequest& request,
                           const std::function<bool()>& admit, std::string& error)
{
    const auto challenger = NewestBuilt(db, entrant);
    const auto ranked = RankedVersion(db, entrant);
    if (!challenger || !ranked) {
        error = "a challenge needs a ranked version to compare with";
        return "";
    }
    // Opponents in their bound seats first, then the others, then the challenger.
    std::array<std::string, 5> seats;
    std::vector<std::string> free;
    for (const std::string& name : request.Opponents) {
        const auto e = FindEntrant(db, name);
        const auto v = e ? RankedVersion(db, e->Id) : std::nullopt;
        // An unknown name leaves v empty too, so e is set whenever it is read here. Entrants who
        // name themselves get the same refusal.
        if (!v || e->Id == entrant) {
            error = "\"" + name + "\" has no ranked version to play against";
            return "";
        }
        const std::string seat = SeatOf(*v, setup.Data);
        // A bound seat must lie in 1 to 4, since it indexes seats unchecked. A second bot bound to
        // a seat already taken joins the free ones.
        const int fixed = seat[0] == '@' && setup.FixedSeat ? setup.FixedSeat(seat.substr(1)) : 0;
        if (fixed != 0 && seats[static_cast<std::size_t>(fixed)].empty()) seats[static_cast<std::size_t>(fixed)] = seat;
        else free.push_back(seat);
    }
    // With a house bot bound to seat 2 and free holding A then B, seat 1 gets B, seat 3 gets A,
    // and the challenger is left with seat 4.
    for (int s = 1; s <= 4; ++s)
        if (seats[static_cast<std::size_t>(s)].empty() && !free.empty()) {
            seats[static_cast<std::size_t>(s)] = free.back();
            free.pop_back();
        }
    int own = 0;
    for (int s = 1; s <= 4 && own == 0; ++s)
        if (seats[static_cast<std::size_t>(s)].empty()) own = s;
    if (own == 0 || !free.empty()) {
        error = "these opponents cannot share a series with you";
        return "";
    }
    // Nothing has been written or started before this point, so a refusal leaves no trace on disk.
    if (!admit()) return "";
    std::random_device random;
    char id[17];
    // Two 32-bit values give 16 hex digits, which with the terminating null fill id exactly.
    std::snprintf(id, sizeof id, "%08x%08x", random(), random());
    const std::string folder = setup.Data + "/challenges/" + std::to_string(entrant) + "/" + id;
    fs::create_directories(folder);
    // A 32-bit value shifted by 20 stays below 2^52, so the seed also survives JSON readers that
    // keep numbers as doubles.
    const std::uint64_t seed = (static_cast<std::uint64_t>(random()) << 20) ^ random();
    // Both runs share this part: the same seed, opponents and counts are what let them be compared
    // seed by seed.
    std::string common = ShellQuoted(setup.Eval) + " --series " + std::to_string(request.Series) + " --seed " + std::to_string(seed) +
                         " --games " + std::to_string(setup.Games) + " --jobs 1";
    for (int s = 1; s <= 4; ++s)
        if (s != own && !seats[static_cast<std::size_t>(s)].empty())
            common += " --seat " + ShellQuoted(std::to_string(s) + "=" + seats[static_cast<std::size_t>(s)]);
    const std::string ownSeat = " --seat " + std::to_string(own) + "=";
    // The output names are relative, so both commands count on the script entering the challenge's
    // folder first.
    const std::string before = common + ownSeat + ShellQuoted(SeatOf(*ranked, setup.Data)) + " --json ranked.json > ranked.txt 2>&1";
    const std::string now = common + ownSeat + ShellQuoted(SeatOf(*challenger, setup.Data)) +
                            " --json challenger.json --compare ranked.json > report.txt 2>&1";
    nlohmann::json facts{{"versions", {ranked->Number, challenger->Number}}, {"seat", own}, {"seed", seed}, {"series", request.Series},
                         {"opponents", request.Opponents}};
    // Written before the runs start, because ChallengeState takes a missing challenge.json for an
    // unknown challenge.
    ReplaceFile(folder + "/challenge.json", facts.dump() + "\n");
    // In the background, apart from the server: the shell that starts it ends at once, so
    // nothing is left for the server to collect. "ended" appears last, with the status.
    const std::string script = "cd " + ShellQuoted(folder) + " && (" + before + "; " + now + "; echo $? > ended.part && mv ended.part ended) " +
                               "< /dev/null > /dev/null 2>&1 &";
    // The ';' lets the second run start even if the first fails, and $? is the second run's
    // status. The rename makes "ended" appear with its content complete.
    const char* argv[] = {"/bin/sh", "-c", script.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        error = "the server cannot start a challenge now";
        return "";
    }
    waitpid(pid, nullptr, 0);
    return id;
}

std::optional<nlohmann::json> ChallengeState(const std::string& data, std::int64_t entrant, const std::string& id)
{
    if (!Plain(id)) return std::nullopt;
    const std::string folder = data + "/challenges/" + std::to_string(entrant) + "/" + id;
    std::string facts;
    if (!ReadTextFile(folder + "/challenge.json", facts)) return std::nullopt;
    nlohmann::json answer = nlohmann::json::parse(facts, nullptr, false);
    std::string ended;
    // Tested before the report is read, as report.txt may still be growing until then.
    if (!ReadTextFile(folder + "/ended", ended)) {
        answer["state"] = "playing";
        return answer;
    }
    answer["state"] = "done";
    std::string report, record;
    ReadTextFile(folder + "/report.txt", report);
    answer["report"] = report;
    // The record is optional: without a readable one the answer still carries the report's text,
    // just no "compare".
    if (ReadTextFile(folder + "/challenger.json", record)) {
        const auto j = nlohmann::json::parse(record, nullptr, false);
        if (j.is_object() && j.contains("compare")) answer["compare"] = j["compare"];
    }
    return answer;
}
