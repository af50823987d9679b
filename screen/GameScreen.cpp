/*
 * Draws the game's board, the four player panels and the title between games. DrawBoard paints all
 * cells, while DrawChanges works through the shared Redraw list and empties it; both rely on
 * DrawCell. UpdateStatus compares a player's record with the seat's entry in SeatCaches to decide
 * what to erase or draw, then stores the new values there, so the cache has to match what is on
 * the screen.
 */
#include "screen/GameScreen.h"

#include <string>

#include "engine/RedrawList.h"
#include "screen/Font.h"
#include "screen/Picture.h"
#include "screen/Primitives.h"
#include "screen/ShownName.h"

// Indexed by seat number. The cached score also tells UpdateStatus how wide an area to clear, so
// changing it without redrawing leaves old digits behind.
TSeatCache SeatCaches[9];

namespace {

constexpr int CellSize = 16;
// A seat's name and the hearts after it stay in the seat's half of the row, clear of the
// seat beside it. The hearts (three lives and the place erased after the last, 30 px
// apart, 16 wide) reach at most 123 px past the name: 192 + 123 leaves 5 px to the middle.
constexpr int NameWidthLimit = 192;
const TPanelLayout Panels[5] = {
    {0, 0, 0, 0},
    {0, +1, 18, +1},    // top left
    {639, -1, 18, +1},  // top right
    {0, +1, 474, -1},   // bottom left
    {639, -1, 474, -1}, // bottom right
};

bool OnBoard(int x, int y) { return x >= FrameMinX && x <= FrameMaxX && y >= FrameMinY && y <= FrameMaxY; }

const TPicture& Figure(const TPlayerRec& p, int seat)
{
    return FigureSprites[seat][p.Facing & 3];
}

void EraseCell(int x, int y)
{
    if (OnBoard(x, y)) EraseSprite(WallSprite, CellX(x), CellY(y));
}

// The panel's icons in drawing order, with their row offsets from the name's baseline.
struct TIconSlot {
    TStatusKind Kind;
    int Offset;
    std::int16_t TPlayerRec::*Field;
    std::int16_t TSeatCache::*Cached;
};
const TIconSlot IconSlots[4] = {
    {StatusVoracious, 60, &TPlayerRec::Voracious, &TSeatCache::Voracious},
    {StatusInvisibility, 80, &TPlayerRec::Invisible, &TSeatCache::Invisible},
    {StatusConfusion, 100, &TPlayerRec::Confused, &TSeatCache::Confused},
    {StatusBrick, 120, &TPlayerRec::Bricks, &TSeatCache::Bricks},
};

} // namespace

const TPanelLayout& PanelLayout(int seat) { return Panels[seat >= 1 && seat <= 4 ? seat : 0]; }

int CellX(int x) { return BoardLeft + (x - 1) * CellSize; }
int CellY(int y) { return BoardTop + (y - 1) * CellSize; }

void DrawWallAndBeans(TCellWord v, int sx, int sy)
{
    if (v & WallFlag) DrawSprite(WallSprite, sx, sy);
    static const TCellWord Beans[BeanKinds] = {GoldenBean, VoraciousBean, BrickBean, ConfusionBean,
                                               InvisibilityBean, StickBean, QuestionBean};
    for (int k = 0; k < BeanKinds; ++k)
        if (v & Beans[k]) DrawSprite(BeanSprites[k], sx, sy);
}

// Layers the wall, beans, seats 1 to 4 and then seats 5 to 8. Nothing is erased here, so a cell
// that lost something needs an erase before it.
void DrawCell(const TGameData& game, int x, int y)
{
    if (!OnBoard(x, y)) return;
    const TCellWord v = game.Board(x, y);
    const int sx = CellX(x), sy = CellY(y);
    DrawWallAndBeans(v, sx, sy);
    for (int seat = 1; seat <= 4; ++seat)
        if (v & PresenceFlag(seat)) DrawSprite(Figure(game.Player[seat], seat), sx, sy);
    // The mark does not say which of seats 5 to 8 is here, so their positions are compared;
    // several on one cell are drawn in seat order.
    if (v & HunterMark)
        for (int seat = 5; seat <= 8; ++seat) {
            const TPlayerRec& p = game.Player[seat];
            if (p.X == x && p.Y == y) DrawSprite(Figure(p, seat), sx, sy);
        }
}

void DrawBoard(const TGameData& game, bool keepScreen)
{
    if (!keepScreen) WipeInPicture(Background, Background.ColourCount, Background.FirstColour);
    for (int y = FrameMinY; y <= FrameMaxY; ++y)
        for (int x = FrameMinX; x <= FrameMaxX; ++x) DrawCell(game, x, y);
}

void DrawStatus(const TGameData& game, int seat) { UpdateStatus(game, seat, false); }

void ShowView(TView, int) {}

void DrawChanges(const TGameData& game)
{
    BeginBatch();
    // Count may exceed Capacity; entries beyond it are not read.
    int count = Redraw.Count < TRedrawList::Capacity ? Redraw.Count : TRedrawList::Capacity;
    for (int i = 0; i < count; ++i) {
        const TRedrawEntry& e = Redraw.Entries[i];
        switch (e.Kind) {
        case RedrawErase:
            EraseCell(e.X, e.Y);
            break;
        case RedrawDraw:
            DrawCell(game, e.X, e.Y);
            break;
        case RedrawWall:
            // The board is read as it is now, not as it was when the entry was queued. OnBoard is
            // tested first so that Board is not asked for a cell outside.
            if (OnBoard(e.X, e.Y) && (game.Board(e.X, e.Y) & WallFlag)) DrawCell(game, e.X, e.Y);
            else EraseCell(e.X, e.Y);
            break;
        default:
            break;
        }
    }
    FlushBatch();
    Redraw.Count = 0;
}

void UpdateStatus(const TGameData& game, int seat, bool onlyChanges)
{
    if (seat < 1 || seat > 4) return;
    const TPanelLayout& panel = Panels[seat];
    const TPlayerRec& p = game.Player[seat];
    TSeatCache& cache = SeatCaches[seat];
    const bool left = panel.DirX > 0;

    BeginBatch();
    if (!onlyChanges) {
        const std::string name = ShownName(p.Name.View(), NameWidthLimit, Font);
        const int w = TextWidth(name, Font);
        // For a name 50 px wide, hearts start at 60 and step right on the left side; on the right
        // the name starts at 589 and hearts go 557, 527, 497.
        const int heartsX = left ? w + 10 : 607 - w;
        const int heartsY = panel.BaseY - 16;
        // Goes one place past the current lives, which clears the heart just lost: with 2 lives,
        // places 0 to 2 are erased and 0 and 1 redrawn.
        for (int k = 0; k <= p.Lives; ++k) EraseSprite(HeartSprite, heartsX + panel.DirX * 30 * k, heartsY);
        for (int k = 0; k < p.Lives; ++k)
            DrawSpriteIn(HeartSprite, heartsX + panel.DirX * 30 * k, heartsY, FigureColourBase(seat));
        DrawText(left ? 0 : 639 - w, panel.BaseY, name, Font);
    }
    if (!onlyChanges || p.Points != cache.Points) {
        const int scoreY = panel.BaseY + panel.DirY * 20;
        // The old score's area: columns AnchorX + DirX x k for k = 0..width + 1, rows
        // scoreY - 17 .. scoreY + 1.
        const int oldWidth = TextWidth(std::to_string(cache.Points), Font);
        // Queued before the new digits so that they end up on top. On the right, an old width of
        // 30 clears columns 608 to 639, including the outline left of the text at 609.
        QueueBackground(left ? panel.AnchorX : panel.AnchorX - (oldWidth + 1), scoreY - 17, oldWidth + 2, 19);
        const std::string text = std::to_string(p.Points);
        DrawTextIn(left ? 0 : 639 - TextWidth(text, Font), scoreY, text, Font, 76 + 5 * seat, true);
        cache.Points = p.Points;
    }
    const int iconX = panel.AnchorX + (panel.DirX - 1) * 20;
    for (const TIconSlot& slot : IconSlots) {
        // The first icon lands at row 40 in a top panel (18 + 60 - 38) and at row 414 in a bottom
        // one (474 - 60).
        const int iconY = panel.BaseY + panel.DirY * slot.Offset - (panel.DirY + 1) * 19;
        const std::int16_t now = p.*slot.Field;
        std::int16_t& shown = cache.*slot.Cached;
        // Only a change between zero and a positive value draws or erases; a count going from 5 to
        // 4 leaves the icon alone. This holds for a full draw too, so after the screen is wiped
        // the cached values must be zero for icons to reappear.
        if (now == 0 && shown > 0) EraseSprite(StatusIcons[slot.Kind], iconX, iconY);
        if (now > 0 && shown == 0) DrawSprite(StatusIcons[slot.Kind], iconX, iconY);
        shown = now;
    }
    FlushBatch();
}

void ShowGameTitle(int n)
{
    FillScreen(0);
    const std::string text = "Game " + std::to_string(n);
    BeginBatch();
    // Halving the width centres the text on column 320: 100 px starts at 270. The flush comes
    // before the pause so that the title is out while the program waits.
    DrawTextIn(320 - TextWidth(text, Font) / 2, 250, text, Font, 81, true);
    FlushBatch();
    Pause(2000);
    FillScreen(0);
}
