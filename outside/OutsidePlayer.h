#pragma once
// A seat played by an outside program. The player turns every engine call into a line for
// the program and waits, within a time limit, for its answer. A late, missing, unreadable
// or out-of-range answer is 0 (stay) for that turn and is counted; a program that ends
// stays on its seat and answers 0 for the rest of the series.
#include <memory>
#include <optional>
#include <string>

#include "outside/Link.h"
#include "player/DefaultPlayer.h"

struct TAnswerLimits {
    int MoveMs = 100;   // each answer
    int StartMs = 2000; // the name, and the first answer of every game
    int HangMs = 10000; // no line at all for this long while moves wait: the program is ended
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
    // Whether it was ended for answering nothing for longer than the hang limit.
    bool Hung() const { return hung_; }
    // Whether the last move's answer did not come within the time limit (it played 0).
    bool LastMoveLate() const { return lastLate_; }
    // Ends the program now; the seat keeps answering 0.
    void End();

private:
    void Notify(const std::string& line);
    void DropWaitingLines();
    void Lose();
    void Heard() { silentSince_.reset(); }
    void Unanswered(TDeadline asked);

    std::unique_ptr<TBotLink> link_;
    TAnswerLimits limits_;
    int badTurns_ = 0;
    int owed_ = 0;           // answers still to come for moves that went unanswered in time
    bool firstMove_ = true;  // the next move is the first of a game: the longer limit
    bool gone_ = false;
    bool hung_ = false;
    bool lastLate_ = false;
    std::optional<TDeadline> silentSince_; // when the first move of the current silence was sent
};
