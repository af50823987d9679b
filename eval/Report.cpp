/*
 * Turns the figures of a run into the printed report. The table is driven by lists of columns,
 * each with a heading, a width and a function for its cell; ReportText chooses the columns and Row
 * prints both the heading line and the seats from the same choice. Around the table come the
 * failed series and the counts first, then the comparison, the faults and the leading contestant.
 * Nothing is computed anew beyond counting faults: means, intervals and changes arrive ready in
 * the summary and the comparison.
 */
#include "eval/Report.h"

#include <iterator>

#include <fmt/format.h>

namespace {

std::string Fixed(double v, int decimals) { return fmt::format("{:.{}f}", v, decimals); }

// A missing interval shows as a dash.
std::string Range(const std::optional<TInterval>& i) { return i ? fmt::format("[{:.1f}, {:.1f}]", i->Low, i->High) : "-"; }

// Fixed writes the minus itself, and zero gets no sign. The sign is chosen before rounding, so
// 0.04 with one decimal reads "+0.0".
std::string Signed(double v, int decimals) { return (v > 0 ? "+" : "") + Fixed(v, decimals); }

// One column of the table: heading, width (negative: left-aligned) and the cell of a seat.
struct TColumn {
    const char* Heading;
    int Width;
    // change is null in a run without a comparison. Only the cells of CompareColumns read it, and
    // ReportText adds those only when there is a comparison.
    std::string (*Cell)(const TSeatSummary& seat, const TSeatChange* change);
};

// One series has no spread, so sd needs two points. Seats that are not ranked show a dash for won
// and place.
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
    // A 0 means counted and none found; the dash means there is no count for this seat.
    return s.BadTurns ? std::to_string(*s.BadTurns) : std::string("-");
}};

// The three cells read the same change, so their cases must agree. A seat without a match shows
// "new", a dash and nothing. A change of +3.0 with [-1.0, 7.0] reads "could be luck", because the
// interval holds zero; with [0.5, 5.5] it reads "better".
const std::vector<TColumn> CompareColumns = {
    {"change", 8,
     [](const TSeatSummary&, const TSeatChange* c) { return c->Matched ? Signed(c->Change.Value, 1) : std::string("new"); }},
    {"95 % interval", 18,
     [](const TSeatSummary&, const TSeatChange* c) {
         return c->Matched && !c->Identical ? Range(c->Change.Interval) : std::string("-");
     }},
    {"", -12,
     [](const TSeatSummary&, const TSeatChange* c) {
         // No interval to give: the same points, seed by seed.
         if (c->Matched && c->Identical) return std::string("identical in every series");
         if (!c->Matched || !c->Change.Interval) return std::string();
         if (!c->Change.Interval->ExcludesZero()) return std::string("could be luck");
         return std::string(c->Change.Value > 0 ? "better" : "worse");
     }},
};

// Columns of a UTF-8 text: every byte but the continuation bytes.
std::size_t Columns(const std::string& text)
{
    std::size_t n = 0;
    // Continuation bytes have the bits 10 in front, which the mask 0xc0 turns into 0x80. An
    // ellipsis is three bytes but counts as one column.
    for (unsigned char c : text) n += (c & 0xc0) != 0x80;
    return n;
}

// Without a seat this is the heading line, so headings and cells share their widths. A cell wider
// than its column is not cut but pushes the rest of its line to the right.
std::string Row(const std::vector<const TColumn*>& columns, const TSeatSummary* seat, const TSeatChange* change)
{
    std::string line;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const TColumn& c = *columns[i];
        const std::string cell = seat ? c.Cell(*seat, change) : c.Heading;
        if (i) line += "  ";
        // The minus only marks left alignment; fmt needs the width itself.
        if (c.Width < 0) fmt::format_to(std::back_inserter(line), "{:<{}}", cell, -c.Width);
        else fmt::format_to(std::back_inserter(line), "{:>{}}", cell, c.Width);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line + "\n";
}

// Null when the summary has no such seat.
const TSeatSummary* SeatOf(const TSummary& s, int seat)
{
    for (const auto& x : s.Seats)
        if (x.Seat == seat) return &x;
    return nullptr;
}

} // namespace

// Keeps width - 1 characters and adds an ellipsis, so a shortened text takes exactly width
// columns: "abcdef" at width 4 becomes "abc" and the ellipsis. A width of 0 means no limit.
std::string Shortened(const std::string& text, std::size_t width)
{
    if (Columns(text) <= width || width == 0) return text;
    std::string out;
    std::size_t columns = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Stops at the first byte of the character numbered width, so no character of several
        // bytes is cut in two.
        if ((c & 0xc0) != 0x80 && ++columns == width) break;
        out += text[i];
    }
    return out + "\u2026";
}

// Writes one line for each contestant seat that had a fault and looks at failed series too, not
// just those in the table.
std::string FaultText(const std::vector<TSeriesResult>& series, const TSummary&)
{
    std::string text;
    for (int seat = 1; seat <= 4; ++seat) {
        int faulty = 0, ended = 0, played = 0;
        const TSeriesResult* first = nullptr;
        const TSeatFault* fault = nullptr;
        for (const auto& r : series) {
            // Counts the series that count as played: those that did not fail, were stopped, or
            // have a fault on record from any seat. The sum is therefore the same for all four
            // seats.
            played += !r.Failed || r.Stopped || !r.Faults.empty();
            for (const auto& f : r.Faults) {
                if (f.Seat != seat) continue;
                ++faulty;
                ended += f.Ended;
                // The first in the order of the list, not by game or turn. Both pointers lead into
                // series, which outlives them.
                if (first == nullptr) first = &r, fault = &f;
            }
        }
        if (first == nullptr) continue;
        // Names may hold fewer entries than the seat number; the name is then left empty.
        const std::string name = static_cast<std::size_t>(seat) <= first->Names.size() ? first->Names[seat - 1] : "";
        // An ending that BotEnding accepts is printed as it stands, any other gets "the program
        // ended" in front. A fault without an end is placed by its first bad turn instead.
        const std::string where =
            fault->Ended && BotEnding(fault->Ending) ? fmt::format("game {}, turn {}, {}", fault->EndGame, fault->EndTurn, fault->Ending)
            : fault->Ended ? fmt::format("game {}, turn {}, the program ended: {}", fault->EndGame, fault->EndTurn, fault->Ending)
                         : fmt::format("game {}, turn {}, no valid answer in time", fault->FirstBadGame, fault->FirstBadTurn);
        fmt::format_to(std::back_inserter(text),
                       "seat {} ({}): faults in {} of {} series, the program ended in {}; first: seed {}, {} "
                       "(ARENA_SEED={} plays it again)\n",
                       seat, name, faulty, played, ended, first->Seed, where, first->Seed);
    }
    return text;
}

// Empty when the summary has no lead. Both seats of the lead must be in the summary, because their
// names are read from there.
std::string BestLine(const TSummary& summary)
{
    if (!summary.Lead) return "";
    const auto& lead = *summary.Lead;
    const TSeatSummary* best = SeatOf(summary, lead.Best);
    const TSeatSummary* second = SeatOf(summary, lead.Second);
    std::string line = fmt::format("Best contestant: {} (seat {}), {:.1f} points per series ahead of {} (seat {})", best->Name,
                                   best->Seat, lead.Difference.Value, second->Name, second->Seat);
    const auto& i = lead.Difference.Interval;
    // Without an interval the lead is still named, but nothing is said about its significance.
    if (!i) return line + "; one series cannot tell whether the lead is significant.\n";
    line += ", 95 % interval " + Range(i) + ": ";
    return line + (i->ExcludesZero() ? "significant at 95 %.\n" : "not significant at 95 % (could be luck: play more series).\n");
}

std::string ComparisonText(const TSummary& summary, const TComparison& comparison)
{
    std::string text;
    auto out = std::back_inserter(text);
    const std::size_t shared = comparison.SharedSeeds;
    if (comparison.Method == TChangeMethod::Paired) {
        fmt::format_to(out, "change: points against the earlier run seed by seed, paired over the {} seeds both played", shared);
        // The totals are added only when one of the runs has series outside the shared seeds. With
        // 20 here, 50 there and 20 shared, it says "of 20 here and 50 there".
        if (shared < comparison.Series || shared < comparison.EarlierSeries)
            fmt::format_to(out, " (of {} here and {} there)", comparison.Series, comparison.EarlierSeries);
        text += ", with the 95 % interval of the mean difference.\n";
        if (comparison.Identical()) fmt::format_to(out, "The runs are identical in every one of the {} series both played.\n", shared);
    } else {
        // The wording knows just two cases, no shared seed or one, so this branch relies on Paired
        // being chosen from two shared seeds on.
        fmt::format_to(out, "change: mean points against the earlier run, with Welch's 95 % interval: the runs share {}, so "
                            "their series are not paired.\n",
                       shared == 0 ? "no seed" : "only one seed");
    }
    // Seats are matched by their position in the two lists, so both must be in the same order.
    for (std::size_t i = 0; i < comparison.Seats.size() && i < summary.Seats.size(); ++i)
        if (comparison.Seats[i].Matched && comparison.Seats[i].OldName != summary.Seats[i].Name)
            fmt::format_to(out, "seat {} was renamed: {} \u2192 {}\n", summary.Seats[i].Seat, comparison.Seats[i].OldName,
                           summary.Seats[i].Name);
    for (const auto& note : comparison.Notes) text += note + "\n";
    return text;
}

// comparison must describe the seats of this same summary in the same order, because its entries
// are looked up by index.
std::string ReportText(const TRunFacts& facts, const TSummary& summary, const std::optional<TComparison>& comparison)
{
    std::string text;
    auto out = std::back_inserter(text);
    for (const auto& f : facts.Failed) fmt::format_to(out, "Series with seed {} failed: {}\n", f.Seed, f.Failure);
    if (facts.Interrupted) text += "Interrupted: the table holds the series that finished.\n";
    if (facts.Stopped) text += "Stopped by --strict at the first fault (below): the table holds the series that finished.\n";
    // The last seed is worked out from the plan and not from what finished: first seed 5 with 20
    // planned gives 5 + 20 - 1 = 24.
    fmt::format_to(out, "{} of {} series finished (seeds {} to {}), {} failed; {} games per series", facts.Finished, facts.Planned,
                   facts.FirstSeed, facts.FirstSeed + static_cast<std::uint64_t>(facts.Planned) - 1, facts.Failed.size(), facts.Games);
    text += facts.Games == 74 ? "\n" : " (shorter series: points are not comparable with whole series of 74 games)\n";
    // Ends here without a table, but the faults are still printed, since they may tell why no
    // series finished.
    if (summary.Seats.empty()) return text + "No series finished: there is nothing to tabulate.\n" + FaultText(facts.All, summary);
    text += "Points per series:\n";

    // Pointers into the lists above, which live as long as the program.
    std::vector<const TColumn*> columns;
    for (const auto& c : SeatColumns) columns.push_back(&c);
    bool outside = false;
    // One seat with a count is enough to give the whole table the extra column; the other seats
    // show a dash there.
    for (const auto& seat : summary.Seats) outside = outside || seat.BadTurns.has_value();
    if (outside) columns.push_back(&BadTurnsColumn);
    if (comparison)
        for (const auto& c : CompareColumns) columns.push_back(&c);
    text += Row(columns, nullptr, nullptr);
    bool hidden = false;
    for (std::size_t i = 0; i < summary.Seats.size(); ++i) {
        // Hunters score nothing: their rows only push the contestants apart.
        if (!facts.Hunters && !summary.Seats[i].Ranked) {
            hidden = true;
            continue;
        }
        // i counts hidden seats too, which keeps each row with its own entry in comparison->Seats.
        text += Row(columns, &summary.Seats[i], comparison ? &comparison->Seats[i] : nullptr);
    }
    if (hidden) text += "(hunters, seats 5 to 8, not shown: --hunters shows them)\n";
    if (outside)
        text += "bad turns: turns an outside program answered 0 for want of a valid answer in time, all series.\n";
    if (comparison) text += ComparisonText(summary, *comparison);
    text += FaultText(facts.All, summary);
    return text + BestLine(summary);
}
