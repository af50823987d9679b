#include "sound/LoopCommand.h"

#include <string>

bool BuildLoopCommand(const char* file, char (&command)[LoopCommandSize])
{
    command[0] = '\0';
    if (file == nullptr) return false;
    // Inside single quotes the shell takes every character literally; a quote
    // itself is closed, escaped and reopened: ' becomes '\''.
    std::string quoted = "'";
    for (const char* c = file; *c != '\0'; ++c) {
        if (*c == '\'') quoted += "'\\''";
        else quoted += *c;
    }
    quoted += "'";
    // A player that fails at once (missing file) must not be restarted in a
    // busy loop: it waits a second before the next attempt. A player killed
    // by a signal (its status above 128) ends the loop.
    const std::string line =
        "while /usr/bin/mpg123 -s " + quoted + " || { [ $? -lt 128 ] && sleep 1; }; do :; done";
    if (line.size() >= static_cast<std::size_t>(LoopCommandSize)) return false;
    line.copy(command, line.size());
    command[line.size()] = '\0';
    return true;
}
