#include "outside/ShellCommand.h"

#include <array>

namespace {

// Words that make the command more than a simple command when they come first.
constexpr std::array<std::string_view, 17> Reserved = {"if", "then", "else", "elif", "fi", "case", "esac", "for",
                                                       "while", "until", "do", "done", "{", "}", "!", "exec", "function"};

bool Plain(std::string_view command)
{
    // Separators, redirections, subshells and command substitutions, even inside quotes:
    // such a command may run more than one program. Quotes and expansions of words do not.
    if (command.find_first_of(";&|<>()`\n") != std::string_view::npos) return false;
    const auto start = command.find_first_not_of(" \t");
    if (start == std::string_view::npos) return false;
    const auto end = command.find_first_of(" \t", start);
    const std::string_view first = command.substr(start, end == std::string_view::npos ? end : end - start);
    if (first.find('=') != std::string_view::npos) return false; // an assignment before the program
    for (std::string_view word : Reserved)
        if (first == word) return false;
    return true;
}

} // namespace

std::string ShellCommand(std::string_view command)
{
    return Plain(command) ? "exec " + std::string(command) : std::string(command);
}
