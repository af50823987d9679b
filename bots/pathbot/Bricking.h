#pragma once
// pathbot's brick decision: a bad bean on the way is walled in and opened again with two
// brick actions in a row, which takes the bean off the board.
#include <cstdint>

#include "player/CellWord.h"

namespace pathbot {

// Set when the same brick action is due again in the next turn.
extern std::int32_t isBricking;
// The brick action code (5..8) to give then.
extern std::int32_t brickingDir;

// 1 if the cell word holds a bad bean (confusion, stick or question mark), else 0.
constexpr int DoBrick(std::int32_t cell) { return (cell & (ConfusionBean | StickBean | QuestionBean)) ? 1 : 0; }

} // namespace pathbot
