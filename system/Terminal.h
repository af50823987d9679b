#pragma once
// Standard output as a terminal, and a start-up that keeps the modules' text off it.
#include <functional>
#include <string>

bool StdoutIsTerminal();
// Columns of the terminal on standard output; 80 when unknown.
int TerminalWidth();

// Runs the module initialisations with standard output caught. The size line of the
// registry is dropped; any other text goes to standard error. Should a module end the
// program during start-up, its text still reaches standard error, then a line
// "PROGRAM: the program ended during the bot modules' start-up", and the exit status is 1.
void QuietStartUp(const std::string& program, const std::function<void()>& init, const std::string& sizeLinePrefix);
