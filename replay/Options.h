#pragma once
// The command line of arena-replay, declared once (front/CommandLine.h) for the parser and
// --help.
#include <string>
#include <vector>

struct TFrameWish {
    int Game; // the game's number in the series
    int Turn; // -1: the game's last turn
};

struct TReplayOptions {
    std::string File;
    std::vector<TFrameWish> Frames; // --frames G:T,...
    std::string Out = ".";          // --out DIR, where frames go
    int Game = 0;                   // --game N; 0: not given
    int Turn = 0;                   // --turn T
    bool Trace = false;             // --trace
    std::string Html;               // --html OUT.html
    bool Check = false;             // --check
    int Overlay = 0;                // --overlay S, a seat's overlay on the frames
    bool Help = false;              // --help: nothing else is asked
};

// False, with a reason, for a command line that asks nothing sensible. The reason is what
// arena-replay says after its name: the fault in one line and the usage line under it.
bool ParseReplayOptions(const std::vector<std::string>& args, TReplayOptions& options, std::string& problem);

std::string ReplayHelpText();
