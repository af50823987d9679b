#pragma once
// Maze generation and the placement of beans and players.
#include <string_view>

#include "player/GameData.h"

constexpr int StartBeans = 223;
constexpr int MinReachable = 446; // more than half of the frame's 891 cells
constexpr int MazeWalls = 294;    // drawn at random cells of the frame for every maze

// Rebuilds the whole board: walls everywhere, then random mazes until one has a
// reachable region of at least 446 cells. Writes one "." per attempt.
void GenerateMaze(TGameData& game);

// One bean flag; with question false the question-mark bean cannot come out.
TCellWord ChooseBeanKind(bool question);

// Puts n new beans on free cells of the frame, appending a draw entry for each.
void PlaceBeans(TGameData& game, int n);

// Puts seat i on a random free reachable cell, facing up, and calls its Born between
// Lock and Unlock with the engine's magic.
void PlacePlayer(TGameData& game, int seat, std::string_view magic);
