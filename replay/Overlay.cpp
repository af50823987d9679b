/*
 * Paints one seat's path, 5 x 5 view and last answer into FramePixels for as long as a
 * TOverlayScope lives. The constructor saves the whole frame before its first pixel, then draws
 * from the cursor's state, track and turn record; the destructor copies back the rows that differ.
 * Whatever else is drawn on the frame in between is undone with it. OverlayWords and MoveName
 * touch no pixels and can be used alone.
 */
#include "replay/Overlay.h"

#include <cstring>
#include <string>

#include "screen/Display.h"
#include "screen/Font.h"
#include "screen/Frame.h"
#include "screen/GameScreen.h"
#include "screen/Picture.h"
#include "screen/Primitives.h"

namespace {

constexpr int PathTurns = 20;
constexpr int Cell = 16;
constexpr int BoxTextWidth = 150; // room for "brick right" under the view; longer words widen it

void Box(int x, int y, int w, int h, int colour)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) PutPixel(i, j, colour);
}

void Frame(int x, int y, int w, int h, int colour)
{
    Box(x, y, w, 2, colour);
    Box(x, y + h - 2, w, 2, colour);
    Box(x, y, 2, h, colour);
    Box(x + w - 2, y, 2, h, colour);
}

// A view's cell word drawn as the board draws a cell, on black.
void DrawViewCell(const TGameData& game, TCellWord v, int sx, int sy)
{
    Box(sx, sy, Cell, Cell, 0);
    DrawWallAndBeans(v, sx, sy);
    // The figure's facing comes from the game block, as the view word holds only presence; & 3
    // keeps the sprite index in 0 to 3.
    for (int seat = 1; seat <= 4; ++seat)
        if (v & PresenceFlag(seat)) DrawSprite(FigureSprites[seat][game.Player[seat].Facing & 3], sx, sy);
    if (v & HunterMark) DrawSprite(FigureSprites[5][0], sx, sy);
}

} // namespace

const char* MoveName(int code)
{
    static const char* const Names[9] = {"stay", "up", "right", "down", "left",
                                         "brick up", "brick right", "brick down", "brick left"};
    return code >= 0 && code <= 8 ? Names[code] : "stay (no move)";
}

// Answer 4 carried out as 1 gives "left" and "did up"; answer 4 carried out as 4 leaves Moved
// empty. A seat that was not asked gets "-" and its move in any case.
TOverlayWords OverlayWords(const TTurnFlags& flags, const TTurnRecord& record, int seat)
{
    TOverlayWords words{"-", ""};
    if (flags.Asked[seat])
        words.Answer = record.Kind[seat] == TAnswerKind::Answer ? MoveName(flags.Answer[seat]) : AnswerKindWords(record.Kind[seat]);
    if (!flags.Asked[seat] || flags.Answer[seat] != record.Move[seat]) words.Moved = std::string("did ") + MoveName(record.Move[seat]);
    return words;
}

TOverlayScope::TOverlayScope(TReplayCursor& cursor, int seat)
{
    // Leaving before saved_ is set is what tells the destructor to restore nothing.
    if (seat < 1 || seat > ContestantSeats || seat > cursor.State().Count) return;
    saved_ = std::make_unique<std::uint8_t[]>(ScreenWidth * ScreenHeight);
    std::memcpy(saved_.get(), FramePixels, ScreenWidth * ScreenHeight);

    const TGameData& game = cursor.State();
    const int colour = FigureColourBase(seat) + 2;
    // The path: a dot in the middle of every cell the seat stood on, the last 20 turns.
    const auto& track = cursor.Track();
    const int now = cursor.Turn();
    // Both ends count: at turn 50 the dots run from 30 to 50, at turn 5 from 0 to 5. The track's
    // size bounds it too.
    for (int t = now - PathTurns < 0 ? 0 : now - PathTurns; t <= now && t < static_cast<int>(track.size()); ++t) {
        const auto& spot = track[t][seat];
        if (spot.Lives <= 0) continue;
        // The present cell gets the larger dot; 6 pixels start 5 into the 16-pixel cell, 4 pixels
        // start 6 in.
        const int size = t == now ? 6 : 4;
        Box(CellX(spot.X) + (Cell - size) / 2, CellY(spot.Y) + (Cell - size) / 2, size, size, colour);
    }

    // The last answer, and the move carried out when confusion changed it.
    TOverlayWords words{"-", ""};
    // Before the first turn there is no record to read, so the words stay "-".
    if (now > 0) words = OverlayWords(cursor.Flags(), cursor.TurnRecord(now), seat);
    int wide = BoxTextWidth;
    for (const std::string* text : {&words.Answer, &words.Moved})
        if (TextWidth(*text, Font) + 12 > wide) wide = TextWidth(*text, Font) + 12;

    // The view, in the board's corner nearest the seat's panel.
    const TPanelLayout& panel = PanelLayout(seat);
    // Five cells of 16 and a margin of 4 on both sides: 88 pixels.
    const int side = 5 * Cell + 8;
    const int bx = panel.DirX > 0 ? BoardLeft + 8 : BoardLeft + 33 * Cell - 8 - wide;
    const int by = panel.DirY > 0 ? BoardTop + 8 : BoardTop + 27 * Cell - 8 - side - 40;
    const TView view = BuildView(game, seat);
    Box(bx, by, side, side + 40, 0);
    Frame(bx, by, side, side + 40, colour);
    // Blanks the word box to the right of the view, and with it the lower end of the view's right
    // border, which would otherwise cut through the words. The frame drawn next starts 2 pixels
    // higher, so both boxes share one line.
    Box(bx + side - 2, by + side, wide - side + 2, 40, 0);
    Frame(bx, by + side - 2, wide, 42, colour);
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) DrawViewCell(game, view.At(dx, dy), bx + 4 + (dx + 2) * Cell, by + 4 + (dy + 2) * Cell);

    BeginBatch(); // text is drawn through the batch, as the panels draw theirs
    DrawTextIn(bx + 4, by + side + 16, words.Answer, Font, 76 + 5 * seat, true);
    if (!words.Moved.empty()) DrawTextIn(bx + 4, by + side + 34, words.Moved, Font, 76 + 5 * seat, true);
    FlushBatch();
}

TOverlayScope::~TOverlayScope()
{
    if (!saved_) return;
    for (int y = 0; y < ScreenHeight; ++y) {
        std::uint8_t* screen = FramePixels + y * ScreenWidth;
        const std::uint8_t* row = saved_.get() + y * ScreenWidth;
        // Rows the overlay did not touch are neither copied nor marked as changed.
        if (std::memcmp(row, screen, ScreenWidth) == 0) continue;
        std::memcpy(screen, row, ScreenWidth);
        MarkFrameStretch(y, 0, ScreenWidth - 1);
    }
}
