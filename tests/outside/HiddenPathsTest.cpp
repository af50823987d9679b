// What a sandbox shows again of its hidden /tmp: the folders of the files a command names,
// never /tmp itself, nothing that does not exist, nothing a ".." leads out of /tmp.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "outside/HiddenPaths.h"

namespace fs = std::filesystem;

TEST(HiddenPaths, NamedFilesBringTheirFoldersButNeverTmpItself)
{
    // The real /tmp, whatever TMPDIR says: it is /tmp that the sandbox hides.
    const std::string bot = "/tmp/arena-hidden-test-" + std::to_string(getpid());
    const std::string loose = bot + "-loose";
    fs::create_directories(bot + "/data");
    std::ofstream(bot + "/bot.py") << "print()\n";
    std::ofstream(bot + "/data/m.bin") << "m";
    std::ofstream(loose) << "x";
    const struct {
        std::string Command, SeatInit;
        std::vector<std::string> Shown;
    } cases[] = {
        {"python3 " + bot + "/bot.py", "", {bot}},
        {"cd /x && exec " + bot + "/bot.py --model=" + bot + "/data/m.bin", "", {bot}},
        {bot + "/data/m.bin", "", {bot + "/data"}},
        {"exec " + loose + " 2>/dev/null", "", {loose}},
        {"/tmp /run " + bot + "/missing /home/nobody/bot", "", {}},
        {"/tmp/../etc/passwd /tmp/./" + bot.substr(5) + "/../../etc", "", {}},
        {"/usr/bin/python3 bot.py", bot + "/data/m.bin", {bot + "/data/m.bin"}},
    };
    for (const auto& c : cases) EXPECT_EQ(HiddenPathsNamed(c.Command, c.SeatInit), c.Shown) << c.Command;
    fs::remove_all(bot);
    fs::remove(loose);
}
