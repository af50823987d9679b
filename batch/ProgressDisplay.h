#pragma once
// The one line of progress a run of many series shows while it goes: on a terminal it is
// written over in place and cut to the terminal's width; into a pipe or file nothing is
// written, so a log holds only the results.
#include <string>

class TProgressDisplay {
public:
    TProgressDisplay();
    bool Live() const { return live_; }
    // Columns the line may take.
    int Width() const;
    void Show(const std::string& line);
    // Takes the line away before the results are printed.
    void Clear();

private:
    bool live_;
};
