// A picture file cut short where its header or palette block must be: arena stops with an
// input/output error (status 100) naming the file, after the log header and before any game.
#include <gtest/gtest.h>

#include "tests/faults/ArenaProcess.h"

namespace {

struct TCut {
    const char* Name;
    const char* File;  // under the game folder
    std::uintmax_t Size; // bytes kept
    const char* Reason;
};

const TCut Cuts[] = {
    // Read by the intro straight onto the screen.
    {"ShowPictureInsideHeader", "pcx/warning.pcx", 60, "header"},
    {"ShowPictureInsidePalette", "pcx/warning.pcx", 700, "palette"},
    // Loaded with the game pictures after the intro.
    {"GamePictureInsideHeader", "pcx/stena.pcx", 127, "header"},
    {"GamePictureInsidePalette", "pcx/stena.pcx", 128, "palette"},
};

void PrintTo(const TCut& c, std::ostream* os) { *os << c.Name; }

class PictureCut : public ::testing::TestWithParam<TCut> {};

TEST_P(PictureCut, EndsWithAnInputOutputErrorBeforeAnyGame)
{
    const TCut& cut = GetParam();
    const fs::path folder = MakeGameFolder(std::string("pcx-") + cut.Name, true);
    ASSERT_GT(fs::file_size(folder / cut.File), cut.Size);
    fs::resize_file(folder / cut.File, cut.Size);

    TArenaProcess arena;
    arena.Start(folder, {"PULSE_SERVER=unix:/nonexistent"});
    const std::set<pid_t> children = arena.Descendants();
    const TExit end = arena.Wait();
    EXPECT_TRUE(end.Exited);
    EXPECT_EQ(end.Status, 100);
    const std::string err = arena.Err();
    EXPECT_NE(err.find(cut.File), std::string::npos) << err;
    EXPECT_NE(err.find("input/output error"), std::string::npos) << err;
    EXPECT_NE(err.find(cut.Reason), std::string::npos) << err;
    bool final = true;
    EXPECT_EQ(WholeGames(arena.Log(), &final), 0) << arena.Log();
    EXPECT_FALSE(final);
    EXPECT_EQ(Survivors(children), std::vector<std::string>{});
    EXPECT_EQ(Survivors(arena.LeftBehind()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cuts, PictureCut, ::testing::ValuesIn(Cuts),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
