/*
 * Rewrites one terminal line in place: a carriage return goes back to its start, and the erase
 * code after the text removes what a longer earlier line left behind.
 */
#include "batch/ProgressDisplay.h"

#include <cstdio>

#include "system/Terminal.h"

TProgressDisplay::TProgressDisplay() : live_(StdoutIsTerminal()) {}

int TProgressDisplay::Width() const { return TerminalWidth(); }

void TProgressDisplay::Show(const std::string& line)
{
    if (!live_) return;
    std::fputs(("\r" + line + "\x1b[K").c_str(), stdout);
    std::fflush(stdout);
}

void TProgressDisplay::Clear()
{
    if (live_) std::fputs("\r\x1b[K", stdout);
}
