#include "player/Console.h"

#include <cstdio>

namespace {
bool Terminal = false;
}

void SetConsoleIsTerminal(bool terminal) { Terminal = terminal; }
bool ConsoleIsTerminal() { return Terminal; }

void ConsoleWriteAt(int col, int row, std::string_view text)
{
    if (Terminal) std::printf("\x1b[%d;%dH", row, col);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}
