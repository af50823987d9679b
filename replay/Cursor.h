#pragma once
// A position in a replay, shown on the screen exactly as the live series showed it after
// that turn: the game's board is drawn as the game started and every turn after it with
// the game screen's own routines. Keyframes of the screen, taken every few turns as a
// game is first played through, make seeking backwards or across a game cheap.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Rules.h"
#include "replay/ReplayFile.h"

class TReplayCursor {
public:
    // The screen must be open and the game pictures loaded.
    explicit TReplayCursor(const TReplay& replay);
    ~TReplayCursor();

    // Game index 0..Games()-1 and turn 0 (the start) .. Turns(game).
    void Seek(int game, int turn);
    // One turn on; at a game's end, the next game's start. False at the very end.
    bool Step();

    int Games() const { return static_cast<int>(replay_.Games.size()); }
    int Turns(int game) const { return static_cast<int>(replay_.Games[game].Turns.size()); }
    int Game() const { return game_; }
    int Turn() const { return turn_; }
    // The game's number in the series (1..74).
    int GameNumber() const { return replay_.Games[game_].Number; }
    const TReplay& Replay() const { return replay_; }
    const TGameData& State() const { return *state_; }
    // The flags of the turn just shown (nothing asked at turn 0).
    const TTurnFlags& Flags() const { return flags_; }
    // Where every seat stood and how many lives it had after each turn of the current
    // game: [turn][seat], turn 0 the start.
    struct TSpot {
        std::int16_t X, Y, Lives;
    };
    const std::vector<std::array<TSpot, MaxSeats + 1>>& Track();
    // The record of turn t (1..Turns) of the current game.
    const TTurnRecord& TurnRecord(int t) const { return replay_.Games[game_].Turns[t - 1]; }

private:
    struct TKeyframe;
    void StartGame(int game);
    void PlayOne();
    void Restore(const TKeyframe& k);

    const TReplay& replay_;
    std::unique_ptr<TGameData> state_;
    TTurnFlags flags_{};
    int game_ = -1;
    int turn_ = 0;
    std::vector<std::unique_ptr<TKeyframe>> keyframes_; // of game_, index turn / KeyframeTurns
    std::vector<std::array<TSpot, MaxSeats + 1>> track_;
    int trackGame_ = -1;
};

// The screen as a game starts, without the title card and without waiting: background,
// every cell, the four panels.
void DrawGameStart(const TGameData& game);
