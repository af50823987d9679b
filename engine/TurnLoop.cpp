#include "engine/TurnLoop.h"

#include "engine/Board.h"
#include "engine/Keys.h"
#include "engine/RedrawList.h"
#include "engine/ResultLog.h"
#include "engine/Rules.h"
#include "engine/Screenshots.h"
#include "player/Guard.h"
#include "player/Random.h"
#include "screen/Display.h"
#include "screen/GameScreen.h"

namespace {

void ShowViews(const TGameData& game)
{
    for (int i = 1; i <= ContestantSeats && i <= game.Count; ++i) ShowView(BuildView(game, i), (i - 1) * 6 + 1);
}

void StartGame(TGameData& game, int g, std::string_view magic)
{
    Lock(magic);
    for (int i = 1; i <= game.Count; ++i) {
        game.Player[i].Bot->InitGame(static_cast<std::int16_t>(i));
        StartGameSettings(game.Player[i]);
    }
    Unlock(magic);
    GenerateMaze(game);
    PlaceBeans(game, StartBeans);
    for (int i = 1; i <= game.Count; ++i) PlacePlayer(game, i, magic);

    ShowGameTitle(g);
    DrawBoard(game, false);
    for (int i = 1; i <= ContestantSeats; ++i) DrawStatus(game, i);
    ShowViews(game);
}

// Asks every seat for its move; every view shows the board as the last turn left it.
void AskForMoves(TGameData& game, TTurnFlags& flags, std::string_view magic)
{
    for (int i = 1; i <= game.Count; ++i) {
        TPlayerRec& p = game.Player[i];
        TView view = BuildView(game, i);
        std::int16_t answer = 0;
        if (p.Lives > 0) {
            Lock(magic);
            p.Bot->MakeMove(view, answer);
            Unlock(magic);
        }
        p.Move = p.Confused > 0 ? static_cast<std::int16_t>(Random(9)) : answer;
        p.Facing = FacingOf(p.Move);
    }
    for (int i = 1; i <= MaxSeats; ++i) flags.Reset(i);
}

} // namespace

void PlayGame(int g, std::string_view magic, std::int16_t& turnDelay)
{
    TGameData& game = *GameData; // the engine's own copy of the pointer for the whole game
    StartGame(game, g, magic);

    for (int turn = 1; turn <= TurnsPerGame; ++turn) {
        Redraw.Clear(); // also drops the entries of the game's first bean placement
        StartTurn(game);
        TTurnFlags flags{};
        AskForMoves(game, flags, magic);
        int eaten = ResolveTurn(game, flags, magic);
        PlaceBeans(game, eaten);

        DrawChanges(game);
        for (int i = 1; i <= ContestantSeats; ++i) UpdateStatus(game, i, !flags.Eaten[i]);
        ShowViews(game);

        if (KeyPressed() && ApplyGameKey(ReadKey(), turnDelay)) break; // "Q": no delay, no more turns
        Delay(turnDelay);
    }

    SaveShowScreenshot(GameScreenshotName(g));
    WriteGameEntry(game, g);
}
