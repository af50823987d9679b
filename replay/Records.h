#pragma once
// What a replay holds, in memory: the series' seats, and for every game its start (seats
// and the board's frame) and every turn's answers and chance outcomes. Everything else a
// turn shows (moves carried out, beans eaten, catches, lives, points, effects) follows from
// these by the rules, without a bot and without the generator.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "player/AnswerKind.h"
#include "player/GameData.h"

constexpr int ReplayFrameWidth = FrameMaxX - FrameMinX + 1; // 33
constexpr int ReplayFrameHeight = FrameMaxY - FrameMinY + 1; // 27
// Bean effects of one turn: at most six per contestant (a question-mark bean's pick is one
// of the six kinds).
constexpr int MaxBeansPerTurn = 6 * ContestantSeats;

// Frame cells numbered row by row from the top-left: (x - 1) + 33 (y - 1), 0..890.
constexpr int FrameCellIndex(int x, int y) { return (x - FrameMinX) + ReplayFrameWidth * (y - FrameMinY); }
constexpr int FrameCellX(int index) { return index % ReplayFrameWidth + FrameMinX; }
constexpr int FrameCellY(int index) { return index / ReplayFrameWidth + FrameMinY; }

struct TReplayHeader {
    std::uint64_t Seed = 0;
    int Count = 0;                    // seats 1..Count
    std::array<std::string, MaxSeats + 1> Names; // [1..Count]
};

struct TBeanDrop {
    std::int16_t Cell;   // frame cell index
    std::uint16_t Kinds; // bean flags >> 4 (one kind, or more where a bean was forced onto another)
};

struct TTurnRecord {
    std::int16_t Move[MaxSeats + 1];   // the move code carried out
    std::int16_t Answer[MaxSeats + 1]; // valid where AnswerGiven has the seat's bit
    std::uint8_t AnswerGiven;          // seats (bit seat - 1) whose answer was not the move carried out
    TAnswerKind Kind[MaxSeats + 1];    // whether the asked seat answered, or why it did not
    std::uint8_t QuestionCount;
    std::uint16_t Question[ContestantSeats]; // question-mark picks in seat order, bean flags >> 4
    std::uint8_t PlacementCount;
    std::int16_t Placement[MaxSeats]; // new cells of the seats that lost a life, in seat order
    std::uint8_t BeanCount;
    TBeanDrop Bean[MaxBeansPerTurn]; // the new beans, in the order they were placed
};

struct TSeatStart {
    std::int16_t X, Y, Facing, Lives, Voracious, Confused, Invisible, Bricks;
    std::int32_t Points;
};

struct TGameRecord {
    int Number = 0; // 1..74
    std::array<TSeatStart, MaxSeats + 1> Seats{}; // [1..Count] as the first turn found them
    std::array<TCellWord, ReplayFrameWidth * ReplayFrameHeight> Frame{}; // the board's frame
    std::vector<TTurnRecord> Turns;
    // The outcome, checked when the game is played back.
    std::array<std::int32_t, MaxSeats + 1> FinalPoints{};
    std::uint32_t FinalBoardCrc = 0;
    // False for the game in progress when a file was cut: its turns are those written
    // before the cut, and it has no outcome to check.
    bool Ended = true;
};
