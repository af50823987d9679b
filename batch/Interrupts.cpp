#include "batch/Interrupts.h"

namespace {

volatile std::sig_atomic_t Caught = 0;

void OnInterrupt(int signal) { Caught = signal; }

} // namespace

TInterruptCatch::TInterruptCatch()
{
    Caught = 0;
    struct sigaction sa {};
    sa.sa_handler = OnInterrupt;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

TInterruptCatch::~TInterruptCatch()
{
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

int TInterruptCatch::Signal() { return Caught; }
