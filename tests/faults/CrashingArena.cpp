// arena with a single seat whose bot crashes on its first move, the way ARENA_CRASH names:
// "segv" (a write through a null pointer), "stack" (endless recursion), "bus" (a read past
// the end of a mapped file), "fpe" (an integer division by zero), "abort". "throw" throws out
// of the move, "hang" never returns from it. The rest of the program is the real one,
// ARENA_REPLAY included.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/HookList.h"
#include "player/Guard.h"
#include "player/Player.h"
#include "player/Types.h"
#include "replay/Recorder.h"
#include "show/Driver.h"

namespace {

// Volatile, so that the compiler keeps each faulting access as written.
volatile int Zero = 0;
volatile int One = 1;
volatile int Depth = 0;

int Deeper(int n)
{
    volatile char frame[4096];
    frame[0] = static_cast<char>(n);
    if (n == -1) return 0; // never: keeps the recursion from being folded away
    Depth = n;
    return Deeper(n + 1) + frame[0];
}

void Crash(const std::string& how)
{
    if (how == "segv") {
        volatile int* volatile nowhere = nullptr;
        *nowhere = 1;
    } else if (how == "stack") {
        Deeper(0);
    } else if (how == "bus") {
        std::FILE* empty = std::tmpfile();
        void* page = mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fileno(empty), 0);
        if (page != MAP_FAILED) Zero = *static_cast<volatile char*>(page);
    } else if (how == "fpe") {
        Zero = One / Zero;
    } else if (how == "abort") {
        std::abort();
    } else if (how == "throw") {
        throw std::runtime_error("the crasher tripped");
    } else if (how == "hang") {
        while (One != 0) {}
    }
}

class TCrashingPlayer : public TDefaultPlayer {
public:
    TCrashingPlayer() { Name = "Crasher"; }
    void MakeMove(TView, std::int16_t& move) override
    {
        const char* how = std::getenv("ARENA_CRASH");
        Crash(how != nullptr ? how : "");
        move = 0;
    }
};

} // namespace

int main()
{
    InitGuard();
    InitTypes();
    RegisterPlayer(new TCrashingPlayer());
    // ARENA_REPLAY records the series as arena does.
    std::unique_ptr<TReplayRecorder> recorder;
    THookList hooks;
    if (const char* path = std::getenv("ARENA_REPLAY"); path && *path) {
        recorder = std::make_unique<TReplayRecorder>(path);
        hooks.Add(*recorder);
    }
    return RunDriver(std::nullopt, &hooks);
}
