#include "engine/Driver.h"

#include <cstdio>
#include <string>

#include "engine/Magic.h"
#include "player/Guard.h"
#include "player/Random.h"
#include "player/Types.h"

int RunDriver()
{
    std::puts("Turnex 2002 (1): Grimbolt");
    std::string magic;
    RandomizeFromClock();
    magic = MakeMagic();
    if (!SetMagic(magic)) Fatal("Somebody has changed my magic!");
    if (!Unlock(magic)) Fatal("Validate failed!");
    GameData->Count = 0;
    CommitPlayers(magic);
    std::puts("Registered players:");
    for (int i = 1; i <= GameData->Count; ++i) std::printf("  %s\n", GameData->Player[i].Name.Str().c_str());
    std::fflush(stdout);
    return 0;
}
