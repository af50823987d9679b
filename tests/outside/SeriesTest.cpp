// The view an outside program receives is exactly the one a compiled bot gets: Zentrax,
// which draws nothing from the shared generator, plays a whole seeded series once compiled
// into its seat and once served over the lines from its own process, and every answer of
// every seat in every turn, and every score, comes out the same.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <unistd.h>
#include <vector>

#include "tests/common/TextFile.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(OutsideSeries, ServedZentraxPlaysTheSeriesExactlyAsCompiledZentrax)
{
    const fs::path build = std::getenv("ARENA_BUILD_DIR");
    const fs::path dir = fs::temp_directory_path() / ("outside-series-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string series = (build / "tests" / "outside_series").string() + " 2024 74 ";
    const std::string quiet = " > /dev/null 2> " + (dir / "err.txt").string();
    ASSERT_EQ(std::system((series + (dir / "compiled.txt").string() + quiet).c_str()), 0);
    // Limits far above any answer time, so that only the view decides.
    ASSERT_EQ(std::system(("ARENA_SEAT_2=" + (build / "tests" / "zentrax_served").string() +
                           " ARENA_MOVE_MS=600000 ARENA_START_MS=600000 " + series + (dir / "served.txt").string() + quiet)
                              .c_str()),
              0)
        << ReadTextFile(dir / "err.txt");

    const auto compiled = Lines(ReadTextFile(dir / "compiled.txt"));
    const auto served = Lines(ReadTextFile(dir / "served.txt"));
    fs::remove_all(dir);
    ASSERT_EQ(compiled.size(), served.size());
    ASSERT_EQ(compiled.size(), 8 + 74 * 501 + 1u);
    EXPECT_EQ(served[1], "seat 2 Zentrax");
    for (std::size_t i = 0; i + 1 < compiled.size(); ++i) ASSERT_EQ(compiled[i], served[i]) << "line " << i + 1;
    EXPECT_EQ(compiled.back(), "report: ");
    EXPECT_EQ(served.back(), "report: turns without a valid answer in time: seat 2 (Zentrax) 0");
    // Zentrax scored: the series was really played.
    std::istringstream last(compiled[compiled.size() - 2]);
    std::string game, number;
    int first = 0, second = 0;
    last >> game >> number >> first >> second;
    EXPECT_EQ(game + " " + number, "game 74:");
    EXPECT_GT(second, 0);
}

} // namespace
