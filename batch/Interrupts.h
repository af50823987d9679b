#pragma once
// Ctrl-C and SIGTERM while a run of many series goes on: caught, so the program can end its
// workers (or cancel its cluster jobs) and still print what it has.
#include <csignal>

class TInterruptCatch {
public:
    // Catches SIGINT and SIGTERM from now on until destruction, which puts back the
    // handlers there were before: a program that has its own way out keeps it.
    TInterruptCatch();
    ~TInterruptCatch();
    TInterruptCatch(const TInterruptCatch&) = delete;
    TInterruptCatch& operator=(const TInterruptCatch&) = delete;

    // The signal caught since the last catch began, 0 if none.
    static int Signal();

private:
    struct sigaction int_ {}, term_ {};
};
