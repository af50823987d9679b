// Starting a music track: the caller forks the feeder process and returns
// its process id as the music handle.
#include "sound/Feeder.h"
#include "sound/LoopCommand.h"
#include "sound/MusicState.h"
#include "sound/Sound.h"
#include "system/SysCalls.h"

#include <unistd.h>

namespace {

int StartTrack(const char* file, int left, int right, int silenceBlocks, bool loop)
{
    if (file == nullptr) return -1;
    char command[LoopCommandSize];
    if (loop && !BuildLoopCommand(file, command)) return -1;
    // Everything the feeder needs is ready before the fork.
    const TFeederArgs args{file, loop ? command : nullptr, Sys.GetPid(), left, right, silenceBlocks, freq, esd_host};
    char numbers[5][16];
    char* argv[FeederArgCount + 1];
    FeederCommandLine(FeederProgram(), args, numbers, argv);

    signaled = 0;
    Sys.Signal(SIGTERM, sighandle);
    // A feeder that ends at once must find itself awaited and not yet
    // collected: the child-ended handler waits until both are noted.
    Sys.BlockSignal(SIGCHLD, true);
    const pid_t pid = Sys.Fork();
    if (pid == 0) {
        Sys.BlockSignal(SIGCHLD, false);
        Sys.Execv(argv[0], argv);
        _exit(127); // the caller's wait ends with this process
    }
    if (pid > 0) {
        ForgetCollected(pid);
        pendingFeeder = pid;
    } else {
        signaled = 1; // no feeder will ever report ready
    }
    Sys.BlockSignal(SIGCHLD, false);
    return pid < 0 ? -1 : pid;
}

} // namespace

extern "C" int MP3Play(const char* file, int left, int right, int silenceBlocks)
{
    return StartTrack(file, left, right, silenceBlocks, false);
}

extern "C" int MP3PlayLoop(const char* file, int left, int right, int silenceBlocks)
{
    return StartTrack(file, left, right, silenceBlocks, true);
}
