#include "league/Report.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "player/WebText.h"

using nlohmann::ordered_json;

std::string LeaderboardTable(const std::vector<TEntrant>& entrants, const std::vector<TStanding>& standings)
{
    std::size_t nameWidth = 4;
    for (const auto& e : entrants) nameWidth = std::max(nameWidth, e.Name.size());
    nameWidth = std::min<std::size_t>(nameWidth, 32);
    std::string out = fmt::format("rank  {:<{}}{:>18}{:>11}{:>8}{:>12}{:>13}{:>14}{:>11}{:>14}\n", "name", nameWidth, "mu +- sigma",
                                  "mu-3sigma", "series", "mean place", "mean points", "first places", "bad turns", "program ends");
    int rank = 0;
    for (int e : LeaderboardOrder(standings)) {
        const TStanding& s = standings[static_cast<std::size_t>(e)];
        const TEntrant& en = entrants[static_cast<std::size_t>(e)];
        // A compiled bot has no bad turns and no program to end.
        const bool program = en.Bot.empty();
        fmt::format_to(std::back_inserter(out), "{:>4}  {:<{}}{:>9.2f} +- {:>5.2f}{:>11.2f}{:>8}{:>12}{:>13}{:>14}{:>11}{:>14}\n", ++rank,
                       en.Name, nameWidth, s.Rating.Mu, s.Rating.Sigma, s.Rating.Conservative(), s.Series,
                       s.Series ? fmt::format("{:.2f}", s.MeanPlace()) : "-", s.Series ? fmt::format("{:.1f}", s.MeanPoints()) : "-",
                       s.Firsts, program ? fmt::to_string(s.BadTurns) : "-", program ? fmt::to_string(s.ProgramEnds) : "-");
    }
    return out;
}

std::string LeagueProgressLine(int done, int planned, bool exact, double seconds, const std::vector<std::string>& top, int width)
{
    std::string line = fmt::format("series {}{}{}", done, exact ? "/" : " of at most ", planned);
    if (seconds > 0 && done > 0) line += fmt::format(", {:.2f} series/s", done / seconds);
    if (!top.empty()) {
        line += fmt::format(", top {}:", top.size());
        for (std::size_t i = 0; i < top.size(); ++i) line += (i ? ", " : " ") + top[i];
    }
    if (seconds > 0 && done > 0) {
        const long left = std::lround((planned - done) * seconds / done);
        line += fmt::format(", {}{}:{:02} left", exact ? "" : "at most ", left / 60, left % 60);
    }
    if (width > 0 && static_cast<int>(line.size()) > width - 1) line.resize(static_cast<std::size_t>(std::max(width - 1, 0)));
    return line;
}

std::string LeagueJson(const std::vector<TEntrant>& entrants, const TLeague& league, std::uint64_t seed, int games,
                       bool interrupted, double seconds, double leagueSeconds)
{
    ordered_json doc;
    doc["program"] = "arena-league";
    doc["seed"] = seed;
    doc["games"] = games;
    doc["series"] = league.Rated();
    doc["confident"] = league.Confident();
    doc["interrupted"] = interrupted;
    ordered_json board = ordered_json::array();
    int rank = 0;
    for (int e : LeaderboardOrder(league.Standings())) {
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
        row["bad_turns"] = en.Bot.empty() ? ordered_json(s.BadTurns) : ordered_json();
        row["program_ends"] = en.Bot.empty() ? ordered_json(s.ProgramEnds) : ordered_json();
        board.push_back(row);
    }
    doc["leaderboard"] = board;
    ordered_json played = ordered_json::array();
    for (const auto& o : league.History()) {
        ordered_json row;
        row["series"] = o.Index;
        row["seed"] = o.Seed;
        ordered_json names = ordered_json::array();
        for (int e : league.LineUp(o.Index)) names.push_back(entrants[static_cast<std::size_t>(e)].Name);
        row["seats"] = names;
        if (o.Failed) row["failed"] = o.Failure;
        else {
            const auto points = o.Points(); // seats 1 to 4: the hunters' seats are no entrant's
            row["points"] = std::vector<long>(points.begin(), points.begin() + static_cast<long>(std::min<std::size_t>(4, points.size())));
        }
        played.push_back(row);
    }
    doc["played"] = played;
    // The timing beside the leaderboard: how much of the run was the league's own work.
    doc["seconds"] = seconds;
    doc["league_seconds"] = leagueSeconds;
    return doc.dump(2) + "\n";
}

std::string LeaguePlotSvg(const std::vector<TEntrant>& entrants, const std::vector<TStanding>& standings, int k)
{
    const auto order = LeaderboardOrder(standings);
    double low = 1e300, high = -1e300;
    for (const auto& s : standings) {
        low = std::min(low, s.Rating.Mu - 3 * s.Rating.Sigma);
        high = std::max(high, s.Rating.Mu + 3 * s.Rating.Sigma);
    }
    low = std::floor(low / 5) * 5;
    high = std::ceil(high / 5) * 5;
    if (high - low < 5) high = low + 5;
    const double left = 190, right = 20, top = 50, row = 18, width = 720;
    const double height = top + row * static_cast<double>(order.size()) + 50;
    const double plotW = width - left - right;
    auto x = [&](double v) { return left + plotW * (v - low) / (high - low); };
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
        const char* fill = static_cast<int>(i) < k ? "#9ecae1" : "#d9d9d9";
        svg += "<text x=\"" + num(left - 8) + "\" y=\"" + num(y + 13) + "\" text-anchor=\"end\">" + std::to_string(i + 1) +
               ". " + HtmlEscaped(entrants[static_cast<std::size_t>(order[i])].Name) + "</text>\n";
        svg += "<rect x=\"" + num(x(mu - 3 * sd)) + "\" y=\"" + num(y + 4) + "\" width=\"" + num(x(mu + 3 * sd) - x(mu - 3 * sd)) +
               "\" height=\"10\" fill=\"" + fill + "\"/>\n";
        svg += "<rect x=\"" + num(x(mu - Z95 * sd)) + "\" y=\"" + num(y + 4) + "\" width=\"" +
               num(x(mu + Z95 * sd) - x(mu - Z95 * sd)) + "\" height=\"10\" fill=\"#3182bd\" fill-opacity=\"0.6\"/>\n";
        svg += "<line x1=\"" + num(x(mu)) + "\" y1=\"" + num(y + 2) + "\" x2=\"" + num(x(mu)) + "\" y2=\"" + num(y + 16) +
               "\" stroke=\"#000000\" stroke-width=\"2\"/>\n";
        if (static_cast<int>(i) + 1 == k && i + 1 < order.size())
            svg += "<line x1=\"" + num(left) + "\" y1=\"" + num(y + row) + "\" x2=\"" + num(width - right) + "\" y2=\"" +
                   num(y + row) + "\" stroke=\"#d62728\" stroke-dasharray=\"4 3\"/>\n";
    }
    svg += "<rect x=\"" + num(left) + "\" y=\"" + num(top) + "\" width=\"" + num(plotW) + "\" height=\"" + num(bottom - top) +
           "\" fill=\"none\" stroke=\"#000000\"/>\n";
    return svg + "</svg>\n";
}

std::string ShellQuoted(const std::string& text)
{
    if (!text.empty() && text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789@%+,-./:_=") ==
                             std::string::npos)
        return text;
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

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
            if (needs.Fixed[static_cast<std::size_t>(e)] != 0 && needs.Fixed[static_cast<std::size_t>(o)] == needs.Fixed[static_cast<std::size_t>(e)])
                fits = false;
        }
        if (fits) chosen[static_cast<std::size_t>(taken++)] = e;
    }
    if (taken < 4) return "";
    const TLineUp seats = SeatFour(needs, chosen, TScheduleCounts(static_cast<int>(entrants.size())));
    std::string line = "cd " + ShellQuoted(game) + " && ";
    for (int s = 0; s < 4; ++s)
        line += "ARENA_SEAT_" + std::to_string(s + 1) + "=" + ShellQuoted(entrants[static_cast<std::size_t>(seats[s])].Seat()) + " ";
    return line + ShellQuoted(arena);
}
