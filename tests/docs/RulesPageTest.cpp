// docs/rules.md against the engine. Every number on the page carries a name, an HTML comment
// right behind it ("500<!--TurnsPerGame-->"), and every name is a value of the engine: one of
// its constants, or measured by playing the rules. A change of the rules that the page does
// not follow, or a number written without a name, fails here.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/Board.h"
#include "engine/Game.h"
#include "engine/RedrawList.h"
#include "engine/Rules.h"
#include "engine/SeriesRunner.h"
#include "player/Guard.h"
#include "player/Random.h"
#include "player/RandomSeed.h"
#include "player/Reinitialise.h"
#include "tests/common/TextFile.h"

namespace {

namespace fs = std::filesystem;

fs::path Source()
{
    // Without the variable the paths start at the current folder, so a run by hand works from the
    // project's top folder.
    const char* source = std::getenv("ARENA_SOURCE_DIR");
    return source != nullptr ? source : ".";
}

// Value already carries its sign. Name is the text between the comment marks exactly as written:
// Evaluate trims nothing, so a space inside it makes the name unknown.
struct TNumber {
    long long Value;
    std::string Name; // an expression of names with +, - and *
    int Line;
};

struct TPage {
    std::vector<TNumber> Numbers;
    std::vector<std::string> Unnamed; // "line N: text" of every number without a name
    std::vector<std::string> Pictures;
};

// Takes at as the index of a digit. "  12. Text" is a list item, since nothing but spaces comes
// before the digits and a dot and a space follow them; "1.5" is not, because a 5 follows its dot.
bool StartsOrderedListItem(const std::string& text, std::size_t lineStart, std::size_t at)
{
    for (std::size_t i = lineStart; i < at; ++i)
        if (text[i] != ' ') return false;
    std::size_t i = at;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    return i + 1 < text.size() && text[i] == '.' && text[i + 1] == ' ';
}

// Walks the text once, and each branch moves i forward before the next round. The order of the
// branches matters: comments and link targets are skipped before the test for digits, so digits
// inside them are not taken for numbers on the page.
TPage ReadPage(const std::string& text)
{
    TPage page;
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            lineStart = ++i;
            continue;
        }
        // The name behind a number that was just read is skipped here too, because the number's
        // branch leaves i at the comment's start. Otherwise the 1 in PresenceFlag1 would be
        // reported as a number without a name.
        if (text.compare(i, 4, "<!--") == 0) { // a name without a number before it is no number
            i = text.find("-->", i);
            i = i == std::string::npos ? text.size() : i + 3;
            continue;
        }
        // The whole target is jumped over, so the digit in x/p1.png does not count. Without a
        // closing bracket the rest of the text is taken as the target and reading ends.
        if (text.compare(i, 2, "](") == 0) { // the target of a link or picture
            const std::size_t end = text.find(')', i);
            const std::string target = text.substr(i + 2, end - i - 2);
            if (target.ends_with(".png")) page.Pictures.push_back(target);
            i = end == std::string::npos ? text.size() : end + 1;
            continue;
        }
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (StartsOrderedListItem(text, lineStart, i)) {
            while (std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
            continue;
        }
        // A minus is a sign unless a letter or digit stands before it: " -2" gives -2, while "x-3"
        // gives 3.
        const bool negative = i > 0 && text[i - 1] == '-' && (i < 2 || !std::isalnum(static_cast<unsigned char>(text[i - 2])));
        std::size_t end = i;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        const long long value = std::stoll(text.substr(i, end - i)) * (negative ? -1 : 1);
        // The name must follow the last digit directly; with a space between them the number
        // counts as unnamed.
        if (text.compare(end, 4, "<!--") == 0) {
            const std::size_t close = text.find("-->", end);
            page.Numbers.push_back({value, text.substr(end + 4, close - end - 4), line});
        } else {
            // Quotes the whole line for the failure message. On a last line without a newline,
            // find returns npos and substr stops at the end of the text.
            page.Unnamed.push_back("line " + std::to_string(line) + ": " + text.substr(lineStart, text.find('\n', i) - lineStart));
        }
        i = end;
    }
    return page;
}

// Names, +, - and *, left to right with * first. False for an unknown name.
bool Evaluate(const std::string& expression, const std::map<std::string, long long>& values, long long& result)
{
    // terms and signs run in parallel: signs[t] belongs to terms[t]. "-A+B*C-A" becomes the terms
    // A, B*C, A with the signs -, +, -; with A = 2, B = 3, C = 4 that is -2 + 12 - 2 = 8.
    std::vector<std::string> terms{""};
    std::vector<char> signs{'+'};
    for (char c : expression) {
        if (c == '+' || c == '-') {
            // A leading sign replaces the plus of the first, still empty term instead of opening a
            // second one. Otherwise the empty term would be looked up as a name and the expression
            // refused.
            if (terms.back().empty() && terms.size() == 1 && signs.back() == '+') {
                signs.back() = c; // a leading sign
                continue;
            }
            terms.emplace_back();
            signs.push_back(c);
        } else {
            terms.back() += c;
        }
    }
    result = 0;
    for (std::size_t t = 0; t < terms.size(); ++t) {
        long long product = 1;
        std::size_t from = 0;
        for (;;) {
            const std::size_t star = terms[t].find('*', from);
            // For the last factor star is npos, and substr cuts the length down to what is left of
            // the term.
            const auto it = values.find(terms[t].substr(from, star - from));
            // On this way out result holds the sum of the terms before the unknown name, so a
            // caller must not use it after false.
            if (it == values.end()) return false;
            product *= it->second;
            if (star == std::string::npos) break;
            from = star + 1;
        }
        result += signs[t] == '-' ? -product : product;
    }
    return true;
}

// Adds nothing to TDefaultPlayer. It gives the seats a bot to point to, while Turn writes their
// moves straight into the records.
class RecordingBot : public TDefaultPlayer {};

// The rules played on an open board, and a few whole games prepared: the values the page
// states that are no single constant of the engine, measured.
class RulesPage : public ::testing::Test {
protected:
    // Taken from GameData in SetUp, once the guard is unlocked, and used from then on in place of
    // the global, which can be null while the block is hidden.
    TGameData* game = nullptr;
    RecordingBot bots[MaxSeats];

    void SetUp() override
    {
        // The guard is reset, given its word and unlocked before GameData is read. The same "P"
        // goes to ResolveTurn and PrepareGame later, so the three places must change together.
        ReinitialiseGuard();
        SetMagic("P");
        Unlock("P");
        game = GameData;
        // A fixed seed makes the measured shares and the prepared games the same on every run.
        SeedRandom(11);
        Redraw.Clear();
    }

    // Assigns a zeroed block in place, so references to player records stay valid but their old
    // contents are gone. The bots and start settings have to come after that reset.
    void OpenBoard(int count)
    {
        *game = TGameData{};
        game->Count = static_cast<std::int16_t>(count);
        for (int x = BoardMinX; x <= BoardMaxX; ++x)
            for (int y = BoardMinY; y <= BoardMaxY; ++y) {
                // Inside the field a cell is free and marked reachable; the rest of the board is
                // solid wall, which closes the field in.
                const bool field = x >= FieldMinX && x <= FieldMaxX && y >= FieldMinY && y <= FieldMaxY;
                game->Board(x, y) = field ? ReachableMark : WallFlag;
            }
        for (int i = 1; i <= count; ++i) {
            game->Player[i].Bot = &bots[i - 1];
            StartGameSettings(game->Player[i]);
        }
    }

    // Seat 1 alone on an open board, at (10, 10), with a bean of `kind` to its right.
    TPlayerRec& NextToBean(TCellWord kind)
    {
        OpenBoard(1);
        TPlayerRec& p = game->Player[1];
        p.X = p.Y = 10;
        // The marks are added with |= so that both cells keep the ReachableMark that OpenBoard
        // gave them.
        game->Board(10, 10) |= SeatMark(1);
        game->Board(11, 10) |= kind;
        return p;
    }

    // Plays one full turn in which all seats in the game make the same move. The moves are stored
    // before StartTurn, and the flags are cleared for all MaxSeats seats, also those beyond Count.
    void Turn(std::int16_t move)
    {
        TTurnFlags flags{};
        for (int i = 1; i <= MaxSeats; ++i) flags.Reset(i);
        for (int i = 1; i <= game->Count; ++i) game->Player[i].Move = move;
        StartTurn(*game);
        ResolveTurn(*game, flags, "P");
    }

    // Shares in whole per cent of many bean kinds drawn.
    std::map<TCellWord, long long> Shares(bool question)
    {
        // With 200000 draws the standard deviation of a 50 per cent share is about 0.11 points,
        // far below the half point at which rounding would give another whole number.
        constexpr int Draws = 200000;
        std::map<TCellWord, int> counts;
        for (int n = 0; n < Draws; ++n) ++counts[ChooseBeanKind(question)];
        std::map<TCellWord, long long> shares;
        // A kind that was never drawn has no entry here: at() on it throws, and count() gives 0,
        // which Values uses to show that no question-mark bean came up.
        for (const auto& [kind, count] : counts) shares[kind] = std::lround(100.0 * count / Draws);
        return shares;
    }

    // Builds the table in stages, constants first and then what play shows. The stages reuse the
    // one game block, so a value must be stored before the next stage opens a new board. Its own
    // expectations check that one name may stand for several equal values.
    std::map<std::string, long long> Values()
    {
        std::map<std::string, long long> v = {
            {"FirstSeat", 1}, // seats are numbered from 1 (TSeats)
            {"ContestantSeats", ContestantSeats},
            {"MaxSeats", MaxSeats},
            {"FrameMinX", FrameMinX}, {"FrameMaxX", FrameMaxX}, {"FrameMinY", FrameMinY}, {"FrameMaxY", FrameMaxY},
            {"FrameWidth", FrameMaxX - FrameMinX + 1}, {"FrameHeight", FrameMaxY - FrameMinY + 1},
            {"FieldWidth", FieldMaxX - FieldMinX + 1}, {"FieldHeight", FieldMaxY - FieldMinY + 1},
            {"MazeWalls", MazeWalls}, {"MinReachable", MinReachable},
            {"WallFlag", WallFlag}, {"HunterMark", HunterMark},
            {"GoldenBean", GoldenBean}, {"VoraciousBean", VoraciousBean}, {"BrickBean", BrickBean},
            {"ConfusionBean", ConfusionBean}, {"InvisibilityBean", InvisibilityBean}, {"StickBean", StickBean},
            {"QuestionBean", QuestionBean},
            {"TurnsPerGame", TurnsPerGame}, {"GamesPerSeries", GamesPerSeries},
            {"MoveStay", MoveStay}, {"MoveUp", MoveUp}, {"MoveRight", MoveRight}, {"MoveDown", MoveDown},
            {"MoveLeft", MoveLeft}, {"BrickUp", BrickUp}, {"BrickRight", BrickRight}, {"BrickDown", BrickDown},
            {"BrickLeft", BrickLeft},
        };
        for (int k = 1; k <= ContestantSeats; ++k) v["PresenceFlag" + std::to_string(k)] = PresenceFlag(k);
        const TView view{};
        v["ViewSize"] = sizeof(view.Cells) / sizeof(view.Cells[0]);
        // The whole-number half of an odd width is the reach to either side of the centre: a view
        // 5 cells wide would give offsets from -2 to 2.
        v["MaxOffset"] = v["ViewSize"] / 2;
        v["MinOffset"] = -v["MaxOffset"];

        // Points, counters and bricks, by eating beans and acting on bricks.
        TPlayerRec& golden = NextToBean(GoldenBean);
        Turn(MoveRight);
        v["GoldenPoints"] = golden.Points;
        // This is the same record as golden above, as are voracious, p and bricks below:
        // NextToBean always returns seat 1. The points of the golden bean had to be read before
        // this call wiped them.
        TPlayerRec& stick = NextToBean(StickBean);
        Turn(MoveRight);
        v["StickPoints"] = stick.Points;
        v["StickLoss"] = -stick.Points;
        TPlayerRec& voracious = NextToBean(VoraciousBean);
        Turn(MoveRight);
        // The turn that eats the bean already counts as one step, so the step is added back for
        // the full length. If the counter stood at 9 now and at 8 after the next turn, the step
        // would be 1 and the effect 10 turns.
        const int afterEating = voracious.Voracious;
        Turn(MoveStay);
        v["CounterStep"] = afterEating - voracious.Voracious;
        v["EffectTurns"] = afterEating + v["CounterStep"];
        for (TCellWord kind : {ConfusionBean, InvisibilityBean}) {
            TPlayerRec& p = NextToBean(kind);
            Turn(MoveRight);
            EXPECT_EQ((kind == ConfusionBean ? p.Confused : p.Invisible) + v["CounterStep"], v["EffectTurns"]) << kind;
        }
        TPlayerRec& bricks = NextToBean(BrickBean);
        Turn(MoveRight);
        v["BricksPerBean"] = bricks.Bricks;
        // The seat stands at (11, 10) after eating, so the brick goes to (12, 10). The cost is
        // what this one action takes from the bean's bricks.
        Turn(BrickRight);
        EXPECT_TRUE(game->Board(12, 10) & WallFlag);
        v["BrickCost"] = v["BricksPerBean"] - bricks.Bricks;

        // Lives: a contestant's at the start of a game, a hunter's on every turn.
        OpenBoard(5);
        // Set to 1 by hand so that the value read after StartTurn is not simply the one
        // StartGameSettings left.
        game->Player[5].Lives = 1;
        StartTurn(*game);
        v["StartLives"] = game->Player[1].Lives;
        v["HunterLives"] = game->Player[5].Lives;
        v["HunterVoracious"] = game->Player[5].Voracious;

        // The beans of a prepared game, and the field figures and mazes keep to.
        OpenBoard(ContestantSeats);
        // The lowest values start at the board's upper limits and the highest at its lower ones,
        // so the first free cell replaces them.
        v["FieldMinX"] = v["FieldMinY"] = BoardMaxX;
        v["FieldMaxX"] = v["FieldMaxY"] = BoardMinX;
        for (int g = 0; g < 20; ++g) {
            PrepareGame(*game, "P");
            long long beans = 0;
            for (int x = BoardMinX; x <= BoardMaxX; ++x)
                for (int y = BoardMinY; y <= BoardMaxY; ++y) {
                    const TCellWord w = game->Board(x, y);
                    // Steps through the bits from GoldenBean up to QuestionBean, so a new kind
                    // outside that range would go uncounted. It runs before the wall test, so a
                    // bean lying on a wall is counted too.
                    for (TCellWord bit = GoldenBean; bit <= QuestionBean; bit <<= 1) beans += (w & bit) != 0;
                    if (w & WallFlag) continue;
                    v["FieldMinX"] = std::min<long long>(v["FieldMinX"], x);
                    v["FieldMaxX"] = std::max<long long>(v["FieldMaxX"], x);
                    v["FieldMinY"] = std::min<long long>(v["FieldMinY"], y);
                    v["FieldMaxY"] = std::max<long long>(v["FieldMaxY"], y);
                }
            if (g == 0) v["StartBeans"] = beans;
            EXPECT_EQ(beans, v["StartBeans"]) << "game " << g;
        }

        // The mix of new beans, and what a question-mark bean turns into.
        const auto shares = Shares(true);
        v["GoldenShare"] = shares.at(GoldenBean);
        v["QuestionShare"] = shares.at(QuestionBean);
        v["VoraciousShare"] = shares.at(VoraciousBean);
        v["BrickShare"] = shares.at(BrickBean);
        v["ConfusionShare"] = shares.at(ConfusionBean);
        v["InvisibilityShare"] = shares.at(InvisibilityBean);
        v["StickShare"] = shares.at(StickBean);
        const auto turned = Shares(false);
        EXPECT_EQ(turned.count(QuestionBean), 0u);
        v["QuestionGoldenShare"] = turned.at(GoldenBean);
        // The five kinds must have equal shares in whole per cent, because the page has one name,
        // QuestionOtherShare, for all of them.
        for (TCellWord kind : {VoraciousBean, BrickBean, ConfusionBean, InvisibilityBean, StickBean})
            EXPECT_EQ(turned.at(kind), turned.at(VoraciousBean)) << kind;
        v["QuestionOtherShare"] = turned.at(VoraciousBean);
        return v;
    }
};

TEST_F(RulesPage, EveryNumberIsTheEnginesValue)
{
    const TPage page = ReadPage(ReadTextFile(Source() / "docs" / "rules.md"));
    // ReadTextFile gives an empty string for a missing file, and the loops below would then pass
    // without checking a single number.
    ASSERT_GT(page.Numbers.size(), 50u) << "docs/rules.md is missing or lost its numbers";
    for (const std::string& unnamed : page.Unnamed)
        ADD_FAILURE() << "docs/rules.md: a number without a name (write it as 500<!--TurnsPerGame-->), " << unnamed;

    const auto values = Values();
    for (const TNumber& n : page.Numbers) {
        long long expected = 0;
        if (!Evaluate(n.Name, values, expected)) {
            // Reported without ending the test, so one run lists all the wrong places on the page.
            // The comparison is skipped because expected means nothing after a failed Evaluate.
            ADD_FAILURE() << "docs/rules.md line " << n.Line << ": no value of the engine is called \"" << n.Name << "\"";
            continue;
        }
        EXPECT_EQ(n.Value, expected) << "docs/rules.md line " << n.Line << ": " << n.Value << "<!--" << n.Name << "-->";
    }
}

// Needs no game, so it stands outside the fixture and its guard.
TEST(RulesPageText, PicturesAreThereAndNamesAreRead)
{
    const TPage page = ReadPage(ReadTextFile(Source() / "docs" / "rules.md"));
    ASSERT_FALSE(page.Pictures.empty());
    for (const std::string& picture : page.Pictures) EXPECT_TRUE(fs::exists(Source() / "docs" / picture)) << picture;

    // The reader itself: names, signs, list numbers and numbers without a name.
    const TPage sample = ReadPage("1. Seats 1<!--A--> to -2<!--B-C-->, x-3<!--A*B-->\n2. 7 and a<!--A--> ![p](x/p1.png)\n");
    // The three are 1, -2 and 3. The list numbers 1. and 2., the name behind the letter a and the
    // digit in p1.png are passed over, and 7 lands in Unnamed.
    ASSERT_EQ(sample.Numbers.size(), 3u);
    EXPECT_EQ(sample.Numbers[1].Value, -2);
    EXPECT_EQ(sample.Numbers[1].Name, "B-C");
    EXPECT_EQ(sample.Numbers[2].Value, 3);
    ASSERT_EQ(sample.Unnamed.size(), 1u);
    EXPECT_EQ(sample.Unnamed[0].rfind("line 2: ", 0), 0u);
    long long r = 0;
    EXPECT_TRUE(Evaluate("-A+B*C-A", {{"A", 2}, {"B", 3}, {"C", 4}}, r));
    EXPECT_EQ(r, 8);
    // D has no value, so the whole expression is refused although A is known.
    EXPECT_FALSE(Evaluate("A+D", {{"A", 2}}, r));
}

} // namespace
