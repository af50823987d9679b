/*
 * Collects the replay's frames and seat information into JSON and writes them as one page. For
 * each game WriteHtml seeks the cursor from turn to turn and reads the shared screen after each
 * seek: the palette and the whole screen once at the start, then only the stretches AppendChanges
 * finds. The turns have to be visited in order, since each set of changes builds on the screen
 * before it. Frames and turn information are packed with zlib and then encoded as Base64 text, so
 * that bytes can travel inside JSON.
 */
#include "replay/Html.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "replay/Bytes.h"
#include "replay/HtmlPage.h"
#include "replay/Overlay.h"
#include "screen/Display.h"
#include "screen/Frame.h"
#include "screen/Picture.h"

namespace {

using nlohmann::json;

// Changed bytes closer than this are sent as one stretch: a stretch costs six bytes.
constexpr int JoinGap = 8;

// Turns every three bytes into four digits of six bits each, and fills up a short last group with
// equals signs. The single byte 77 gives v = 0x4D0000, so digits 19 and 16 and then two fillers:
// TQ==.
std::string Base64(const std::vector<std::uint8_t>& bytes)
{
    static const char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t a = bytes[i], b = i + 1 < bytes.size() ? bytes[i + 1] : 0,
                            c = i + 2 < bytes.size() ? bytes[i + 2] : 0;
        const std::uint32_t v = a << 16 | b << 8 | c;
        out += Digits[v >> 18 & 63];
        out += Digits[v >> 12 & 63];
        out += i + 1 < bytes.size() ? Digits[v >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? Digits[v & 63] : '=';
    }
    return out;
}

std::vector<std::uint8_t> Pack(const std::vector<std::uint8_t>& raw)
{
    // compressBound gives the largest size the result can need; compress2 puts the real size into
    // size, and the vector is cut to it.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(size);
    compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION);
    packed.resize(size);
    return packed;
}

// The stretches of the screen that differ from `before`, as y, x, length and the bytes.
void AppendChanges(TByteWriter& w, std::vector<std::uint8_t>& before)
{
    // Gathered apart because the count goes in front of the stretches and is known only at the
    // end.
    TByteWriter spans;
    std::uint32_t count = 0;
    for (int y = 0; y < ScreenHeight; ++y) {
        const std::uint8_t* now = FramePixels + y * ScreenWidth;
        std::uint8_t* was = before.data() + y * ScreenWidth;
        if (std::memcmp(now, was, ScreenWidth) == 0) continue;
        int x = 0;
        while (x < ScreenWidth) {
            if (now[x] == was[x]) {
                ++x;
                continue;
            }
            int end = x + 1, last = x;
            // With changes at x 10 and 18 the distance is 8 and one stretch covers 10 to 18; at 10
            // and 19 the loop stops first and two stretches are sent.
            while (end < ScreenWidth && end - last <= JoinGap) {
                if (now[end] != was[end]) last = end;
                ++end;
            }
            spans.U16(y);
            spans.U16(x);
            spans.U16(last - x + 1);
            spans.Bytes({now + x, static_cast<std::size_t>(last - x + 1)});
            ++count;
            x = last + 1;
        }
        // Makes this screen the one the next turn is compared with.
        std::memcpy(was, now, ScreenWidth);
    }
    w.U16(count);
    w.Bytes(spans.Data());
}

json SeatInfo(TReplayCursor& cursor, int seat)
{
    const TGameData& game = cursor.State();
    const TPlayerRec& p = game.Player[seat];
    json view = json::array();
    const TView v = BuildView(game, seat);
    // Row by row, dy outside and dx inside, so offset 0, 0 lands at index 12 of the 25 values.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) view.push_back(v.At(dx, dy));
    json s = {{"x", p.X}, {"y", p.Y}, {"lives", p.Lives}, {"facing", p.Facing}, {"view", view}};
    const int t = cursor.Turn();
    // Turn 0 has no record, and TurnRecord(0) would index before the first turn.
    if (t > 0) {
        const TTurnFlags& flags = cursor.Flags();
        const TTurnRecord& record = cursor.TurnRecord(t);
        const TOverlayWords words = OverlayWords(flags, record, seat);
        s["asked"] = flags.Asked[seat];
        s["answer"] = flags.Answer[seat];
        s["kind"] = AnswerKindWords(record.Kind[seat]);
        s["move"] = record.Move[seat];
        s["said"] = words.Answer;
        s["did"] = words.Moved;
    }
    return s;
}

json TurnInfo(TReplayCursor& cursor)
{
    json seats = json::array();
    for (int i = 1; i <= ContestantSeats && i <= cursor.State().Count; ++i) seats.push_back(SeatInfo(cursor, i));
    return seats;
}

json Sprite(const TPicture& p)
{
    return {{"w", p.Width}, {"h", p.Height}, {"t", p.Transparent}, {"p", Base64(p.Pixels)}};
}

json Sprites()
{
    json beans = json::array(), figures = json::array();
    for (int k = 0; k < BeanKinds; ++k) beans.push_back(Sprite(BeanSprites[k]));
    for (int seat = 0; seat <= 8; ++seat) {
        json facings = json::array();
        for (int f = 0; f < 4; ++f) facings.push_back(Sprite(FigureSprites[seat][f]));
        figures.push_back(facings);
    }
    json colours = json::array();
    // Seat 0 gets a plain 0 so that the array can be indexed by seat number.
    for (int seat = 0; seat <= 4; ++seat) colours.push_back(seat ? FigureColourBase(seat) + 2 : 0);
    return {{"wall", Sprite(WallSprite)}, {"beans", beans}, {"figures", figures}, {"seatColours", colours}};
}

} // namespace

std::optional<TError> WriteHtml(TReplayCursor& cursor, int gameIndex, const std::string& path)
{
    json games = json::array();
    std::vector<std::uint8_t> before(ScreenWidth * ScreenHeight);
    for (int g = 0; g < cursor.Games(); ++g) {
        if (gameIndex >= 0 && g != gameIndex) continue;
        cursor.Seek(g, 0);
        // The frames: the palette, the start's whole screen, then each turn's changes.
        TByteWriter frames;
        // Read after the seek, because drawing a game's start sets the background's colours.
        const std::uint32_t* rgb = ScreenRgb();
        for (int c = 0; c < 256; ++c) {
            frames.U8(rgb[c] >> 16);
            frames.U8(rgb[c] >> 8);
            frames.U8(rgb[c]);
        }
        frames.Bytes({FramePixels, sizeof FramePixels});
        std::memcpy(before.data(), FramePixels, before.size());
        json turns = json::array();
        turns.push_back(TurnInfo(cursor));
        for (int t = 1; t <= cursor.Turns(g); ++t) {
            cursor.Seek(g, t);
            AppendChanges(frames, before);
            turns.push_back(TurnInfo(cursor));
        }
        const std::string info = turns.dump();
        games.push_back({{"number", cursor.GameNumber()},
                         {"turns", cursor.Turns(g)},
                         {"cut", !cursor.Replay().Games[g].Ended},
                         {"frames", Base64(Pack(frames.Data()))},
                         {"info", Base64(Pack(std::vector<std::uint8_t>(info.begin(), info.end())))}});
    }
    json names = json::array();
    for (int i = 1; i <= cursor.Replay().Header.Count; ++i) names.push_back(cursor.Replay().Header.Names[i]);
    // The seed goes in as text because JavaScript numbers hold whole numbers exactly only up to
    // 2^53.
    const json data = {{"games", games}, {"names", names}, {"sprites", Sprites()}, {"seed", std::to_string(cursor.Replay().Header.Seed)}};

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return TError{"cannot create " + path};
    const std::string page = ReplayPage(data.dump());
    const bool ok = std::fwrite(page.data(), 1, page.size(), f) == page.size();
    // fclose comes first in the test so that the file is closed even after a short write, and it
    // can itself report a failed flush.
    if (std::fclose(f) != 0 || !ok) return TError{"cannot write " + path};
    return std::nullopt;
}
