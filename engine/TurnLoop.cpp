/*
 * Plays a game on screen: each turn is resolved first, then its changes, panels and views are
 * drawn, then a key is taken and the delay waited out.
 */
#include "engine/TurnLoop.h"

#include "engine/Game.h"
#include "engine/Keys.h"
#include "engine/ResultLog.h"
#include "engine/Screenshots.h"
#include "player/Guard.h"
#include "screen/Display.h"
#include "screen/GameScreen.h"

namespace {

void ShowViews(const TGameData& game)
{
    // The second argument steps by six: 1 for seat 1, 7 for seat 2, 13 for seat 3.
    for (int i = 1; i <= ContestantSeats && i <= game.Count; ++i) ShowView(BuildView(game, i), (i - 1) * 6 + 1);
}

} // namespace

void ShowGameStart(TGameData& game, int g)
{
    ShowGameTitle(g);
    DrawBoard(game, false);
    for (int i = 1; i <= ContestantSeats; ++i) DrawStatus(game, i);
    ShowViews(game);
}

bool ShowTurn(TGameData& game, const TTurnFlags& flags, std::int16_t& turnDelay)
{
    DrawChanges(game);
    for (int i = 1; i <= ContestantSeats; ++i) UpdateStatus(game, i, !flags.Eaten[i]);
    ShowViews(game);
    // KeyPressed comes first, so a turn without a key goes straight on to the delay.
    if (KeyPressed() && ApplyGameKey(ReadKey(), turnDelay)) return false; // "Q": no delay, no more turns
    Delay(turnDelay);
    return true;
}

void PlayGame(int g, std::string_view magic, std::int16_t& turnDelay)
{
    TGameData& game = *GameData; // the engine's own copy of the pointer for the whole game
    PrepareGame(game, magic);
    ShowGameStart(game, g);
    for (int turn = 1; turn <= TurnsPerGame; ++turn) {
        TTurnFlags flags{};
        PlayTurn(game, flags, magic);
        // Ending the game early still leads to the screenshot and the log entry below.
        if (!ShowTurn(game, flags, turnDelay)) break;
    }
    SaveShowScreenshot(GameScreenshotName(g));
    WriteGameEntry(game, g);
}
