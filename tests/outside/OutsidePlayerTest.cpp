// The player of an outside seat against a scripted program: the lines a program writes
// after each move message are given in advance, so late, missing, surplus and broken
// answers happen exactly where the test puts them.
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <vector>

#include "outside/OutsidePlayer.h"
#include "outside/Protocol.h"

namespace {

using TRead = TBotLink::TRead;

struct TScript {
    std::vector<std::string> Sent;
    std::vector<long> WaitsMs; // how long each read that could wait was allowed to wait
    bool Closed = false;
};

// Lines of batch k become readable when the k-th "move" line is sent; batch 0 is there from
// the start. A batch may end with the program closing its output.
class TScriptedLink : public TBotLink {
public:
    static constexpr const char* TooLong = "<too long>";
    static constexpr const char* Ends = "<closed>";

    TScriptedLink(TScript& script, std::vector<std::vector<std::string>> batches)
        : script_(script), batches_(std::move(batches))
    {
        Arrive();
    }

    bool Send(std::string_view text) override
    {
        if (script_.Closed) return false;
        script_.Sent.emplace_back(text);
        if (text.rfind("move ", 0) == 0) Arrive();
        return true;
    }

    TRead ReadLine(std::string& line, TDeadline deadline) override
    {
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (wait.count() > 0) script_.WaitsMs.push_back(wait.count());
        if (script_.Closed || (!ready_.empty() && ready_.front() == Ends)) {
            script_.Closed = true;
            return TRead::Closed;
        }
        if (ready_.empty()) return TRead::Timeout;
        line = ready_.front();
        ready_.pop_front();
        return line == TooLong ? TRead::TooLong : TRead::Line;
    }

    void Close() override { script_.Closed = true; }

private:
    void Arrive()
    {
        if (next_ < batches_.size())
            for (auto& l : batches_[next_]) ready_.push_back(l);
        ++next_;
    }

    TScript& script_;
    std::vector<std::vector<std::string>> batches_;
    std::size_t next_ = 0;
    std::deque<std::string> ready_;
};

struct TPlayed {
    std::vector<int> Moves;
    std::vector<bool> Late; // LastMoveLate after each move
    std::vector<TAnswerKind> Kinds; // LastAnswerKind after each move
    int BadTurns;
    bool Gone;
    std::string Name;
    std::optional<TTurnPlace> FirstBad;
    std::optional<TTurnPlace> Ended;
    std::string Ending;
};

TPlayed Play(TScript& script, std::vector<std::vector<std::string>> batches, int moves, TAnswerLimits limits = {})
{
    TOutsidePlayer player(std::make_unique<TScriptedLink>(script, std::move(batches)), limits, "fallback");
    player.InitGame(1);
    TPlayed played;
    for (int i = 0; i < moves; ++i) {
        std::int16_t move = 77;
        player.MakeMove(TView{}, move);
        played.Moves.push_back(move);
        played.Late.push_back(player.LastMoveLate());
        played.Kinds.push_back(player.LastAnswerKind());
    }
    played.BadTurns = player.BadTurns();
    played.Gone = player.Gone();
    played.Name = player.Name.Str();
    played.FirstBad = player.FirstBadTurn();
    played.Ended = player.EndedAt();
    played.Ending = player.Ending();
    player.Finish();
    return played;
}

TEST(OutsidePlayer, EveryAnswerThatIsNoMoveCodeIsZeroAndCounted)
{
    TScript script;
    const TPlayed p = Play(script, {{"Picker\r"}, {"3"}, {"9"}, {"up"}, {TScriptedLink::TooLong}, {""}, {"-1"}, {"8"}}, 7);
    EXPECT_EQ(p.Name, "Picker");
    EXPECT_EQ(p.Moves, (std::vector<int>{3, 0, 0, 0, 0, 0, 8}));
    EXPECT_EQ(p.BadTurns, 5);
    EXPECT_FALSE(p.Gone);
    EXPECT_FALSE(p.Ended);
    ASSERT_TRUE(p.FirstBad);
    EXPECT_EQ(p.FirstBad->Turn, 2); // "9" answered the second move
    EXPECT_EQ(script.Sent.back(), "end\n"); // a program that plays on hears the end
    ASSERT_EQ(script.Sent.size(), 9u); // init, seven moves and the end
    EXPECT_EQ(script.Sent[0], "init 1 1 0\n");
    EXPECT_EQ(script.Sent[1], ViewLine("move", TView{}));
}

TEST(OutsidePlayer, LateAnswersAreDroppedSoEachAnswerMeetsItsOwnMove)
{
    TScript script;
    const TPlayed p = Play(script,
                           {{},                           // the name comes late
                            {"Late name", "1"},           // ... with the answer to move 1
                            {},                           // move 2 unanswered in time
                            {"4", "2"},                   // late answer to move 2, then move 3
                            {"3", "surplus", "surplus"},  // lines nobody asked for
                            {"5"}},
                           5);
    EXPECT_EQ(p.Name, "fallback");
    EXPECT_EQ(p.Moves, (std::vector<int>{1, 0, 2, 3, 5}));
    EXPECT_EQ(p.Late, (std::vector<bool>{false, true, false, false, false}));
    EXPECT_EQ(p.BadTurns, 1);
}

TEST(OutsidePlayer, ProgramThatEndsAnswersZeroForTheRestWithoutBeingAsked)
{
    TScript script;
    const TPlayed p = Play(script, {{"Quitter"}, {"2"}, {TScriptedLink::Ends}}, 4);
    EXPECT_EQ(p.Moves, (std::vector<int>{2, 0, 0, 0}));
    EXPECT_EQ(p.BadTurns, 3);
    EXPECT_TRUE(p.Gone);
    EXPECT_EQ(script.Sent.size(), 3u); // init and the first two moves only, and no "end"
    // Where it ended points at the turn: game 1, move 2 found it gone.
    ASSERT_TRUE(p.Ended && p.FirstBad);
    EXPECT_EQ(p.Ended->Game, 1);
    EXPECT_EQ(p.Ended->Turn, 2);
    EXPECT_EQ(p.FirstBad->Turn, 2);
    EXPECT_EQ(p.Ending, "closed its output");

    TScript silent;
    const TPlayed never = Play(silent, {{TScriptedLink::Ends}}, 2);
    EXPECT_EQ(never.Name, "fallback");
    EXPECT_EQ(never.BadTurns, 2);
    EXPECT_EQ(silent.Sent.size(), 0u);

    // The command stands in for the name, as plain text like any name.
    TScript none;
    TOutsidePlayer unnamed(std::make_unique<TScriptedLink>(none, std::vector<std::vector<std::string>>{}), {}, "run\nbot\x7f");
    EXPECT_EQ(unnamed.Name.Str(), "run?bot?");
}

TEST(OutsidePlayer, EachMoveTellsWhatKindOfAnswerItHad)
{
    using K = TAnswerKind;
    const TAnswerLimits hangsAtOnce{100, 2000, 0, 1000};
    const struct {
        const char* What;
        std::vector<std::vector<std::string>> Batches;
        TAnswerLimits Limits;
        std::vector<K> Kinds;
    } cases[] = {
        {"move codes, and lines that are none", {{"P"}, {"3"}, {"up"}, {TScriptedLink::TooLong}, {""}, {"2"}}, {},
         {K::Answer, K::Refused, K::Refused, K::Refused, K::Answer}},
        {"late, then in time again", {{"P"}, {}, {"2", "1"}}, {}, {K::Late, K::Answer}},
        {"the program ends", {{"P"}, {"2"}, {TScriptedLink::Ends}}, {}, {K::Answer, K::Ended, K::Ended}},
        {"silent for the hang limit", {{"P"}, {}}, hangsAtOnce, {K::Hung, K::Hung, K::Hung}},
    };
    for (const auto& c : cases) {
        TScript script;
        const TPlayed p = Play(script, c.Batches, static_cast<int>(c.Kinds.size()), c.Limits);
        EXPECT_EQ(p.Kinds, c.Kinds) << c.What;
    }
}

TEST(OutsidePlayer, NameAndFirstMoveOfEveryGameHaveTheLongerLimit)
{
    TScript script;
    TOutsidePlayer player(std::make_unique<TScriptedLink>(script, std::vector<std::vector<std::string>>{{"P"}, {"1"}, {"1"}, {"1"}}),
                          TAnswerLimits{50, 5000}, "fallback");
    std::int16_t move;
    for (int game = 1; game <= 2; ++game) {
        player.InitGame(2);
        player.Born(TView{});
        player.MakeMove(TView{}, move);
        if (game == 1) player.MakeMove(TView{}, move);
    }
    ASSERT_EQ(script.WaitsMs.size(), 4u);
    EXPECT_GT(script.WaitsMs[0], 1000); // the name
    EXPECT_GT(script.WaitsMs[1], 1000); // first move of game 1
    EXPECT_LE(script.WaitsMs[2], 50);
    EXPECT_GT(script.WaitsMs[3], 1000); // first move of game 2
    EXPECT_EQ(script.Sent[0], "init 2 1 0\n");
    EXPECT_EQ(script.Sent[4], "init 2 2 0\n"); // the game number counts up
    EXPECT_EQ(script.Sent[1], ViewLine("born", TView{}));
}

} // namespace
