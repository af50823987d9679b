#pragma once
// An entrant's unranked challenge: its newest built version against opponents it names,
// over a set of seeded series, and the same series with its ranked version in the same
// seat. arena-eval plays both and compares them seed by seed, so the answer is its table
// and its verdict: better, or luck. Nothing of it touches the ladder or the ratings.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class TDatabase;

struct TChallengeRequest {
    std::vector<std::string> Opponents; // entrants' names, at most 3
    int Series = 10;
};

// The request from the body's JSON ({"opponents": [...], "series": N}); error says what is wrong.
std::optional<TChallengeRequest> ParseChallenge(const std::string& body, std::string& error);

struct TChallengeSetup {
    std::string Data;                     // the data folder: challenges go to DATA/challenges/ID
    std::string Eval;                     // the arena-eval program
    std::function<int(const std::string& bot)> FixedSeat; // a house bot's seat, 0 for any
    int Games = 10;
};

// Starts the challenge in the background; its id, or an error sentence for the entrant.
// admit is asked once the request is found sound, just before it starts (the rate limit:
// a refused request costs the entrant nothing); false from it starts nothing and leaves
// error empty.
std::string StartChallenge(TDatabase& db, const TChallengeSetup& setup, std::int64_t entrant, const TChallengeRequest& request,
                           const std::function<bool()>& admit, std::string& error);

// The challenge's state: {"state": "playing"} until it has ended, then its report and record.
// Nothing when the entrant has no challenge of that id.
std::optional<nlohmann::json> ChallengeState(const std::string& data, std::int64_t entrant, const std::string& id);
