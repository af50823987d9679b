#pragma once
// Fixture of the tests that need a sound server: one private server per test
// program, module state reset around every test, helpers for waiting on the
// real child processes and for counting the module's sleeps.
#include "sound/Sound.h"
#include "system/SysCalls.h"
#include "tests/sound/PulseServer.h"
#include "tests/sound/ServerProbe.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Sleeps of the module counted since CountSleeps.
extern int SleepCount;

class SoundTest : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Polls a condition on real processes or the real server for at most
    // `seconds`: those run on the wall clock, no virtual clock can stand in.
    // The limit only catches a hang, so it is generous for a busy machine.
    static bool Eventually(const std::function<bool()>& condition, double seconds = 60);
    static std::string StreamName(int handle) { return "MP3[" + std::to_string(handle) + "]"; }
    static bool Listed(const std::string& name) { return FindStream(ProbeStreams(), name).has_value(); }
    // Processes whose command line names `file` (players and looping shells).
    static int ProcessesNaming(const std::string& file);
    // A player process of `file` (not a looping shell), or 0.
    static int PlayerOf(const std::string& file);
    // The process's state letter from /proc ('T' stopped), or 0 when it is gone.
    static char StateOf(int pid);

    // Notes a music handle to be stopped when the test ends; returns it.
    int Track(int handle);
    std::vector<int> tracks;

    // From now on the module's sleeps (selects on no descriptor) are counted
    // in SleepCount.
    static void CountSleeps();

    static TPulseServer server;
    static std::string folder;   // the server's temporary folder, for test files
    static std::string musicFolder; // every music file of the tests, ends in '/'
    static std::string shortMp3; // 0.5 s
    static std::string longMp3;  // 1.5 s
    // 5 s, made on first use: for a track that must still play when the test acts on it,
    // however late a busy machine lets the test get there. Ask for it before MP3Init: the
    // encoder's end would count as an ended track.
    static const std::string& LastingMp3();
};
