/*
 * Puts wait statuses and shell exit statuses into words and turns those words back into a status,
 * with SignalText as the one spelling of signals for both directions.
 */
#include "system/Ending.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>

std::string SignalText(int signal)
{
    const char* abbrev = sigabbrev_np(signal);
    const char* text = strsignal(signal);
    return std::string(abbrev ? "SIG" + std::string(abbrev) : "signal " + std::to_string(signal)) +
           (text ? " (" + std::string(text) + ")" : "");
}

std::string WaitStatusText(int status)
{
    if (WIFSIGNALED(status)) return SignalText(WTERMSIG(status));
    if (!WIFEXITED(status)) return "ended";
    const int code = WEXITSTATUS(status);
    std::string text = "exit status " + std::to_string(code);
    if (code == 127) text += " (command not found)";
    else if (code == 126) text += " (command not executable)";
    else if (code > 128 && code < 128 + 65) text = SignalText(code - 128) + ", " + text;
    return text;
}

std::string FailureOfShellStatus(int status)
{
    // 128 itself names no signal and stays "exit status 128"; 139 gives signal 11.
    return status > 128 && status < 128 + NSIG ? SignalText(status - 128) : "exit status " + std::to_string(status);
}

int ShellStatusOfFailure(const std::string& failure)
{
    const std::string exit = "exit status ";
    if (failure.rfind(exit, 0) == 0) return std::atoi(failure.c_str() + exit.size());
    // Tries each signal's own text instead of parsing the name, so whatever SignalText writes is
    // found again.
    for (int signal = 1; signal < NSIG; ++signal)
        if (failure == SignalText(signal)) return 128 + signal;
    return 1;
}
