#pragma once
// The rules of one game: start-of-game and start-of-turn settings, and the resolution
// of a turn once every seat's move code is in Move.
#include <string_view>

#include "player/AnswerKind.h"
#include "player/GameData.h"

constexpr int StartLives = 3;
constexpr int HunterLives = 7;
constexpr int HunterVoracious = 7;
constexpr int EffectTurns = 7;
constexpr int GoldenPoints = 1;
constexpr int StickPoints = -3;
constexpr int TurnsPerGame = 500;

// Per-turn flags of the seats, indexed 1..8.
struct TTurnFlags {
    bool FreeToMove[MaxSeats + 1];
    bool Eaten[MaxSeats + 1];
    bool Asked[MaxSeats + 1];          // the bot was asked for a move this turn
    std::int16_t Answer[MaxSeats + 1]; // what it answered, before any confusion
    TAnswerKind Kind[MaxSeats + 1];    // whether that was an answer, or why there was none
    // What the resolution did, for those who record or explain a turn:
    std::int8_t EatenBy[MaxSeats + 1];     // the seat that ate it (the last one, if several)
    TCellWord BeansEaten[MaxSeats + 1];    // bean flags taken, a question-mark bean's pick included
    TCellWord QuestionKind[MaxSeats + 1];  // what a question-mark bean turned into; 0: none eaten
    std::int8_t Brick[MaxSeats + 1];       // +1 built a wall, -1 removed one, 0 no brick action
    bool Stepped[MaxSeats + 1];            // the figure stepped (not blocked, not caught head-on)

    void Reset(int seat)
    {
        FreeToMove[seat] = true;
        Eaten[seat] = false;
        Asked[seat] = false;
        Answer[seat] = 0;
        Kind[seat] = TAnswerKind::Answer;
        EatenBy[seat] = 0;
        BeansEaten[seat] = 0;
        QuestionKind[seat] = 0;
        Brick[seat] = 0;
        Stepped[seat] = false;
    }
};

// The two chance outcomes inside a turn's resolution. A live game draws them; a replay
// reads them from its record, so that it never needs the generator or a bot.
class TTurnChance {
public:
    virtual ~TTurnChance() = default;
    // The kind a question-mark bean eaten by the seat turns into.
    virtual TCellWord QuestionKind(int seat) = 0;
    // Puts a seat that lost a life (lives left) on a new cell, facing up.
    virtual void PlaceAgain(TGameData& game, int seat) = 0;
};

// Three lives, no effects; points are kept.
void StartGameSettings(TPlayerRec& seat);

// Hunters get 7 lives and 7 turns of voracity on every turn.
void StartTurn(TGameData& game);

// Steps 1 to 8 of a turn: catches, moves and beans, brick actions, lost lives and
// re-placement (Born is called with the magic), counters. Returns the number of bean
// effects applied, the number of new beans the turn must place.
int ResolveTurn(TGameData& game, TTurnFlags& flags, std::string_view magic);
// The same with the chance outcomes from elsewhere (a replay).
int ResolveTurn(TGameData& game, TTurnFlags& flags, TTurnChance& chance);
