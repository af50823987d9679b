#include "screen/ResultsScreen.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "player/Guard.h"
#include "screen/Display.h"
#include "screen/Font.h"
#include "screen/Picture.h"
#include "screen/Primitives.h"
#include "screen/ShownName.h"

namespace {
constexpr int RevealPauses[4] = {9200, 3000, 2000, 2000};
constexpr int FinalPause = 30000;
// Names end at the middle of the screen; this keeps them clear of its left edge.
constexpr int NameWidthLimit = 300;

void SaveResultsScreenshot()
{
    const char* folder = std::getenv("ARENA_SCREENSHOTS");
    if (!folder || !*folder) return;
    std::string path = std::string(folder) + "/results.png";
    if (!SaveScreenshot(path)) std::fprintf(stderr, "arena: cannot write %s\n", path.c_str());
}
} // namespace

std::array<int, 4> RankSeats(const TGameData& game)
{
    std::array<int, 4> order{1, 2, 3, 4};
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (game.Player[order[i]].Points > game.Player[order[j]].Points) std::swap(order[i], order[j]);
    return order;
}

void ShowResults()
{
    // Without the state block (locked or still sealed) the table shows empty seats.
    static const TGameData NoGame{};
    const TGameData& game = (GameData != nullptr && !GuardSealed()) ? *GameData : NoGame;

    WipeToColour(0);
    WipeInPicture(ResultsPicture, 200, 50);
    // The seats' text colours go where their figure colours were during the games.
    for (int seat = 1; seat <= 4; ++seat)
        LoadPicture(std::string("pcx/text_") + SeatColourNames[seat] + ".pcx", 5, 16 + 5 * seat, TextColours, -1, true);

    const std::array<int, 4> order = RankSeats(game);
    for (int i = 1; i <= 4; ++i) {
        Pause(RevealPauses[i - 1]);
        const int seat = order[i - 1];
        const TPlayerRec& p = game.Player[seat];
        const int y = 420 - 70 * i;
        BeginBatch();
        const std::string name = ShownName(p.Name.View(), NameWidthLimit, Font);
        DrawTextIn(320 - TextWidth(name, Font), y, name, Font, 16 + 5 * seat, true);
        DrawTextIn(420, y, std::to_string(p.Points), Font, 16 + 5 * seat, true);
        FlushBatch();
    }
    SaveResultsScreenshot();
    Pause(FinalPause);
    WipeToColour(0);
}
