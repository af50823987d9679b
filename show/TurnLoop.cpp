/*
 * Shows a game through the series runner's hooks: board, seat statuses and views at the start,
 * changes after each turn, a screenshot at the end.
 */
#include "show/TurnLoop.h"

#include "screen/Display.h"
#include "screen/GameScreen.h"
#include "show/Screenshots.h"

namespace {

void ShowViews(const TGameData& game)
{
    // Views start six apart: seat 1 at 1, seat 2 at 7.
    for (int i = 1; i <= ContestantSeats && i <= game.Count; ++i) ShowView(BuildView(game, i), (i - 1) * 6 + 1);
}

} // namespace

void TGamesOnScreen::GameStarted(TGameData& game, int g)
{
    ShowGameTitle(g);
    DrawBoard(game, false);
    for (int i = 1; i <= ContestantSeats; ++i) DrawStatus(game, i);
    ShowViews(game);
}

bool TGamesOnScreen::TurnPlayed(TGameData& game, int, int, const TTurnFlags& flags)
{
    DrawChanges(game);
    for (int i = 1; i <= ContestantSeats; ++i) UpdateStatus(game, i, !flags.Eaten[i]);
    ShowViews(game);
    // Keys come before the delay, so a changed delay already counts this turn.
    if (KeyPressed() && ApplyGameKey(ReadKey(), turnDelay_)) return false; // "Q": no delay, no more turns
    Delay(turnDelay_);
    return true;
}

void TGamesOnScreen::GameEnded(TGameData&, int g) { SaveShowScreenshot(GameScreenshotName(g)); }
