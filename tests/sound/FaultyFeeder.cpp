// A feeder program for tests: before it runs as usual, one of its system
// calls is made to fail, as named by ARENA_SOUND_FAULT: "pipe" or "fork";
// or "linger": once asked to stop, each close takes half a second, which
// keeps a stopped track's stream on the server long enough to be seen.
#include "sound/Feeder.h"
#include "sound/Sound.h"
#include "system/SysCalls.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <time.h>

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

int LingeringClose(int fd)
{
    if (signaled != 0) {
        timespec half{0, 500000000};
        nanosleep(&half, nullptr);
    }
    return RealSysCalls.Close(fd);
}

} // namespace

int main(int argc, char** argv)
{
    const char* fault = std::getenv("ARENA_SOUND_FAULT");
    const std::string name = fault != nullptr ? fault : "";
    if (name == "pipe") Sys.Pipe = FailingPipe;
    if (name == "fork") Sys.Fork = FailingFork;
    if (name == "linger") Sys.Close = LingeringClose;
    return FeederMain(argc, argv);
}
