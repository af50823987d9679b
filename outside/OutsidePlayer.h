#pragma once
// A seat played by an outside program. The player turns every engine call into a line for
// the program and waits, within a time limit, for its answer. A late, missing, unreadable
// or out-of-range answer is 0 (stay) for that turn and is counted; a program that ends
// stays on its seat and answers 0 for the rest of the series.
#include <memory>
#include <optional>
#include <string>

#include "outside/Link.h"
#include "player/AnswerKind.h"
#include "player/DefaultPlayer.h"

struct TAnswerLimits {
    int MoveMs = 100;   // each answer
    int StartMs = 2000; // the name, and the first answer of every game
    int HangMs = 10000; // no line at all for this long while moves wait: the program is ended
    int EndMs = 1000;   // after "end" and end-of-file, the time to exit before being stopped
};

// Where in a series something happened to a seat: game 1.., and the turn 1.. of that game
// (0: before the first move of the game).
struct TTurnPlace {
    int Game = 0;
    int Turn = 0;
};

class TOutsidePlayer : public TDefaultPlayer, public TAnswerTeller {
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
    // What the last move's answer was: a move code, late, refused, or none from a program
    // that has ended (Hung when it was ended for its silence).
    TAnswerKind LastAnswerKind() const override { return lastKind_; }
    // Ends the program now; the seat keeps answering 0.
    void End();

    // The series seed, told to the program in every "init" line.
    void SetSeed(std::uint64_t seed) { seed_ = seed; }
    // The end of the series: "end", end-of-file, and up to EndMs to exit; then it is ended.
    // BeginFinish tells the program (so several can be told at once), Finish waits.
    void BeginFinish();
    void Finish();

    // The first turn answered 0, if any.
    std::optional<TTurnPlace> FirstBadTurn() const { return firstBad_; }
    // Where the program ended (or was ended) during the series, if it did.
    std::optional<TTurnPlace> EndedAt() const { return endedAt_; }
    // How it ended: "exit status 1", "SIGSEGV (Segmentation fault)", "hung: ended by the
    // engine", ...; empty while it plays.
    const std::string& Ending() const { return ending_; }

private:
    void Notify(const std::string& line);
    void DropWaitingLines();
    // The program can no longer play; why tells what the engine knows when the program
    // gives no status of its own.
    void Lose(const char* why);
    void CountBadTurn(TAnswerKind kind);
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
    TAnswerKind lastKind_ = TAnswerKind::Answer;
    std::optional<TDeadline> silentSince_; // when the first move of the current silence was sent
    std::uint64_t seed_ = 0;
    TTurnPlace now_;                       // the game and turn being played
    std::optional<TTurnPlace> firstBad_;
    std::optional<TTurnPlace> endedAt_;
    std::string ending_;
    std::optional<TDeadline> finishBy_;
};
