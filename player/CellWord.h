#pragma once
// The 32-bit flag word of a board cell and of every cell of a view, and the move codes.
#include <cstdint>

using TCellWord = std::int32_t;

constexpr TCellWord WallFlag = 0x1;
constexpr TCellWord HunterMark = 0x2;
constexpr TCellWord GoldenBean = 0x10;       // +1 point
constexpr TCellWord VoraciousBean = 0x20;    // may eat others for 7 more turns
constexpr TCellWord BrickBean = 0x40;        // one more brick action
constexpr TCellWord ConfusionBean = 0x80;    // random moves for 7 more turns
constexpr TCellWord InvisibilityBean = 0x100;// hidden from others for 7 more turns
constexpr TCellWord StickBean = 0x200;       // -3 points
constexpr TCellWord QuestionBean = 0x400;    // acts as one random other bean
constexpr TCellWord ReachableMark = 0x10000000; // set by maze generation, never shown in a view

constexpr TCellWord BeanMask = 0xff0;        // bits 4..11: any bean
constexpr TCellWord OccupantMask = 0xf000002;// hunter mark and the four presence flags
constexpr TCellWord ViewMask = 0xfffffff;    // a view never carries the top four bits

// Presence flag of contestant k (1..4): bit 23 + k.
constexpr TCellWord PresenceFlag(int k) { return TCellWord(1) << (23 + k); }

// The mark of seat k (1..8): the presence flag for contestants, the shared hunter mark for hunters.
constexpr TCellWord SeatMark(int k) { return k <= 4 ? PresenceFlag(k) : HunterMark; }

constexpr int ContestantSeats = 4;
constexpr int MaxSeats = 8;
constexpr bool IsHunterSeat(int seat) { return seat >= 5; }

// Move codes a bot answers with; any other value means stay.
enum : std::int16_t {
    MoveStay = 0,
    MoveUp = 1, MoveRight = 2, MoveDown = 3, MoveLeft = 4,
    BrickUp = 5, BrickRight = 6, BrickDown = 7, BrickLeft = 8,
};

// Direction in which a figure is drawn after a move: 0 up, 1 right, 2 down, 3 left.
constexpr std::int16_t FacingOf(std::int16_t move)
{
    if (move >= 1 && move <= 4) return move - 1;
    if (move >= 5 && move <= 8) return move - 5;
    return 0;
}

// Codes 1 and 3, 2 and 4 are opposites; everything else has opposite 0.
constexpr std::int16_t OppositeMove(std::int16_t move)
{
    switch (move) {
    case 1: return 3;
    case 2: return 4;
    case 3: return 1;
    case 4: return 2;
    default: return 0;
    }
}

// Step of move codes 1..4 (column, row); zero for every other code.
constexpr int StepDX(std::int16_t move) { return move == 2 ? 1 : move == 4 ? -1 : 0; }
constexpr int StepDY(std::int16_t move) { return move == 1 ? -1 : move == 3 ? 1 : 0; }
