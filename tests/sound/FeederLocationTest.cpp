// Where the feeder program is found: the copy installed beside the running program comes
// before the build tree's, so an installed arena never runs a stale or foreign file.
#include "sound/Feeder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct TLocationCase {
    const char* Name;
    bool Beside;   // an arena-feeder beside the program
    bool Built;    // one in the build tree
    const char* Expected; // "beside", "built"
    bool Found;
};

const TLocationCase Cases[] = {
    {"BothThere", true, true, "beside", true},
    {"OnlyBesideTheProgram", true, false, "beside", true},
    {"OnlyInTheBuildTree", false, true, "built", true},
    {"NowhereNamesTheOneBesideTheProgram", false, false, "beside", false},
};

void MakeProgram(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/true\n";
    fs::permissions(path, fs::perms::owner_all);
}

class FeederLocation : public testing::TestWithParam<TLocationCase> {};

TEST_P(FeederLocation, BesideTheProgramFirst)
{
    const TLocationCase& c = GetParam();
    const fs::path folder = fs::temp_directory_path() / ("arena-feeder-location-" + std::to_string(getpid()));
    fs::remove_all(folder);
    const fs::path beside = folder / "installed" / "arena-feeder";
    const fs::path built = folder / "build" / "arena-feeder";
    if (c.Beside) MakeProgram(beside);
    if (c.Built) MakeProgram(built);
    bool found = !c.Found;
    const std::string path = LocateFeeder((folder / "installed" / "arena").string(), built.c_str(), found);
    EXPECT_EQ(path, std::string(c.Expected) == "beside" ? beside.string() : built.string());
    EXPECT_EQ(found, c.Found);
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Cases, FeederLocation, testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
