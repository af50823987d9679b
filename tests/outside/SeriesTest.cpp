// The view an outside program receives is exactly the one a compiled bot gets: Zentrax,
// which draws nothing from the shared generator, plays a whole seeded series once compiled
// into its seat and once served over the lines from its own process, and every answer of
// every seat in every turn, and every score, comes out the same. The two example bots,
// one strategy in two languages, play the same games as each other.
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

fs::path BuildDir()
{
    const char* b = std::getenv("ARENA_BUILD_DIR");
    return b != nullptr ? fs::path(b) : fs::path("..");
}

// The record of a series with seat settings (each "ARENA_SEAT_n='command'"), under limits
// far above any answer time, so that only the views decide.
std::vector<std::string> Series(const std::string& seats, int games)
{
    const fs::path dir = fs::temp_directory_path() / ("outside-series-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string command = seats + " ARENA_MOVE_MS=600000 ARENA_START_MS=600000 " +
                                (BuildDir() / "tests" / "outside_series").string() + " 2024 " + std::to_string(games) + " " +
                                (dir / "record.txt").string() + " > /dev/null 2> " + (dir / "err.txt").string();
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << ReadTextFile(dir / "err.txt");
    const auto lines = Lines(ReadTextFile(dir / "record.txt"));
    fs::remove_all(dir);
    return lines;
}

TEST(OutsideSeries, ServedZentraxPlaysTheSeriesExactlyAsCompiledZentrax)
{
    const auto compiled = Series("", 74);
    const auto served = Series("ARENA_SEAT_2=" + (BuildDir() / "tests" / "zentrax_served").string(), 74);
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

TEST(OutsideSeries, ExampleBotsInPythonAndCPlayTheSameGames)
{
    auto python = Series("ARENA_SEAT_1='python3 " + std::string(std::getenv("ARENA_SOURCE_DIR")) + "/examples/python/bot.py'", 10);
    auto c = Series("ARENA_SEAT_1=" + (BuildDir() / "examples" / "beanpicker").string(), 10);
    ASSERT_EQ(python.size(), 8 + 10 * 501 + 1u);
    ASSERT_EQ(c.size(), python.size());
    EXPECT_EQ(python[0], "seat 1 Beanpicker (Python)");
    EXPECT_EQ(c[0], "seat 1 Beanpicker (C)");
    for (std::size_t i = 1; i + 1 < c.size(); ++i) ASSERT_EQ(python[i], c[i]) << "line " << i + 1;
    EXPECT_EQ(python.back(), "report: turns without a valid answer in time: seat 1 (Beanpicker (Python)) 0");
}

} // namespace
