/*
 * Writes a league's series as lines of JSON and reads them back for a run that continues. Every
 * line ends in a line break, which ReadJournal needs to see before it accepts a record as whole.
 * It compares the header with the identity first, then takes record after record until the text
 * ends or one fails. A failure at the very end is reported as a torn end, and one further up as an
 * error.
 */
#include "league/Journal.h"

#include <algorithm>
#include <array>
#include <optional>

#include <nlohmann/json.hpp>

#include "league/FaultJson.h"
#include "league/LineUpDetail.h"

using nlohmann::json;
using nlohmann::ordered_json;

std::string JournalHeader(const std::string& identity) { return identity + "\n"; }

namespace {

// Seats 1 to 4 of a per-seat list; none where the list is shorter (no outside seat).
template <typename T, typename U>
std::array<T, 4> FirstFour(const std::vector<U>& values, T none)
{
    // The array is filled with none first, so seats beyond the end of the list keep it.
    std::array<T, 4> four{none, none, none, none};
    for (std::size_t s = 0; s < 4 && s < values.size(); ++s) four[s] = static_cast<T>(values[s]);
    return four;
}

} // namespace

std::string JournalRecord(const TSeriesResult& r)
{
    ordered_json j;
    j["series"] = r.Index;
    j["seed"] = r.Seed;
    // Records are written only for the league's own jobs, whose detail is a line-up.
    j["lineup"] = LineUpOfDetail(r.Detail, 1 << 30).value_or(TLineUp{});
    // The "failed" key alone tells the two kinds of record apart: ReadRecord looks for points only
    // when it is absent.
    if (r.Failed) {
        j["failed"] = r.Failure;
    } else {
        j["points"] = FirstFour<long>(r.Points(), 0);
        // The filler is -1 here, since 0 would claim a program that played without a bad turn.
        j["bad"] = FirstFour<int>(r.BadTurns, -1);
        j["ended"] = FirstFour<int>(r.Ended, 0);
        // The names and faults are for the report; journals written before them still resume.
        std::vector<std::string> names(r.Names.begin(), r.Names.begin() + static_cast<long>(std::min<std::size_t>(4, r.Names.size())));
        j["names"] = names;
        ordered_json faults = ordered_json::array();
        for (const TSeatFault& f : r.Faults)
            if (f.Seat >= 1 && f.Seat <= 4) faults.push_back(FaultJson(f));
        j["faults"] = faults;
    }
    return j.dump() + "\n";
}

namespace {

bool ReadRecord(const std::string& line, TSeriesResult& o)
{
    // With exceptions off, a cut line gives a discarded value; wrong or missing fields throw later
    // and are caught below. Either way the caller gets false and must not use o, which may be half
    // filled.
    const json j = json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    try {
        o.Index = j.at("series").get<int>();
        o.Seed = j.at("seed").get<std::uint64_t>();
        o.Detail = LineUpDetail(j.at("lineup").get<TLineUp>());
        if (j.contains("failed")) {
            o.Failed = true;
            o.Failure = j.at("failed").get<std::string>();
        } else {
            const auto points = j.at("points").get<std::array<long, 4>>();
            // The four points become a single row of totals, so a series read back does not have
            // its separate games.
            o.Totals = {std::vector<std::int32_t>(points.begin(), points.end())};
            const auto bad = j.at("bad").get<std::array<int, 4>>();
            o.BadTurns.assign(bad.begin(), bad.end());
            const auto ended = j.at("ended").get<std::array<int, 4>>();
            o.Ended.assign(ended.begin(), ended.end());
            if (j.contains("names")) o.Names = j.at("names").get<std::vector<std::string>>();
            if (j.contains("faults"))
                for (const json& f : j.at("faults")) o.Faults.push_back(FaultOfJson(f));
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
    // A header without its line break is refused as well, even if its text matches.
    if (headerEnd == std::string::npos || text.substr(0, headerEnd) != identity) {
        journal.Error = text.empty() ? "is empty" : "belongs to another league (other entrants, seed or settings)";
        return journal;
    }
    std::size_t at = headerEnd + 1;
    // Moves forward only past whole records: a header of 20 bytes with its break gives 21, a
    // record of 100 with its break gives 121, and a torn tail leaves it there.
    journal.GoodBytes = at;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        TSeriesResult o;
        // A last line without its break counts as torn even when its JSON would parse.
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
