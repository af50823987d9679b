// arena-eval with two quick bots in place of the real ones, for tests of the program
// around the games: crashing workers, interruption, the terminal. Seats 1 and 2 walk at
// random; the seeds named in EVAL_TEST_CRASH_SEEDS (comma-separated) make seat 1
// dereference null in game 2.
#include <csignal>
#include <cstdlib>
#include <string>

#include "eval/EvalMain.h"
#include "player/Guard.h"
#include "player/Player.h"
#include "player/Types.h"

namespace {

bool CrashArmed = false;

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
        if (n == 1 && CrashArmed && ++games_ == 2) DereferenceNull();
    }
    void MakeMove(TView, std::int16_t& move) override { move = static_cast<std::int16_t>(1 + Random(4)); }

private:
    int games_ = 0;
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
}

} // namespace

int main(int argc, char** argv) { return EvalMain(argc, argv, TEvalHooks{InitTestModules, SetUpTestSeats}); }
