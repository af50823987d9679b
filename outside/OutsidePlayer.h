#pragma once
// A seat played by an outside program. The player turns every engine call into a line for
// the program and waits, within a time limit, for its answer. A late, missing, unreadable
// or out-of-range answer is 0 (stay) for that turn and is counted; a program that ends
// stays on its seat and answers 0 for the rest of the series.
#include <memory>
#include <string>

#include "outside/Link.h"
#include "player/DefaultPlayer.h"

struct TAnswerLimits {
    int MoveMs = 100;   // each answer
    int StartMs = 2000; // the name, and the first answer of every game
};

class TOutsidePlayer : public TDefaultPlayer {
public:
    // Waits for the program's first line, its name; without one in time the name is
    // fallbackName.
    TOutsidePlayer(std::unique_ptr<TBotLink> link, TAnswerLimits limits, std::string_view fallbackName);
    ~TOutsidePlayer() override;

    void InitGame(std::int16_t n) override;
    void Born(TView view) override;
    void Eaten(TView view) override;
    void MakeMove(TView view, std::int16_t& move) override;

    // Turns answered 0 for want of a valid answer in time.
    int BadTurns() const { return badTurns_; }
    // Whether the program has ended (or was ended) and no longer plays.
    bool Gone() const { return gone_; }
    // Ends the program now; the seat keeps answering 0.
    void End();

private:
    void Notify(const std::string& line);
    void DropWaitingLines();
    void Lose();

    std::unique_ptr<TBotLink> link_;
    TAnswerLimits limits_;
    int badTurns_ = 0;
    int owed_ = 0;           // answers still to come for moves that went unanswered in time
    bool firstMove_ = true;  // the next move is the first of a game: the longer limit
    bool gone_ = false;
};
