// arena-replay: watch a recorded series again, in the window or as pictures, a trace or a page.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "front/Error.h"
#include "front/ExitStatus.h"
#include "replay/Cursor.h"
#include "replay/Frames.h"
#include "replay/Html.h"
#include "replay/Options.h"
#include "replay/ReplayFile.h"
#include "replay/Trace.h"
#include "replay/Viewer.h"
#include "screen/Display.h"
#include "screen/Picture.h"
#include "screen/Primitives.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* Program = "arena-replay";

// The game's pictures: in the working folder, as for arena, or in game/ next to the program.
// Loads them from there and comes back, so that F12 screenshots land where the user is.
bool LoadGameFiles(const char* argv0)
{
    if (fs::exists("pcx/background.pcx")) {
        LoadResources();
        return true;
    }
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (error) exe = fs::absolute(argv0, error);
    const fs::path game = exe.parent_path() / "game";
    if (!fs::exists(game / "pcx/background.pcx")) return false;
    const fs::path here = fs::current_path(error);
    fs::current_path(game, error);
    if (error) return false;
    LoadResources();
    fs::current_path(here, error);
    return true;
}

std::string Absolute(const std::string& path)
{
    std::error_code error;
    const fs::path p = fs::absolute(path, error);
    return error ? path : p.string();
}

} // namespace

int main(int argc, char** argv)
{
    TReplayOptions options;
    std::string problem;
    if (!ParseReplayOptions(std::vector<std::string>(argv + 1, argv + argc), options, problem))
        return Report(Program, TError{problem});
    if (options.Help) {
        fmt::print("{}", ReplayHelpText());
        return ExitDone;
    }
    options.File = Absolute(options.File);
    options.Out = Absolute(options.Out);
    if (!options.Html.empty()) options.Html = Absolute(options.Html);

    TReplay replay;
    const TReplayRead read = ReadReplayFile(options.File, replay, problem);
    if (read == TReplayRead::Bad) return Report(Program, TError{options.File + ": " + problem});
    if (read == TReplayRead::CutShort) {
        // The complete games before the cut are still shown, after the message.
        const int status = Report(Program, TError{options.File + ": " + problem});
        if (replay.Games.empty()) return status;
    }
    if (options.Check) {
        const bool inGame = !replay.Games.empty() && !replay.Games.back().Ended;
        const std::size_t whole = replay.Games.size() - (inGame ? 1 : 0);
        const std::string cut = inGame ? fmt::format(", cut short in game {} after turn {}", replay.Games.back().Number,
                                                     replay.Games.back().Turns.size())
                                       : ", cut short";
        fmt::print("seed {}, {} seats, {} games{}\n", replay.Header.Seed, replay.Header.Count, whole,
                   replay.Finished ? ", complete" : cut);
        return read == TReplayRead::Whole ? ExitDone : ExitRefused;
    }
    int gameIndex = 0;
    if (options.Game) {
        gameIndex = -1;
        for (std::size_t g = 0; g < replay.Games.size(); ++g)
            if (replay.Games[g].Number == options.Game) gameIndex = static_cast<int>(g);
        if (gameIndex < 0) return Report(Program, TError{fmt::format("the replay holds no game {}", options.Game)});
    }
    if (options.Trace) return WriteTrace(replay, options.Game ? gameIndex : -1, stdout) ? ExitDone : ExitRefused;

    // Everything else draws the game screen.
    const bool window = options.Frames.empty() && options.Html.empty();
    if (!window) setenv("ARENA_DISPLAY", "headless", 1);
    SetScreenTitle("arena-replay");
    if (window) UseStandardInputKeys(false); // the viewer's keys come from its window
    StartGraphics();
    if (!LoadGameFiles(argv[0]))
        return Report(Program, TError{"cannot find the game's pictures (pcx/) here or in game/ next to the program"});
    if (window && !ScreenIsWindow())
        return Report(Program, TError{"no window to watch in; --frames, --trace and --html work without one"});
    TReplayCursor cursor(replay);
    int status = ExitDone;
    if (!options.Frames.empty()) {
        if (const auto error = WriteFrames(cursor, options.Frames, options.Out, options.Overlay)) status = Report(Program, *error);
    } else if (!options.Html.empty()) {
        if (const auto error = WriteHtml(cursor, options.Game ? gameIndex : -1, options.Html)) status = Report(Program, *error);
    } else {
        const int viewed = RunViewer(cursor, gameIndex, options.Turn);
        // SDL's teardown of a window that has just been waiting for events now and then
        // sends to the window it has destroyed (an X error at exit). The viewer has
        // nothing left to write and keeps the terminal as it found it: it leaves at once.
        std::fflush(nullptr);
        std::_Exit(viewed);
    }
    CloseGraphics();
    return status;
}
