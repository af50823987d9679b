// What a bot module gets: player/Player.h and nothing more. This file is compiled as a bot
// module is, and checks at compile time that the guard's initialisation, the seams that fix
// the generator and the registry's initialisation are not declared for it.
#include "player/Player.h"

#include <gtest/gtest.h>

#include <type_traits>

#ifndef ARENA_BOT_MODULE
#error "this file must be compiled as a bot module"
#endif

// A fallback for every name probed. Overload resolution prefers a real declaration, if the
// player interface had one: over the ellipsis when there are arguments, over a template when
// there are none.
namespace probe {
struct Absent {};
template <class... T> Absent InitGuard(T...);
template <class... T> Absent InitTypes(T...);
template <class... T> Absent ReinitialiseGuard(T...);
template <class... T> Absent ReinitialiseTypes(T...);
Absent SetRandomClock(...);
Absent SeedRandom(...);
Absent SetMagic(...);
Absent Lock(...);
Absent Unlock(...);
Absent CommitPlayers(...);
} // namespace probe
using namespace probe;

template <class T>
constexpr bool Undeclared = std::is_same_v<T, probe::Absent>;

static_assert(Undeclared<decltype(InitGuard())>, "a bot could start the guard over");
static_assert(Undeclared<decltype(InitTypes())>, "a bot could reopen the registry");
static_assert(Undeclared<decltype(SetRandomClock(nullptr))>, "a bot could fix the clock of the seed");
static_assert(Undeclared<decltype(SeedRandom(0u))>, "a bot could fix the seed");
static_assert(Undeclared<decltype(SetMagic(""))>, "a bot could set the magic");
static_assert(Undeclared<decltype(Lock(""))> && Undeclared<decltype(Unlock(""))>, "a bot could call the guard");
static_assert(Undeclared<decltype(CommitPlayers(""))>, "a bot could commit the seats");
static_assert(Undeclared<decltype(ReinitialiseGuard())> && Undeclared<decltype(ReinitialiseTypes())>, "a bot could reach the seams of tests");

namespace {

// What a bot does get, used the way a bot uses it.
class Probe : public TDefaultPlayer {
public:
    void MakeMove(TView view, std::int16_t& move) override
    {
        move = (view.At(0, -1) & WallFlag) ? std::int16_t{MoveStay} : static_cast<std::int16_t>(Random(4) + 1);
    }
};

TEST(BotInterface, OffersTheBotEverythingItNeeds)
{
    Probe bot;
    TView view{};
    std::int16_t move = -1;
    bot.MakeMove(view, move);
    EXPECT_GE(move, MoveUp);
    EXPECT_LE(move, MoveLeft);
    EXPECT_EQ(FacingOf(BrickLeft), 3);
    static_assert(std::is_same_v<decltype(&RegisterPlayer), void (*)(PDefaultPlayer)>);
    static_assert(std::is_same_v<decltype(&RandomizeFromClock), void (*)()>);
}

} // namespace
