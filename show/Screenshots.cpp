/*
 * Saves screenshots into the folder named by the environment, if there is one.
 */
#include "show/Screenshots.h"

#include <cstdio>
#include <cstdlib>

#include "screen/Display.h"

void SaveShowScreenshot(const std::string& name)
{
    const char* folder = std::getenv("ARENA_SCREENSHOTS");
    // An empty variable counts as unset.
    if (folder == nullptr || *folder == '\0') return;
    std::string path = std::string(folder) + "/" + name;
    // A failed save is only reported; the show goes on.
    if (!SaveScreenshot(path)) std::fprintf(stderr, "arena: cannot save screenshot \"%s\"\n", path.c_str());
}

std::string GameScreenshotName(int game)
{
    char name[32];
    std::snprintf(name, sizeof name, "game-%02d.png", game);
    return name;
}
