// Module variables, signal handlers and the wait for a track to be ready.
#include "sound/MusicState.h"
#include "sound/Sound.h"
#include "system/SysCalls.h"

#include <cerrno>
#include <cstring>
#include <sys/wait.h>
#include <vector>

extern "C" {
std::atomic<int> finished{0};
volatile sig_atomic_t signaled = 1;
int freq = 44100;
char* esd_host = nullptr;
}

volatile sig_atomic_t pendingFeeder = 0;

namespace {

// The most recent collected process ids; the handler is the only writer
// while the child-ended signal is not blocked.
constexpr int CollectedKept = 64;
volatile sig_atomic_t Collected[CollectedKept] = {};
volatile sig_atomic_t CollectedNext = 0;

} // namespace

void RememberCollected(int pid)
{
    const int slot = CollectedNext;
    Collected[slot] = pid;
    CollectedNext = (slot + 1) % CollectedKept;
}

void ForgetCollected(int pid)
{
    for (volatile sig_atomic_t& entry : Collected) {
        if (entry == pid) entry = 0;
    }
}

bool WasCollected(int pid)
{
    for (const volatile sig_atomic_t& entry : Collected) {
        if (pid > 0 && entry == pid) return true;
    }
    return false;
}

extern "C" void sighandle(int)
{
    signaled = 1;
}

extern "C" void sighandle_zombies(int)
{
    const int saved = errno;
    const pid_t pid = Sys.WaitPid(-1, nullptr, WNOHANG);
    if (pid > 0) RememberCollected(pid);
    // A feeder that ended before reporting ready never will: stop waiting.
    if (pid > 0 && pid == pendingFeeder) signaled = 1;
    finished.fetch_add(1);
    errno = saved;
}

extern "C" void MP3Init()
{
    Sys.Signal(SIGCHLD, sighandle_zombies);
}

extern "C" void MP3Host(const char* host)
{
    if (host == nullptr) return;
    const std::size_t length = std::strlen(host);
    // Kept for the life of the process; a replaced copy is not freed, as a
    // caller may still hold it, and stays listed here.
    static std::vector<char*>* const copies = new std::vector<char*>;
    char* copy = new char[length + 2];
    std::memcpy(copy, host, length + 1);
    copies->push_back(copy);
    esd_host = copy;
}

extern "C" void MP3Frequency(int rate)
{
    freq = rate;
}

extern "C" int MP3Finished()
{
    int seen = finished.load();
    while (seen > 0) {
        if (finished.compare_exchange_weak(seen, seen - 1)) return 1;
    }
    return 0;
}

extern "C" void WaitOnChild()
{
    for (int pass = 0; signaled == 0; ++pass) {
        if (pass == ReadyWaitPasses) {
            // The feeder never reported; later waits must not stall again.
            signaled = 1;
            break;
        }
        // The ready notification interrupts the sleep.
        timeval second{1, 0};
        Sys.Select(0, nullptr, nullptr, nullptr, &second);
    }
}
