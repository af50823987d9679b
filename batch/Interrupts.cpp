/*
 * Keeps the latest SIGINT or SIGTERM in one process-wide flag while a TInterruptCatch lives; the
 * handler only stores the number, and callers ask for it through Signal.
 */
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
    sigaction(SIGINT, &sa, &int_);
    sigaction(SIGTERM, &sa, &term_);
}

TInterruptCatch::~TInterruptCatch()
{
    sigaction(SIGINT, &int_, nullptr);
    sigaction(SIGTERM, &term_, nullptr);
}

int TInterruptCatch::Signal() { return Caught; }
