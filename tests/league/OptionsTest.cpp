// arena-league's command line: the entrants file, the number --until-confident may leave
// out, and the options that need one another.
#include <gtest/gtest.h>

#include "league/Options.h"

namespace {

TEST(LeagueOptions, EntrantsFileAndTheNumberThatMayBeLeftOut)
{
    // Confident is 0 when --until-confident is absent and 4 when it stands without a number. The
    // file name comes before, between and after the options, and every row must still yield
    // bots.txt.
    const struct {
        std::vector<std::string> Args;
        int Confident;
        bool Uniform;
    } cases[] = {
        {{"bots.txt"}, 0, false},
        {{"bots.txt", "--until-confident"}, 4, false},
        // The file after --until-confident is the entrants file, not its number.
        {{"--until-confident", "bots.txt", "--uniform"}, 4, true},
        {{"--until-confident", "3", "bots.txt"}, 3, false},
        {{"--until-confident=7", "bots.txt"}, 7, false},
    };
    for (const auto& c : cases) {
        const TLeagueParsed p = ParseLeagueOptions(c.Args);
        EXPECT_EQ(p.Error, "") << c.Args.front();
        EXPECT_EQ(p.Options.Entrants, "bots.txt");
        EXPECT_EQ(p.Options.Confident, c.Confident) << c.Args.front();
        EXPECT_EQ(p.Options.Uniform, c.Uniform) << c.Args.front();
    }
    // Values are given both ways here, joined by "=" and as the next argument. The options that
    // lean on others have them: --partition has --slurm, and --slurm and --resume have --journal.
    // Dropping --journal would turn this line into a refusal.
    const TLeagueParsed p = ParseLeagueOptions({"b.txt", "--slurm", "--partition=gpu", "--journal", "j", "--resume", "--jobs=3"});
    EXPECT_EQ(p.Error, "");
    EXPECT_TRUE(p.Options.Slurm && p.Options.Resume);
    EXPECT_EQ(p.Options.Partition, "gpu");
    EXPECT_EQ(p.Options.Journal, "j");
    EXPECT_EQ(p.Options.Jobs, 3);
    EXPECT_TRUE(ParseLeagueOptions({"--help"}).Options.Help); // no entrants file needed
}

TEST(LeagueOptions, RefusalsSayWhatIsWrongOverTheUsage)
{
    // Each row holds one mistake, so the message expected is clear. The "0" after
    // --until-confident is taken as its number and refused for its range; read as a file name, it
    // would give the error about a second entrants file instead.
    const struct {
        std::vector<std::string> Args;
        std::string Error;
    } cases[] = {
        {{}, "no entrants file"},
        {{"a.txt", "b.txt"}, "one entrants file, not \"b.txt\" too"},
        {{"a.txt", "--until-confident", "0"}, "--until-confident needs a whole number from 1 to 999, not \"0\""},
        {{"a.txt", "--rounds"}, "--rounds needs a value: --rounds R"},
        {{"a.txt", "--partition="}, "--partition needs a name"},
        {{"a.txt", "--resume"}, "--resume needs --journal FILE"},
        {{"a.txt", "--uniform"}, "--uniform goes with --until-confident"},
        {{"a.txt", "--partition", "p"}, "--partition goes with --slurm"},
        {{"a.txt", "--slurm"}, "--slurm needs --journal FILE in a folder every node shares (the tasks' reports go beside it)"},
        {{"a.txt", "--rating"}, "unknown option \"--rating\""},
    };
    // The whole text is compared, so a change to the usage line breaks every row.
    for (const auto& c : cases)
        EXPECT_EQ(ParseLeagueOptions(c.Args).Error,
                  c.Error + "\nusage: arena-league ENTRANTS [OPTION]... (arena-league --help lists them)");
}

} // namespace
