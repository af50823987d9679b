// The shell command of a looping track: the file name reaches the player as
// one argument whatever it holds, and what does not fit is refused.
#include "sound/LoopCommand.h"
#include "sound/Sound.h"
#include "system/SysCalls.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

const std::string Before = "while /usr/bin/mpg123 -s ";
const std::string After = " || { [ $? -lt 128 ] && sleep 1; }; do :; done";

// What the shell makes of the quoted file name in the command.
std::string ShellWord(const std::string& command)
{
    EXPECT_EQ(command.rfind(Before, 0), 0u) << command;
    EXPECT_EQ(command.substr(command.size() - After.size()), After) << command;
    const std::string word = command.substr(Before.size(), command.size() - Before.size() - After.size());
    std::FILE* shell = popen(("printf '[%s]' " + word).c_str(), "r");
    std::string out;
    char buffer[256];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, shell)) > 0) out.append(buffer, n);
    pclose(shell);
    return out;
}

int forks = 0;
pid_t CountedFork()
{
    ++forks;
    return -1;
}

} // namespace

TEST(LoopCommandTest, FileNameReachesThePlayerUnchanged)
{
    for (const std::string file : {"music/outro.mp3", "it's mine.mp3", "a b;c&d|e>f.mp3", "$(touch pwned)`id`$HOME.mp3",
                                   "\"quoted\" \\ back*slash?.mp3", "''.mp3"}) {
        char command[LoopCommandSize];
        ASSERT_TRUE(BuildLoopCommand(file.c_str(), command)) << file;
        EXPECT_EQ(ShellWord(command), "[" + file + "]");
    }
}

TEST(LoopCommandTest, CommandLongerThan127CharactersIsRefused)
{
    const std::size_t room = LoopCommandSize - 1 - Before.size() - After.size() - 2; // 2 quotes
    char command[LoopCommandSize];
    EXPECT_TRUE(BuildLoopCommand(std::string(room, 'x').c_str(), command));
    EXPECT_EQ(std::string(command).size(), 127u);
    EXPECT_FALSE(BuildLoopCommand(std::string(room + 1, 'x').c_str(), command));
    // Each quote takes four characters once quoted.
    EXPECT_FALSE(BuildLoopCommand(("'" + std::string(room - 3, 'x')).c_str(), command));
    EXPECT_TRUE(BuildLoopCommand(("'" + std::string(room - 4, 'x')).c_str(), command));
}

TEST(LoopCommandTest, LoopingTrackThatDoesNotFitStartsNothing)
{
    forks = 0;
    Sys.Fork = CountedFork;
    EXPECT_EQ(MP3PlayLoop(std::string(200, 'x').c_str(), 127, 127, 7), -1);
    EXPECT_EQ(forks, 0);
    EXPECT_EQ(signaled, 1) << "nothing to wait for";
    Sys = RealSysCalls;
}
