// arena-replay's command line: one replay file and what to make of it.
#include <gtest/gtest.h>

#include "replay/Options.h"

namespace {

// Hands argument lists straight to ParseReplayOptions and looks at the options and the problem
// text it fills in. The first test checks the fields set by one full command line and by a lone
// help flag; the second pairs each bad list with the exact message expected back.
TEST(ReplayOptions, TheFileAndEveryOption)
{
    TReplayOptions o;
    std::string problem;
    // The file name sits between options on purpose, and --out=shots joins its value with "="
    // where the others take the next argument.
    ASSERT_TRUE(ParseReplayOptions({"--frames", "3:120,3:end,4", "s.arp", "--out=shots", "--overlay", "2", "--game", "3", "--turn", "0",
                                    "--trace", "--check", "--html", "p.html"},
                                   o, problem))
        << problem;
    EXPECT_EQ(o.File, "s.arp");
    ASSERT_EQ(o.Frames.size(), 3u);
    EXPECT_EQ(o.Frames[0].Game, 3);
    EXPECT_EQ(o.Frames[0].Turn, 120);
    EXPECT_EQ(o.Frames[1].Turn, -1); // "end"
    // The bare "4" names no turn and gets the same -1 as "end".
    EXPECT_EQ(o.Frames[2].Turn, -1);
    EXPECT_EQ(o.Out, "shots");
    EXPECT_EQ(o.Overlay, 2);
    EXPECT_EQ(o.Game, 3);
    EXPECT_TRUE(o.Trace && o.Check);
    EXPECT_EQ(o.Html, "p.html");

    TReplayOptions help;
    EXPECT_TRUE(ParseReplayOptions({"-h"}, help, problem)); // no file needed
    EXPECT_TRUE(help.Help);
    // The leading newline and two spaces tie the match to the start of a help line.
    EXPECT_NE(ReplayHelpText().find("\n  --frames G:T,... "), std::string::npos);
}

TEST(ReplayOptions, RefusalsSayWhatIsWrongOverTheUsage)
{
    // Game 0, turn 501 and seat 5 fall just outside what is accepted; "3," fails on the empty
    // entry after its comma.
    const struct {
        std::vector<std::string> Args;
        std::string Problem;
    } cases[] = {
        {{}, "no replay file given"},
        {{"a.arp", "b.arp"}, "one replay file at a time"},
        {{"a.arp", "--game", "0"}, "--game wants a game number, not \"0\""},
        {{"a.arp", "--turn", "501"}, "--turn wants a turn from 0 to 500, not \"501\""},
        {{"a.arp", "--overlay", "5"}, "--overlay wants a seat from 1 to 4, not \"5\""},
        {{"a.arp", "--frames", "3:x"}, "--frames wants GAME:TURN,... (TURN a number or \"end\"), not \"3:x\""},
        {{"a.arp", "--frames", "3,"}, "--frames wants GAME:TURN,... (TURN a number or \"end\"), not \"3,\""},
        {{"a.arp", "--html"}, "--html needs a value: --html OUT.html"},
        {{"a.arp", "--speed"}, "unknown option \"--speed\""},
    };
    for (const auto& c : cases) {
        TReplayOptions o;
        std::string problem;
        EXPECT_FALSE(ParseReplayOptions(c.Args, o, problem));
        EXPECT_EQ(problem, c.Problem + "\nusage: arena-replay FILE [OPTION]... (arena-replay --help lists them)");
    }
}

} // namespace
