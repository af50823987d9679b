/*
 * Gives the calling thread a static 64 KiB signal stack, unless it already has one enabled.
 */
#include "system/AlternateStack.h"

#include <csignal>

void UseAlternateStack()
{
    static char stack[64 * 1024];
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
    stack_t alternate{};
    alternate.ss_sp = stack;
    alternate.ss_size = sizeof stack;
    sigaltstack(&alternate, nullptr);
}
