#pragma once
// The feeder process of a music track: owns the server stream, starts the
// decoder, reports ready to the caller and copies decoded audio into the
// stream until the music ends or a stop request comes.
//
// The client library refuses to work in a process forked from one that has
// already used it, and the caller uses it for every control operation. So
// the forked feeder replaces itself at once by its own small program,
// arena-feeder, keeping its process id (the music handle) and its parent.
#include <string>
#include <sys/types.h>

struct TFeederArgs {
    const char* File;
    const char* LoopCommand; // null: play the file once
    pid_t Caller;
    int Left;
    int Right;
    int SilenceBlocks;
    int Rate;
    const char* Host; // null: default server
};

// Command line of the feeder program, at most this many entries and a null.
constexpr int FeederArgCount = 9;
// Fills `argv` (strings in `text`, which must outlive it) for the feeder program.
void FeederCommandLine(const char* program, const TFeederArgs& args, char (&text)[5][16],
                       char* (&argv)[FeederArgCount + 1]);
// Runs the feeder from its command line; returns only on a malformed one.
int FeederMain(int argc, char** argv);
[[noreturn]] void RunFeeder(const TFeederArgs& args);
// The feeder program to start; null finds it by itself.
extern const char* feederProgram;
// The feeder program: the one named above, else the one found by LocateFeeder
// for the running program, found once.
const char* FeederProgram();
// arena-feeder beside the program `self` (a path), where it is installed
// with it; else `built`, the build tree's (null: none). `found` is false when
// neither can be run; the result is then the one beside `self`.
std::string LocateFeeder(const std::string& self, const char* built, bool& found);
