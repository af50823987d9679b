#pragma once
// A pseudo-terminal whose master side the test holds, as a terminal window would: what is
// typed goes in there, what the programs print comes out, and its modes are read there.
#include <termios.h>

#include <chrono>
#include <functional>
#include <string>

class TPseudoTerminal {
public:
    TPseudoTerminal();
    ~TPseudoTerminal();
    TPseudoTerminal(const TPseudoTerminal&) = delete;
    TPseudoTerminal& operator=(const TPseudoTerminal&) = delete;

    bool Ok() const { return master_ >= 0; }
    // In a freshly forked child: a new session with this terminal as its controlling
    // terminal on standard input, output and error. The master is closed there.
    void BecomeControllingTerminal();
    // Writes text as if typed.
    void Type(const std::string& text);
    // The terminal's modes now (those of its slave side).
    termios Modes() const;
    // Reads what was printed until the modes satisfy test; false when the limit passes first.
    bool WaitForModes(const std::function<bool(const termios&)>& test,
                      std::chrono::seconds limit = std::chrono::seconds(60));
    // Reads what was printed until text appears in it; false when the limit passes first.
    bool WaitForOutput(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(60));
    // Everything printed so far.
    const std::string& Output();

private:
    // Reads what is waiting, waiting up to ms for the first bytes.
    void Drain(int ms);

    int master_ = -1;
    int slave_ = -1;
    std::string output_;
};

// Canonical input with echo: the modes a shell leaves for the programs it starts.
bool Cooked(const termios& modes);
// Neither canonical input nor echo: the modes arena reads keys in.
bool Raw(const termios& modes);
// Whether two sets of modes are the same in every field a program sets.
bool SameModes(const termios& a, const termios& b);
