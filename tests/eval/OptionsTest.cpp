/*
 * Checks how an argument list becomes options, an error text or a help text. Parse hands a list to
 * ParseOptions, and the result carries both Options and Error, where an empty Error means that the
 * list was accepted. The first test follows accepted lists into their fields, the second compares
 * refused lists with their full message, and the third holds HelpText against the list from
 * OptionUsages.
 */
#include <gtest/gtest.h>

#include "eval/Options.h"

namespace {

// The list holds no program name: the first element is already an option, and an empty list stands
// for a call without arguments.
TParsed Parse(std::vector<std::string> args) { return ParseOptions(args); }

TEST(Options, DefaultsAndEveryOption)
{
    auto p = Parse({});
    EXPECT_EQ(p.Error, "");
    EXPECT_EQ(p.Options.Series, 20);
    EXPECT_EQ(p.Options.Games, 74);
    // No --jobs value can give this 0, since the option accepts 1 to 1024 only.
    EXPECT_EQ(p.Options.Jobs, 0);
    EXPECT_FALSE(p.Options.Seed);

    // Mixes the two spellings "--name value" and "--name=value". The seed is the largest 64-bit
    // number, 2^64 - 1; one more is refused in the next test.
    p = Parse({"--series", "50", "--seed=18446744073709551615", "--jobs", "3", "--games", "1", "--json", "a.json",
               "--compare=b.json", "--log", "t.log", "--plot", "c.svg"});
    EXPECT_EQ(p.Error, "");
    EXPECT_EQ(p.Options.Series, 50);
    EXPECT_EQ(*p.Options.Seed, 18446744073709551615ull);
    EXPECT_EQ(p.Options.Jobs, 3);
    EXPECT_EQ(p.Options.Games, 1);
    EXPECT_EQ(p.Options.Json, "a.json");
    EXPECT_EQ(p.Options.Compare, "b.json");
    EXPECT_EQ(p.Options.Log, "t.log");
    EXPECT_EQ(p.Options.Plot, "c.svg");
    EXPECT_TRUE(Parse({"--help"}).Options.Help);
    EXPECT_TRUE(Parse({"-h"}).Options.Help);

    p = Parse({"--shard", "3/4", "--strict", "--force", "--hunters", "--seat-logs", "logs", "--end-ms", "5000"});
    EXPECT_EQ(p.Error, "");
    EXPECT_EQ(p.Options.ShardIndex, 3);
    EXPECT_EQ(p.Options.ShardCount, 4);
    EXPECT_TRUE(p.Options.Strict && p.Options.Force && p.Options.Hunters);
    EXPECT_EQ(p.Options.SeatLogs, "logs");
    EXPECT_EQ(p.Options.Outside.Limits.EndMs, 5000);
    // The files of --merge follow it, options may come after them.
    p = Parse({"--merge", "a.json", "b.json", "--json", "all.json"});
    EXPECT_EQ(p.Error, "");
    EXPECT_TRUE(p.Options.Merge);
    // The list of files ends at the next option, so "all.json" goes to --json and is no third file
    // to merge.
    EXPECT_EQ(p.Options.MergeFiles, (std::vector<std::string>{"a.json", "b.json"}));
    EXPECT_EQ(p.Options.Json, "all.json");
    // Seats and limits: each --seat adds its seat, the last of one option counts.
    p = Parse({"--seat", "1=./a", "--seat=3=./b c", "--move-ms", "50", "--move-ms=70", "--no-sandbox"});
    EXPECT_EQ(p.Error, "");
    EXPECT_EQ(p.Options.Outside.Command[1], "./a");
    // Only the first "=" splits off the option: "--seat=3=./b c" leaves "3=./b c", which is seat 3
    // with the command "./b c", space included. Command is indexed by the seat number itself.
    EXPECT_EQ(p.Options.Outside.Command[3], "./b c");
    EXPECT_EQ(p.Options.Outside.Limits.MoveMs, 70);
    EXPECT_FALSE(p.Options.Outside.Sandboxed);
}

TEST(Options, BadArgumentsGetOneClearLineAndTheUsage)
{
    // Several cases sit right beside a limit, such as 75 games where 74 is the most. "-1" after
    // --jobs is read as its value and refused for its range, not taken for an unknown option.
    const struct {
        std::vector<std::string> Args;
        std::string Error;
    } cases[] = {
        {{"--series", "0"}, "--series needs a whole number from 1 to 10000, not \"0\""},
        {{"--series", "ten"}, "--series needs a whole number from 1 to 10000, not \"ten\""},
        {{"--games", "75"}, "--games needs a whole number from 1 to 74, not \"75\""},
        {{"--jobs", "-1"}, "--jobs needs a whole number from 1 to 1024, not \"-1\""},
        {{"--seed", "18446744073709551616"}, "--seed needs a whole number from 0 to 18446744073709551615, not \"18446744073709551616\""},
        {{"--seed"}, "--seed needs a value: --seed S"},
        {{"--json="}, "--json needs a file name"},
        {{"--help=yes"}, "--help takes no value"},
        {{"--fast"}, "unknown option \"--fast\""},
        {{"50"}, "unknown argument \"50\""},
        {{"--shard", "5/4"}, "--shard needs K/N with 1 <= K <= N, not \"5/4\""},
        {{"--shard", "0/4"}, "--shard needs K/N with 1 <= K <= N, not \"0/4\""},
        {{"--shard", "2"}, "--shard needs K/N with 1 <= K <= N, not \"2\""},
        {{"--end-ms", "0"}, "--end-ms needs a whole number from 1 to 600000, not \"0\""},
        {{"--seat", "9=./a"}, "--seat: a seat is given as N=COMMAND with N from 1 to 4, not \"9=./a\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Parse(c.Args).Error, c.Error + "\nusage: arena-eval [OPTION]... (arena-eval --help lists them)");
    }
}

TEST(Options, HelpListsEveryOptionWithAnExample)
{
    const std::string help = HelpText();
    const auto usages = OptionUsages();
    for (const auto& [name, value] : usages) {
        // The search below wants a line start, two spaces and a space behind the usage, so a
        // longer option with the same beginning cannot stand in for a missing one.
        const std::string usage = name + (value.empty() ? "" : " " + value);
        EXPECT_NE(help.find("\n  " + usage + " "), std::string::npos) << usage;
    }
    // rfind with position 0 can match only at the very start, so this asks whether the text begins
    // with the usage line.
    EXPECT_EQ(help.rfind("Usage: arena-eval [OPTION]...\n", 0), 0u);
    EXPECT_NE(help.find("Example: arena-eval "), std::string::npos);
}

} // namespace
