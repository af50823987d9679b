#include "eval/Report.h"

#include <cstdio>

namespace {

std::string Fixed(double v, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

std::string Range(const std::optional<TInterval>& i)
{
    return i ? "[" + Fixed(i->Low, 1) + ", " + Fixed(i->High, 1) + "]" : "-";
}

std::string Signed(double v, int decimals) { return (v > 0 ? "+" : "") + Fixed(v, decimals); }

// One column of the table: heading, width (negative: left-aligned) and the cell of a seat.
struct TColumn {
    const char* Heading;
    int Width;
    std::string (*Cell)(const TSeatSummary& seat, const TSeatChange* change);
};

const std::vector<TColumn> SeatColumns = {
    {"seat", 4, [](const TSeatSummary& s, const TSeatChange*) { return std::to_string(s.Seat); }},
    {"name", -18, [](const TSeatSummary& s, const TSeatChange*) { return Shortened(s.Name, 18); }},
    {"colour", -6, [](const TSeatSummary& s, const TSeatChange*) { return SeatColour(s.Seat); }},
    {"mean", 8, [](const TSeatSummary& s, const TSeatChange*) { return Fixed(s.Mean, 1); }},
    {"sd", 7, [](const TSeatSummary& s, const TSeatChange*) { return s.Points.size() < 2 ? std::string("-") : Fixed(s.Sd, 1); }},
    {"95 % interval", 18, [](const TSeatSummary& s, const TSeatChange*) { return Range(s.Interval); }},
    {"won", 6, [](const TSeatSummary& s, const TSeatChange*) { return s.Ranked ? Fixed(100 * s.WinShare, 0) + " %" : "-"; }},
    {"place", 5, [](const TSeatSummary& s, const TSeatChange*) { return s.Ranked ? Fixed(s.MeanPlace, 2) : "-"; }},
};

// Only when a seat was played by an outside program.
const TColumn BadTurnsColumn = {"bad turns", 9, [](const TSeatSummary& s, const TSeatChange*) {
    return s.BadTurns ? std::to_string(*s.BadTurns) : std::string("-");
}};

const std::vector<TColumn> CompareColumns = {
    {"change", 8,
     [](const TSeatSummary&, const TSeatChange* c) { return c->Matched ? Signed(c->Change.Value, 1) : std::string("new"); }},
    {"95 % interval", 18,
     [](const TSeatSummary&, const TSeatChange* c) { return c->Matched ? Range(c->Change.Interval) : std::string("-"); }},
    {"", -12,
     [](const TSeatSummary&, const TSeatChange* c) {
         if (!c->Matched || !c->Change.Interval) return std::string();
         if (!c->Change.Interval->ExcludesZero()) return std::string("could be luck");
         return std::string(c->Change.Value > 0 ? "better" : "worse");
     }},
};

// Columns of a UTF-8 text: every byte but the continuation bytes.
std::size_t Columns(const std::string& text)
{
    std::size_t n = 0;
    for (unsigned char c : text) n += (c & 0xc0) != 0x80;
    return n;
}

std::string Pad(const std::string& text, int width)
{
    const std::size_t w = static_cast<std::size_t>(width < 0 ? -width : width);
    if (Columns(text) >= w) return text;
    const std::string fill(w - Columns(text), ' ');
    return width < 0 ? text + fill : fill + text;
}

std::string Row(const std::vector<const TColumn*>& columns, const TSeatSummary* seat, const TSeatChange* change)
{
    std::string line;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const TColumn& c = *columns[i];
        std::string cell = seat ? c.Cell(*seat, change) : c.Heading;
        line += (i ? "  " : "") + Pad(cell, c.Width);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line + "\n";
}

const TSeatSummary* SeatOf(const TSummary& s, int seat)
{
    for (const auto& x : s.Seats)
        if (x.Seat == seat) return &x;
    return nullptr;
}

} // namespace

std::string Shortened(const std::string& text, std::size_t width)
{
    if (Columns(text) <= width || width == 0) return text;
    std::string out;
    std::size_t columns = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c & 0xc0) != 0x80 && ++columns == width) break;
        out += text[i];
    }
    return out + "\u2026";
}

std::string FaultText(const std::vector<TSeriesResult>& series, const TSummary&)
{
    std::string text;
    for (int seat = 1; seat <= 4; ++seat) {
        int faulty = 0, ended = 0, played = 0;
        const TSeriesResult* first = nullptr;
        const TSeatFault* fault = nullptr;
        for (const auto& r : series) {
            played += !r.Failed || r.Stopped;
            for (const auto& f : r.Faults) {
                if (f.Seat != seat) continue;
                ++faulty;
                ended += f.Ended;
                if (first == nullptr) first = &r, fault = &f;
            }
        }
        if (first == nullptr) continue;
        const std::string name = static_cast<std::size_t>(seat) <= first->Names.size() ? first->Names[seat - 1] : "";
        text += "seat " + std::to_string(seat) + " (" + name + "): faults in " + std::to_string(faulty) + " of " +
                std::to_string(played) + " series, the program ended in " + std::to_string(ended) + "; first: seed " +
                std::to_string(first->Seed) + ", ";
        if (fault->Ended)
            text += "game " + std::to_string(fault->EndGame) + ", turn " + std::to_string(fault->EndTurn) + ", the program ended: " +
                    fault->Ending;
        else
            text += "game " + std::to_string(fault->FirstBadGame) + ", turn " + std::to_string(fault->FirstBadTurn) +
                    ", no valid answer in time";
        text += " (ARENA_SEED=" + std::to_string(first->Seed) + " plays it again)\n";
    }
    return text;
}

std::string BestLine(const TSummary& summary)
{
    if (!summary.Lead) return "";
    const auto& lead = *summary.Lead;
    const TSeatSummary* best = SeatOf(summary, lead.Best);
    const TSeatSummary* second = SeatOf(summary, lead.Second);
    std::string line = "Best contestant: " + best->Name + " (seat " + std::to_string(best->Seat) + "), " +
                       Fixed(lead.Difference.Value, 1) + " points per series ahead of " + second->Name + " (seat " +
                       std::to_string(second->Seat) + ")";
    const auto& i = lead.Difference.Interval;
    if (!i) return line + "; one series cannot tell whether the lead is significant.\n";
    line += ", 95 % interval " + Range(i) + ": ";
    return line + (i->ExcludesZero() ? "significant at 95 %.\n" : "not significant at 95 % (could be luck: play more series).\n");
}

std::string ReportText(const TRunFacts& facts, const TSummary& summary, const std::vector<TSeatChange>& changes)
{
    std::string text;
    for (const auto& f : facts.Failed)
        text += "Series with seed " + std::to_string(f.Seed) + " failed: " + f.Failure + "\n";
    if (facts.Interrupted) text += "Interrupted: the table holds the series that finished.\n";
    if (facts.Stopped) text += "Stopped by --strict at the first fault (below): the table holds the series that finished.\n";
    text += std::to_string(facts.Finished) + " of " + std::to_string(facts.Planned) + " series finished (seeds " +
            std::to_string(facts.FirstSeed) + " to " + std::to_string(facts.FirstSeed + static_cast<std::uint64_t>(facts.Planned) - 1) +
            "), " + std::to_string(facts.Failed.size()) + " failed; " + std::to_string(facts.Games) + " games per series";
    text += facts.Games == 74 ? "\n" : " (shorter series: points are not comparable with whole series of 74 games)\n";
    if (summary.Seats.empty()) return text + "No series finished: there is nothing to tabulate.\n" + FaultText(facts.All, summary);
    text += "Points per series:\n";

    std::vector<const TColumn*> columns;
    for (const auto& c : SeatColumns) columns.push_back(&c);
    bool outside = false;
    for (const auto& seat : summary.Seats) outside = outside || seat.BadTurns.has_value();
    if (outside) columns.push_back(&BadTurnsColumn);
    if (!changes.empty())
        for (const auto& c : CompareColumns) columns.push_back(&c);
    text += Row(columns, nullptr, nullptr);
    bool hidden = false;
    for (std::size_t i = 0; i < summary.Seats.size(); ++i) {
        // Hunters score nothing: their rows only push the contestants apart.
        if (!facts.Hunters && !summary.Seats[i].Ranked) {
            hidden = true;
            continue;
        }
        text += Row(columns, &summary.Seats[i], changes.empty() ? nullptr : &changes[i]);
    }
    if (hidden) text += "(hunters, seats 5 to 8, not shown: --hunters shows them)\n";
    if (outside)
        text += "bad turns: turns an outside program answered 0 for want of a valid answer in time, all series.\n";
    if (!changes.empty()) text += "change: mean points against the earlier run, with Welch's 95 % interval.\n";
    for (std::size_t i = 0; i < changes.size() && i < summary.Seats.size(); ++i)
        if (changes[i].Matched && changes[i].OldName != summary.Seats[i].Name)
            text += "seat " + std::to_string(summary.Seats[i].Seat) + " was renamed: " + changes[i].OldName + " \u2192 " +
                    summary.Seats[i].Name + "\n";
    text += FaultText(facts.All, summary);
    return text + BestLine(summary);
}
