#include "eval/Json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

// --- Writing -----------------------------------------------------------------------------

std::string Quote(const std::string& s)
{
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string Number(double v)
{
    if (!std::isfinite(v)) return "null";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

template <typename T> std::string List(const std::vector<T>& values)
{
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + std::to_string(values[i]);
    return out + "]";
}

std::string Interval(const std::optional<TInterval>& i)
{
    return i ? "[" + Number(i->Low) + "," + Number(i->High) + "]" : "null";
}

// --- Reading: a small parser for the values this program writes ------------------------------

struct TValue {
    enum { Null, Bool, Num, Str, Arr, Obj } Kind = Null;
    double Number = 0;
    std::string Text; // strings, and numbers as written (seeds need all 64 bits)
    std::vector<TValue> Items;
    std::map<std::string, TValue> Fields;

    const TValue* Field(const std::string& name) const
    {
        auto it = Fields.find(name);
        return it == Fields.end() ? nullptr : &it->second;
    }
};

class TParser {
public:
    explicit TParser(const std::string& text) : s_(text) {}

    bool Document(TValue& v)
    {
        if (!Value(v, 0)) return false;
        Space();
        return at_ == s_.size();
    }

private:
    const std::string& s_;
    std::size_t at_ = 0;

    void Space()
    {
        while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\n' || s_[at_] == '\r' || s_[at_] == '\t')) ++at_;
    }
    bool Take(char c)
    {
        Space();
        if (at_ < s_.size() && s_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool Word(const char* w)
    {
        const std::string word(w);
        if (s_.compare(at_, word.size(), word) != 0) return false;
        at_ += word.size();
        return true;
    }
    bool String(std::string& out)
    {
        if (!Take('"')) return false;
        while (at_ < s_.size() && s_[at_] != '"') {
            char c = s_[at_++];
            if (c == '\\') {
                if (at_ >= s_.size()) return false;
                char e = s_[at_++];
                if (e == 'u') {
                    if (at_ + 4 > s_.size()) return false;
                    const long code = std::strtol(s_.substr(at_, 4).c_str(), nullptr, 16);
                    at_ += 4;
                    c = code < 0x80 ? static_cast<char>(code) : '?';
                } else {
                    c = e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e == 'b' ? '\b' : e == 'f' ? '\f' : e;
                }
            }
            out += c;
        }
        return Take('"');
    }
    bool Value(TValue& v, int depth)
    {
        if (depth > 64) return false;
        Space();
        if (at_ >= s_.size()) return false;
        const char c = s_[at_];
        if (c == '{') {
            v.Kind = TValue::Obj;
            ++at_;
            if (Take('}')) return true;
            do {
                std::string name;
                if (!String(name) || !Take(':') || !Value(v.Fields[name], depth + 1)) return false;
            } while (Take(','));
            return Take('}');
        }
        if (c == '[') {
            v.Kind = TValue::Arr;
            ++at_;
            if (Take(']')) return true;
            do {
                v.Items.emplace_back();
                if (!Value(v.Items.back(), depth + 1)) return false;
            } while (Take(','));
            return Take(']');
        }
        if (c == '"') {
            v.Kind = TValue::Str;
            return String(v.Text);
        }
        if (Word("true") || Word("false")) {
            v.Kind = TValue::Bool;
            v.Number = s_[at_ - 2] == 'u'; // "true" ends in "ue", "false" in "se"
            return true;
        }
        if (Word("null")) return true;
        const char* start = s_.c_str() + at_;
        char* end = nullptr;
        v.Number = std::strtod(start, &end);
        if (end == start) return false;
        v.Kind = TValue::Num;
        v.Text.assign(start, static_cast<std::size_t>(end - start));
        at_ += static_cast<std::size_t>(end - start);
        return true;
    }
};

} // namespace

std::string RunToJson(const std::vector<TSeriesResult>& series, const TSummary& summary, bool interrupted)
{
    std::string out = "{\n  \"program\": \"arena-eval\",\n  \"games\": " + std::to_string(summary.Games) + ",\n";
    out += "  \"interrupted\": " + std::string(interrupted ? "true" : "false") + ",\n  \"seats\": [";
    for (std::size_t i = 0; i < summary.Seats.size(); ++i) {
        const auto& s = summary.Seats[i];
        out += std::string(i ? "," : "") + "\n    {\"seat\": " + std::to_string(s.Seat) + ", \"name\": " + Quote(s.Name) +
               ", \"colour\": " + Quote(SeatColour(s.Seat)) + "}";
    }
    out += "\n  ],\n  \"series\": [";
    for (std::size_t i = 0; i < series.size(); ++i) {
        const auto& r = series[i];
        out += std::string(i ? "," : "") + "\n    {\"seed\": " + std::to_string(r.Seed);
        if (r.Failed) {
            out += ", \"failed\": " + Quote(r.Failure) + "}";
            continue;
        }
        out += ", \"points\": " + List(r.Points()) + ", \"totals\": [";
        for (std::size_t g = 0; g < r.Totals.size(); ++g) out += (g ? "," : "") + List(r.Totals[g]);
        out += "]}";
    }
    out += "\n  ],\n  \"summary\": {\n    \"seats\": [";
    for (std::size_t i = 0; i < summary.Seats.size(); ++i) {
        const auto& s = summary.Seats[i];
        out += std::string(i ? "," : "") + "\n      {\"seat\": " + std::to_string(s.Seat) + ", \"name\": " + Quote(s.Name) +
               ", \"series\": " + std::to_string(s.Points.size()) + ", \"mean\": " + Number(s.Mean) +
               ", \"sd\": " + Number(s.Sd) + ", \"interval\": " + Interval(s.Interval) +
               ", \"won\": " + (s.Ranked ? Number(s.WinShare) : "null") +
               ", \"place\": " + (s.Ranked ? Number(s.MeanPlace) : "null") + "}";
    }
    out += "\n    ]";
    if (summary.Lead) {
        const auto& l = *summary.Lead;
        out += ",\n    \"best\": {\"seat\": " + std::to_string(l.Best) + ", \"second\": " + std::to_string(l.Second) +
               ", \"lead\": " + Number(l.Difference.Value) + ", \"interval\": " + Interval(l.Difference.Interval) +
               ", \"significant\": " + (l.Difference.Interval && l.Difference.Interval->ExcludesZero() ? "true" : "false") + "}";
    }
    out += "\n  }\n}\n";
    return out;
}

std::optional<TRunRecord> RunFromJson(const std::string& text, std::string& error)
{
    TValue doc;
    if (!TParser(text).Document(doc) || doc.Kind != TValue::Obj) {
        error = "not a JSON document";
        return std::nullopt;
    }
    const TValue* program = doc.Field("program");
    const TValue* games = doc.Field("games");
    const TValue* seats = doc.Field("seats");
    const TValue* series = doc.Field("series");
    if (program == nullptr || program->Text != "arena-eval" || games == nullptr || seats == nullptr ||
        seats->Kind != TValue::Arr || series == nullptr || series->Kind != TValue::Arr) {
        error = "not written by arena-eval --json";
        return std::nullopt;
    }
    TRunRecord run;
    run.Games = static_cast<int>(games->Number);
    std::vector<std::string> names;
    for (const auto& s : seats->Items) {
        const TValue* name = s.Field("name");
        names.push_back(name != nullptr ? name->Text : "");
    }
    for (const auto& s : series->Items) {
        const TValue* seed = s.Field("seed");
        const TValue* points = s.Field("points");
        if (s.Field("failed") != nullptr) continue;
        if (seed == nullptr || points == nullptr || points->Kind != TValue::Arr || points->Items.size() != names.size()) {
            error = "a series without its seed or points";
            return std::nullopt;
        }
        TSeriesResult r;
        r.Seed = std::strtoull(seed->Text.c_str(), nullptr, 10);
        r.Names = names;
        std::vector<std::int32_t> final;
        for (const auto& p : points->Items) final.push_back(static_cast<std::int32_t>(p.Number));
        r.Totals.push_back(final); // the final points are all a comparison needs
        run.Series.push_back(r);
    }
    return run;
}
