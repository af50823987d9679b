// What a sandbox shows of the machine besides the system's files: the folders of the files
// a command names, never a top-level or home folder, nor one holding the seat's folder or
// arena's working folder (a file there is shown alone), nothing that does not exist,
// nothing of /etc or /proc however a ".." leads there.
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
        {"/tmp /run /srv /root " + bot + "/missing /home/nobody/bot", "", {}},
        {"/tmp/../etc/passwd /tmp/./" + bot.substr(5) + "/../../etc /proc/1/environ /usr/bin/python3", "", {}},
        {"/usr/bin/python3 bot.py", bot + "/data/m.bin", {bot + "/data/m.bin"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HiddenPathsNamed(c.Command, c.SeatInit, "/tmp/arena-hidden-seat/1"), c.Shown) << c.Command;
    // With the seat's folder in bot/data, neither folder is shown whole.
    EXPECT_EQ(HiddenPathsNamed(bot + "/data/m.bin " + bot + "/data/seat/x", "", bot + "/data/seat"),
              std::vector<std::string>{bot + "/data/m.bin"});
    // A program beside the log, in arena's working folder, is shown alone.
    const fs::path working = fs::current_path();
    fs::current_path(bot);
    EXPECT_EQ(HiddenPathsNamed("python3 " + bot + "/bot.py", ""), std::vector<std::string>{bot + "/bot.py"});
    fs::current_path(working);
    fs::remove_all(bot);
    fs::remove(loose);
}
