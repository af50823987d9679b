#include "outside/OutsidePlayer.h"

#include "outside/Protocol.h"

namespace {

// Lines that nobody asked for are dropped before each move, at most this many at a time,
// so a program that floods its output cannot hold a turn up.
constexpr int MaxDroppedLines = 256;

TDeadline After(int ms) { return std::chrono::steady_clock::now() + std::chrono::milliseconds(ms); }

} // namespace

TOutsidePlayer::TOutsidePlayer(std::unique_ptr<TBotLink> link, TAnswerLimits limits, std::string_view fallbackName)
    : link_(std::move(link)), limits_(limits)
{
    Name = CleanName(fallbackName);
    std::string line;
    switch (link_->ReadLine(line, After(limits_.StartMs))) {
    case TBotLink::TRead::Line: Name = CleanName(line); break;
    case TBotLink::TRead::TooLong: break;
    case TBotLink::TRead::Timeout: owed_ = 1; break; // a name that comes late is no answer
    case TBotLink::TRead::Closed: Lose("closed its output"); break;
    }
}

TOutsidePlayer::~TOutsidePlayer() { End(); }

void TOutsidePlayer::End()
{
    if (link_) link_->Close();
    gone_ = true;
}

void TOutsidePlayer::Lose(const char* why)
{
    // A program that ended by itself leaves its status with its supervisor a moment later.
    ending_ = link_->Ending(After(limits_.EndMs));
    if (ending_.empty()) ending_ = why;
    endedAt_ = now_;
    link_->Close();
    gone_ = true;
}

void TOutsidePlayer::CountBadTurn(TAnswerKind kind)
{
    // A program that is gone answers nothing, whatever the turn's wait saw last.
    lastKind_ = gone_ ? (hung_ ? TAnswerKind::Hung : TAnswerKind::Ended) : kind;
    ++badTurns_;
    if (!firstBad_) firstBad_ = now_;
}

void TOutsidePlayer::BeginFinish()
{
    if (gone_ || !link_ || finishBy_) return;
    finishBy_ = After(limits_.EndMs);
    if (!link_->Send(EndOfSeriesLine)) return;
    link_->CloseInput();
}

void TOutsidePlayer::Finish()
{
    if (gone_ || !link_) return;
    BeginFinish();
    // What it still writes is read and dropped, so it never blocks on a full pipe.
    std::string line;
    for (;;) {
        const auto got = link_->ReadLine(line, *finishBy_);
        if (got == TBotLink::TRead::Timeout || got == TBotLink::TRead::Closed) break;
        if (std::chrono::steady_clock::now() >= *finishBy_) break;
    }
    End();
}

// A late answer is still a sign of life: only a silence as long as the hang limit, over
// however many moves, ends the program, so one hung program cannot cost the move limit on
// every remaining turn of the series.
void TOutsidePlayer::Unanswered(TDeadline asked)
{
    if (!silentSince_) silentSince_ = asked;
    if (std::chrono::steady_clock::now() - *silentSince_ < std::chrono::milliseconds(limits_.HangMs)) return;
    hung_ = true;
    Lose("hung: no line for the hang limit, ended by the engine");
}

void TOutsidePlayer::Notify(const std::string& line)
{
    if (!gone_ && !link_->Send(line)) Lose("stopped reading its input, ended by the engine");
}

void TOutsidePlayer::InitGame(std::int16_t n)
{
    firstMove_ = true;
    now_ = TTurnPlace{now_.Game + 1, 0};
    Notify(InitLine(n, now_.Game, seed_));
}

void TOutsidePlayer::Born(TView view) { Notify(ViewLine("born", view)); }

void TOutsidePlayer::Eaten(TView view) { Notify(ViewLine("eaten", view)); }

// Late answers are dropped as they arrive, so each answer meets its own move; anything
// beyond them was never asked for.
void TOutsidePlayer::DropWaitingLines()
{
    std::string line;
    for (int i = 0; i < MaxDroppedLines; ++i) {
        const auto got = link_->ReadLine(line, std::chrono::steady_clock::now());
        if (got == TBotLink::TRead::Closed) return Lose("closed its output");
        if (got == TBotLink::TRead::Timeout) return;
        Heard();
        if (owed_ > 0) --owed_;
    }
}

void TOutsidePlayer::MakeMove(TView view, std::int16_t& move)
{
    move = 0;
    lastLate_ = false;
    lastKind_ = TAnswerKind::Answer;
    ++now_.Turn;
    if (!gone_) DropWaitingLines();
    const TDeadline asked = std::chrono::steady_clock::now();
    Notify(ViewLine("move", view));
    if (gone_) {
        CountBadTurn(TAnswerKind::Ended);
        return;
    }
    const TDeadline deadline = After(firstMove_ ? limits_.StartMs : limits_.MoveMs);
    firstMove_ = false;
    std::string line;
    TAnswerKind missed = TAnswerKind::Refused;
    for (;;) {
        const auto got = link_->ReadLine(line, deadline);
        if (got == TBotLink::TRead::Closed) {
            Lose("closed its output");
            break;
        }
        if (got == TBotLink::TRead::Timeout) {
            missed = TAnswerKind::Late;
            lastLate_ = true;
            ++owed_;
            Unanswered(asked);
            break;
        }
        Heard();
        if (owed_ > 0) {
            --owed_; // the late answer to an earlier move
            continue;
        }
        if (got == TBotLink::TRead::Line)
            if (const auto code = ParseMove(line)) {
                move = *code;
                return;
            }
        break;
    }
    CountBadTurn(missed);
}
