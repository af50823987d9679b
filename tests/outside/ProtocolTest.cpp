// The lines between the engine and an outside program: a view survives the trip exactly,
// answers are read strictly, and no input can make a line grow without bound.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>

#include "outside/Protocol.h"

namespace {

// Puts the 16-bit and 32-bit limits in the fields and a different number in each cell, so a cut,
// swapped or sign-losing field can't come back equal. Cells fall from 268435455 by 19088743 a
// step: the first 15 are positive, the last 10 negative, ending at -189694377.
TView ExtremeView()
{
    TView v{};
    v.X = -32768;
    v.Y = 32767;
    for (int i = 0; i < 25; ++i) v.Cells[i / 5][i % 5] = 0xfffffff - i * 0x1234567;
    // Written as a subtraction because 2147483648 doesn't fit an int, so its negation would have a
    // wider type.
    v.Points = -2147483647 - 1;
    v.Voracious = 7;
    v.Confused = -1;
    v.Invisible = 32767;
    v.Bricks = -32768;
    return v;
}

TEST(Protocol, ViewSurvivesTheLineExactly)
{
    const TView sent = ExtremeView();
    for (const char* word : {"born", "eaten", "move"}) {
        const std::string line = ViewLine(word, sent);
        ASSERT_EQ(line.back(), '\n');
        const auto got = ParseViewLine(std::string_view(line).substr(0, line.size() - 1));
        ASSERT_TRUE(got.has_value()) << line;
        EXPECT_EQ(got->Word, word);
        // Compares whole objects byte by byte, so a field added to TView but not to the line fails
        // here once ExtremeView sets it.
        EXPECT_EQ(std::memcmp(&got->View, &sent, sizeof(TView)), 0) << line;
    }
}

TEST(Protocol, WindowIsSentRowByRowFromTheTopLeft)
{
    TView v{};
    v.X = 10;
    v.Y = 20;
    // Each value names its place: dy = -1, dx = 2 gives 14, row 1, column 4. Sent column by
    // column, it would trade places with 41.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) v.At(dx, dy) = (dy + 2) * 10 + (dx + 2); // row, column
    v.Points = 5;
    v.Voracious = 1;
    v.Confused = 2;
    v.Invisible = 3;
    v.Bricks = 4;
    EXPECT_EQ(ViewLine("move", v), "move 10 20 0 1 2 3 4 10 11 12 13 14 20 21 22 23 24 30 31 32 33 34 "
                                   "40 41 42 43 44 5 1 2 3 4\n");
    EXPECT_EQ(InitLine(3, 74, 18446744073709551615ull), "init 3 74 18446744073709551615\n");
}

TEST(Protocol, MalformedViewLinesAreRefused)
{
    // A zero view makes every number one digit, so fixed offsets work: cutting two characters
    // drops the last number, and position 6 is just after X, which 40000 then replaces, past
    // 32767.
    const std::string good = ViewLine("move", TView{});
    const std::string body = good.substr(0, good.size() - 1);
    for (const std::string& line : {std::string("move"), body + " 1", body.substr(0, body.size() - 2), "walk" + body.substr(4),
                                    "move 1  2" + body.substr(9), "move 40000" + body.substr(6)})
        EXPECT_FALSE(ParseViewLine(line).has_value()) << line;
    EXPECT_TRUE(ParseViewLine(body + "\r").has_value());
}

TEST(Protocol, OnlyMoveCodesZeroToEightAreAnswers)
{
    // -1 stands for a refusal. 65539 is 65536 + 3, which would pass as 3 if narrowed to 16 bits
    // before the range check.
    const std::pair<const char*, int> cases[] = {
        {"0", 0}, {"8", 8}, {"3\r", 3}, {"  4\t", 4},
        {"9", -1}, {"-1", -1}, {"", -1}, {"03", -1}, {"+3", -1}, {"3 4", -1}, {"up", -1}, {"\xff", -1},
        {"65539", -1},
    };
    for (const auto& [line, expected] : cases) {
        const auto got = ParseMove(line);
        if (expected < 0) EXPECT_FALSE(got.has_value()) << '"' << line << '"';
        else EXPECT_EQ(got, std::optional<std::int16_t>(expected)) << '"' << line << '"';
    }
}

TEST(Protocol, NamesArePlainTextOfAtMost64Characters)
{
    EXPECT_EQ(CleanName("Beanpicker\r"), "Beanpicker");
    // The explicit length keeps the bytes after the NUL; each of the two UTF-8 bytes at the end
    // becomes its own question mark.
    EXPECT_EQ(CleanName(std::string("a\0b\x1b[31m\xc3\xa9", 10)), "a?b?[31m??");
    EXPECT_EQ(CleanName(std::string(300, 'n')), std::string(64, 'n'));
    EXPECT_EQ(CleanName(std::string(64, 'n') + "\r"), std::string(64, 'n'));
}

TEST(Protocol, SplitterCutsLinesAnywhereAndDropsOverlongOnes)
{
    TLineSplitter s;
    const std::string stream = "one\ntw" + std::string("o\n") + std::string(MaxLineLength + 1, 'x') + "\n\nthree\n" +
                               std::string(MaxLineLength, 'y') + "\nfour";
    // Fed in pieces of every size from 1 to 7 bytes.
    for (std::size_t i = 0, step = 1; i < stream.size(); i += step, step = step % 7 + 1)
        s.Feed(stream.data() + i, std::min(step, stream.size() - i));
    std::vector<std::pair<TLineSplitter::TKind, std::string>> got;
    std::string line;
    TLineSplitter::TKind kind;
    while (s.Next(line, kind)) got.emplace_back(kind, line);
    using K = TLineSplitter::TKind;
    // The overlong line keeps its place in the order but loses its text, while one of exactly
    // MaxLineLength passes. "four" is absent, having no newline yet.
    const std::vector<std::pair<K, std::string>> expected = {
        {K::Line, "one"}, {K::Line, "two"}, {K::TooLong, ""}, {K::Line, ""}, {K::Line, "three"},
        {K::Line, std::string(MaxLineLength, 'y')}};
    EXPECT_EQ(got, expected);
    // The newline alone completes "four", so an unfinished line must outlast the calls to Next
    // that drained the others.
    s.Feed("\n", 1);
    ASSERT_TRUE(s.Next(line, kind));
    EXPECT_EQ(line, "four");
}

} // namespace
