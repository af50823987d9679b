#pragma once
// The text console as bots see it. Whether standard output is a terminal is told by the
// platform layer when it starts; until then the console counts as a plain file, so
// cursor control sequences never end up in a log of the console.
#include <string_view>

void SetConsoleIsTerminal(bool terminal);
bool ConsoleIsTerminal();

// Writes text without a line end at column col, row row (both from 1) of the terminal;
// on a plain file the text alone is written.
void ConsoleWriteAt(int col, int row, std::string_view text);
