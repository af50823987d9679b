#pragma once
// The text given to "/bin/sh -c" for a seat command. A plain command (one program and its
// arguments) is run with "exec", so the shell does not stay behind holding the program's
// input and output: when the program ends its output, the engine sees the end. Anything
// with shell syntax beyond words is left exactly as written.
#include <string>
#include <string_view>

std::string ShellCommand(std::string_view command);
