#include "league/Journal.h"

#include <nlohmann/json.hpp>

using nlohmann::json;
using nlohmann::ordered_json;

std::string JournalHeader(const std::string& identity) { return identity + "\n"; }

std::string JournalRecord(const TSeriesOutcome& o)
{
    ordered_json j;
    j["series"] = o.Index;
    j["seed"] = o.Seed;
    j["lineup"] = o.LineUp;
    if (o.Failed) {
        j["failed"] = o.Failure;
    } else {
        j["points"] = o.Points;
        j["bad"] = o.BadTurns;
        j["ended"] = o.Ended;
    }
    return j.dump() + "\n";
}

namespace {

bool ReadRecord(const std::string& line, TSeriesOutcome& o)
{
    const json j = json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    try {
        o.Index = j.at("series").get<int>();
        o.Seed = j.at("seed").get<std::uint64_t>();
        o.LineUp = j.at("lineup").get<TLineUp>();
        if (j.contains("failed")) {
            o.Failed = true;
            o.Failure = j.at("failed").get<std::string>();
        } else {
            o.Points = j.at("points").get<std::array<long, 4>>();
            o.BadTurns = j.at("bad").get<std::array<int, 4>>();
            o.Ended = j.at("ended").get<std::array<int, 4>>();
        }
    } catch (const json::exception&) {
        return false;
    }
    return o.Index >= 0;
}

} // namespace

TJournal ReadJournal(const std::string& text, const std::string& identity)
{
    TJournal journal;
    const std::size_t headerEnd = text.find('\n');
    if (headerEnd == std::string::npos || text.substr(0, headerEnd) != identity) {
        journal.Error = text.empty() ? "is empty" : "belongs to another league (other entrants, seed or settings)";
        return journal;
    }
    std::size_t at = headerEnd + 1;
    journal.GoodBytes = at;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        TSeriesOutcome o;
        const bool whole = end != std::string::npos && ReadRecord(text.substr(at, end - at), o);
        if (!whole) {
            // Only the last record can be cut short: a run writes each line whole.
            if (end == std::string::npos || end + 1 == text.size()) {
                journal.TornEnd = true;
                return journal;
            }
            journal.Error = "has an unreadable record at byte " + std::to_string(at);
            return journal;
        }
        journal.Series.push_back(o);
        at = end + 1;
        journal.GoodBytes = at;
    }
    return journal;
}
