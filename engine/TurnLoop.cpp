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
    for (int i = 1; i <= ContestantSeats && i <= game.Count; ++i) ShowView(BuildView(game, i), (i - 1) * 6 + 1);
}

void StartGame(TGameData& game, int g, std::string_view magic)
{
    PrepareGame(game, magic);
    ShowGameTitle(g);
    DrawBoard(game, false);
    for (int i = 1; i <= ContestantSeats; ++i) DrawStatus(game, i);
    ShowViews(game);
}

} // namespace

void PlayGame(int g, std::string_view magic, std::int16_t& turnDelay)
{
    TGameData& game = *GameData; // the engine's own copy of the pointer for the whole game
    StartGame(game, g, magic);

    for (int turn = 1; turn <= TurnsPerGame; ++turn) {
        TTurnFlags flags{};
        PlayTurn(game, flags, magic);

        DrawChanges(game);
        for (int i = 1; i <= ContestantSeats; ++i) UpdateStatus(game, i, !flags.Eaten[i]);
        ShowViews(game);

        if (KeyPressed() && ApplyGameKey(ReadKey(), turnDelay)) break; // "Q": no delay, no more turns
        Delay(turnDelay);
    }

    SaveShowScreenshot(GameScreenshotName(g));
    WriteGameEntry(game, g);
}
