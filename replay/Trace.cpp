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
        TSeats before = game->Player;
        TTurnFlags flags{};
        std::string problem;
        PlayBackTurn(*game, t, flags, problem);
        auto event = [&](const char* name, int seat) {
            return json{{"game", g}, {"turn", turn}, {"event", name}, {"seat", seat}};
        };
        for (int i = 1; i <= game->Count; ++i) {
            if (!flags.Asked[i]) continue;
            json e = event("answer", i);
            e["answer"] = flags.Answer[i];
            e["late"] = (t.Late >> (i - 1) & 1) != 0;
            out.Line(e);
        }
        int brickEntry = 0;
        for (int i = 1; i <= game->Count; ++i) {
            const TPlayerRec& was = before[i];
            const TPlayerRec& now = game->Player[i];
            if (flags.Asked[i] || t.Move[i] != 0) {
                json e = event("move", i);
                e["code"] = t.Move[i];
                e["move"] = MoveName(t.Move[i]);
                e["confused"] = flags.Asked[i] ? flags.Answer[i] != t.Move[i] : t.Move[i] != 0;
                e["from"] = {was.X, was.Y};
                e["to"] = {now.X, now.Y};
                e["blocked"] = !flags.FreeToMove[i];
                out.Line(e);
            }
            for (TCellWord flag = GoldenBean; flag <= QuestionBean; flag <<= 1) {
                if (!(flags.BeansEaten[i] & flag)) continue;
                if (flag == QuestionBean) continue; // told with the kind it turned into
                json e = event("bean", i);
                e["kind"] = BeanName(flag);
                if (flags.QuestionKind[i] == flag) e["from_question"] = true;
                e["points"] = now.Points;
                out.Line(e);
            }
            if (flags.Brick[i] != 0) {
                // The brick actions' cells are the list's wall entries, in seat order.
                while (brickEntry < Redraw.Count && Redraw.Entries[brickEntry].Kind != RedrawWall) ++brickEntry;
                json e = event("brick", i);
                e["built"] = flags.Brick[i] > 0;
                if (brickEntry < Redraw.Count) {
                    e["at"] = {Redraw.Entries[brickEntry].X, Redraw.Entries[brickEntry].Y};
                    ++brickEntry;
                }
                e["bricks_left"] = now.Bricks;
                out.Line(e);
            }
            for (const TEffect& effect : Effects) {
                const bool had = was.*effect.Field > 0, has = now.*effect.Field > 0;
                if (had == has || (IsHunterSeat(i) && effect.Field == &TPlayerRec::Voracious)) continue;
                json e = event(has ? "effect_start" : "effect_end", i);
                e["effect"] = effect.Name;
                if (has) e["turns"] = now.*effect.Field;
                out.Line(e);
            }
        }
        for (int i = 1; i <= game->Count; ++i) {
            if (!flags.Eaten[i]) continue;
            json e = event("life_lost", i);
            e["by"] = flags.EatenBy[i];
            e["lives_left"] = IsHunterSeat(i) ? HunterLives - 1 : game->Player[i].Lives;
            if (game->Player[i].Lives > 0 && !IsHunterSeat(i)) e["placed_at"] = {game->Player[i].X, game->Player[i].Y};
            out.Line(e);
        }
    }
    json end = {{"game", g}, {"turn", static_cast<int>(record.Turns.size())}, {"event", "game_end"}};
    json points = json::array();
    for (int i = 1; i <= game->Count; ++i) points.push_back(game->Player[i].Points);
    end["points"] = points;
    out.Line(end);
}

} // namespace

bool WriteTrace(const TReplay& replay, int gameIndex, std::FILE* out)
{
    TTraceOut trace(out);
    for (int g = 0; g < static_cast<int>(replay.Games.size()); ++g)
        if (gameIndex < 0 || g == gameIndex) TraceGame(replay, replay.Games[g], trace);
    return trace.Ok();
}
