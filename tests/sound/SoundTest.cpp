#include "tests/sound/SoundTest.h"
#include "sound/Feeder.h"
#include "sound/MusicState.h"
#include "tests/sound/TestAudio.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <unistd.h>
#include <thread>

int SleepCount = 0;

TPulseServer SoundTest::server;
std::string SoundTest::folder;
std::string SoundTest::musicFolder;
std::string SoundTest::shortMp3;
std::string SoundTest::longMp3;

namespace {

bool started = false;
std::string problem;

int CountingSelect(int count, fd_set* readable, fd_set* writable, fd_set* failed, timeval* timeout)
{
    if (count == 0) ++SleepCount;
    return RealSysCalls.Select(count, readable, writable, failed, timeout);
}

// State letter and parent of a process; false when it is gone.
bool ReadStat(int pid, char& state, int& parent)
{
    const int fd = open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY);
    if (fd < 0) return false;
    char text[512];
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0) return false;
    text[n] = '\0';
    // "pid (name) state ppid ...": the name may hold anything but ends at the last ')'.
    const char* end = std::strrchr(text, ')');
    return end != nullptr && std::sscanf(end + 1, " %c %d", &state, &parent) == 2;
}

// Whether `pid` is still a process of this test: an ended feeder's id may
// belong to somebody else by now.
bool IsChild(int pid)
{
    char state = 0;
    int parent = 0;
    return ReadStat(pid, state, parent) && parent == getpid();
}

std::string ReadCommandLine(const std::filesystem::path& process)
{
    const int fd = open((process / "cmdline").c_str(), O_RDONLY);
    if (fd < 0) return "";
    std::string line;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) line.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return line;
}

void ResetModule()
{
    Sys = RealSysCalls;
    feederProgram = nullptr;
    unsetenv("ARENA_SOUND_FAULT");
    signaled = 1;
    pendingFeeder = 0;
    freq = 44100;
    esd_host = nullptr;
    finished = 0;
    SleepCount = 0;
}

} // namespace

void SoundTest::SetUpTestSuite()
{
    if (started) return;
    if (!TPulseServer::Installed()) {
        problem = "pulseaudio is not installed";
        return;
    }
    if (!server.Start()) {
        problem = server.Problem();
        return;
    }
    folder = server.Folder();
    musicFolder = folder + "/music/";
    std::filesystem::create_directory(musicFolder);
    shortMp3 = musicFolder + "short tone.mp3";
    longMp3 = musicFolder + "long tone.mp3";
    if (!MakeMp3(shortMp3, 0.5) || !MakeMp3(longMp3, 1.5)) {
        problem = "lame could not make the test music";
        return;
    }
    started = true;
}

void SoundTest::TearDownTestSuite()
{
    if (!started) return;
    ResetModule();
    server.Stop();
    started = false;
}

void SoundTest::SetUp()
{
    if (!problem.empty()) GTEST_SKIP() << "no sound server for this test: " << problem;
    ResetModule();
}

void SoundTest::TearDown()
{
    // Every track of a test ends with it, also after a failed assertion.
    for (int handle : tracks) {
        if (IsChild(handle)) MP3Stop(handle);
    }
    EXPECT_TRUE(Eventually([] { return ProcessesNaming(musicFolder) == 0; })) << "a sound process outlived its test";
    // A feeder's end reaches the module as a signal, which must not count in the next
    // test: each feeder is seen ended (the signal then comes at once) before the reset.
    EXPECT_TRUE(Eventually([this] {
        for (int handle : tracks) {
            if (IsChild(handle) && StateOf(handle) != 'Z') return false;
        }
        return true;
    }));
    tracks.clear();
    ResetModule();
}

const std::string& SoundTest::LastingMp3()
{
    static std::string made;
    if (made.empty()) {
        const std::string file = musicFolder + "lasting tone.mp3";
        EXPECT_TRUE(MakeMp3(file, 5.0));
        made = file;
    }
    return made;
}

int SoundTest::Track(int handle)
{
    if (handle > 0) tracks.push_back(handle);
    return handle;
}

bool SoundTest::Eventually(const std::function<bool()>& condition, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

int SoundTest::ProcessesNaming(const std::string& file)
{
    int count = 0;
    std::error_code error;
    // A process may end while it is being read: that read just fails.
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        if (ReadCommandLine(entry.path()).find(file) != std::string::npos) ++count;
    }
    return count;
}

int SoundTest::PlayerOf(const std::string& file)
{
    const std::string player = std::string("/usr/bin/mpg123") + '\0' + "-s" + '\0' + file + '\0';
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        if (ReadCommandLine(entry.path()) == player) return std::atoi(entry.path().filename().c_str());
    }
    return 0;
}

char SoundTest::StateOf(int pid)
{
    char state = 0;
    int parent = 0;
    return ReadStat(pid, state, parent) ? state : 0;
}

void SoundTest::CountSleeps()
{
    SleepCount = 0;
    Sys.Select = CountingSelect;
}
