// The show started as a person starts it: typed into an interactive shell in a terminal,
// against a sound server that remembers volumes, as a desktop's does. The music is heard,
// Ctrl-Z and fg leave it playing, the show ends by itself after the outro music, and a
// second run in a row starts at full volume again.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "tests/faults/ArenaProcess.h"
#include "tests/sound/ServerProbe.h"
#include "tests/sound/SoundTest.h"
#include "tests/sound/TestAudio.h"

namespace {

using namespace std::chrono_literals;

// bash in a pseudo-terminal: what is typed goes to the terminal, what the terminal shows is
// collected by a reader, so that a program writing to it never blocks.
class TTerminal {
public:
    bool Start()
    {
        shell_ = forkpty(&master_, nullptr, nullptr, nullptr);
        if (shell_ < 0) return false;
        if (shell_ == 0) {
            setenv("PS1", "$ ", 1);
            setenv("HISTFILE", "/dev/null", 1);
            setenv("TERM", "dumb", 1);
            execl("/bin/bash", "bash", "--norc", "--noprofile", "-i", static_cast<char*>(nullptr));
            _exit(127);
        }
        reader_ = std::thread([this] { Read(); });
        return true;
    }

    ~TTerminal()
    {
        if (shell_ > 0) {
            Type("exit\n");
            int status;
            for (int i = 0; i < 100 && waitpid(shell_, &status, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(20ms); // a real process: real time
            if (waitpid(shell_, &status, WNOHANG) == 0) {
                kill(shell_, SIGKILL);
                waitpid(shell_, &status, 0);
            }
        }
        stop_ = true;
        if (reader_.joinable()) reader_.join();
        if (master_ >= 0) close(master_);
    }

    pid_t Shell() const { return shell_; }
    void Type(const std::string& text) { [[maybe_unused]] auto n = write(master_, text.data(), text.size()); }

    // Whether the terminal comes to show `text`.
    bool WaitFor(const std::string& text, std::chrono::seconds limit)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return shown_.wait_for(lock, limit, [&] { return screen_.find(text) != std::string::npos; });
    }

    std::string Tail()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return screen_.substr(screen_.size() > 2000 ? screen_.size() - 2000 : 0);
    }

private:
    void Read()
    {
        char buffer[4096];
        while (!stop_) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) {
                if (n < 0 && errno == EINTR) continue;
                return; // the shell and everything on the terminal have gone
            }
            std::lock_guard<std::mutex> lock(mutex_);
            screen_.append(buffer, static_cast<std::size_t>(n));
            shown_.notify_all();
        }
    }

    pid_t shell_ = -1;
    int master_ = -1;
    std::thread reader_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable shown_;
    std::string screen_;
};

// The first music stream the server lists.
std::optional<TProbeStream> MusicStream()
{
    for (const TProbeStream& s : ProbeStreams())
        if (s.Name.rfind("MP3[", 0) == 0) return s;
    return std::nullopt;
}

pid_t ArenaBelow(pid_t shell)
{
    for (pid_t p : DescendantsOf(shell))
        if (Names({p}) == std::set<std::string>{"arena"}) return p;
    return 0;
}

// The private sound server of the sound tests, reached by arena through PULSE_SERVER.
using TerminalMusic = SoundTest;

// The intro and outro music of the test, told apart by pitch.
constexpr double IntroHz = 440, OutroHz = 880, Between = 660;
constexpr double OutroSeconds = 2.0;

TEST_F(TerminalMusic, ShowTypedIntoATerminalIsHeardAndEndsByItselfTwiceInARow)
{
    // Music of its own: the intro music still plays when the series on the virtual clock
    // is over, so the outro fades and stops it; the outro music is short, so that the show's
    // end waits for it in real time. Two pitches, so the recording tells the two apart.
    const fs::path folder = MakeGameFolder("terminal");
    fs::remove(folder / "music");
    fs::create_directory(folder / "music");
    ASSERT_TRUE(MakeMp3((folder / "music/music.mp3").string(), 120.0, IntroHz));
    ASSERT_TRUE(MakeMp3((folder / "music/outro.mp3").string(), OutroSeconds, OutroHz));
    const char* build = std::getenv("ARENA_BUILD_DIR");
    const std::string program = (fs::absolute(build != nullptr ? build : "..") / "arena").string();

    TTerminal terminal;
    ASSERT_TRUE(terminal.Start());
    ASSERT_TRUE(terminal.WaitFor("$ ", 60s)) << terminal.Tail();
    terminal.Type("cd '" + folder.string() + "'\n");

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        TMonitorRecorder recorder;
        recorder.Start();
        const std::string ended = "run" + std::to_string(run) + "-ended:";
        // The environment a test runs in, said once more on the line: headless, virtual clock.
        terminal.Type("ARENA_DISPLAY=headless ARENA_CLOCK=virtual '" + program + "'\n");

        std::optional<TProbeStream> stream;
        ASSERT_TRUE(Eventually([&] { return (stream = MusicStream()).has_value(); }, 60))
            << terminal.Tail();
        EXPECT_EQ(stream->Volume, (std::vector<std::uint32_t>{ExpectedVolume(127), ExpectedVolume(127)}))
            << "the music starts at its own volume";

        const pid_t arena = ArenaBelow(terminal.Shell());
        ASSERT_GT(arena, 0);
        if (run == 1) {
            terminal.Type("\x1a"); // Ctrl-Z
            EXPECT_TRUE(Eventually([&] { return StateOf(arena) == 'T'; }))
                << terminal.Tail();
            terminal.Type("fg\n");
            EXPECT_TRUE(Eventually([&] { return StateOf(arena) != 'T'; }))
                << terminal.Tail();
            EXPECT_TRUE(FindStream(ProbeStreams(), stream->Name)) << "the same music plays on";
        }

        // Nothing more is typed: the show ends by itself once the outro music is over.
        ASSERT_TRUE(Eventually([&] { return StateOf(arena) == 0; }, 240)) << terminal.Tail();
        // The shell's $? is arena's exit status, after fg as well.
        terminal.Type("echo " + ended + "$?\n");
        EXPECT_TRUE(terminal.WaitFor(ended + "0", 60s)) << terminal.Tail();
        // The outro music to its end: the show ends by itself only after all of it.
        const std::vector<std::int16_t> heard = recorder.Stop();
        const TToneHeard intro = HeardTone(heard, 0, Between), outro = HeardTone(heard, Between, 10000);
        EXPECT_GE(outro.Seconds, OutroSeconds - 0.1);
        // The intro music from its start until the outro fades it, for as long as the series
        // took, however fast the machine plays it: the time between the two tracks' first
        // sounds, measured in this run. A busy machine may leave the stream dry for moments
        // (Ctrl-Z holds the feeder too); music that is silent, muted or stopped early
        // misses most of it.
        ASSERT_GE(intro.First, 0) << "the intro music is heard";
        EXPECT_LT(intro.First, outro.First);
        EXPECT_GT(intro.Seconds, 0.5 * (outro.First - intro.First))
            << intro.Seconds << " s of intro music between " << intro.First << " s and " << outro.First << " s";
        // The whole series was played: each run appends its final results.
        const std::string log = ReadFile(folder / "turnex.log");
        int finals = 0;
        for (auto at = log.find("Final results:"); at != std::string::npos; at = log.find("Final results:", at + 1))
            ++finals;
        EXPECT_EQ(finals, run);
        // The show's fade and mute of the intro music are not kept for the next run.
        for (const TRestoreEntry& e : RestoreEntries()) {
            EXPECT_FALSE(e.Muted) << e.Name;
            for (std::uint32_t v : e.Volume) EXPECT_GT(v, 0u) << e.Name;
        }
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

} // namespace
