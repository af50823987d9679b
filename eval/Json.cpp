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

ordered_json SeriesJson(const TSeriesResult& r)
{
    ordered_json s;
    s["seed"] = r.Seed;
    if (r.Failed) {
        s["failed"] = r.Failure;
        return s;
    }
    s["points"] = r.Points();
    s["totals"] = r.Totals;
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

// Items of an array, each on its own line at the given indent.
template <typename Items> std::string Lines(const Items& items, const std::string& indent)
{
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ",\n" : "\n") + indent + items[i].dump();
    return out + "\n" + indent.substr(2) + "]";
}

// --- Reading: every value checked, an error that names the field -----------------------------

struct TBadField {
    std::string Text;
};

const json& Field(const json& object, const std::string& name, const std::string& path)
{
    if (!object.is_object() || !object.contains(name)) throw TBadField{path + " has no \"" + name + "\""};
    return object.at(name);
}

std::string Describe(const json& value) { return value.dump().substr(0, 40); }

std::int64_t WholeNumber(const json& value, const std::string& path, std::int64_t low, std::int64_t high)
{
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

TRunRecord ReadRun(const json& doc)
{
    if (!doc.is_object() || !doc.contains("program") || doc["program"] != "arena-eval")
        throw TBadField{"not written by arena-eval --json"};
    TRunRecord run;
    run.Games = static_cast<int>(WholeNumber(Field(doc, "games", "the record"), "\"games\"", 1, 74));
    std::vector<std::string> names;
    const json& seats = Array(Field(doc, "seats", "the record"), "\"seats\"");
    for (std::size_t i = 0; i < seats.size(); ++i) {
        const std::string path = "seats[" + std::to_string(i) + "]";
        names.push_back(Text(Field(seats[i], "name", path), path + ".name"));
    }
    const json& series = Array(Field(doc, "series", "the record"), "\"series\"");
    for (std::size_t i = 0; i < series.size(); ++i) {
        const std::string path = "series[" + std::to_string(i) + "]";
        const json& s = series[i];
        const json& seed = Field(s, "seed", path);
        if (!seed.is_number_unsigned() && !(seed.is_number_integer() && seed.get<std::int64_t>() >= 0))
            throw TBadField{path + ".seed must be a whole number from 0 to 18446744073709551615, not " + Describe(seed)};
        if (s.contains("failed")) continue;
        const json& points = Array(Field(s, "points", path), path + ".points");
        if (points.size() != names.size())
            throw TBadField{path + ".points has " + std::to_string(points.size()) + " seats, the record " +
                            std::to_string(names.size())};
        TSeriesResult r;
        r.Seed = seed.get<std::uint64_t>();
        r.Names = names;
        std::vector<std::int32_t> final;
        for (std::size_t p = 0; p < points.size(); ++p)
            final.push_back(static_cast<std::int32_t>(WholeNumber(points[p], path + ".points[" + std::to_string(p) + "]",
                                                                  std::numeric_limits<std::int32_t>::min(),
                                                                  std::numeric_limits<std::int32_t>::max())));
        r.Totals.push_back(final); // the final points are all a comparison needs
        run.Series.push_back(r);
    }
    return run;
}

} // namespace

std::string RunToJson(const std::vector<TSeriesResult>& series, const TSummary& summary, bool interrupted)
{
    std::vector<ordered_json> seats, rows, summaries;
    for (const auto& s : summary.Seats) {
        ordered_json seat;
        seat["seat"] = s.Seat;
        seat["name"] = s.Name;
        seat["colour"] = SeatColour(s.Seat);
        seats.push_back(seat);
        summaries.push_back(SeatSummary(s));
    }
    for (const auto& r : series) rows.push_back(SeriesJson(r));
    std::string out = "{\n  \"program\": \"arena-eval\",\n  \"games\": " + std::to_string(summary.Games) + ",\n";
    out += "  \"interrupted\": " + std::string(interrupted ? "true" : "false") + ",\n";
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
    out += "\n  }\n}\n";
    return out;
}

std::optional<TRunRecord> RunFromJson(const std::string& text, std::string& error)
{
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
        error = e.what();
    }
    return std::nullopt;
}
