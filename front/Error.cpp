#include "front/Error.h"

#include <cstdio>
#include <ostream>

#include <fmt/format.h>

namespace {

std::string Text(std::string_view program, const TError& error) { return fmt::format("{}: {}\n", program, error.Message); }

} // namespace

int Report(std::string_view program, const TError& error)
{
    // One write: the lines of one message stay together when other processes share the terminal.
    const std::string text = Text(program, error);
    std::fwrite(text.data(), 1, text.size(), stderr);
    return error.Status;
}

int Report(std::string_view program, const TError& error, std::ostream& errors)
{
    errors << Text(program, error);
    return error.Status;
}
