/*
 * Turns a summary into SVG text, appended piece by piece. The value range is first fitted to the
 * means and interval ends of the shown seats and of their earlier counterparts, then widened to
 * whole tick steps. From then on the lambda y turns values into heights on the page, and each seat
 * gets an equal slot of the width. SVG paints later elements over earlier ones, so the grid comes
 * before the bars, and the zero line and frame come after them.
 */
#include "eval/Plot.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "player/WebText.h"

namespace {

// The margins leave a plot of 640 - 80 - 20 = 540 by 420 - 50 - 110 = 260 units. The deep bottom
// margin holds the slanted seat names.
constexpr double Width = 640, Height = 420;
constexpr double Left = 80, Right = 20, Top = 50, Bottom = 110;

// fmt writes a decimal point here whatever the locale, as SVG needs.
std::string Num(double v) { return fmt::format("{:.1f}", v); }

// A tick's value; what is left of zero after adding up the steps shows as 0.
std::string Label(double v) { return fmt::format("{:g}", std::fabs(v) < 1e-9 ? 0.0 : v); }

// Seats other than 1 to 4 get white bars, which stand out from the white background only by their
// outline.
std::string Fill(int seat)
{
    static const char* const Fills[] = {"#d62728", "#2ca02c", "#1f77b4", "#f2d000"};
    return seat >= 1 && seat <= 4 ? Fills[seat - 1] : "#ffffff";
}

// A tick step of 1, 2 or 5 times a power of ten giving about five ticks.
double TickStep(double range)
{
    // The range must be above zero for the logarithm; PlotSvg makes sure it is at least 1. A range
    // of 12 gives raw 2.4 and power 1, so 1 and 2 are too small and the step is 5.
    const double raw = range / 5;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * power >= raw) return m * power;
    // Reached when raw is more than 5 times the power: a range of 37 gives raw 7.4 and so a step
    // of 10.
    return 10 * power;
}

} // namespace

// Draws one run alone, hunters included.
std::string PlotSvg(const TSummary& summary) { return PlotSvg(summary, nullptr, true); }

std::string PlotSvg(const TSummary& all, const TSummary* before, bool hunters)
{
    // A copy, so that leaving out the hunters does not touch the caller's summary.
    TSummary summary = all;
    if (!hunters) std::erase_if(summary.Seats, [](const TSeatSummary& s) { return !s.Ranked; });
    // The earlier run's seat of the same number, if it had one.
    auto earlier = [&](int seat) -> const TSeatSummary* {
        if (before == nullptr) return nullptr;
        // An earlier seat without points counts as absent: it neither stretches the axis nor gets
        // a bar.
        for (const auto& s : before->Seats)
            if (s.Seat == seat && !s.Points.empty()) return &s;
        return nullptr;
    };
    // Starting both at 0 keeps zero inside the range, which the bars need because they grow from
    // the zero line.
    double low = 0, high = 0;
    for (const auto& now : summary.Seats) {
        const TSeatSummary* old = earlier(now.Seat);
        if (old == nullptr) continue;
        low = std::min({low, old->Mean, old->Interval ? old->Interval->Low : old->Mean});
        high = std::max({high, old->Mean, old->Interval ? old->Interval->High : old->Mean});
    }
    for (const auto& s : summary.Seats) {
        low = std::min({low, s.Mean, s.Interval ? s.Interval->Low : s.Mean});
        high = std::max({high, s.Mean, s.Interval ? s.Interval->High : s.Mean});
    }
    // Keeps the range from being zero, which would break both the logarithm in TickStep and the
    // division in y.
    if (high - low < 1) high = low + 1;
    const double step = TickStep(high - low);
    // Rounds outwards to whole steps: -3 to 12 has a step of 5 and becomes -5 to 15.
    low = std::floor(low / step) * step;
    high = std::ceil(high / step) * step;
    const double plotW = Width - Left - Right, plotH = Height - Top - Bottom;
    // SVG counts y downwards, so high lands on Top and low on Top + plotH.
    auto y = [&](double v) { return Top + plotH * (high - v) / (high - low); };

    // At least 1, so that the slot width can be worked out when there are no seats.
    const std::size_t n = std::max<std::size_t>(summary.Seats.size(), 1);
    const std::size_t series = summary.Seats.empty() ? 0 : summary.Seats.front().Points.size();
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(Width) + "\" height=\"" + Num(Height) +
                      "\" viewBox=\"0 0 " + Num(Width) + " " + Num(Height) + "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    svg += "<text x=\"" + Num(Width / 2) + "\" y=\"24\" text-anchor=\"middle\" font-size=\"15\">Mean points per series with 95 % intervals (" +
           std::to_string(series) + " series of " + std::to_string(summary.Games) + " games)</text>\n";
    // Grid lines and the value axis.
    for (double v = low; v <= high + step / 2; v += step) {
        // The half step of slack in the loop's bound keeps the top line even when the repeated
        // additions end slightly above high.
        const double vy = y(v);
        svg += "<line x1=\"" + Num(Left) + "\" y1=\"" + Num(vy) + "\" x2=\"" + Num(Width - Right) + "\" y2=\"" + Num(vy) +
               "\" stroke=\"#dddddd\"/>\n";
        svg += "<text x=\"" + Num(Left - 6) + "\" y=\"" + Num(vy + 4) + "\" text-anchor=\"end\">" + Label(v) + "</text>\n";
    }
    svg += "<text transform=\"translate(20," + Num(Top + plotH / 2) + ") rotate(-90)\" text-anchor=\"middle\">points per series</text>\n";
    // Bars with their intervals.
    const double slot = plotW / static_cast<double>(n);
    auto bar = [&](const TSeatSummary& s, double cx, double bw, bool pale) {
        // A negative mean hangs below the zero line, so top and bottom are sorted by their place
        // on the page.
        const double top = std::min(y(s.Mean), y(0)), bottom = std::max(y(s.Mean), y(0));
        svg += "<rect x=\"" + Num(cx - bw / 2) + "\" y=\"" + Num(top) + "\" width=\"" + Num(bw) + "\" height=\"" +
               Num(std::max(bottom - top, 0.5)) + "\" fill=\"" + Fill(s.Seat) + "\"" + (pale ? " fill-opacity=\"0.35\"" : "") +
               " stroke=\"#333333\"/>\n";
        if (s.Interval) {
            const double y1 = y(s.Interval->Low), y2 = y(s.Interval->High), cap = bw / 4;
            // One path with three strokes: the upright from Low to High and a cap at each end.
            svg += "<path d=\"M" + Num(cx) + " " + Num(y1) + "V" + Num(y2) + "M" + Num(cx - cap) + " " + Num(y1) + "H" +
                   Num(cx + cap) + "M" + Num(cx - cap) + " " + Num(y2) + "H" + Num(cx + cap) +
                   "\" stroke=\"#000000\" stroke-width=\"1.5\" fill=\"none\"/>\n";
        }
    };
    for (std::size_t i = 0; i < summary.Seats.size(); ++i) {
        const auto& s = summary.Seats[i];
        const double cx = Left + slot * (static_cast<double>(i) + 0.5);
        if (before == nullptr) {
            bar(s, cx, slot * 0.6, false);
        } else {
            // The centres lie 0.17 of a slot to either side and each bar is 0.3 wide, which leaves
            // a gap of 0.04 between them. A seat the earlier run did not have leaves the left
            // place empty.
            if (const TSeatSummary* old = earlier(s.Seat)) bar(*old, cx - slot * 0.17, slot * 0.3, true);
            bar(s, cx + slot * 0.17, slot * 0.3, false);
        }
        const double ly = Top + plotH + 14;
        // The name is escaped because a character such as < or & would break the markup. Anchored
        // at its end, the turned text runs down and to the left from its bar.
        svg += "<text transform=\"translate(" + Num(cx + 4) + "," + Num(ly) + ") rotate(-35)\" text-anchor=\"end\">" +
               std::to_string(s.Seat) + " " + HtmlEscaped(s.Name) + "</text>\n";
    }
    // The zero line and the frame of the plot.
    svg += "<line x1=\"" + Num(Left) + "\" y1=\"" + Num(y(0)) + "\" x2=\"" + Num(Width - Right) + "\" y2=\"" + Num(y(0)) +
           "\" stroke=\"#000000\"/>\n";
    svg += "<rect x=\"" + Num(Left) + "\" y=\"" + Num(Top) + "\" width=\"" + Num(plotW) + "\" height=\"" + Num(plotH) +
           "\" fill=\"none\" stroke=\"#000000\"/>\n";
    svg += "<text x=\"" + Num(Left + plotW / 2) + "\" y=\"" + Num(Height - 8) + "\" text-anchor=\"middle\">" +
           (before ? "seat (pale, left: the earlier run; right: this run)" : "seat") + "</text>\n";
    return svg + "</svg>\n";
}
