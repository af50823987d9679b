/*
 * Replays the rated series of a league from fresh standings and draws the ratings as an SVG chart.
 * RatingHistory takes snapshots on the way, and HistorySvg goes through them first for the value
 * range and then for each entrant's band and line. Snapshots hold ratings by entrant index, while
 * drawing follows the leaderboard order, which sets colours and label numbers.
 */
#include "league/History.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "player/WebText.h"

std::vector<TRatingsAt> RatingHistory(const TLeague& league, int entrants, int samples)
{
    std::vector<TStanding> standings(static_cast<std::size_t>(entrants));
    const auto& history = league.History();
    const int total = static_cast<int>(history.size());
    // Rounded up, so the snapshots after the start stay within samples: 1000 series at 300 samples
    // give step 4 and 250 snapshots. The outer max keeps the step at 1 or more, and the inner one
    // avoids dividing by zero.
    const int step = std::max(1, (total + samples - 1) / std::max(samples, 1));
    std::vector<TRatingsAt> out{{0, RatingsOf(standings)}};
    for (int i = 0; i < total; ++i) {
        const TSeriesResult& o = history[static_cast<std::size_t>(i)];
        // The line-up is looked up by the series' own Index, not by its place i in the history.
        ApplyOutcome(standings, league.LineUp(o.Index), o);
        // The second test adds the end when the step misses it: 301 series at step 2 give 2, 4, up
        // to 300, and then 301.
        if ((i + 1) % step == 0 || i + 1 == total) out.push_back({i + 1, RatingsOf(standings)});
    }
    return out;
}

std::string HistorySvg(const std::vector<TEntrant>& entrants, const TLeague& league)
{
    const auto history = RatingHistory(league, static_cast<int>(entrants.size()));
    double low = 1e300, high = -1e300;
    for (const auto& at : history)
        for (const auto& r : at.Ratings) {
            low = std::min(low, r.Mu - r.Sigma);
            high = std::max(high, r.Mu + r.Sigma);
        }
    // Widens the range to multiples of 5, where the grid lines fall: 11.3 to 37.2 becomes 10 to
    // 40.
    low = std::floor(low / 5) * 5;
    high = std::ceil(high / 5) * 5;
    // Equal bounds would make y divide by zero.
    if (high - low < 5) high = low + 5;
    // Before any series is rated the last snapshot is at 0, and x would divide by it.
    const int series = std::max(history.back().Series, 1);
    const double left = 60, right = 220, top = 50, width = 960, height = 520, bottom = height - 60;
    auto x = [&](double s) { return left + (width - left - right) * s / series; };
    // SVG's y grows downwards, so low lands on bottom (460) and high on top (50).
    auto y = [&](double v) { return bottom - (bottom - top) * (v - low) / (high - low); };
    auto num = [](double v) { return fmt::format("{:.1f}", v); };
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(width) + "\" height=\"" + num(height) +
                      "\" viewBox=\"0 0 " + num(width) + " " + num(height) + "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    svg += "<text x=\"" + num(width / 2) + "\" y=\"24\" text-anchor=\"middle\" font-size=\"15\">Ratings over the series: mu (line) and mu +- sigma (band)</text>\n";
    for (double v = low; v <= high + 0.01; v += 5) {
        svg += "<line x1=\"" + num(left) + "\" y1=\"" + num(y(v)) + "\" x2=\"" + num(x(series)) + "\" y2=\"" + num(y(v)) +
               "\" stroke=\"#dddddd\"/>\n";
        svg += "<text x=\"" + num(left - 6) + "\" y=\"" + num(y(v) + 4) + "\" text-anchor=\"end\">" + fmt::format("{:g}", v) + "</text>\n";
    }
    svg += "<text x=\"" + num(x(0)) + "\" y=\"" + num(bottom + 18) + "\" text-anchor=\"middle\">0</text>\n";
    svg += "<text x=\"" + num(x(series)) + "\" y=\"" + num(bottom + 18) + "\" text-anchor=\"middle\">" + std::to_string(series) + "</text>\n";
    svg += "<text x=\"" + num((x(0) + x(series)) / 2) + "\" y=\"" + num(bottom + 40) + "\" text-anchor=\"middle\">series rated</text>\n";
    static const char* const colours[] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd",
                                          "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22", "#17becf"};
    const auto order = LeaderboardOrder(league.Standings());
    for (std::size_t place = 0; place < order.size(); ++place) {
        const auto e = static_cast<std::size_t>(order[place]);
        // The colours repeat after ten places, so the eleventh shares the first one's.
        const std::string colour = colours[place % std::size(colours)];
        std::string band, line;
        // The upper edge runs forwards and the lower one backwards, so the polygon closes around
        // the band without crossing itself.
        for (const auto& at : history) band += num(x(at.Series)) + "," + num(y(at.Ratings[e].Mu + at.Ratings[e].Sigma)) + " ";
        for (auto it = history.rbegin(); it != history.rend(); ++it)
            band += num(x(it->Series)) + "," + num(y(it->Ratings[e].Mu - it->Ratings[e].Sigma)) + " ";
        for (const auto& at : history) line += num(x(at.Series)) + "," + num(y(at.Ratings[e].Mu)) + " ";
        // Drops the trailing blank; the history holds at least the starting snapshot, so neither
        // string is empty.
        band.pop_back();
        line.pop_back();
        svg += "<polygon points=\"" + band + "\" fill=\"" + colour + "\" fill-opacity=\"0.12\" stroke=\"none\"/>\n";
        svg += "<polyline points=\"" + line + "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"1.5\"/>\n";
        svg += "<text x=\"" + num(x(series) + 6) + "\" y=\"" + num(y(history.back().Ratings[e].Mu) + 4) + "\" fill=\"" + colour +
               "\">" + std::to_string(place + 1) + ". " + HtmlEscaped(entrants[e].Name) + "</text>\n";
    }
    svg += "<rect x=\"" + num(left) + "\" y=\"" + num(top) + "\" width=\"" + num(x(series) - left) + "\" height=\"" +
           num(bottom - top) + "\" fill=\"none\" stroke=\"#000000\"/>\n";
    return svg + "</svg>\n";
}
