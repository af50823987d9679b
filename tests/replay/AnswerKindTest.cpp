// Each kind of missing answer (late, program ended, hung, refused) goes from the seat through
// the turn's flags and the recorder into the file, and comes back out of it as the words the
// trace and the overlay show, in place of "stay".
#include <gtest/gtest.h>

#include <map>

#include "replay/Overlay.h"
#include "replay/PlayBack.h"
#include "tests/replay/RecordedGame.h"
#include "tests/replay/TraceLines.h"

namespace {

struct TKindCase {
    TAnswerKind Kind;
    const char* Words;
};

const TKindCase KindCases[] = {
    {TAnswerKind::Answer, "answer"},
    {TAnswerKind::Late, "no answer (late)"},
    {TAnswerKind::Ended, "no answer (program ended)"},
    {TAnswerKind::Hung, "no answer (hung)"},
    {TAnswerKind::Refused, "answer refused"},
};
constexpr int CaseCount = sizeof KindCases / sizeof KindCases[0];

TEST(AnswerKind, EachSeatFaultIsRecordedAndReadBackInWords)
{
    // Turn t: seat 2 gives case t, seat 3 case t + 1, seat 4 case t + 2 (round the table).
    TRecordedGame seats;
    for (int seat = 2; seat <= ContestantSeats; ++seat)
        for (int t = 0; t < CaseCount; ++t) seats.Telling[seat].Kinds.push_back(KindCases[(t + seat - 2) % CaseCount].Kind);
    const std::string path = ::testing::TempDir() + "answer-kinds.arp";
    {
        TGameData& game = seats.Start();
        TReplayRecorder recorder(path);
        recorder.SeriesSeeded(5);
        recorder.SeriesStarting(game);
        TRecordedGame::Play(game, recorder, 1, CaseCount, true);
        recorder.SeriesEnded(game);
        ASSERT_EQ(recorder.Problem(), "");
        ASSERT_EQ(recorder.Mismatches(), 0);
    }
    TReplay replay;
    std::string problem;
    ASSERT_EQ(ReadReplayFile(path, replay, problem), TReplayRead::Whole) << problem;

    auto expected = [](int seat, int turn) -> const TKindCase& {
        return seat == 1 ? KindCases[0] : KindCases[(turn - 1 + seat - 2) % CaseCount];
    };
    std::map<std::pair<int, int>, nlohmann::json> answers; // (seat, turn)
    for (const nlohmann::json& e : TraceLines(replay))
        if (e["event"] == "answer") answers[{e["seat"], e["turn"]}] = e;
    TGameData game;
    StartPlayBack(replay.Header, replay.Games[0], game);
    for (int turn = 1; turn <= CaseCount; ++turn) {
        TTurnFlags flags{};
        ASSERT_TRUE(PlayBackTurn(game, replay.Games[0].Turns[turn - 1], flags, problem)) << problem;
        for (int seat = 1; seat <= ContestantSeats; ++seat) {
            const TKindCase& c = expected(seat, turn);
            SCOPED_TRACE(std::string("seat ") + std::to_string(seat) + ", turn " + std::to_string(turn) + ": " + c.Words);
            const nlohmann::json& e = answers[{seat, turn}];
            EXPECT_EQ(e["kind"], c.Words);
            EXPECT_EQ(e["late"], c.Kind == TAnswerKind::Late);
            EXPECT_EQ(e["answer"], 0);
            const TOverlayWords words = OverlayWords(flags, replay.Games[0].Turns[turn - 1], seat);
            EXPECT_EQ(words.Answer, c.Kind == TAnswerKind::Answer ? "stay" : c.Words);
            EXPECT_EQ(words.Moved, "");
        }
    }
}

} // namespace
