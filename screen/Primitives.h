#pragma once
// The drawing routines every screen is made of. Everything is drawn pixel by pixel and
// nothing is read back from the screen: the background behind sprites always comes from
// the in-memory Background picture.
#include <cstdint>
#include <functional>
#include <string>

#include "screen/Picture.h"

// Screen position of the board's top-left cell (56, 24), set by StartGraphics.
extern std::int16_t BoardLeft;
extern std::int16_t BoardTop;
// True between BeginBatch and FlushBatch: the sprite routines queue instead of drawing.
extern bool Batching;

// Opens the screen, sets BoardLeft and BoardTop and writes registers 2 and 1.
void StartGraphics();
void CloseGraphics();
// Every pixel, rows from the top, each row left to right.
void FillScreen(int colour);
// The interlaced wipe pattern: calls set(x, y) once for every pixel of the screen, in two
// phases of 40 pauses of 1 ms each.
void WipePattern(const std::function<void(int x, int y)>& set);
// Covers the screen in the interlaced wipe pattern.
void WipeToColour(int colour);
// Writes the picture's palette into registers first..first+count-1, then wipes it in,
// taking it as 640 pixels per row. An empty picture changes nothing.
void WipeInPicture(const TPicture& picture, int count, int first);
// Loads the file with its colours, wipes it in and releases it.
void ShowPictureFile(const std::string& file, int count, int first);

// ---- The pixel batch -------------------------------------------------------------------
// Entries are (x, y, colour); where entries meet, the largest colour wins, and colour 0
// stands for the Background pixel at that place. Entries off the screen are dropped.

constexpr int BatchCapacity = 300000; // further entries of one batch are dropped

void BeginBatch();
// Appends one entry, whether or not a batch is open. Never allocates.
void QueuePixel(int x, int y, int colour);
// Draws every queued position once and empties the queue; linear in the number of entries.
void FlushBatch();
int QueuedPixelCount();
// A picture's opaque pixels with every colour moved to the range starting at base, as
// QueuePixel would queue them one by one.
void QueueSprite(const TPicture& picture, int x, int y, int base);
// Colour 0 over a rectangle, as QueuePixel would queue it pixel by pixel.
void QueueBackground(int x, int y, int width, int height);

// ---- Sprites ---------------------------------------------------------------------------

// Draws the picture at (x, y) in its own colours, skipping its transparent value.
void DrawSprite(const TPicture& picture, int x, int y);
// As DrawSprite with every colour moved to the range starting at base.
void DrawSpriteIn(const TPicture& picture, int x, int y, int base);
// Restores the background over the picture's whole rectangle at (x, y).
void EraseSprite(const TPicture& picture, int x, int y);
// The Background value at a screen position, 0 where there is none.
int BackgroundAt(int x, int y);

// Waits in slices of 100 ms; true, with every waiting key read, when a key cut it short.
bool Pause(int ms);
