#pragma once
// Keys from standard input and the termination signals. A terminal is put into raw mode
// without echo (signals still come from Ctrl-C) and restored when keys stop being read,
// at exit and on a termination signal. A pipe or file gives each byte as one key.
#include <functional>

void StartTerminalKeys();
void StopTerminalKeys();
// Reads every byte waiting now, without blocking; bytes that make up a function or cursor
// key sequence of a terminal are dropped.
void ReadTerminalKeys(const std::function<void(char)>& onKey);
// Waits up to ms milliseconds for input to become readable.
void WaitTerminalKeys(int ms);
// True when standard input is read and has not reached its end.
bool TerminalKeysLive();
// Handlers for SIGINT, SIGTERM, SIGHUP and SIGQUIT, each only where no one installed one.
void InstallTerminationHandlers();
