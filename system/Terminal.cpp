#include "system/Terminal.h"

#include <cstdio>
#include <cstdlib>
#include <sys/ioctl.h>
#include <unistd.h>

#include "system/SysCalls.h"

namespace {

int Saved = -1;        // the real standard output while start-up runs
std::FILE* Caught = nullptr;
std::string Prefix;
std::string Program; // named in the line a start-up that ends the program leaves

// Puts standard output back and passes on what start-up wrote, but for the size line.
void Release()
{
    if (Saved < 0) return;
    std::fflush(stdout);
    Sys.Dup2(Saved, STDOUT_FILENO);
    Sys.Close(Saved);
    Saved = -1;
    std::rewind(Caught);
    char line[1024];
    while (std::fgets(line, sizeof line, Caught) != nullptr)
        if (std::string(line).rfind(Prefix, 0) != 0) std::fputs(line, stderr);
    std::fclose(Caught);
    Caught = nullptr;
}

void EndedDuringStartUp()
{
    if (Saved < 0) return;
    Release();
    std::fprintf(stderr, "%s: the program ended during the bot modules' start-up\n", Program.c_str());
    _exit(1);
}

} // namespace

bool StdoutIsTerminal() { return Sys.IsTerminal(STDOUT_FILENO) == 1; }

int TerminalWidth()
{
    winsize w{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &w) == 0 && w.ws_col > 0) return w.ws_col;
    return 80;
}

void QuietStartUp(const std::string& program, const std::function<void()>& init, const std::string& sizeLinePrefix)
{
    Program = program;
    Prefix = sizeLinePrefix;
    std::fflush(stdout);
    Caught = std::tmpfile();
    if (Caught != nullptr) {
        Saved = Sys.Dup(STDOUT_FILENO);
        Sys.Dup2(fileno(Caught), STDOUT_FILENO);
        std::atexit(EndedDuringStartUp);
    }
    init();
    Release();
}
