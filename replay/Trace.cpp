/*
 * Turns a replay into JSON lines by playing each chosen game again and reporting what changed.
 * TraceGame copies the seats before a turn, lets PlayBackTurn play it, then derives the events
 * from the turn's flags, the difference between the copy and the seats now, and the wall entries
 * in the shared Redraw list. These must be read before the next turn is played. TTraceOut collects
 * write failures, and WriteTrace picks the games and returns the outcome.
 */
#include "replay/Trace.h"

#include <nlohmann/json.hpp>

#include <bit>
#include <memory>

#include "engine/RedrawList.h"
#include "replay/Overlay.h"
#include "replay/PlayBack.h"

namespace {

using nlohmann::json;

const char* BeanName(TCellWord flag)
{
    switch (flag) {
    case GoldenBean: return "golden";
    case VoraciousBean: return "voracious";
    case BrickBean: return "brick";
    case ConfusionBean: return "confusion";
    case InvisibilityBean: return "invisibility";
    case StickBean: return "stick";
    case QuestionBean: return "question";
    default: return "unknown";
    }
}

// Pointing at the field lets one loop read the same counter in the copy from before the turn and
// in the seat after it.
struct TEffect {
    const char* Name;
    std::int16_t TPlayerRec::*Field;
};
const TEffect Effects[3] = {
    {"voracious", &TPlayerRec::Voracious},
    {"confused", &TPlayerRec::Confused},
    {"invisible", &TPlayerRec::Invisible},
};

class TTraceOut {
public:
    explicit TTraceOut(std::FILE* out) : out_(out) {}
    void Line(const json& j)
    {
        const std::string text = j.dump() + "\n";
        // A failed write is remembered and does not stop the trace; Ok reports it at the end,
        // together with what the flush finds.
        if (std::fwrite(text.data(), 1, text.size(), out_) != text.size()) ok_ = false;
    }
    bool Ok() const { return ok_ && std::fflush(out_) == 0; }

private:
    std::FILE* out_;
    bool ok_ = true;
};

void TraceGame(const TReplay& replay, const TGameRecord& record, TTraceOut& out)
{
    auto game = std::make_unique<TGameData>();
    StartPlayBack(replay.Header, record, *game);
    const int g = record.Number;
    json start = {{"game", g}, {"turn", 0}, {"event", "game_start"}};
    json seats = json::array();
    for (int i = 1; i <= game->Count; ++i)
        seats.push_back({{"seat", i}, {"name", replay.Header.Names[i]}, {"x", game->Player[i].X},
                         {"y", game->Player[i].Y}, {"points", game->Player[i].Points}});
    start["seats"] = seats;
    out.Line(start);

    for (std::size_t n = 0; n < record.Turns.size(); ++n) {
        const TTurnRecord& t = record.Turns[n];
        const int turn = static_cast<int>(n) + 1;
        // A copy, since PlayBackTurn changes game->Player in place; the comparisons of was and now
        // depend on it.
        TSeats before = game->Player;
        TTurnFlags flags{};
        std::string problem;
        PlayBackTurn(*game, t, flags, problem);
        auto event = [&](const char* name, int seat) {
            return json{{"game", g}, {"turn", turn}, {"event", name}, {"seat", seat}};
        };
        // In the order the rules resolve the turn: the answers, each figure's step with the
        // beans it ate and the effects they started (seat by seat), brick actions, lost
        // lives, and last the effects that ran out.
        for (int i = 1; i <= game->Count; ++i) {
            if (!flags.Asked[i]) continue;
            json e = event("answer", i);
            e["answer"] = flags.Answer[i];
            e["kind"] = AnswerKindWords(t.Kind[i]);
            e["late"] = t.Kind[i] == TAnswerKind::Late;
            out.Line(e);
        }
        for (int i = 1; i <= game->Count; ++i) {
            const TPlayerRec& was = before[i];
            const TPlayerRec& now = game->Player[i];
            // The lives before the turn count, so a figure that loses its last life in this turn
            // still gets its move.
            if (was.Lives <= 0) continue; // off the board: its moves go nowhere
            json e = event("move", i);
            e["code"] = t.Move[i];
            e["move"] = MoveName(t.Move[i]);
            e["confused"] = flags.Answer[i] != t.Move[i];
            e["from"] = {was.X, was.Y};
            // Where the step led, even when a catch there put the figure elsewhere.
            const bool stepped = flags.Stepped[i];
            // Built from the old place and the step: from (10, 7) with a step of 1 and 0 it gives
            // [11, 7], wherever the figure stands now.
            e["to"] = {was.X + (stepped ? StepDX(t.Move[i]) : 0), was.Y + (stepped ? StepDY(t.Move[i]) : 0)};
            e["blocked"] = !flags.FreeToMove[i];
            out.Line(e);
            // Walks the kinds bit by bit, so the flags from the first to the last must be single
            // bits in an unbroken row. A seat with several bits set gets one event per kind, each
            // with the points after the whole turn.
            for (TCellWord flag = GoldenBean; flag <= QuestionBean; flag <<= 1) {
                if (!(flags.BeansEaten[i] & flag)) continue;
                if (flag == QuestionBean) continue; // told with the kind it turned into
                json b = event("bean", i);
                b["kind"] = BeanName(flag);
                b["from_question"] = flags.QuestionKind[i] == flag;
                b["points"] = now.Points;
                out.Line(b);
            }
            for (const TEffect& effect : Effects) {
                if (IsHunterSeat(i) && effect.Field == &TPlayerRec::Voracious) continue;
                // Only a rise from zero is a start: 0 to 12 is told with turns 12, while 3 to 12
                // prolongs a running effect and is not told.
                if (was.*effect.Field > 0 || now.*effect.Field <= 0) continue;
                json b = event("effect_start", i);
                b["effect"] = effect.Name;
                b["turns"] = now.*effect.Field;
                out.Line(b);
            }
        }
        // Kept across seats, so each brick action takes the next wall entry; starting over for a
        // seat would give it an earlier seat's cell. When the entries run out, "at" stays null.
        int brickEntry = 0;
        for (int i = 1; i <= game->Count; ++i) {
            if (flags.Brick[i] == 0) continue;
            // The brick actions' cells are the list's wall entries, in seat order.
            while (brickEntry < Redraw.Count && Redraw.Entries[brickEntry].Kind != RedrawWall) ++brickEntry;
            json e = event("brick", i);
            e["built"] = flags.Brick[i] > 0;
            e["at"] = nullptr;
            if (brickEntry < Redraw.Count) {
                e["at"] = {Redraw.Entries[brickEntry].X, Redraw.Entries[brickEntry].Y};
                ++brickEntry;
            }
            e["bricks_left"] = game->Player[i].Bricks;
            out.Line(e);
        }
        for (int i = 1; i <= game->Count; ++i) {
            if (!flags.Eaten[i]) continue;
            const TPlayerRec& now = game->Player[i];
            json e = event("life_lost", i);
            e["by"] = flags.EatenBy[i];
            e["lives_left"] = now.Lives;
            e["placed_at"] = nullptr;
            if (now.Lives > 0) e["placed_at"] = {now.X, now.Y};
            out.Line(e);
        }
        for (int i = 1; i <= game->Count; ++i) {
            const TPlayerRec& was = before[i];
            const TPlayerRec& now = game->Player[i];
            for (const TEffect& effect : Effects) {
                if (IsHunterSeat(i) && effect.Field == &TPlayerRec::Voracious) continue;
                // The mirror of effect_start: 1 to 0 is an end. An effect that starts and runs out
                // within one turn shows in neither loop.
                if (was.*effect.Field <= 0 || now.*effect.Field > 0) continue;
                json e = event("effect_end", i);
                e["effect"] = effect.Name;
                e["turns"] = 0;
                out.Line(e);
            }
        }
    }
    // A game cut short ends at its last whole turn.
    json end = {{"game", g}, {"turn", static_cast<int>(record.Turns.size())}, {"event", "game_end"}, {"cut", !record.Ended}};
    json points = json::array();
    for (int i = 1; i <= game->Count; ++i) points.push_back(game->Player[i].Points);
    end["points"] = points;
    out.Line(end);
}

} // namespace

bool WriteTrace(const TReplay& replay, int gameIndex, std::FILE* out)
{
    TTraceOut trace(out);
    // gameIndex counts from 0 in replay.Games and is not the game's Number. An index past the end
    // writes no lines and still returns true if the flush succeeds.
    for (int g = 0; g < static_cast<int>(replay.Games.size()); ++g)
        if (gameIndex < 0 || g == gameIndex) TraceGame(replay, replay.Games[g], trace);
    return trace.Ok();
}
