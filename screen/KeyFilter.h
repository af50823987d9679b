#pragma once
// Turns the bytes a terminal sends into keys as a console gives them: function and cursor
// keys (ESC [ ... and ESC O ... sequences) give nothing, Delete (127) is Backspace (8),
// and an ESC not followed by '[' or 'O' is the Escape key.
#include <string>

class TKeyFilter {
public:
    // Appends the keys this byte completes (none, one, or Escape and one more).
    void Feed(unsigned char byte, std::string& keys);
    // No more bytes are waiting: a lone ESC is the Escape key.
    void Flush(std::string& keys);

private:
    enum { Plain, AfterEscape, InSequence } state_ = Plain;
};
