#include "replay/Options.h"

#include <charconv>

namespace {

bool Number(const std::string& text, int& value, int low, int high)
{
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return false;
    value = v;
    return true;
}

bool ParseFrames(const std::string& list, std::vector<TFrameWish>& frames)
{
    std::size_t at = 0;
    while (at <= list.size()) {
        std::size_t comma = list.find(',', at);
        if (comma == std::string::npos) comma = list.size();
        const std::string item = list.substr(at, comma - at);
        const std::size_t colon = item.find(':');
        TFrameWish w{0, -1};
        if (!Number(item.substr(0, colon), w.Game, 1, 65535)) return false;
        if (colon != std::string::npos) {
            const std::string turn = item.substr(colon + 1);
            if (turn != "end" && !Number(turn, w.Turn, 0, 500)) return false;
        }
        frames.push_back(w);
        at = comma + 1;
    }
    return !frames.empty();
}

} // namespace

const char* const ReplayUsage =
    "usage: arena-replay FILE [--game N] [--turn T]       watch in the window\n"
    "       arena-replay FILE --frames G:T,... [--out DIR] [--overlay S]   PNG frames (T: a turn or \"end\")\n"
    "       arena-replay FILE --trace [--game N]          one JSON object per event and line\n"
    "       arena-replay FILE --html OUT.html [--game N]  a page that plays the game in a browser\n"
    "       arena-replay FILE --check                     what the file holds; status 2 if damaged\n";

bool ParseReplayOptions(const std::vector<std::string>& args, TReplayOptions& o, std::string& problem)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                problem = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--frames") {
            if (!value(v)) return false;
            if (!ParseFrames(v, o.Frames)) {
                problem = "--frames wants GAME:TURN,... (TURN a number or \"end\"), not \"" + v + "\"";
                return false;
            }
        } else if (a == "--out") {
            if (!value(o.Out)) return false;
        } else if (a == "--game") {
            if (!value(v)) return false;
            if (!Number(v, o.Game, 1, 65535)) {
                problem = "--game wants a game number, not \"" + v + "\"";
                return false;
            }
        } else if (a == "--turn") {
            if (!value(v)) return false;
            if (!Number(v, o.Turn, 0, 500)) {
                problem = "--turn wants a turn from 0 to 500, not \"" + v + "\"";
                return false;
            }
        } else if (a == "--overlay") {
            if (!value(v)) return false;
            if (!Number(v, o.Overlay, 1, 4)) {
                problem = "--overlay wants a seat from 1 to 4, not \"" + v + "\"";
                return false;
            }
        } else if (a == "--trace") {
            o.Trace = true;
        } else if (a == "--check") {
            o.Check = true;
        } else if (a == "--html") {
            if (!value(o.Html)) return false;
        } else if (!a.empty() && a[0] == '-') {
            problem = "unknown option " + a;
            return false;
        } else if (o.File.empty()) {
            o.File = a;
        } else {
            problem = "one replay file at a time";
            return false;
        }
    }
    if (o.File.empty()) {
        problem = "no replay file given";
        return false;
    }
    return true;
}
