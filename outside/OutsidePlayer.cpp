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
    case TBotLink::TRead::Closed: Lose(); break;
    }
}

TOutsidePlayer::~TOutsidePlayer() { End(); }

void TOutsidePlayer::End()
{
    if (link_) link_->Close();
    gone_ = true;
}

void TOutsidePlayer::Lose()
{
    link_->Close();
    gone_ = true;
}

// A late answer is still a sign of life: only a silence as long as the hang limit, over
// however many moves, ends the program, so one hung program cannot cost the move limit on
// every remaining turn of the series.
void TOutsidePlayer::Unanswered(TDeadline asked)
{
    if (!silentSince_) silentSince_ = asked;
    if (std::chrono::steady_clock::now() - *silentSince_ < std::chrono::milliseconds(limits_.HangMs)) return;
    hung_ = true;
    Lose();
}

void TOutsidePlayer::Notify(const std::string& line)
{
    if (!gone_ && !link_->Send(line)) Lose();
}

void TOutsidePlayer::InitGame(std::int16_t n)
{
    firstMove_ = true;
    Notify(InitLine(n));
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
        if (got == TBotLink::TRead::Closed) return Lose();
        if (got == TBotLink::TRead::Timeout) return;
        Heard();
        if (owed_ > 0) --owed_;
    }
}

void TOutsidePlayer::MakeMove(TView view, std::int16_t& move)
{
    move = 0;
    lastLate_ = false;
    if (!gone_) DropWaitingLines();
    const TDeadline asked = std::chrono::steady_clock::now();
    Notify(ViewLine("move", view));
    if (gone_) {
        ++badTurns_;
        return;
    }
    const TDeadline deadline = After(firstMove_ ? limits_.StartMs : limits_.MoveMs);
    firstMove_ = false;
    std::string line;
    for (;;) {
        const auto got = link_->ReadLine(line, deadline);
        if (got == TBotLink::TRead::Closed) {
            Lose();
            break;
        }
        if (got == TBotLink::TRead::Timeout) {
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
    ++badTurns_;
}
