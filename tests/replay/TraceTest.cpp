// The events of one turn in the order the rules resolve it: answers, each figure's step
// with its beans and the effects they start, lost lives, then effects that run out. A
// figure caught where it stepped is traced at that cell and separately where it was put
// back; a contestant off the board has no move; every listed field is always there.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "replay/PlayBack.h"
#include "tests/replay/TraceLines.h"

namespace {

using nlohmann::json;

TSeatStart Seat(int x, int y, int lives, int confused = 0)
{
    return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0, static_cast<std::int16_t>(lives), 0,
            static_cast<std::int16_t>(confused), 0, 0, 0};
}

// Seat 1 (confused for one more turn) stands still and is caught by the hunter stepping
// onto it; seat 2 is off the board and confused, so its recorded code is random; seat 3
// steps onto a question-mark bean that turns golden, seat 4 onto a confusion bean.
TReplay CatchAndEffectEnd()
{
    TReplay replay;
    replay.Header.Count = 5;
    for (int i = 1; i <= 5; ++i) replay.Header.Names[i] = "seat " + std::to_string(i);
    TGameRecord game;
    game.Number = 1;
    for (int y = FrameMinY; y <= FrameMaxY; ++y)
        for (int x = FrameMinX; x <= FrameMaxX; ++x)
            if (x == FrameMinX || x == FrameMaxX || y == FrameMinY || y == FrameMaxY) game.Frame[FrameCellIndex(x, y)] = WallFlag;
    game.Seats[1] = Seat(5, 5, 3, 1);
    game.Seats[2] = Seat(10, 10, 0, 3);
    game.Seats[3] = Seat(14, 14, 3);
    game.Seats[4] = Seat(18, 18, 3);
    game.Seats[5] = Seat(6, 5, HunterLives);
    game.Frame[FrameCellIndex(5, 5)] |= SeatMark(1);
    game.Frame[FrameCellIndex(14, 14)] |= SeatMark(3);
    game.Frame[FrameCellIndex(18, 18)] |= SeatMark(4);
    game.Frame[FrameCellIndex(6, 5)] |= SeatMark(5);
    game.Frame[FrameCellIndex(15, 14)] |= QuestionBean;
    game.Frame[FrameCellIndex(18, 19)] |= ConfusionBean;

    TTurnRecord t{};
    t.Move[1] = MoveStay;
    t.AnswerGiven = 1; // it answered right; confusion made it stay
    t.Answer[1] = MoveRight;
    t.Move[2] = MoveDown;
    t.Move[3] = MoveRight;
    t.Move[4] = MoveDown;
    t.Move[5] = MoveLeft;
    t.QuestionCount = 1;
    t.Question[0] = GoldenBean >> 4;
    t.PlacementCount = 1;
    t.Placement[0] = FrameCellIndex(20, 20);
    t.BeanCount = 2;
    t.Bean[0] = {static_cast<std::int16_t>(FrameCellIndex(25, 25)), GoldenBean >> 4};
    t.Bean[1] = {static_cast<std::int16_t>(FrameCellIndex(26, 25)), ConfusionBean >> 4};
    game.Turns.push_back(t);
    replay.Games.push_back(game);
    return replay;
}

TEST(Trace, ATurnIsTracedInTheOrderTheRulesResolveIt)
{
    const TReplay replay = CatchAndEffectEnd();
    {
        // The fixture is a turn the rules allow.
        TGameData game;
        TTurnFlags flags{};
        std::string problem;
        StartPlayBack(replay.Header, replay.Games[0], game);
        ASSERT_TRUE(PlayBackTurn(game, replay.Games[0].Turns[0], flags, problem)) << problem;
    }
    const std::vector<json> lines = TraceLines(replay);
    std::vector<std::pair<std::string, int>> order;
    for (const json& e : lines)
        if (e["turn"] == 1 && e.contains("seat")) order.emplace_back(e["event"], e["seat"]);
    const std::vector<std::pair<std::string, int>> expected = {
        {"answer", 1}, {"answer", 3}, {"answer", 4}, {"answer", 5},
        {"move", 1},
        {"move", 3}, {"bean", 3},
        {"move", 4}, {"bean", 4}, {"effect_start", 4},
        {"move", 5},
        {"life_lost", 1},
        {"effect_end", 1},
    };
    EXPECT_EQ(order, expected);

    for (const json& e : lines) {
        if (e["event"] == "move" && e["seat"] == 5) {
            EXPECT_EQ(e["from"], json({6, 5}));
            EXPECT_EQ(e["to"], json({5, 5}));
            EXPECT_EQ(e["blocked"], false);
        }
        if (e["event"] == "move" && e["seat"] == 1) {
            EXPECT_EQ(e["to"], json({5, 5})) << "the cell it was caught on, not where it was put back";
            EXPECT_EQ(e["confused"], true);
        }
        if (e["event"] == "life_lost") {
            EXPECT_EQ(e["by"], 5);
            EXPECT_EQ(e["lives_left"], 2);
            EXPECT_EQ(e["placed_at"], json({20, 20}));
        }
        if (e["event"] == "bean") {
            EXPECT_EQ(e["from_question"], e["seat"] == 3) << e;
        }
    }
}

TEST(Trace, EveryListedFieldIsAlwaysThere)
{
    const std::map<std::string, std::vector<std::string>> fields = {
        {"game_start", {"seats"}},
        {"answer", {"seat", "answer", "kind", "late"}},
        {"move", {"seat", "code", "move", "confused", "from", "to", "blocked"}},
        {"bean", {"seat", "kind", "from_question", "points"}},
        {"life_lost", {"seat", "by", "lives_left", "placed_at"}},
        {"effect_start", {"seat", "effect", "turns"}},
        {"effect_end", {"seat", "effect", "turns"}},
        {"game_end", {"points", "cut"}},
    };
    for (const json& e : TraceLines(CatchAndEffectEnd())) {
        for (const char* common : {"game", "turn", "event"}) EXPECT_TRUE(e.contains(common)) << e;
        const auto listed = fields.find(e["event"]);
        ASSERT_NE(listed, fields.end()) << e;
        for (const std::string& field : listed->second) EXPECT_TRUE(e.contains(field)) << field << " in " << e;
        EXPECT_EQ(e.size(), 3 + listed->second.size()) << "a field the table does not list: " << e;
    }
}

} // namespace
