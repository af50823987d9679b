// The texts a run passes on: the worker's report, the JSON record and the SVG chart.
#include <gtest/gtest.h>

#include "eval/Json.h"
#include "eval/Merge.h"
#include "eval/Plot.h"
#include "batch/SeriesResult.h"
#include "tests/common/HostileNames.h"

namespace {

std::string Report()
{
    return SeatLine(1, "The \"Best\"\nBot") + SeatLine(2, "  spaced ") + GameLine(1, {3, -2}) + GameLine(2, {10, -5}) + EndLine;
}

TEST(WorkerReport, ReadsBackWhatAWorkerWrote)
{
    auto r = ParseReport(TSeriesJob{0, 42, ""}, Report());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Seed, 42u);
    EXPECT_EQ(r->Names, (std::vector<std::string>{"The \"Best\" Bot", "  spaced "}));
    EXPECT_EQ(r->Totals.size(), 2u);
    EXPECT_EQ(r->Points(), (std::vector<std::int32_t>{10, -5}));
    EXPECT_EQ(GamesReported(Report()), 2);
}

TEST(WorkerReport, RefusesCutOrMixedUpReports)
{
    const std::string whole = Report();
    const std::string cases[] = {
        whole.substr(0, whole.size() - 4),                // no end: the worker died
        whole.substr(0, whole.find("game 2")) + EndLine,  // fine: a shorter series
        SeatLine(1, "a") + GameLine(1, {1, 2}) + EndLine, // a seat too many in the game
        SeatLine(1, "a") + GameLine(2, {1}) + EndLine,    // a game left out
        whole + "game 3 1 1\n",                           // after the end
        "hello\n" + whole,
    };
    EXPECT_FALSE(ParseReport(TSeriesJob{0, 1, ""}, cases[0]));
    EXPECT_TRUE(ParseReport(TSeriesJob{0, 1, ""}, cases[1]));
    for (std::size_t i = 2; i < std::size(cases); ++i) EXPECT_FALSE(ParseReport(TSeriesJob{0, 1, ""}, cases[i])) << cases[i];
}

TEST(RunRecord, JsonHoldsEverySeriesAndReadsBack)
{
    auto a = ParseReport(TSeriesJob{0, 18446744073709551615ull, ""}, Report());
    auto b = ParseReport(TSeriesJob{0, 7, ""}, Report());
    b->Totals.back() = {4, 6};
    TSeriesResult failed;
    failed.Seed = 8;
    failed.Failed = true;
    failed.Failure = "SIGSEGV (Segmentation fault)";
    const std::vector<TSeriesResult> all{*b, failed, *a};
    const TSummary summary = Summarise({*b, *a}, 2);
    const std::string json = RunToJson(all, summary, false);
    EXPECT_NE(json.find("\"name\":\"The \\\"Best\\\" Bot\""), std::string::npos) << json;
    EXPECT_NE(json.find("\n    {\"seed\":8,\"failed\":\"SIGSEGV (Segmentation fault)\"}"), std::string::npos) << json;
    EXPECT_NE(json.find("\"totals\":[[3,-2],[4,6]]"), std::string::npos) << json;
    EXPECT_NE(json.find("\"best\": {\"seat\":1,\"second\":2,\"lead\":6.5"), std::string::npos) << json;

    std::string error;
    auto back = RunFromJson(json, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->Games, 2);
    ASSERT_EQ(back->Series.size(), 2u); // the failed one is left out
    EXPECT_EQ(back->Series[0].Seed, 7u);
    EXPECT_EQ(back->Series[1].Seed, 18446744073709551615ull);
    EXPECT_EQ(back->Series[1].Names[0], "The \"Best\" Bot");
    EXPECT_EQ(back->Series[0].Points(), (std::vector<std::int32_t>{4, 6}));
    EXPECT_DOUBLE_EQ(Summarise(back->Series, 2).Seats[0].Mean, 7);

    for (const std::string& bad : std::vector<std::string>{"", "{", "[1,2]", "{\"program\": \"other\"}", json.substr(0, json.size() / 2)}) {
        EXPECT_FALSE(RunFromJson(bad, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
    // A value of the wrong type or out of range is refused, naming the field.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = json;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::pair<std::string, std::string> fields[] = {
        {with("\"points\":[4,6]", "\"points\":[\"x\",6]"), "series[0].points[0]"},
        {with("\"points\":[4,6]", "\"points\":[1e300,6]"), "series[0].points[0]"},
        {with("\"points\":[4,6]", "\"points\":[4]"), "series[0].points"},
        {with("\"seed\":7", "\"seed\":-7"), "series[0].seed"},
        {with("\"games\": 2", "\"games\": \"two\""), "\"games\""},
        {with("\"games\": 2", "\"games\": 75"), "\"games\""},
    };
    for (const auto& [text, field] : fields) {
        EXPECT_FALSE(RunFromJson(text, error)) << field;
        EXPECT_EQ(error.rfind(field, 0), 0u) << error;
    }
}

TEST(Chart, OneBarPerSeatInItsColourWithItsInterval)
{
    TSeriesResult r1, r2;
    r1.Names = r2.Names = {"Red <1>", "Green", "Blue", "Yellow", "Hunter"};
    r1.Totals = {{100, -40, 30, 20, 0}};
    r2.Totals = {{120, -20, 50, 20, 0}};
    const std::string svg = PlotSvg(Summarise({r1, r2}, 74));
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
    EXPECT_NE(svg.find("</svg>\n"), std::string::npos);
    for (const char* fill : {"#d62728", "#2ca02c", "#1f77b4", "#f2d000", "#ffffff\" stroke"})
        EXPECT_NE(svg.find(std::string("fill=\"") + fill), std::string::npos) << fill;
    EXPECT_NE(svg.find("1 Red &lt;1&gt;"), std::string::npos);
    EXPECT_NE(svg.find("points per series"), std::string::npos);
    EXPECT_NE(svg.find("(2 series of 74 games)"), std::string::npos);
    // Error bars for the seats with spread (Yellow and the hunter have none, but an interval of zero width).
    std::size_t bars = 0;
    for (std::size_t at = 0; (at = svg.find("<path d=\"M", at)) != std::string::npos; ++at) ++bars;
    EXPECT_EQ(bars, 5u);
    // A negative mean reaches below the zero line: the axis shows negative ticks.
    EXPECT_NE(svg.find(">-"), std::string::npos);
}

// Names are text of the picture, never markup: each shows escaped and whole.
TEST(Chart, HostileNamesShowAsTextOnly)
{
    const std::vector<std::string>& names = HostileNames();
    TSeriesResult r;
    r.Names = names;
    r.Totals = {std::vector<int>(names.size(), 10)};
    const std::string svg = PlotSvg(Summarise({r}, 74));
    const std::pair<std::string, std::string> shown[] = {
        {"1 &lt;!--&lt;script&gt;</text>", "<!--"},
        {"2 &lt;/script&gt;</text>", "</script"},
        {"3 &lt;svg onload=alert(1)&gt;</text>", "<svg onload"},
        {"4 " + names[3] + "</text>", ""},
        {"5 " + names[4] + "</text>", ""},
    };
    for (const auto& [text, markup] : shown) {
        EXPECT_NE(svg.find(text), std::string::npos) << text;
        if (!markup.empty()) {
            EXPECT_EQ(svg.find(markup), std::string::npos) << markup;
        }
    }
}

} // namespace

namespace {

// Every seed in exactly one part, the parts as even as whole series allow.
TEST(Shards, PartsCoverEverySeedOnceAndEvenly)
{
    for (int count : {1, 7, 10, 16, 10000})
        for (int parts : {1, 3, 4, 16}) {
            int next = 0;
            for (int k = 1; k <= parts; ++k) {
                const TShardPart p = ShardPart(count, k, parts);
                EXPECT_EQ(p.Offset, next) << count << " " << k << "/" << parts;
                EXPECT_GE(p.Count, count / parts);
                EXPECT_LE(p.Count, count / parts + 1);
                next += p.Count;
            }
            EXPECT_EQ(next, count);
        }
}

// Bad turns, program ends, failed and stopped series and the header come back as written,
// so a merge can say all that the run said.
TEST(RunRecord, FaultsAndHeaderReadBack)
{
    auto a = ParseReport(TSeriesJob{0, 5, ""}, SeatLine(1, "P") + SeatLine(2, "Q") + GameLine(1, {1, 2}) + BadTurnsLine({7, -1}) +
                                FaultLine(TSeatFault{1, 1, 3, true, 1, 4, "SIGSEGV (Segmentation fault)"}) + EndLine);
    ASSERT_TRUE(a);
    TSeriesResult stopped = *a;
    stopped.Seed = 6;
    stopped.Failed = stopped.Stopped = true;
    stopped.Failure = "stopped by --strict at its first fault";
    const TRunHeader header{5, 3, false, true, "{\"games\":1}"};
    const std::string json = RunToJson(header, {*a, stopped}, Summarise({*a}, 1));
    std::string error;
    const auto back = RunFromJson(json, error);
    ASSERT_TRUE(back) << error;
    ASSERT_TRUE(back->Header);
    EXPECT_EQ(*back->Header, header);
    EXPECT_EQ(back->Kinds, (std::vector<std::string>{"outside", "compiled"}));
    ASSERT_EQ(back->All.size(), 2u);
    EXPECT_EQ(back->Series.size(), 1u);
    for (const auto& r : back->All) {
        EXPECT_EQ(r.BadTurns, a->BadTurns);
        EXPECT_EQ(r.Faults, a->Faults);
    }
    EXPECT_TRUE(back->All[1].Stopped && back->All[1].Failed);
    // The same record written again is the same text.
    EXPECT_EQ(RunToJson(*back->Header, back->All, Summarise(back->Series, 1)), json);

    // A fault that names a seat the record does not have is refused, naming the field.
    std::string broken = json;
    broken.replace(broken.find("\"seat\":1,\"first_bad\""), 8, "\"seat\":9");
    EXPECT_FALSE(RunFromJson(broken, error));
    EXPECT_NE(error.find("series[0].faults[0].seat"), std::string::npos) << error;
}

} // namespace
