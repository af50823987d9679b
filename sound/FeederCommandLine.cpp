// The feeder's command line: file, loop command ("" for once), caller's
// process id, left and right volume, silence blocks, rate, host ("" for default).
#include "sound/Feeder.h"
#include "sound/Sound.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Accepts a decimal number only if it fills the whole text: "12x" and "" fail, and `value` then
// stays as it was.
bool ParseInt(const char* text, int& value)
{
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

} // namespace

const char* feederProgram = nullptr;

// The entries of `argv` point into `args` and `text` without copying, so both must stay alive
// until the program is started. The order here must match the indices FeederMain reads.
void FeederCommandLine(const char* program, const TFeederArgs& args, char (&text)[5][16],
                       char* (&argv)[FeederArgCount + 1])
{
    // Static, because `argv` still points to it after the return.
    static char empty[] = "";
    const int numbers[5] = {static_cast<int>(args.Caller), args.Left, args.Right, args.SilenceBlocks, args.Rate};
    // The longest int, "-2147483648", takes 12 bytes with its NUL, so 16 are enough.
    for (int i = 0; i < 5; ++i) std::snprintf(text[i], sizeof text[i], "%d", numbers[i]);
    argv[0] = const_cast<char*>(program);
    argv[1] = const_cast<char*>(args.File);
    // A null here would end the argument list early and fail FeederMain's count check, so ""
    // stands for it.
    argv[2] = args.LoopCommand != nullptr ? const_cast<char*>(args.LoopCommand) : empty;
    for (int i = 0; i < 5; ++i) argv[3 + i] = text[i];
    argv[8] = args.Host != nullptr ? const_cast<char*>(args.Host) : empty;
    argv[9] = nullptr;
}

int FeederMain(int argc, char** argv)
{
    // The count of nine includes the program name in argv[0].
    if (argc != FeederArgCount) {
        std::fprintf(stderr, "%s: to be started by the sound module only\n", argc > 0 ? argv[0] : "arena-feeder");
        return 2;
    }
    TFeederArgs args{};
    int caller = 0;
    args.File = argv[1];
    args.LoopCommand = argv[2][0] != '\0' ? argv[2] : nullptr;
    args.Host = argv[8][0] != '\0' ? argv[8] : nullptr;
    if (!ParseInt(argv[3], caller) || !ParseInt(argv[4], args.Left) || !ParseInt(argv[5], args.Right)
        || !ParseInt(argv[6], args.SilenceBlocks) || !ParseInt(argv[7], args.Rate)) {
        std::fprintf(stderr, "%s: malformed command line\n", argv[0]);
        return 2;
    }
    args.Caller = caller;
    RunFeeder(args);
}

std::string LocateFeeder(const std::string& self, const char* built, bool& found)
{
    std::string beside = self;
    // Keeps the directory with its slash: "/opt/bin/arena" leaves "/opt/bin/". Without a slash,
    // rfind gives npos, npos + 1 wraps to 0 and the whole text goes.
    beside.erase(beside.rfind('/') + 1);
    beside += "arena-feeder";
    found = true;
    if (access(beside.c_str(), X_OK) == 0) return beside;
    if (built != nullptr && access(built, X_OK) == 0) return built;
    found = false;
    return beside;
}

const char* FeederProgram()
{
    if (feederProgram != nullptr) return feederProgram;
    static std::string path;
    // LocateFeeder's result is never empty, even when nothing was found, so the search and its
    // message happen once.
    if (!path.empty()) return path.c_str();
#ifdef SOUND_FEEDER_PROGRAM
    const char* built = SOUND_FEEDER_PROGRAM;
#else
    const char* built = nullptr;
#endif
    char self[PATH_MAX];
    // readlink writes no NUL, so one byte is kept for it; a failure leaves an empty path.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    self[n > 0 ? n : 0] = '\0';
    bool found = false;
    path = LocateFeeder(self, built, found);
    // Every track would fail the same way: said once.
    if (!found) std::fprintf(stderr, "Can't find %s! No music.\n", path.c_str());
    return path.c_str();
}
