#pragma once
// Keys from standard input and the signals that concern the terminal. A terminal is put into
// raw mode without echo (signals still come from Ctrl-C and Ctrl-Z) only while the program
// is in its foreground process group: a background job neither changes the terminal's modes
// nor reads from it, which would stop it (SIGTTOU, SIGTTIN). The modes are taken again each
// time the program comes back to the foreground, and restored when keys stop being read, at
// exit, on Ctrl-Z, on a termination signal and on a crash. A pipe or file gives each byte as
// one key.
#include <functional>

void StartTerminalKeys();
void StopTerminalKeys();
// Reads every byte waiting now, without blocking; bytes that make up a function or cursor
// key sequence of a terminal are dropped. Reads nothing while in the background.
void ReadTerminalKeys(const std::function<void(char)>& onKey);
// Waits up to ms milliseconds for input to become readable (the whole time while in the
// background).
void WaitTerminalKeys(int ms);
// True when standard input is read and has not reached its end.
bool TerminalKeysLive();
// Handlers, each only where no one installed one: the termination signals (SIGINT, SIGTERM,
// SIGHUP, SIGQUIT) and the crash signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) restore
// the terminal and then end the program by the same signal; SIGTSTP restores it and stops;
// SIGCONT has the terminal taken again.
void InstallTerminationHandlers();
