// A feeder program for tests: before it runs as usual, one of its system
// calls is made to fail, as named by ARENA_SOUND_FAULT ("pipe" or "fork").
#include "sound/Feeder.h"
#include "sound/SysCalls.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

int FailingPipe(int[2])
{
    errno = EMFILE;
    return -1;
}

pid_t FailingFork()
{
    errno = EAGAIN;
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    const char* fault = std::getenv("ARENA_SOUND_FAULT");
    const std::string name = fault != nullptr ? fault : "";
    if (name == "pipe") Sys.Pipe = FailingPipe;
    if (name == "fork") Sys.Fork = FailingFork;
    return FeederMain(argc, argv);
}
