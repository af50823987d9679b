// Both music files decode with the MP3 player the game runs, as 16-bit stereo at 44100 Hz,
// and last as long as the show needs them.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/tools/gamefiles/GameFiles.h"

namespace {

struct TDecoded {
    long Bytes = 0;
    std::string Report;   // what the player says about the stream on standard error
};

TDecoded Decode(const std::string& relative) {
    const std::string errors = ::testing::TempDir() + "mpg123_report.txt";
    const std::string command = "/usr/bin/mpg123 -s '" + (gamefiles::GameDir() / relative).string() + "' 2>'" + errors + "'";
    TDecoded result;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.Bytes += static_cast<long>(n);
        pclose(pipe);
    }
    std::ifstream in(errors);
    std::stringstream s;
    s << in.rdbuf();
    result.Report = s.str();
    return result;
}

}  // namespace

TEST(GameMusic, DecodesToStereo44100OfTheRightLength) {
    struct TCase { const char* path; double minSeconds, maxSeconds; };
    // The game music plays through the intro into the first games; the outro music must
    // outlast the ranking (about 47 s) and the eight outro pictures (60 s).
    for (const TCase& c : {TCase{"music/music.mp3", 120, 240}, TCase{"music/outro.mp3", 112, 150}}) {
        SCOPED_TRACE(c.path);
        const TDecoded d = Decode(c.path);
        EXPECT_NE(d.Report.find(" 44100 "), std::string::npos) << d.Report;
        EXPECT_EQ(d.Report.find("mono"), std::string::npos) << d.Report;
        EXPECT_EQ(d.Bytes % 4, 0);
        const double seconds = d.Bytes / 4.0 / 44100.0;   // two channels of two bytes
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
    }
}
