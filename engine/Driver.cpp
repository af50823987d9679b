#include "engine/Driver.h"

#include <cstdio>
#include <string>

#include "engine/Keys.h"
#include "engine/Magic.h"
#include "engine/ResultLog.h"
#include "engine/Seed.h"
#include "engine/Show.h"
#include "engine/TurnLoop.h"
#include "player/Guard.h"
#include "player/Random.h"
#include "player/Types.h"
#include "screen/Picture.h"
#include "screen/Primitives.h"

namespace {

constexpr int GamesPerSeries = 74;

void WriteLine(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

} // namespace

int RunDriver(std::optional<std::uint64_t> seed)
{
    WriteLine("Turnex 2002 (1): Grimbolt");
    std::fflush(stdout);
    std::string magic; // never printed nor stored anywhere else
    if (!seed) {
        seed = SeedFromClock();
        std::fprintf(stderr, "arena: seed %llu (ARENA_SEED=%llu plays this series again)\n",
                     static_cast<unsigned long long>(*seed), static_cast<unsigned long long>(*seed));
    }
    SeedSeries(*seed);
    magic = MakeMagic();
    if (!SetMagic(magic)) Fatal("Somebody has changed my magic!");
    if (!Unlock(magic)) Fatal("Validate failed!");
    GameData->Count = 0;
    CommitPlayers(magic);

    WriteLine("Registered players:");
    for (int i = 1; i <= GameData->Count; ++i) WriteLine("  " + GameData->Player[i].Name.Str());
    std::fflush(stdout);

    SoundSetUp();
    StartGraphics();
    OpenLog(*GameData);
    std::int16_t turnDelay = DefaultTurnDelay;
    Intro();
    LoadResources();

    for (int g = 1; g <= GamesPerSeries; ++g) PlayGame(g, magic, turnDelay);
    WriteFinalResults(*GameData);

    Outro();
    CloseGraphics();
    return 0;
}
