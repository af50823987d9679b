#pragma once
// What a program reports when it will not or could not do what it was asked: the text for
// the user and the exit status for the shell. Every program prints one as
// "PROGRAM: message" on standard error.
#include <iosfwd>
#include <string>
#include <string_view>

#include "front/ExitStatus.h"

struct TError {
    // What went wrong, in one line; a refusal of the command line adds the usage line under it.
    std::string Message;
    int Status = ExitRefused;
};

// "PROGRAM: message" on standard error; answers the exit status the program ends with.
int Report(std::string_view program, const TError& error);
// The same on errors, for code that writes to a stream of its caller's.
int Report(std::string_view program, const TError& error, std::ostream& errors);
