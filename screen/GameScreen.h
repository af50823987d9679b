#pragma once
// The screen of a running game: the title card, the board of 33 x 27 cells of 16x16
// pixels, the turn's redraw, and the four contestant panels in the screen corners.
// None of these routines changes the game record.
#include <cstdint>

#include "player/GameData.h"
#include "player/View.h"

void ShowGameTitle(int n);
// Wipes in the background (unless keepScreen) and draws every cell outside any batch.
void DrawBoard(const TGameData& game, bool keepScreen);
// The full panel of a seat: hearts, name, score and icons.
void DrawStatus(const TGameData& game, int seat);
// Receives a contestant's view each turn; shows nothing.
void ShowView(TView view, int column);
// Draws the redraw list in one batch and empties it.
void DrawChanges(const TGameData& game);
// The panel of seats 1..4; onlyChanges leaves hearts and name alone and redraws the score
// only when the points changed.
void UpdateStatus(const TGameData& game, int seat, bool onlyChanges);
int CellX(int x);
int CellY(int y);
// Draws what a cell of the shown board (1..33 x 1..27) holds.
void DrawCell(const TGameData& game, int x, int y);
// The wall and beans of a cell word, at screen position (sx, sy): the figures go on top.
void DrawWallAndBeans(TCellWord v, int sx, int sy);

// Where a contestant's panel sits: the corner, the direction away from it, the name's baseline.
struct TPanelLayout {
    int AnchorX;
    int DirX;
    int BaseY;
    int DirY;
};
const TPanelLayout& PanelLayout(int seat);

// What a seat's panel shows now; kept across games.
struct TSeatCache {
    std::int32_t Points = -1;
    std::int16_t Voracious = 0;
    std::int16_t Confused = 0;
    std::int16_t Invisible = 0;
    std::int16_t Bricks = 0;
};
extern TSeatCache SeatCaches[9]; // seats 1..8
