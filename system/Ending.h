#pragma once
// How a process ended, in the one set of words every program reports it with:
// "exit status 1", "SIGSEGV (Segmentation fault)".
#include <string>

// "SIGSEGV (Segmentation fault)" for a signal number.
std::string SignalText(int signal);

// A status from waitpid. Exit statuses a shell gives meaning to say so: "exit status 127
// (command not found)", "exit status 126 (command not executable)", and 128 + N, which a
// sandbox or shell reports for a program killed by signal N: "SIGKILL (Killed), exit status 137".
std::string WaitStatusText(int status);

// A process's end as a shell's exit status gives it (N, or 128 + N for signal N), in the
// words a failed series is reported with: "exit status N" or SignalText(N).
std::string FailureOfShellStatus(int status);
// The other way; 1 for words that name neither.
int ShellStatusOfFailure(const std::string& failure);
