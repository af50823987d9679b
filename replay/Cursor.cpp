/*
 * Plays recorded games back turn by turn into one game state and draws each turn on the shared
 * screen, so that a chosen turn can be shown. Seek picks a starting point, which is the current
 * turn, a stored keyframe or the game's start, and then plays forward to the turn asked for.
 * PlayOne stores keyframes on the way, and they are kept until another game is started. The screen
 * pixels, the seat caches and the redraw list are globals shared with the drawing routines, so
 * state and screen have to move on together.
 */
#include "replay/Cursor.h"

#include <cstring>

#include "engine/RedrawList.h"
#include "replay/PlayBack.h"
#include "screen/Display.h"
#include "screen/Frame.h"
#include "screen/GameScreen.h"
#include "screen/Picture.h"
#include "screen/Primitives.h"

namespace {

// A keyframe every 25 turns: a seek plays at most 24 turns after restoring one.
constexpr int KeyframeTurns = 25;

} // namespace

// What Restore needs to put a turn back without playing it: the game, its flags, the seat caches
// and the screen.
struct TReplayCursor::TKeyframe {
    TGameData State;
    TTurnFlags Flags;
    // PlayOne takes the copy's size from this array, so SeatCaches must hold at least nine
    // entries.
    TSeatCache Caches[9];
    std::uint8_t Pixels[ScreenWidth * ScreenHeight];
};

void DrawGameStart(const TGameData& game)
{
    // As the background's wipe leaves it, at once: its colours, then its pixels.
    if (!PictureEmpty(Background)) {
        // Only a full palette of 256 times 3 bytes is used; with FirstColour 16, entry 2 is read
        // from bytes 6 to 8 and sets colour 18.
        if (Background.Palette.size() == 768)
            for (int i = 0; i < Background.ColourCount && i < 256; ++i)
                SetColour(Background.FirstColour + i, Background.Palette[3 * i], Background.Palette[3 * i + 1],
                          Background.Palette[3 * i + 2]);
        const std::size_t size = Background.Pixels.size();
        for (int y = 0; y < ScreenHeight; ++y)
            for (int x = 0; x < ScreenWidth; ++x) {
                const std::size_t index = std::size_t(y) * ScreenWidth + x;
                PutPixel(x, y, index < size ? Background.Pixels[index] : 0);
            }
    } else {
        FillScreen(0);
    }
    DrawBoard(game, true);
    for (int i = 1; i <= ContestantSeats; ++i) DrawStatus(game, i);
}

TReplayCursor::TReplayCursor(const TReplay& replay) : replay_(replay), state_(std::make_unique<TGameData>()) {}

// Defined here because destroying keyframes_ needs the complete TKeyframe, which the header only
// declares.
TReplayCursor::~TReplayCursor() = default;

void TReplayCursor::StartGame(int game)
{
    // Restarting the same game keeps its keyframes, since the same record gives the same turns
    // again.
    if (game != game_) keyframes_.clear();
    game_ = game;
    turn_ = 0;
    StartPlayBack(replay_.Header, replay_.Games[game], *state_);
    for (int i = 1; i <= MaxSeats; ++i) flags_.Reset(i);
    Redraw.Clear();
    DrawGameStart(*state_);
}

void TReplayCursor::PlayOne()
{
    std::string problem; // the reader played every game back already: it fits
    PlayBackTurn(*state_, replay_.Games[game_].Turns[turn_], flags_, problem);
    ++turn_;
    // As the live turn loop draws a turn.
    DrawChanges(*state_);
    for (int i = 1; i <= ContestantSeats; ++i) UpdateStatus(*state_, i, !flags_.Eaten[i]);
    if (turn_ % KeyframeTurns == 0) {
        // turn_ has already moved on, so turn 25 fills slot 1 and turn 50 slot 2; slot 0 stays
        // empty, as StartGame rebuilds turn 0.
        const std::size_t slot = turn_ / KeyframeTurns;
        if (keyframes_.size() <= slot) keyframes_.resize(slot + 1);
        if (!keyframes_[slot]) {
            auto k = std::make_unique<TKeyframe>();
            k->State = *state_;
            k->Flags = flags_;
            std::memcpy(k->Caches, SeatCaches, sizeof k->Caches);
            std::memcpy(k->Pixels, FramePixels, sizeof k->Pixels);
            keyframes_[slot] = std::move(k);
        }
    }
}

void TReplayCursor::Restore(const TKeyframe& k)
{
    *state_ = k.State;
    flags_ = k.Flags;
    std::memcpy(SeatCaches, k.Caches, sizeof k.Caches);
    for (int y = 0; y < ScreenHeight; ++y) {
        const std::uint8_t* row = k.Pixels + y * ScreenWidth;
        std::uint8_t* screen = FramePixels + y * ScreenWidth;
        // Only rows that differ count as changed, so a window is sent little.
        if (std::memcmp(row, screen, ScreenWidth) == 0) continue;
        std::memcpy(screen, row, ScreenWidth);
        MarkFrameStretch(y, 0, ScreenWidth - 1);
    }
}

void TReplayCursor::Seek(int game, int turn)
{
    if (game < 0) game = 0;
    if (game >= Games()) game = Games() - 1;
    if (turn < 0) turn = 0;
    if (turn > Turns(game)) turn = Turns(game);
    if (game == game_ && turn == turn_) return;
    const bool forward = game == game_ && turn > turn_;
    // Must come before the search below, which would otherwise find the previous game's keyframes.
    if (game != game_) keyframes_.clear();
    // The nearest keyframe at or before the turn, unless playing on from here is shorter.
    int from = -1;
    // Going from turn 60 back to 55 finds slot 2 if it is filled, restores turn 50 and plays five
    // turns.
    for (int slot = turn / KeyframeTurns; slot >= 1; --slot)
        if (slot < static_cast<int>(keyframes_.size()) && keyframes_[slot]) {
            from = slot * KeyframeTurns;
            break;
        }
    if (forward && turn_ >= from) {
        // playing on from the current turn
    } else if (from > 0) {
        Restore(*keyframes_[from / KeyframeTurns]);
        turn_ = from;
    } else {
        StartGame(game);
    }
    while (turn_ < turn) PlayOne();
}

bool TReplayCursor::Step()
{
    if (game_ < 0) {
        Seek(0, 0);
        return true;
    }
    if (turn_ < Turns(game_)) {
        PlayOne();
        return true;
    }
    if (game_ + 1 >= Games()) return false;
    StartGame(game_ + 1);
    return true;
}

const std::vector<std::array<TReplayCursor::TSpot, MaxSeats + 1>>& TReplayCursor::Track()
{
    if (trackGame_ == game_) return track_;
    trackGame_ = game_;
    track_.clear();
    const TGameRecord& record = replay_.Games[game_];
    // Plays on a game of its own, so state_ and the turn on the screen stay as they are.
    auto scratch = std::make_unique<TGameData>();
    StartPlayBack(replay_.Header, record, *scratch);
    const TRedrawList saved = Redraw; // playing through draws nothing
    auto note = [&] {
        std::array<TSpot, MaxSeats + 1> spots{};
        for (int i = 1; i <= scratch->Count; ++i) spots[i] = {scratch->Player[i].X, scratch->Player[i].Y, scratch->Player[i].Lives};
        track_.push_back(spots);
    };
    note();
    for (const TTurnRecord& t : record.Turns) {
        TTurnFlags flags{};
        std::string problem;
        PlayBackTurn(*scratch, t, flags, problem);
        note();
    }
    Redraw = saved;
    return track_;
}
