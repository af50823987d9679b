/*
 * Writes a run as a JSON record and reads such a record back. Going out, small helpers turn
 * series, seats and changes into ordered objects, and RunToJson joins them into text by hand so
 * that each array item takes one line. Coming in, RunFromJson parses the text and ReadRun walks
 * through it with checking helpers that throw TBadField, which becomes the caller's error text.
 * The two halves must change together, because a null or a left-out key written by one has its
 * meaning in the other. The summary and the comparison are not read back.
 */
#include "eval/Json.h"

#include <limits>

#include <nlohmann/json.hpp>

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// --- Writing: one series a line, so a long run stays readable and diffable --------------------

ordered_json Interval(const std::optional<TInterval>& i)
{
    return i ? ordered_json::array({i->Low, i->High}) : ordered_json();
}

ordered_json Ranked(bool ranked, double value) { return ranked ? ordered_json(value) : ordered_json(); }

ordered_json FaultJson(const TSeatFault& f)
{
    ordered_json o;
    o["seat"] = f.Seat;
    // Games count from 1, so 0 means there was no bad turn; the key is left out and ReadFaults
    // keeps the default.
    if (f.FirstBadGame > 0) o["first_bad"] = ordered_json{{"game", f.FirstBadGame}, {"turn", f.FirstBadTurn}};
    if (f.Ended) o["ended"] = ordered_json{{"game", f.EndGame}, {"turn", f.EndTurn}, {"status", f.Ending}};
    return o;
}

// Bad turns and faults go with every series, finished or not, so that a merge of shards
// can say all that one run says.
void AddFaults(ordered_json& s, const TSeriesResult& r)
{
    if (!r.BadTurns.empty()) {
        ordered_json bad = ordered_json::array();
        // A negative count becomes null and ReadFaults makes it -1 again: -1 and 3 are written as
        // [null,3].
        for (int b : r.BadTurns) bad.push_back(b >= 0 ? ordered_json(b) : ordered_json());
        s["bad"] = bad;
    }
    if (!r.Faults.empty()) {
        ordered_json faults = ordered_json::array();
        for (const auto& f : r.Faults) faults.push_back(FaultJson(f));
        s["faults"] = faults;
    }
    // Written only when true, as Flag reads a missing key as false.
    if (r.Stopped) s["stopped"] = true;
}

ordered_json SeriesJson(const TSeriesResult& r)
{
    ordered_json s;
    s["seed"] = r.Seed;
    if (r.Failed) {
        // The key alone marks a failed series for ReadRun, so it is written even when Failure is
        // empty; points and totals are left out.
        s["failed"] = r.Failure;
        AddFaults(s, r);
        return s;
    }
    s["points"] = r.Points();
    s["totals"] = r.Totals;
    AddFaults(s, r);
    return s;
}

ordered_json SeatSummary(const TSeatSummary& s)
{
    ordered_json o;
    o["seat"] = s.Seat;
    o["name"] = s.Name;
    o["series"] = s.Points.size();
    o["mean"] = s.Mean;
    o["sd"] = s.Sd;
    o["interval"] = Interval(s.Interval);
    o["won"] = Ranked(s.Ranked, s.WinShare);
    o["place"] = Ranked(s.Ranked, s.MeanPlace);
    return o;
}

ordered_json ChangeJson(const TSeatSummary& seat, const TSeatChange& c)
{
    ordered_json o;
    o["seat"] = seat.Seat;
    // A seat without a counterpart in the earlier run has no change to give, so the object ends
    // after "new".
    if (!c.Matched) {
        o["new"] = true;
        return o;
    }
    o["name_before"] = c.OldName;
    o["change"] = c.Change.Value;
    o["interval"] = c.Identical ? ordered_json() : Interval(c.Change.Interval);
    o["identical"] = c.Identical;
    return o;
}

// Items of an array, each on its own line at the given indent.
template <typename Items> std::string Lines(const Items& items, const std::string& indent)
{
    // With a four-space indent the items 1 and 2 give "[", "    1,", "    2" and "  ]" on lines of
    // their own. The closing bracket sits two spaces further left, so indent needs at least two
    // characters or substr throws.
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ",\n" : "\n") + indent + items[i].dump();
    return out + "\n" + indent.substr(2) + "]";
}

// --- Reading: every value checked, an error that names the field -----------------------------

struct TBadField {
    // Carries the whole message, path included, up to RunFromJson, so the helpers need no error
    // returns.
    std::string Text;
};

const json& Field(const json& object, const std::string& name, const std::string& path)
{
    if (!object.is_object() || !object.contains(name)) throw TBadField{path + " has no \"" + name + "\""};
    return object.at(name);
}

// Cut to 40 bytes so that a large wrong value, such as a whole list, does not flood the message.
std::string Describe(const json& value) { return value.dump().substr(0, 40); }

std::int64_t WholeNumber(const json& value, const std::string& path, std::int64_t low, std::int64_t high)
{
    // Large unsigned values are tested first, because get<std::int64_t>() would turn
    // 18446744073709551615 into -1 and let it pass a range that includes -1. The cast of high
    // needs high to be at least 0. A number written as 3.0 is a float here and is refused.
    if (!value.is_number_integer() || (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(high)) ||
        value.get<std::int64_t>() < low || value.get<std::int64_t>() > high)
        throw TBadField{path + " must be a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                        ", not " + Describe(value)};
    return value.get<std::int64_t>();
}

std::string Text(const json& value, const std::string& path)
{
    if (!value.is_string()) throw TBadField{path + " must be a text, not " + Describe(value)};
    return value.get<std::string>();
}

const json& Array(const json& value, const std::string& path)
{
    if (!value.is_array()) throw TBadField{path + " must be a list, not " + Describe(value)};
    return value;
}

std::int32_t Points(const json& value, const std::string& path)
{
    return static_cast<std::int32_t>(
        WholeNumber(value, path, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::uint64_t Seed(const json& seed, const std::string& path)
{
    // WholeNumber stops at the signed 64-bit range, but a seed may use all 64 unsigned bits, so it
    // has its own check.
    if (!seed.is_number_unsigned() && !(seed.is_number_integer() && seed.get<std::int64_t>() >= 0))
        throw TBadField{path + " must be a whole number from 0 to 18446744073709551615, not " + Describe(seed)};
    return seed.get<std::uint64_t>();
}

bool Flag(const json& object, const std::string& name, const std::string& path)
{
    if (!object.contains(name)) return false;
    if (!object.at(name).is_boolean()) throw TBadField{path + "." + name + " must be true or false, not " + Describe(object.at(name))};
    return object.at(name).get<bool>();
}

// Bad turns and faults of one series, as AddFaults wrote them.
void ReadFaults(const json& s, const std::string& path, std::size_t seats, TSeriesResult& r)
{
    // Fits a 32-bit int, so the casts below keep the value.
    constexpr std::int64_t Most = 1000000000;
    if (s.contains("bad")) {
        const json& bad = Array(s.at("bad"), path + ".bad");
        // BadTurns is indexed by seat, so a list of another length would leave counts without a
        // seat or seats without a count.
        if (bad.size() != seats)
            throw TBadField{path + ".bad has " + std::to_string(bad.size()) + " seats, the record " + std::to_string(seats)};
        for (std::size_t i = 0; i < bad.size(); ++i)
            r.BadTurns.push_back(bad[i].is_null() ? -1
                                                  : static_cast<int>(WholeNumber(bad[i], path + ".bad[" + std::to_string(i) + "]", 0, Most)));
    }
    if (s.contains("faults")) {
        const json& faults = Array(s.at("faults"), path + ".faults");
        for (std::size_t i = 0; i < faults.size(); ++i) {
            const std::string at = path + ".faults[" + std::to_string(i) + "]";
            TSeatFault f;
            f.Seat = static_cast<int>(WholeNumber(Field(faults[i], "seat", at), at + ".seat", 1, static_cast<std::int64_t>(seats)));
            if (faults[i].contains("first_bad")) {
                const json& b = faults[i].at("first_bad");
                // Game 0 is refused here because FaultJson leaves first_bad out in that case;
                // under "ended" below, game 0 is accepted.
                f.FirstBadGame = static_cast<int>(WholeNumber(Field(b, "game", at + ".first_bad"), at + ".first_bad.game", 1, 74));
                f.FirstBadTurn = static_cast<int>(WholeNumber(Field(b, "turn", at + ".first_bad"), at + ".first_bad.turn", 0, Most));
            }
            if (faults[i].contains("ended")) {
                const json& e = faults[i].at("ended");
                f.Ended = true;
                f.EndGame = static_cast<int>(WholeNumber(Field(e, "game", at + ".ended"), at + ".ended.game", 0, 74));
                f.EndTurn = static_cast<int>(WholeNumber(Field(e, "turn", at + ".ended"), at + ".ended.turn", 0, Most));
                f.Ending = Text(Field(e, "status", at + ".ended"), at + ".ended.status");
            }
            r.Faults.push_back(f);
        }
    }
    r.Stopped = Flag(s, "stopped", path);
}

TRunRecord ReadRun(const json& doc)
{
    // The order matters: operator[] on a const object must not be asked for a missing key, so
    // contains comes first.
    if (!doc.is_object() || !doc.contains("program") || doc["program"] != "arena-eval")
        throw TBadField{"not written by arena-eval --json"};
    TRunRecord run;
    run.Games = static_cast<int>(WholeNumber(Field(doc, "games", "the record"), "\"games\"", 1, 74));
    std::vector<std::string> names;
    const json& seats = Array(Field(doc, "seats", "the record"), "\"seats\"");
    for (std::size_t i = 0; i < seats.size(); ++i) {
        const std::string path = "seats[" + std::to_string(i) + "]";
        names.push_back(Text(Field(seats[i], "name", path), path + ".name"));
        if (seats[i].contains("kind")) {
            const std::string kind = Text(seats[i].at("kind"), path + ".kind");
            if (kind != "outside" && kind != "compiled")
                throw TBadField{path + ".kind must be \"outside\" or \"compiled\", not " + Describe(seats[i].at("kind"))};
            run.Kinds.push_back(kind);
        }
    }
    // Kinds is matched to seats by index, so a seat without a kind would shift those after it:
    // with kinds for seats 1 and 3 alone, seat 3's would stand second.
    if (!run.Kinds.empty() && run.Kinds.size() != names.size()) throw TBadField{"\"seats\": a kind for some seats only"};
    // The key first_seed tells whether the record has a header. Without it the record can still
    // serve a comparison, but MergeRecords refuses it; with it, planned and settings are required
    // too.
    if (doc.contains("first_seed")) {
        TRunHeader h;
        h.FirstSeed = Seed(doc.at("first_seed"), "\"first_seed\"");
        h.Planned = static_cast<int>(WholeNumber(Field(doc, "planned", "the record"), "\"planned\"", 1, 10000));
        h.Interrupted = Flag(doc, "interrupted", "the record");
        h.Stopped = Flag(doc, "stopped", "the record");
        const json& settings = Field(doc, "settings", "the record");
        if (!settings.is_object()) throw TBadField{"\"settings\" must be an object, not " + Describe(settings)};
        // Dumping the sorted json object gives the same compact text as SettingsJson, which lets
        // MergeRecords compare settings as strings.
        h.Settings = settings.dump();
        run.Header = h;
    }
    const json& series = Array(Field(doc, "series", "the record"), "\"series\"");
    for (std::size_t i = 0; i < series.size(); ++i) {
        const std::string path = "series[" + std::to_string(i) + "]";
        const json& s = series[i];
        TSeriesResult r;
        r.Seed = Seed(Field(s, "seed", path), path + ".seed");
        r.Names = names;
        // A failed series goes into All but not into Series, so it stays out of the statistics
        // made from Series.
        if (s.contains("failed")) {
            r.Failed = true;
            r.Failure = Text(s.at("failed"), path + ".failed");
            ReadFaults(s, path, names.size(), r);
            run.All.push_back(r);
            continue;
        }
        const json& points = Array(Field(s, "points", path), path + ".points");
        if (points.size() != names.size())
            throw TBadField{path + ".points has " + std::to_string(points.size()) + " seats, the record " +
                            std::to_string(names.size())};
        std::vector<std::int32_t> final;
        for (std::size_t p = 0; p < points.size(); ++p)
            final.push_back(Points(points[p], path + ".points[" + std::to_string(p) + "]"));
        if (s.contains("totals")) {
            const json& totals = Array(s.at("totals"), path + ".totals");
            for (std::size_t g = 0; g < totals.size(); ++g) {
                const std::string at = path + ".totals[" + std::to_string(g) + "]";
                const json& game = Array(totals[g], at);
                if (game.size() != names.size())
                    throw TBadField{at + " has " + std::to_string(game.size()) + " seats, the record " + std::to_string(names.size())};
                std::vector<std::int32_t> row;
                for (std::size_t p = 0; p < game.size(); ++p) row.push_back(Points(game[p], at + "[" + std::to_string(p) + "]"));
                r.Totals.push_back(row);
            }
            // Totals run on from game to game, so the last row must equal the points: rows [1,2]
            // and [3,5] need points [3,5]. An empty totals list is refused too.
            if (r.Totals.empty() || r.Totals.back() != final)
                throw TBadField{path + ".points are not the last game's totals"};
        } else {
            r.Totals.push_back(final); // the final points are all a comparison needs
        }
        ReadFaults(s, path, names.size(), r);
        run.Series.push_back(r);
        run.All.push_back(r);
    }
    return run;
}

} // namespace

std::string SettingsJson(const TEvalOptions& options, const std::vector<std::string>& seats)
{
    // Keys in sorted order, as a record read back gives them, so that equal settings are equal texts.
    json o;
    o["games"] = options.Games;
    json given = json::array();
    for (const auto& seat : seats) given.push_back(seat.empty() ? json() : json(seat));
    o["seats"] = given;
    o["move_ms"] = options.Outside.Limits.MoveMs;
    o["start_ms"] = options.Outside.Limits.StartMs;
    o["hang_ms"] = options.Outside.Limits.HangMs;
    o["end_ms"] = options.Outside.Limits.EndMs;
    o["sandbox"] = options.Outside.Sandboxed;
    o["strict"] = options.Strict;
    // Seed, series count and jobs are not among the keys, so shards of one run produce equal texts
    // although they play different parts.
    return o.dump();
}

std::string RunToJson(const std::vector<TSeriesResult>& series, const TSummary& summary, bool interrupted)
{
    TRunHeader header;
    header.Interrupted = interrupted;
    if (!series.empty()) header.FirstSeed = series.front().Seed;
    header.Planned = static_cast<int>(series.size());
    header.Settings = "{}";
    return RunToJson(header, series, summary);
}

std::string RunToJson(const TRunHeader& header, const std::vector<TSeriesResult>& series, const TSummary& summary,
                      const TComparison* comparison)
{
    const bool interrupted = header.Interrupted;
    std::vector<ordered_json> seats, rows, summaries;
    for (const auto& s : summary.Seats) {
        ordered_json seat;
        seat["seat"] = s.Seat;
        seat["name"] = s.Name;
        seat["colour"] = SeatColour(s.Seat);
        // The kind follows from BadTurns in the summary, as the options are not at hand here.
        seat["kind"] = s.BadTurns ? "outside" : "compiled";
        seats.push_back(seat);
        summaries.push_back(SeatSummary(s));
    }
    for (const auto& r : series) rows.push_back(SeriesJson(r));
    std::string out = "{\n  \"program\": \"arena-eval\",\n  \"games\": " + std::to_string(summary.Games) + ",\n";
    out += "  \"first_seed\": " + std::to_string(header.FirstSeed) + ",\n";
    out += "  \"planned\": " + std::to_string(header.Planned) + ",\n";
    out += "  \"interrupted\": " + std::string(interrupted ? "true" : "false") + ",\n";
    out += "  \"stopped\": " + std::string(header.Stopped ? "true" : "false") + ",\n";
    // Settings goes in as raw text and must be a valid JSON object, or the whole record becomes
    // unreadable; hence the "{}" in the short overload.
    out += "  \"settings\": " + header.Settings + ",\n";
    out += "  \"seats\": " + Lines(seats, "    ") + ",\n";
    out += "  \"series\": " + Lines(rows, "    ") + ",\n";
    out += "  \"summary\": {\n    \"seats\": " + Lines(summaries, "      ");
    if (summary.Lead) {
        const auto& l = *summary.Lead;
        ordered_json best;
        best["seat"] = l.Best;
        best["second"] = l.Second;
        best["lead"] = l.Difference.Value;
        best["interval"] = Interval(l.Difference.Interval);
        best["significant"] = l.Difference.Interval && l.Difference.Interval->ExcludesZero();
        out += ",\n    \"best\": " + best.dump();
    }
    out += "\n  }";
    if (comparison) {
        ordered_json head;
        head["earlier"] = comparison->Earlier;
        head["method"] = MethodName(comparison->Method);
        head["shared_seeds"] = comparison->SharedSeeds;
        head["identical"] = comparison->Identical();
        head["series"] = comparison->Series; // finished here
        head["earlier_series"] = comparison->EarlierSeries;
        head["notes"] = comparison->Notes;
        std::vector<ordered_json> changes;
        // Seats are paired by index, and the shorter list sets the end, so neither is read past
        // its last item.
        for (std::size_t i = 0; i < comparison->Seats.size() && i < summary.Seats.size(); ++i)
            changes.push_back(ChangeJson(summary.Seats[i], comparison->Seats[i]));
        std::string fields = head.dump();
        // The dumped text ends with "}"; taking it off keeps the object open, and the text added
        // below closes it again.
        fields.pop_back(); // the seats follow, one a line
        out += ",\n  \"compare\": " + fields + ",\n    \"seats\": " + Lines(changes, "      ") + "\n  }";
    }
    out += "\n}\n";
    return out;
}

std::optional<TRunRecord> RunFromJson(const std::string& text, std::string& error)
{
    // The false turns off exceptions, so broken text comes back as a discarded value and not as a
    // throw.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "not a JSON document";
        return std::nullopt;
    }
    try {
        return ReadRun(doc);
    } catch (const TBadField& bad) {
        error = bad.Text;
    } catch (const json::exception& e) {
        // Errors thrown by the library are reported the same way, and a record read halfway is not
        // returned.
        error = e.what();
    }
    return std::nullopt;
}
