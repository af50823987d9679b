// arena-eval with two quick bots in place of the real ones, for tests of the program
// around the games: crashing workers, interruption, the terminal. Seats 1 and 2 walk at
// random; the seeds named in EVAL_TEST_CRASH_SEEDS (comma-separated) make seat 1
// dereference null in game 2. EVAL_TEST_FAULT="KIND GAME TURN" makes seat 1 fail in its move
// of that turn, KIND being "segv" (the signal), "throw" or "hang" (a move that never returns).
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>

#include "eval/EvalMain.h"
#include "player/Guard.h"
#include "player/Player.h"
#include "player/Types.h"

namespace {

bool CrashArmed = false;

struct TFaultPlan {
    std::string Kind; // empty: none
    int Game = 0;
    int Turn = 0;
} Fault;

// Volatile, so that the endless move is kept as written.
volatile bool Forever = true;

void Fail(const std::string& kind)
{
    if (kind == "segv") std::raise(SIGSEGV);
    if (kind == "throw") throw std::runtime_error("the walker tripped");
    if (kind == "hang")
        while (Forever) {}
}

// A bot's null dereference. In a sanitizer build the sanitizers would catch it first and
// end the worker with their own exit status; this one dies by the signal in every build.
__attribute__((no_sanitize("address", "undefined"))) void DereferenceNull()
{
    std::signal(SIGSEGV, SIG_DFL);
    volatile int* nowhere = nullptr;
    *nowhere = 1;
}

class TWalker : public TDefaultPlayer {
public:
    explicit TWalker(const char* name) { Name = name; }
    void InitGame(std::int16_t n) override
    {
        seat_ = n;
        turn_ = 0;
        ++games_;
        if (n == 1 && CrashArmed && games_ == 2) DereferenceNull();
    }
    void MakeMove(TView, std::int16_t& move) override
    {
        ++turn_;
        if (seat_ == 1 && games_ == Fault.Game && turn_ == Fault.Turn) Fail(Fault.Kind);
        move = static_cast<std::int16_t>(1 + Random(4));
    }

private:
    int games_ = 0;
    int seat_ = 0;
    int turn_ = 0; // asked this game: every turn while it has lives
};

void InitTestModules()
{
    InitGuard();
    InitTypes();
    RegisterPlayer(new TWalker("Walker A"));
    RegisterPlayer(new TWalker("Walker B"));
}

void SetUpTestSeats(const TEvalOptions&, std::uint64_t seed)
{
    const char* seeds = std::getenv("EVAL_TEST_CRASH_SEEDS");
    const std::string list = "," + std::string(seeds != nullptr ? seeds : "") + ",";
    CrashArmed = list.find("," + std::to_string(seed) + ",") != std::string::npos;
    if (const char* fault = std::getenv("EVAL_TEST_FAULT")) std::istringstream(fault) >> Fault.Kind >> Fault.Game >> Fault.Turn;
}

} // namespace

int main(int argc, char** argv) { return EvalMain(argc, argv, TEvalHooks{InitTestModules, SetUpTestSeats}); }
