#include "sound/Feeder.h"
#include "sound/MusicState.h"
#include "sound/Sound.h"
#include "sound/SoundServer.h"
#include "system/SysCalls.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* const Player = "/usr/bin/mpg123";

// How long a stopped decoder gets to end before it is killed, in 50 ms steps.
constexpr int DecoderGraceSteps = 20;

[[noreturn]] void EndProcess()
{
    // Replaced rather than exited, so no exit-time clean-up runs here;
    // /bin/true exits at once.
    Sys.Execl("/bin/true", "/bin/true", nullptr, nullptr);
    _exit(0);
}

[[noreturn]] void RunDecoder(const int fds[2], pid_t feeder, const char* file, const char* loopCommand)
{
    // The decoder goes with its feeder, however that ends; a looping shell's
    // player then ends at its next write into the pipe nobody reads.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != feeder) _exit(0);
    Sys.Signal(SIGTERM, SIG_DFL);
    Sys.Signal(SIGPIPE, SIG_DFL);
    // Its own process group: a stop reaches a looping shell and its player alike.
    Sys.SetProcessGroup(0, 0);
    Sys.Close(fds[0]);
    Sys.Dup2(fds[1], 1);
    Sys.Close(fds[1]);
    // Nothing of the terminal: a player in a background process group that
    // sets up terminal keys is stopped before it plays a note.
    const int null = Sys.Open("/dev/null", O_RDONLY);
    if (null >= 0) {
        Sys.Dup2(null, 0);
        Sys.Dup2(null, 2);
        if (null > 2) Sys.Close(null);
    }
    if (loopCommand != nullptr) Sys.Execl("/bin/sh", "sh", "-c", loopCommand);
    else Sys.Execl(Player, Player, "-s", file);
    _exit(127);
}

void Pause50Ms()
{
    timeval step{0, 50000};
    Sys.Select(0, nullptr, nullptr, nullptr, &step);
}

// Ends the decoder's process group and collects every process of it that
// comes back to the feeder, so no player is left behind.
void StopDecoder(pid_t decoder)
{
    Sys.Kill(-decoder, SIGTERM);
    for (int step = 0; step < DecoderGraceSteps; ++step) {
        const pid_t pid = Sys.WaitPid(-1, nullptr, WNOHANG);
        if (pid < 0) return; // no child left
        if (pid == 0) Pause50Ms();
    }
    Sys.Kill(-decoder, SIGKILL);
    while (Sys.WaitPid(-1, nullptr, 0) > 0) {
    }
}

// Copies what is still in the pipe once the decoder has ended: everything
// it wrote before it ended is there. Stops early on a stop request.
void CopyRest(int fd, TServerStream* stream, unsigned char (&buffer)[MusicBlockBytes])
{
    while (signaled == 0) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        timeval none{0, 0};
        if (Sys.Select(fd + 1, &readable, nullptr, nullptr, &none) <= 0) return;
        const ssize_t n = Sys.Read(fd, buffer, sizeof buffer);
        if (n <= 0) return;
        ServerStreamWrite(stream, buffer, static_cast<std::size_t>(n));
    }
}

} // namespace

void RunFeeder(const TFeederArgs& args)
{
    // The stop request: set by the termination signal from the caller.
    signaled = 0;
    Sys.Signal(SIGTERM, sighandle);
    // A caller that goes away stops its music as if it asked to.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != args.Caller) signaled = 1;
    freq = args.Rate;
    if (args.Host != nullptr) MP3Host(args.Host);

    const pid_t self = Sys.GetPid();
    char name[32];
    std::snprintf(name, sizeof name, "MP3[%d]", static_cast<int>(self));
    // No stream (no server): the audio goes nowhere, the track still runs.
    // The stream starts at the volume it was given.
    TServerStream* stream = ServerPlayStream(MusicFormat, freq, esd_host, name, args.Left, args.Right);
    ServerStreamStopWhen(stream, &signaled);

    int fds[2];
    if (Sys.Pipe(fds) < 0) {
        std::fprintf(stderr, "Can't create pipe! Errno=%d\n", errno);
        ServerStreamClose(stream, false);
        EndProcess();
    }
    // Players orphaned by a looping shell come back to the feeder to be collected.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    const pid_t decoder = Sys.Fork();
    if (decoder == 0) RunDecoder(fds, self, args.File, args.LoopCommand);
    if (decoder > 0) Sys.SetProcessGroup(decoder, decoder);
    Sys.Close(fds[1]);

    // The feeder collects its decoder itself.
    Sys.Signal(SIGCHLD, SIG_DFL);
    Sys.Kill(args.Caller, SIGTERM); // ready

    static const unsigned char Silence[MusicBlockBytes] = {};
    for (int i = 0; i < args.SilenceBlocks; ++i) ServerStreamWrite(stream, Silence, sizeof Silence);

    bool stopped = false;
    unsigned char buffer[MusicBlockBytes];
    for (;;) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fds[0], &readable);
        timeval second{1, 0};
        const int ready = Sys.Select(fds[0] + 1, &readable, nullptr, nullptr, &second);
        // The decoder has ended, or there is no child at all: the track ends
        // with the last audio in the pipe.
        if (signaled == 0 && Sys.WaitPid(-1, nullptr, WNOHANG) != 0) {
            CopyRest(fds[0], stream, buffer);
            if (signaled == 0) break;
        }
        if (signaled != 0) {
            if (decoder > 0) StopDecoder(decoder);
            MP3VolumeNow(self, 0, 0);
            stopped = true;
            break;
        }
        if (ready > 0 && FD_ISSET(fds[0], &readable)) {
            const ssize_t n = Sys.Read(fds[0], buffer, sizeof buffer);
            if (n > 0) ServerStreamWrite(stream, buffer, static_cast<std::size_t>(n));
        }
    }
    Sys.Close(fds[0]);
    // A track that ended by itself plays out what the server still buffers.
    ServerStreamClose(stream, !stopped);
    EndProcess();
}
