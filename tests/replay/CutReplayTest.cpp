// A replay whose writer stopped mid-game (a process that died) keeps that game up to its last
// whole turn: the reader returns it after the complete games, says where it was cut, and
// plays and traces it; a file cut anywhere inside a turn's record loses only that turn.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/replay/RecordedGame.h"
#include "tests/replay/TraceLines.h"

namespace {

std::vector<std::uint8_t> Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One whole game of 4 turns, then game 2 stopped after `turns` turns, as a crash leaves it.
std::string CutSeries(const std::string& name, int turns)
{
    const std::string path = ::testing::TempDir() + name;
    TRecordedGame seats;
    TGameData& game = seats.Start();
    TReplayRecorder recorder(path);
    recorder.SeriesSeeded(9);
    recorder.SeriesStarting(game);
    TRecordedGame::Play(game, recorder, 1, 4, true);
    TRecordedGame::Play(game, recorder, 2, turns, false);
    EXPECT_EQ(recorder.Problem(), "");
    return path; // the recorder goes without ending game 2 or the series
}

TEST(CutReplay, TheGameInProgressIsKeptUpToItsLastWholeTurn)
{
    const std::string path = CutSeries("cut-mid-game.arp", 7);
    TReplay replay;
    std::string problem;
    ASSERT_EQ(ReadReplayFile(path, replay, problem), TReplayRead::CutShort) << problem;
    EXPECT_NE(problem.find("cut short in game 2 after turn 7"), std::string::npos) << problem;
    ASSERT_EQ(replay.Games.size(), 2u);
    EXPECT_TRUE(replay.Games[0].Ended);
    EXPECT_EQ(replay.Games[0].Turns.size(), 4u);
    EXPECT_FALSE(replay.Games[1].Ended);
    EXPECT_EQ(replay.Games[1].Number, 2);
    EXPECT_EQ(replay.Games[1].Turns.size(), 7u);

    const std::vector<nlohmann::json> lines = TraceLines(replay);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["event"], "game_end");
    EXPECT_EQ(lines.back()["game"], 2);
    EXPECT_EQ(lines.back()["turn"], 7);
    EXPECT_EQ(lines.back()["cut"], true);
}

TEST(CutReplay, ACutInsideATurnLosesOnlyThatTurn)
{
    // Seven turns written, then every shorter length down to the end of game 1's block.
    const std::string path = CutSeries("cut-every-byte.arp", 7);
    const std::vector<std::uint8_t> whole = Bytes(path);
    TReplay replay;
    std::string problem;
    ASSERT_EQ(ReadReplay(whole, replay, problem), TReplayRead::CutShort) << problem;
    std::size_t lastTurns = 7;
    bool reachedStart = false;
    for (std::size_t size = whole.size(); size > 0; --size) {
        const std::span<const std::uint8_t> cut(whole.data(), size);
        const TReplayRead read = ReadReplay(cut, replay, problem);
        ASSERT_EQ(read, TReplayRead::CutShort) << size << ": " << problem;
        ASSERT_GE(replay.Games.size(), 1u) << size << ": " << problem;
        if (replay.Games.size() == 1) {
            // Game 2's start is cut: game 1 is whole, and the message says game 2 began.
            EXPECT_TRUE(replay.Games[0].Ended);
            EXPECT_NE(problem.find("as game 2 began"), std::string::npos) << problem;
            reachedStart = true;
            break;
        }
        const std::size_t turns = replay.Games[1].Turns.size();
        EXPECT_TRUE(turns == lastTurns || turns + 1 == lastTurns) << size; // never more than one turn lost
        lastTurns = turns;
    }
    EXPECT_EQ(lastTurns, 0u);
    EXPECT_TRUE(reachedStart);
}

TEST(CutReplay, AnEndedGameReplacesItsTurnsWithItsBlock)
{
    const std::string cut = CutSeries("before-end.arp", 6);
    const auto before = std::filesystem::file_size(cut);
    TRecordedGame seats;
    const std::string path = ::testing::TempDir() + "ended.arp";
    {
        TGameData& game = seats.Start();
        TReplayRecorder recorder(path);
        recorder.SeriesSeeded(9);
        recorder.SeriesStarting(game);
        TRecordedGame::Play(game, recorder, 1, 4, true);
        TRecordedGame::Play(game, recorder, 2, 6, true);
        recorder.SeriesEnded(game);
    }
    TReplay replay;
    std::string problem;
    ASSERT_EQ(ReadReplayFile(path, replay, problem), TReplayRead::Whole) << problem;
    ASSERT_EQ(replay.Games.size(), 2u);
    EXPECT_TRUE(replay.Games[1].Ended);
    EXPECT_EQ(replay.Games[1].Turns.size(), 6u);
    // The compressed block is smaller than the start and turns it replaced.
    EXPECT_LT(std::filesystem::file_size(path), before);
}

} // namespace
