#pragma once
// A compiled bot that fails its worker: a crash signal in its code, an exception out of it,
// or a call that never returns. The worker's last report line is then a fault line of that
// seat ("fault 2 0 0 1 12 341 crashed with SIGSEGV (Segmentation fault)"), written by a
// signal handler or the watchdog, so the series is named by seat, game and turn.

// A call into a bot that has not returned after this many seconds is ended as hung
// (ARENA_MOVE_SECONDS, 0: never). Generous: a worker shares its core with others.
constexpr int WorkerMoveSeconds = 60;

// In the worker, before its series: fault lines go to the report pipe fd.
void ReportBotFaultsOn(int fd);
