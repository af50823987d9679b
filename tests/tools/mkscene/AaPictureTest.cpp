// Reading "t1.aa": rows from lines, the repeat after the last line, short lines.

#include <gtest/gtest.h>

#include <string>

#include "tools/mkscene/AaPicture.h"

using namespace mkscene;

namespace {

TAaPicture Read(const std::string& text) {
    std::FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    static TAaPicture picture;
    ReadAaPicture(f, picture);
    std::fclose(f);
    return picture;
}

}  // namespace

TEST(AaPicture, LastLineRepeatsOnceThenZeros) {
    const std::string first(320, 'a');
    const std::string second(320, 'b');
    const TAaPicture p = Read(first + "\n" + second + "\n");
    EXPECT_EQ(p[0][0], 'a');
    EXPECT_EQ(p[319][1], 'b');
    EXPECT_EQ(p[0][2], 'b');    // the read at the end of the file changes nothing
    EXPECT_EQ(p[319][2], 'b');
    EXPECT_EQ(p[0][3], 0);
    EXPECT_EQ(p[100][239], 0);
}

TEST(AaPicture, ShortLineKeepsTailOfLongerLine) {
    const TAaPicture p = Read(std::string(320, 'x') + "\nab\n");
    EXPECT_EQ(p[0][1], 'a');
    EXPECT_EQ(p[1][1], 'b');
    EXPECT_EQ(p[2][1], '\n');
    EXPECT_EQ(p[3][1], 0);       // the string end
    EXPECT_EQ(p[4][1], 'x');     // left over from the first line
    EXPECT_EQ(p[320 - 1][1], 'x');
}

TEST(AaPicture, FullFileFillsEveryRowAndStopsAt240) {
    std::string text;
    for (int y = 0; y < 250; ++y) text += std::string(320, static_cast<char>('A' + y % 26)) + "\n";
    const TAaPicture p = Read(text);
    EXPECT_EQ(p[5][0], 'A');
    EXPECT_EQ(p[5][239], 'A' + 239 % 26);
}
