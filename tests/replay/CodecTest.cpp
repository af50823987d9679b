// A game's bytes decode to the record they were made from, also on the rare paths a
// seeded series of the registered bots never takes: move codes outside 0..14 (any int16 a
// linked bot may answer), answers on the first and last seat, every kind of missing answer,
// 15 and more new beans, question-mark picks and new places; a game of format 1 reads its
// late answers as such; and a record with a count beyond its limit is refused rather than
// read past.
#include <gtest/gtest.h>

#include "replay/Bytes.h"
#include "replay/GameCodec.h"

namespace {

bool SameTurn(const TTurnRecord& a, const TTurnRecord& b, int count)
{
    for (int i = 1; i <= count; ++i) {
        if (a.Move[i] != b.Move[i]) return false;
        if ((a.AnswerGiven >> (i - 1) & 1) && a.Answer[i] != b.Answer[i]) return false;
        if (a.Kind[i] != b.Kind[i]) return false;
    }
    if (a.AnswerGiven != b.AnswerGiven || a.QuestionCount != b.QuestionCount ||
        a.PlacementCount != b.PlacementCount || a.BeanCount != b.BeanCount)
        return false;
    for (int q = 0; q < a.QuestionCount; ++q)
        if (a.Question[q] != b.Question[q]) return false;
    for (int k = 0; k < a.PlacementCount; ++k)
        if (a.Placement[k] != b.Placement[k]) return false;
    for (int k = 0; k < a.BeanCount; ++k)
        if (a.Bean[k].Cell != b.Bean[k].Cell || a.Bean[k].Kinds != b.Bean[k].Kinds) return false;
    return true;
}

TTurnRecord Turn(std::initializer_list<int> moves)
{
    TTurnRecord t{};
    int i = 1;
    for (int m : moves) t.Move[i++] = static_cast<std::int16_t>(m);
    return t;
}

TGameRecord Game(int count)
{
    TGameRecord g;
    g.Number = 74;
    for (int i = 1; i <= count; ++i) g.Seats[i] = {static_cast<std::int16_t>(i + 1), 27, 3, 3, 0, 7, 0, 2, -1234567};
    for (std::size_t c = 0; c < g.Frame.size(); ++c) g.Frame[c] = static_cast<TCellWord>(c % 3 ? 0 : 0x1f000ff1);
    g.FinalBoardCrc = 0xdeadbeef;
    for (int i = 1; i <= count; ++i) g.FinalPoints[i] = -5 * i;
    return g;
}

TEST(ReplayCodec, EveryKindOfTurnComesBackAsItWasWritten)
{
    for (int count : {1, 4, 5, 8}) {
        TGameRecord game = Game(count);
        game.Turns.push_back(Turn({0, 1, 2, 3, 4, 5, 6, 7}));
        game.Turns.push_back(Turn({14, 14, 14, 14, 14, 14, 14, 14}));
        game.Turns.push_back(Turn({15, 0, 0, 0, 0, 0, 0, 0}));
        game.Turns.push_back(Turn({-1, 9, 32767, -32768, 300, 0, 8, 2}));
        TTurnRecord answers = Turn({3, 3, 3, 3, 3, 3, 3, 3});
        answers.AnswerGiven = static_cast<std::uint8_t>(1 | 1 << (count - 1));
        answers.Answer[1] = -7;
        answers.Answer[count] = 32767;
        for (int i = 1; i <= count; ++i) answers.Kind[i] = static_cast<TAnswerKind>(1 + (i - 1) % (AnswerKindCount - 1));
        game.Turns.push_back(answers);
        TTurnRecord beans = Turn({1});
        for (int b : {14, 15, 16, MaxBeansPerTurn}) {
            beans.BeanCount = static_cast<std::uint8_t>(b);
            for (int k = 0; k < b; ++k) beans.Bean[k] = {static_cast<std::int16_t>(890 - k), static_cast<std::uint16_t>(1 << (k % 7))};
            game.Turns.push_back(beans);
        }
        TTurnRecord chance = Turn({2, 2});
        chance.QuestionCount = ContestantSeats;
        for (int q = 0; q < ContestantSeats; ++q) chance.Question[q] = static_cast<std::uint16_t>(1 << q);
        chance.PlacementCount = MaxSeats;
        for (int k = 0; k < MaxSeats; ++k) chance.Placement[k] = static_cast<std::int16_t>(k * 100);
        game.Turns.push_back(chance);

        TGameRecord back;
        std::string problem;
        ASSERT_TRUE(DecodeGame(EncodeGame(game, count), count, back, problem)) << count << ": " << problem;
        EXPECT_EQ(back.Number, 74);
        ASSERT_EQ(back.Turns.size(), game.Turns.size());
        for (std::size_t t = 0; t < game.Turns.size(); ++t)
            EXPECT_TRUE(SameTurn(back.Turns[t], game.Turns[t], count)) << "seats " << count << ", turn " << t;
        for (int i = 1; i <= count; ++i) {
            EXPECT_EQ(back.Seats[i].X, game.Seats[i].X);
            EXPECT_EQ(back.Seats[i].Points, game.Seats[i].Points);
            EXPECT_EQ(back.FinalPoints[i], game.FinalPoints[i]);
        }
        EXPECT_EQ(back.Frame, game.Frame);
        EXPECT_EQ(back.FinalBoardCrc, game.FinalBoardCrc);
    }
}

TEST(ReplayCodec, AFormatOneGameReadsItsLateAnswers)
{
    // Format 1 wrote a turn's missing answers as one byte of seats, all of them late.
    TGameRecord game = Game(3);
    const std::vector<std::uint8_t> start = EncodeGameStart(game, 3);
    TByteWriter w;
    w.Bytes(start);
    w.Var(1);
    w.U8(2);          // parts: late
    w.U8(0x21);       // moves 1 and 2
    w.U8(0x03);       // move 3
    w.U8(0b101);      // seats 1 and 3 late
    for (int i = 1; i <= 3; ++i) w.SignedVar(game.FinalPoints[i]);
    w.U32(game.FinalBoardCrc);
    TGameRecord back;
    std::string problem;
    ASSERT_TRUE(DecodeGame(w.Data(), 3, back, problem, 1)) << problem;
    ASSERT_EQ(back.Turns.size(), 1u);
    EXPECT_EQ(back.Turns[0].Move[2], 2);
    EXPECT_EQ(back.Turns[0].Kind[1], TAnswerKind::Late);
    EXPECT_EQ(back.Turns[0].Kind[2], TAnswerKind::Answer);
    EXPECT_EQ(back.Turns[0].Kind[3], TAnswerKind::Late);
    // The same byte in the newest format wants a kind per seat after it.
    EXPECT_FALSE(DecodeGame(w.Data(), 3, back, problem));
}

TEST(ReplayCodec, CountsBeyondTheirLimitsAndCellsOffTheBoardAreRefused)
{
    struct TCase {
        const char* What;
        void (*Spoil)(TTurnRecord&);
    };
    const TCase cases[] = {
        {"more new beans than a turn can have", [](TTurnRecord& t) { t.BeanCount = MaxBeansPerTurn + 1; }},
        {"a bean off the board", [](TTurnRecord& t) { t.BeanCount = 1; t.Bean[0] = {891, 1}; }},
        {"a bean of no kind", [](TTurnRecord& t) { t.BeanCount = 1; t.Bean[0] = {5, 0}; }},
        {"a new place off the board", [](TTurnRecord& t) { t.PlacementCount = 1; t.Placement[0] = 891; }},
        {"too many question-mark picks", [](TTurnRecord& t) { t.QuestionCount = ContestantSeats + 1; }},
        {"an answer of no known kind", [](TTurnRecord& t) { t.Kind[2] = static_cast<TAnswerKind>(AnswerKindCount); }},
    };
    for (const TCase& c : cases) {
        TGameRecord game = Game(8);
        TTurnRecord t = Turn({1, 2});
        c.Spoil(t);
        game.Turns.push_back(t);
        TGameRecord back;
        std::string problem;
        EXPECT_FALSE(DecodeGame(EncodeGame(game, 8), 8, back, problem)) << c.What;
    }
}

} // namespace
