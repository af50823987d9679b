/*
 * Answers questions about the terminal and keeps standard output quiet while start-up code runs.
 * QuietStartUp points the descriptor at a temporary file, runs init and lets Release restore it
 * and copy the caught lines to standard error. Saved tells whether a capture is on.
 */
#include "eval/Terminal.h"

#include <cstdio>
#include <cstdlib>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

int Saved = -1;        // the real standard output while start-up runs
std::FILE* Caught = nullptr;
std::string Prefix;

// Puts standard output back and passes on what start-up wrote, but for the size line.
void Release()
{
    if (Saved < 0) return;
    // Flushed before the descriptor is switched back; otherwise buffered start-up text would land
    // on the real output.
    std::fflush(stdout);
    dup2(Saved, STDOUT_FILENO);
    close(Saved);
    Saved = -1;
    std::rewind(Caught);
    char line[1024];
    while (std::fgets(line, sizeof line, Caught) != nullptr)
        if (std::string(line).rfind(Prefix, 0) != 0) std::fputs(line, stderr);
    std::fclose(Caught);
    Caught = nullptr;
}

// Exit handler that stays registered for good; after a normal start-up Saved is -1 again and it
// does nothing.
void EndedDuringStartUp()
{
    if (Saved < 0) return;
    Release();
    std::fputs("arena-eval: the program ended during the bot modules' start-up\n", stderr);
    _exit(1);
}

} // namespace

bool StdoutIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

int TerminalWidth()
{
    winsize w{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &w) == 0 && w.ws_col > 0) return w.ws_col;
    return 80;
}

void QuietStartUp(const std::function<void()>& init, const std::string& sizeLinePrefix)
{
    Prefix = sizeLinePrefix;
    // Text buffered earlier belongs to the real output and must leave before the switch.
    std::fflush(stdout);
    Caught = std::tmpfile();
    if (Caught != nullptr) {
        Saved = dup(STDOUT_FILENO);
        dup2(fileno(Caught), STDOUT_FILENO);
        std::atexit(EndedDuringStartUp);
    }
    init();
    Release();
}
