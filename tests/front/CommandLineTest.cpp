// The shared front: how every program takes its arguments, refuses them and shows --help.
#include <gtest/gtest.h>

#include <sstream>

#include "front/CommandLine.h"
#include "front/Error.h"
#include "front/OptionValues.h"

namespace {

// A small program with every kind of option: what it took, in order.
struct TToy {
    // Filled by the handlers as Parse calls them, so its order is the order of handling and not
    // that of the command line. --count leaves no entry here, because it writes to Count.
    std::vector<std::string> Taken;
    // Starts at 1, which is within the 1 to 9 that --count accepts.
    int Count = 1;
    // The handlers given to Line capture this, so a TToy must stay where it was built: a copy's
    // handlers would still write into the first object.
    TCommandLine Line;

    // With arguments false no handler for plain arguments is declared, and Parse then refuses the
    // first one it meets as an unknown argument.
    explicit TToy(bool arguments = true) : Line("toy", "[OPTION]... FILE", "Does toy things.\n")
    {
        Line.Value("--count", "N", "how many", WholeNumber("--count", 1, 9, Count));
        Line.Value("--name", "TEXT", "a name", [this](const std::string& v) { return Took("name=" + v); });
        Line.Value("-o", "FILE", "the output", [this](const std::string& v) { return Took("o=" + v); });
        // A flag's handler returns nothing, so it has no way to refuse; the result of Took is
        // dropped.
        Line.Flag("--loud", "be loud", [this] { Took("loud"); });
        // When the number is left out the handler still runs, with an empty string, and records
        // "until=".
        Line.OptionalNumber("--until", "[K]", "a number that may be left out", [this](const std::string& v) { return Took("until=" + v); });
        if (arguments) Line.Arguments([this](const std::string& v) { return Took("arg=" + v); });
        Line.Closing("The end.\n");
    }
    // An empty optional tells Parse that the value is accepted; a string in its place would be the
    // refusal message, as the --bad handler below shows.
    std::optional<std::string> Took(const std::string& what)
    {
        Taken.push_back(what);
        return std::nullopt;
    }
};

// Parse and Refusal append this to their message, so it begins with the newline that parts the
// two.
const std::string ToyUsage = "\nusage: toy [OPTION]... FILE (toy --help lists them)";

TEST(CommandLine, TakesEverySpellingInOrder)
{
    const struct {
        std::vector<std::string> Args;
        std::vector<std::string> Taken;
    } cases[] = {
        {{"--name", "a", "--name=b", "--name="}, {"name=a", "name=b", "name="}},
        // A value is the next argument whatever it looks like.
        {{"--name", "--loud", "--name", "-5", "-o", "--", "-o", "x=y"}, {"name=--loud", "name=-5", "o=--", "o=x=y"}},
        {{"-ofile", "--loud", "--loud"}, {"o=file", "loud", "loud"}},
        // The number that may be left out takes the next argument only when that is one.
        {{"--until", "12", "f", "--until", "f2", "--until=3", "--until"}, {"until=12", "until=", "until=3", "until=", "arg=f", "arg=f2"}},
        // Arguments come after the options, in their order; after "--" everything is one.
        {{"a", "--loud", "b", "--", "--name", "-x", "-"}, {"loud", "arg=a", "arg=b", "arg=--name", "arg=-x", "arg=-"}},
        {{"-"}, {"arg=-"}},
    };
    for (const auto& c : cases) {
        // Taken only grows, so each case needs a fresh toy. The messages below call front(), so no
        // case may have empty Args.
        TToy toy;
        EXPECT_EQ(toy.Line.Parse(c.Args), std::nullopt) << c.Args.front();
        EXPECT_EQ(toy.Taken, c.Taken) << c.Args.front();
        EXPECT_FALSE(toy.Line.HelpAsked());
    }
    TToy toy;
    ASSERT_EQ(toy.Line.Parse({"--count", "3", "--count=7"}), std::nullopt);
    EXPECT_EQ(toy.Count, 7); // the last one given
    // Parse reports no error when help is asked for, so a caller must look at HelpAsked itself
    // before going on.
    for (const std::vector<std::string>& help : {std::vector<std::string>{"--help"}, {"-h", "--loud"}}) {
        TToy asked;
        EXPECT_EQ(asked.Line.Parse(help), std::nullopt);
        EXPECT_TRUE(asked.Line.HelpAsked());
    }
}

TEST(CommandLine, RefusesWithOneLineAndTheUsageLine)
{
    const struct {
        std::vector<std::string> Args;
        std::string Error;
        // True unless a case says otherwise; the last two turn it off to have plain arguments
        // refused.
        bool Arguments = true;
    } cases[] = {
        {{"--count", "0"}, "--count needs a whole number from 1 to 9, not \"0\""},
        {{"--count", "x"}, "--count needs a whole number from 1 to 9, not \"x\""},
        {{"--loud", "--count"}, "--count needs a value: --count N"},
        {{"-o"}, "-o needs a value: -o FILE"},
        {{"--loud=yes"}, "--loud takes no value"},
        {{"--help=1"}, "--help takes no value"},
        {{"--quiet"}, "unknown option \"--quiet\""},
        {{"--quiet=1", "--count", "0"}, "unknown option \"--quiet=1\""}, // unknown options first
        {{"a", "-x"}, "unknown option \"-x\""},
        {{"-5"}, "unknown option \"-5\""},
        {{"a"}, "unknown argument \"a\"", false},
        {{"--", "--loud"}, "unknown argument \"--loud\"", false},
    };
    for (const auto& c : cases) {
        TToy toy(c.Arguments);
        const auto error = toy.Line.Parse(c.Args);
        // Must stop the test here, since the next lines dereference error.
        ASSERT_TRUE(error) << c.Error;
        EXPECT_EQ(error->Message, c.Error + ToyUsage);
        EXPECT_EQ(error->Status, ExitRefused);
    }
    // The first value refused ends it: nothing after it is taken.
    TToy toy;
    toy.Line.Value("--bad", "B", "always refused", [](const std::string& v) { return std::optional<std::string>("no " + v); });
    const auto error = toy.Line.Parse({"--loud", "--bad", "1", "--loud"});
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Message, "no 1" + ToyUsage);
    // The first --loud was handled before the refusal and is not undone; the second is never
    // reached.
    EXPECT_EQ(toy.Taken, std::vector<std::string>{"loud"});
    // For rules between options, which no single handler can see: the caller gets the same form of
    // message without going through Parse.
    EXPECT_EQ(toy.Line.Refusal("--a goes with --b").Message, "--a goes with --b" + ToyUsage);
}

TEST(CommandLine, HelpListsTheDeclarationInColumns)
{
    TToy toy;
    // Descriptions start at column 24, counted from 0. "  --count N" is 11 wide and gets 13
    // spaces; this one is 28 wide, already past the column, so two spaces follow it.
    toy.Line.Value("--a-rather-long-name", "VALUE", "two spaces after it", [](const std::string&) { return std::nullopt; });
    EXPECT_EQ(toy.Line.HelpText(), "Usage: toy [OPTION]... FILE\n"
                                   "Does toy things.\n"
                                   "\n"
                                   "  --count N             how many\n"
                                   "  --name TEXT           a name\n"
                                   "  -o FILE               the output\n"
                                   "  --loud                be loud\n"
                                   "  --until [K]           a number that may be left out\n"
                                   "  --a-rather-long-name VALUE  two spaces after it\n"
                                   "  --help                show this help\n"
                                   "\n"
                                   "The end.\n");
    // --help stays last although --a-rather-long-name was declared after the constructor had
    // finished.
    EXPECT_EQ(toy.Line.Usages().back(), (std::pair<std::string, std::string>{"--help", ""}));
    EXPECT_EQ(toy.Line.Usages().front(), (std::pair<std::string, std::string>{"--count", "N"}));

    // A program without options: its text says what it takes, and so does its usage line.
    TCommandLine bare("bare", "", "Takes nothing.\n");
    // The note shows in the usage line alone, where the toy's points to --help; the help text
    // stays without it.
    bare.UsageNote("no arguments");
    EXPECT_EQ(bare.HelpText(), "Usage: bare\nTakes nothing.\n");
    EXPECT_EQ(bare.UsageLine(), "usage: bare (no arguments)");
}

TEST(Error, ReportSaysProgramAndMessageAndAnswersTheStatus)
{
    std::ostringstream errors;
    // The program's name goes before the first line of a message only, and Report ends the message
    // with a newline.
    EXPECT_EQ(Report("toy", TError{"cannot read x\nusage: toy", ExitRefused}, errors), ExitRefused);
    EXPECT_EQ(Report("toy", TError{"a series failed", ExitFailed}, errors), ExitFailed);
    EXPECT_EQ(errors.str(), "toy: cannot read x\nusage: toy\ntoy: a series failed\n");
}

} // namespace
