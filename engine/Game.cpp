/*
 * Sets up a game and plays its turns. PrepareGame initialises the bots and then builds the board;
 * PlayTurn asks each living seat for a move, and ResolveTurn applies the moves together
 * afterwards. Calls into a bot are bracketed by the lock and by PlayPoint, which names the seat
 * being called.
 */
#include "engine/Game.h"

#include "engine/Board.h"
#include "engine/PlayPoint.h"
#include "engine/RedrawList.h"
#include "player/Guard.h"
#include "player/Random.h"
#include "player/View.h"

namespace {

// Only seats that can miss an answer tell what kind the last one was.
TAnswerKind AnswerKindOf(const TDefaultPlayer& bot)
{
    // The pointer form of dynamic_cast yields null for other bots, which then count as having
    // answered.
    const auto* teller = dynamic_cast<const TAnswerTeller*>(&bot);
    return teller ? teller->LastAnswerKind() : TAnswerKind::Answer;
}

} // namespace

void PrepareGame(TGameData& game, std::string_view magic)
{
    LockOrStop(magic);
    for (int i = 1; i <= game.Count; ++i) {
        PlayPoint.Enter(i);
        game.Player[i].Bot->InitGame(static_cast<std::int16_t>(i));
        PlayPoint.Leave();
        StartGameSettings(game.Player[i]);
    }
    UnlockOrStop(magic);
    GenerateMaze(game);
    PlaceBeans(game, StartBeans);
    // Players come last because PlacePlayer needs the maze's reachable marks and avoids cells with
    // beans.
    for (int i = 1; i <= game.Count; ++i) PlacePlayer(game, i, magic);
}

void PlayTurn(TGameData& game, TTurnFlags& flags, std::string_view magic)
{
    Redraw.Clear(); // also drops the entries of the game's first bean placement
    StartTurn(game);
    for (int i = 1; i <= MaxSeats; ++i) flags.Reset(i);
    for (int i = 1; i <= game.Count; ++i) {
        TPlayerRec& p = game.Player[i];
        TView view = BuildView(game, i);
        // Stays 0 for a seat without lives, which is not asked.
        std::int16_t answer = 0;
        if (p.Lives > 0) {
            LockOrStop(magic);
            PlayPoint.Enter(i);
            p.Bot->MakeMove(view, answer);
            PlayPoint.Leave();
            UnlockOrStop(magic);
            flags.Asked[i] = true;
            flags.Answer[i] = answer;
            flags.Kind[i] = AnswerKindOf(*p.Bot);
        }
        // Confusion replaces only the move carried out; flags.Answer keeps what the bot said.
        p.Move = p.Confused > 0 ? static_cast<std::int16_t>(Random(9)) : answer;
        p.Facing = FacingOf(p.Move);
    }
    int eaten = ResolveTurn(game, flags, magic);
    // Replaces as many beans as were eaten.
    PlaceBeans(game, eaten);
}
