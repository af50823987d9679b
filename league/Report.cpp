/*
 * Turns the league's standings and history into text: table, summary sentence, fault list,
 * progress line, JSON, SVG chart and the shell command for a final. The functions keep no state
 * and write to no stream; they return strings. Those that show places take their order from
 * LeaderboardOrder, so ranks agree between the outputs as long as they get the same standings.
 * Entrants and standings are parallel vectors indexed by entrant, while order holds entrant
 * indexes by place; mixing the two kinds of index gives one entrant another's numbers.
 */
#include "league/Report.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "front/ShellQuoted.h"
#include "league/FaultJson.h"
#include "league/PlayLineUp.h"
#include "league/Separation.h"
#include "outside/Protocol.h"
#include "player/WebText.h"

using nlohmann::ordered_json;

std::string LeaderboardTable(const std::vector<TEntrant>& entrants, const std::vector<TStanding>& standings, double z)
{
    std::size_t nameWidth = 4;
    for (const auto& e : entrants) nameWidth = std::max(nameWidth, e.Name.size());
    // Caps the padding, not the names: a width in fmt is a minimum, so a longer name is printed
    // whole and pushes its row's columns to the right.
    nameWidth = std::min<std::size_t>(nameWidth, 32);
    std::string out = fmt::format("rank  {:<{}}{:>18}{:>11}{:>8}{:>12}{:>13}{:>14}{:>11}{:>14}  order\n", "name", nameWidth, "mu +- sigma",
                                  "mu-3sigma", "series", "mean place", "mean points", "first places", "bad turns", "program ends");
    const auto order = LeaderboardOrder(standings);
    // Holds one text per place, counted from 0 and not by entrant; it is empty where the place
    // belongs to no open run.
    const auto open = OpenRunOfPlace(SettledBorders(RatingsOf(standings), order, z));
    int rank = 0;
    for (int e : order) {
        const TStanding& s = standings[static_cast<std::size_t>(e)];
        const TEntrant& en = entrants[static_cast<std::size_t>(e)];
        // A compiled bot has no bad turns and no program to end.
        const bool program = en.Bot.empty();
        // Read before ++rank in the call below, so rank is still the place counted from 0.
        const std::string& run = open[static_cast<std::size_t>(rank)];
        fmt::format_to(std::back_inserter(out), "{:>4}  {:<{}}{:>9.2f} +- {:>5.2f}{:>11.2f}{:>8}{:>12}{:>13}{:>14}{:>11}{:>14}{}\n", ++rank,
                       en.Name, nameWidth, s.Rating.Mu, s.Rating.Sigma, s.Rating.Conservative(), s.Series,
                       s.Series ? fmt::format("{:.2f}", s.MeanPlace()) : "-", s.Series ? fmt::format("{:.1f}", s.MeanPoints()) : "-",
                       s.Firsts, program ? fmt::to_string(s.BadTurns) : "-", program ? fmt::to_string(s.ProgramEnds) : "-",
                       run.empty() ? "" : "  " + run + " not separated");
    }
    // The explanation is added once, however many runs are open.
    for (const auto& run : open)
        if (!run.empty()) {
            out += fmt::format("order: \"not separated\" marks places whose ratings are not {:.2f} deviations of their difference apart: "
                               "their order is not settled.\n", z);
            break;
        }
    return out;
}

// Builds the sentence from the outside in: the count, then whether the top k stands apart, then
// the order within it. Each early return stops where the rest would have nothing to say.
std::string RatedLine(int rated, int k, bool confident, bool interrupted, const std::vector<bool>& settled)
{
    std::string line = fmt::format("{} series rated", rated);
    // An interrupted league that is not confident gives only its count, without the statement that
    // the top is not separated.
    if (k <= 0 || (interrupted && !confident)) return line + ".\n";
    if (!confident) return line + fmt::format(", the top {} NOT yet separated from the rest with 95 % confidence.\n", k);
    line += fmt::format(", the top {} separated from the rest with 95 % confidence", k);
    if (k == 1) return line + ".\n";
    // Only the borders inside the top k matter here: k = 4 has three, between places 1 and 2, 2
    // and 3, and 3 and 4. The border below place k was dealt with above. The minimum keeps the
    // range valid when settled is shorter.
    const auto open = OpenRuns(std::vector<bool>(settled.begin(), settled.begin() + std::min<long>(k - 1, static_cast<long>(settled.size()))));
    if (open.empty()) return line + "; within them every place is settled too.\n";
    std::string runs;
    // Joins the runs as a list in prose: one stands alone, two are joined by "and", three read "a,
    // b and c".
    for (std::size_t i = 0; i < open.size(); ++i) runs += (i == 0 ? "" : i + 1 == open.size() ? " and " : ", ") + open[i];
    return line + "; within them places " + runs + " are not separated (their order is not settled).\n";
}

std::string FaultLines(const std::vector<TEntrant>& entrants, const std::vector<TStanding>& standings)
{
    std::string text;
    for (int e : LeaderboardOrder(standings)) {
        const TStanding& s = standings[static_cast<std::size_t>(e)];
        const TEntrant& en = entrants[static_cast<std::size_t>(e)];
        if (!en.Bot.empty()) continue;
        // A program that sends no name plays under its command (OutsidePlayer).
        const bool nameless = !s.SentName.empty() && s.SentName == CleanName(en.Command);
        if (!s.FirstFault && !nameless) continue;
        const std::string who = en.Name + (nameless ? " (never sent its name)" : "");
        // Reached without a fault only by a nameless program, which still gets a line.
        if (!s.FirstFault) {
            fmt::format_to(std::back_inserter(text), "{}: no faults in {} series\n", who, s.Series);
            continue;
        }
        const TFirstFault& first = *s.FirstFault;
        const TSeatFault& f = first.Fault;
        // The order of the tests matters: the end fields are read only when the program ended, and
        // game 0 then means that it ended before any game.
        const std::string where =
            !f.Ended         ? fmt::format("game {}, turn {}, no valid answer in time", f.FirstBadGame, f.FirstBadTurn)
            : f.EndGame == 0 ? fmt::format("at its start, the program ended: {}", f.Ending)
                             : fmt::format("game {}, turn {}, the program ended: {}", f.EndGame, f.EndTurn, f.Ending);
        fmt::format_to(std::back_inserter(text), "{}: faults in {} of {} series, the program ended in {}; first: series {} (seed {}), {}\n",
                       who, s.FaultySeries, s.Series, s.ProgramEnds, first.Series, first.Seed, where);
    }
    return text;
}

// The rate and the time left both need a finished series and some elapsed time, which also keeps
// the divisions below from dividing by zero.
std::string LeagueProgressLine(int done, int planned, bool exact, double seconds, const std::vector<std::string>& top, int width)
{
    std::string line = fmt::format("series {}{}{}", done, exact ? "/" : " of at most ", planned);
    if (seconds > 0 && done > 0) line += fmt::format(", {:.2f} series/s", done / seconds);
    if (!top.empty()) {
        line += fmt::format(", top {}:", top.size());
        for (std::size_t i = 0; i < top.size(); ++i) line += (i ? ", " : " ") + top[i];
    }
    if (seconds > 0 && done > 0) {
        // Assumes the remaining series take as long as the finished ones did on average: 40 of 120
        // done in 31 seconds leave 80 * 31 / 40 = 62 seconds, shown as 1:02.
        const long left = std::lround((planned - done) * seconds / done);
        line += fmt::format(", {}{}:{:02} left", exact ? "" : "at most ", left / 60, left % 60);
    }
    // Leaves the last column free: width 80 keeps at most 79 bytes. A width of 0 or less means no
    // cutting.
    if (width > 0 && static_cast<int>(line.size()) > width - 1) line.resize(static_cast<std::size_t>(std::max(width - 1, 0)));
    return line;
}

// ordered_json writes keys in the order they are first assigned, so moving an assignment below
// moves the key in the output. A default ordered_json is null, used where a value does not apply.
std::string LeagueJson(const std::vector<TEntrant>& entrants, const TLeague& league, std::uint64_t seed, int games,
                       bool interrupted, double seconds, double leagueSeconds, bool replays)
{
    ordered_json doc;
    doc["program"] = "arena-league";
    doc["seed"] = seed;
    doc["games"] = games;
    doc["series"] = league.Rated();
    doc["confident"] = league.Confident();
    doc["interrupted"] = interrupted;
    doc["interval_z"] = league.Z();
    ordered_json board = ordered_json::array();
    int rank = 0;
    const auto order = LeaderboardOrder(league.Standings());
    const auto open = OpenRunOfPlace(SettledBorders(RatingsOf(league.Standings()), order, league.Z()));
    for (int e : order) {
        const TStanding& s = league.Standings()[static_cast<std::size_t>(e)];
        const TEntrant& en = entrants[static_cast<std::size_t>(e)];
        ordered_json row;
        row["rank"] = ++rank;
        row["name"] = en.Name;
        row["entrant"] = en.Seat();
        row["mu"] = s.Rating.Mu;
        row["sigma"] = s.Rating.Sigma;
        row["mu_minus_3_sigma"] = s.Rating.Conservative();
        row["series"] = s.Series;
        row["mean_place"] = s.MeanPlace();
        row["mean_points"] = s.MeanPoints();
        row["first_places"] = s.Firsts;
        // Null rather than 0 for a compiled bot, so that a reader can tell "cannot happen" from
        // "did not happen"; the table shows "-" for the same case.
        row["bad_turns"] = en.Bot.empty() ? ordered_json(s.BadTurns) : ordered_json();
        row["program_ends"] = en.Bot.empty() ? ordered_json(s.ProgramEnds) : ordered_json();
        row["faulty_series"] = en.Bot.empty() ? ordered_json(s.FaultySeries) : ordered_json();
        row["sent_name"] = en.Bot.empty() && !s.SentName.empty() ? ordered_json(s.SentName) : ordered_json();
        // rank has already been raised for this row, hence the - 1.
        const std::string& run = open[static_cast<std::size_t>(rank - 1)];
        row["not_separated"] = run.empty() ? ordered_json() : ordered_json(run);
        board.push_back(row);
    }
    doc["leaderboard"] = board;
    ordered_json played = ordered_json::array();
    for (const auto& o : league.History()) {
        ordered_json row;
        row["series"] = o.Index;
        row["seed"] = o.Seed;
        ordered_json names = ordered_json::array();
        // Names come in seat order from the line-up, so position 0 is seat 1, as in points and
        // bad_turns below.
        for (int e : league.LineUp(o.Index)) names.push_back(entrants[static_cast<std::size_t>(e)].Name);
        row["seats"] = names;
        if (replays) row["replay"] = ReplayName(o.Index, o.Seed);
        // A failed series carries its reason in place of points, names, bad turns and faults;
        // readers must check for this key first.
        if (o.Failed) row["failed"] = o.Failure;
        else {
            const auto points = o.Points(); // seats 1 to 4: the hunters' seats are no entrant's
            row["points"] = std::vector<long>(points.begin(), points.begin() + static_cast<long>(std::min<std::size_t>(4, points.size())));
            // The names the seats played under, and per seat its bad turns (null: a compiled bot).
            row["names"] = std::vector<std::string>(o.Names.begin(), o.Names.begin() + static_cast<long>(std::min<std::size_t>(4, o.Names.size())));
            ordered_json bad = ordered_json::array();
            // Always four entries, so positions stay tied to seats: a seat without a count, or
            // with a negative one, becomes null.
            for (std::size_t s = 0; s < 4; ++s)
                bad.push_back(s < o.BadTurns.size() && o.BadTurns[s] >= 0 ? ordered_json(o.BadTurns[s]) : ordered_json());
            row["bad_turns"] = bad;
            ordered_json faults = ordered_json::array();
            // Seats are counted from 1 here; faults of other seats are left out, as with the
            // points.
            for (const TSeatFault& f : o.Faults)
                if (f.Seat >= 1 && f.Seat <= 4) faults.push_back(FaultJson(f));
            row["faults"] = faults;
        }
        played.push_back(row);
    }
    doc["played"] = played;
    // The timing beside the leaderboard: how much of the run was the league's own work.
    doc["seconds"] = seconds;
    doc["league_seconds"] = leagueSeconds;
    return doc.dump(2) + "\n";
}

// Draws one row per entrant, best at the top. SVG paints in document order, so grid lines come
// first, then the wide bar, the narrower interval, the mean's tick, and the frame last.
std::string LeaguePlotSvg(const std::vector<TEntrant>& entrants, const std::vector<TStanding>& standings, int k)
{
    const auto order = LeaderboardOrder(standings);
    double low = 1e300, high = -1e300;
    for (const auto& s : standings) {
        low = std::min(low, s.Rating.Mu - 3 * s.Rating.Sigma);
        high = std::max(high, s.Rating.Mu + 3 * s.Rating.Sigma);
    }
    // Widens the axis to multiples of 5, so that its ends fall on grid lines: a range of 21 to 33
    // becomes 20 to 35.
    low = std::floor(low / 5) * 5;
    high = std::ceil(high / 5) * 5;
    // If both ends round to the same multiple of 5, x() would divide by zero.
    if (high - low < 5) high = low + 5;
    const double left = 190, right = 20, top = 50, row = 18, width = 720;
    const double height = top + row * static_cast<double>(order.size()) + 50;
    const double plotW = width - left - right;
    // Maps a rating to a horizontal position. The plot is 720 - 190 - 20 = 510 wide, so on an axis
    // from 20 to 35 a rating of 25 lies at 190 + 510 * 5 / 15 = 360.
    auto x = [&](double v) { return left + plotW * (v - low) / (high - low); };
    // fmt ignores the locale here, so the decimal sign is a point, as SVG requires.
    auto num = [](double v) { return fmt::format("{:.1f}", v); };
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(width) + "\" height=\"" + num(height) +
                      "\" viewBox=\"0 0 " + num(width) + " " + num(height) + "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    svg += "<text x=\"" + num(width / 2) + "\" y=\"24\" text-anchor=\"middle\" font-size=\"15\">Ratings: mu with mu +- 3 sigma (bar) and the 95 % interval (dark)</text>\n";
    const double bottom = top + row * static_cast<double>(order.size());
    for (double v = low; v <= high + 0.01; v += 5) {
        svg += "<line x1=\"" + num(x(v)) + "\" y1=\"" + num(top) + "\" x2=\"" + num(x(v)) + "\" y2=\"" + num(bottom) +
               "\" stroke=\"#dddddd\"/>\n";
        svg += "<text x=\"" + num(x(v)) + "\" y=\"" + num(bottom + 16) + "\" text-anchor=\"middle\">" + fmt::format("{:g}", v) + "</text>\n";
    }
    svg += "<text x=\"" + num(left + plotW / 2) + "\" y=\"" + num(bottom + 36) + "\" text-anchor=\"middle\">skill rating</text>\n";
    for (std::size_t i = 0; i < order.size(); ++i) {
        const TStanding& s = standings[static_cast<std::size_t>(order[i])];
        const double y = top + row * static_cast<double>(i);
        const double mu = s.Rating.Mu, sd = s.Rating.Sigma;
        // The wide bar is blue for the first k places and grey for the rest.
        const char* fill = static_cast<int>(i) < k ? "#9ecae1" : "#d9d9d9";
        // Names must be escaped, since a "<" or "&" in one would break the markup.
        svg += "<text x=\"" + num(left - 8) + "\" y=\"" + num(y + 13) + "\" text-anchor=\"end\">" + std::to_string(i + 1) +
               ". " + HtmlEscaped(entrants[static_cast<std::size_t>(order[i])].Name) + "</text>\n";
        svg += "<rect x=\"" + num(x(mu - 3 * sd)) + "\" y=\"" + num(y + 4) + "\" width=\"" + num(x(mu + 3 * sd) - x(mu - 3 * sd)) +
               "\" height=\"10\" fill=\"" + fill + "\"/>\n";
        svg += "<rect x=\"" + num(x(mu - Z95 * sd)) + "\" y=\"" + num(y + 4) + "\" width=\"" +
               num(x(mu + Z95 * sd) - x(mu - Z95 * sd)) + "\" height=\"10\" fill=\"#3182bd\" fill-opacity=\"0.6\"/>\n";
        svg += "<line x1=\"" + num(x(mu)) + "\" y1=\"" + num(y + 2) + "\" x2=\"" + num(x(mu)) + "\" y2=\"" + num(y + 16) +
               "\" stroke=\"#000000\" stroke-width=\"2\"/>\n";
        // The dashed line marks the border below place k. It is left out when k is 0 or when no
        // row follows.
        if (static_cast<int>(i) + 1 == k && i + 1 < order.size())
            svg += "<line x1=\"" + num(left) + "\" y1=\"" + num(y + row) + "\" x2=\"" + num(width - right) + "\" y2=\"" +
                   num(y + row) + "\" stroke=\"#d62728\" stroke-dasharray=\"4 3\"/>\n";
    }
    svg += "<rect x=\"" + num(left) + "\" y=\"" + num(top) + "\" width=\"" + num(plotW) + "\" height=\"" + num(bottom - top) +
           "\" fill=\"none\" stroke=\"#000000\"/>\n";
    return svg + "</svg>\n";
}

// Walks down the leaderboard and takes each entrant that fits with those already taken, so a clash
// costs the lower-placed one its seat. If places 1 and 2 share a group, place 2 is passed over and
// place 5 may come in.
std::string FinalLine(const std::vector<TEntrant>& entrants, const std::vector<TStanding>& standings,
                      const TSeatNeeds& needs, const std::string& game, const std::string& arena)
{
    const auto order = LeaderboardOrder(standings);
    // The best four that can share a series, in the seats they may take.
    std::array<int, 4> chosen{};
    int taken = 0;
    for (int e : order) {
        if (taken == 4) break;
        bool fits = true;
        for (int t = 0; t < taken; ++t) {
            const int o = chosen[static_cast<std::size_t>(t)];
            if (needs.Group[static_cast<std::size_t>(o)] == needs.Group[static_cast<std::size_t>(e)]) fits = false;
            // Fixed is 0 for an entrant free to sit anywhere, so two zeros are no clash; two
            // entrants bound to the same seat are.
            if (needs.Fixed[static_cast<std::size_t>(e)] != 0 && needs.Fixed[static_cast<std::size_t>(o)] == needs.Fixed[static_cast<std::size_t>(e)])
                fits = false;
        }
        if (fits) chosen[static_cast<std::size_t>(taken++)] = e;
    }
    // An empty string tells the caller that no four entrants can share a series.
    if (taken < 4) return "";
    // The counts are fresh, all zero, so only bound seats affect the cost. SeatFour keeps the
    // first cheapest order: with nobody bound, the best entrant gets seat 1, the next seat 2 and
    // so on; if the best is bound to seat 3, the next two get seats 1 and 2.
    const TLineUp seats = SeatFour(needs, chosen, TScheduleCounts(static_cast<int>(entrants.size())));
    // Folder, entrants and program are quoted one by one, so spaces in them do not split the
    // command. The && keeps the arena from starting when the folder cannot be entered, and the
    // assignments before the program set the variables for that one run only.
    std::string line = "cd " + ShellQuoted(game) + " && ";
    for (int s = 0; s < 4; ++s)
        line += "ARENA_SEAT_" + std::to_string(s + 1) + "=" + ShellQuoted(entrants[static_cast<std::size_t>(seats[s])].Seat()) + " ";
    return line + ShellQuoted(arena);
}
