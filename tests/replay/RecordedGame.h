#pragma once
// A short game played with the engine's own turn on an open field and recorded through the
// recorder's hooks, as a series would: four contestants standing still, each answering as
// its bot says.
#include <string>
#include <vector>

#include "engine/Game.h"
#include "replay/Recorder.h"
#include "tests/engine/EngineFixture.h"

// A seat that may miss its answers and tells why, as a seat played by a program does.
class TTellingBot : public TDefaultPlayer, public TAnswerTeller {
public:
    std::vector<TAnswerKind> Kinds; // turn by turn; past the end, answers
    void MakeMove(TView, std::int16_t& move) override
    {
        move = MoveStay;
        last_ = turn_ < Kinds.size() ? Kinds[turn_] : TAnswerKind::Answer;
        ++turn_;
    }
    TAnswerKind LastAnswerKind() const override { return last_; }

private:
    std::size_t turn_ = 0;
    TAnswerKind last_ = TAnswerKind::Answer;
};

struct TRecordedGame {
    TDefaultPlayer Plain; // a compiled bot: always answers
    TTellingBot Telling[ContestantSeats + 1];

    // Seats 1..4 on the open field; seat 1 plain, the others telling.
    TGameData& Start()
    {
        TGameData& game = OpenField();
        game.Count = ContestantSeats;
        for (int i = 1; i <= ContestantSeats; ++i) {
            TPlayerRec& p = game.Player[i];
            p.Bot = i == 1 ? &Plain : static_cast<TDefaultPlayer*>(&Telling[i]);
            p.Name = std::string_view(i == 1 ? "Plain" : "Teller");
            p.X = static_cast<std::int16_t>(4 * i);
            p.Y = 10;
            p.Lives = StartLives;
            game.Board(p.X, p.Y) |= SeatMark(i);
        }
        return game;
    }

    // Game `number` with `turns` turns; unless `ends`, it stops as a crash would, mid-game.
    static void Play(TGameData& game, TReplayRecorder& recorder, int number, int turns, bool ends)
    {
        recorder.GameStarted(game, number);
        for (int t = 1; t <= turns; ++t) {
            TTurnFlags flags{};
            PlayTurn(game, flags, FixtureMagic);
            recorder.TurnPlayed(game, number, t, flags);
        }
        if (ends) recorder.GameEnded(game, number);
    }
};
