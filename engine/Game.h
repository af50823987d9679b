#pragma once
// A game without the screen: preparing the board and seats, and playing one turn.
// The series runner plays its games with these; tests and tools can play whole games with
// them alone.
#include <string_view>

#include "engine/Rules.h"

// InitGame of every seat (locked) with the start-of-game settings, a new maze, the first
// beans, and every seat placed (each placement calls Born).
void PrepareGame(TGameData& game, std::string_view magic);

// One turn: hunters refreshed, every seat asked for its move against the board as the last
// turn left it, the turn resolved and the eaten beans replaced. The flags tell the caller
// who was eaten and what each asked seat answered.
void PlayTurn(TGameData& game, TTurnFlags& flags, std::string_view magic);
