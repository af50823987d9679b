#pragma once
// The exit statuses of every program of the project, named by what they tell the shell or
// the script that started the program.

// Everything went as asked.
constexpr int ExitDone = 0;
// The program ran, and a part of its work failed (a series, a file it writes).
constexpr int ExitFailed = 1;
// Refused before any work: an unknown argument, a malformed setting, a file that cannot be
// read or written, an input that is not what it must be.
constexpr int ExitRefused = 2;
// Ended by a signal it caught and answered in order (Ctrl-C: 130), as the shell reports it.
constexpr int ExitBySignal(int signal) { return 128 + signal; }
