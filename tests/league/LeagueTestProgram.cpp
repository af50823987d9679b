// arena-league with four quick walkers in place of the real bots, for the tests of a bot that
// fails its series. Entrants name them "@walker-a" .. "@walker-c" or "@faulty" (entrants of
// one bot never play together); the seat of a "@faulty" fails
// in its move of the turn LEAGUE_TEST_FAULT="KIND GAME TURN" names, KIND being "segv",
// "throw" or "hang" (a move that never returns).
#include <array>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>

#include "league/LeagueMain.h"
#include "player/Guard.h"
#include "player/Player.h"
#include "player/Types.h"

namespace {

volatile bool Forever = true; // volatile: the endless move is kept as written

class TWalker : public TDefaultPlayer {
public:
    TWalker() { Name = "walker"; }
    void InitGame(std::int16_t) override
    {
        ++games_;
        turn_ = 0;
    }
    void MakeMove(TView, std::int16_t& move) override
    {
        ++turn_;
        if (Faulty && games_ == Game && turn_ == Turn) {
            if (Kind == "segv") std::raise(SIGSEGV);
            if (Kind == "throw") throw std::runtime_error("the walker tripped");
            if (Kind == "hang")
                while (Forever) {}
        }
        move = static_cast<std::int16_t>(1 + Random(4));
    }

    bool Faulty = false;
    std::string Kind;
    int Game = 0;
    int Turn = 0;

private:
    int games_ = 0;
    int turn_ = 0;
};

std::array<TWalker*, 4> Walkers{};

void InitTestModules()
{
    InitGuard();
    InitTypes();
    for (auto& w : Walkers) RegisterPlayer(w = new TWalker());
}

std::optional<std::string> ResolveBot(const std::string& name)
{
    for (const char* bot : {"walker-a", "walker-b", "walker-c", "faulty"})
        if (name == bot) return name;
    return std::nullopt;
}

std::string SeatBots(const std::array<std::string, 4>& bots)
{
    std::string kind;
    int game = 0, turn = 0;
    if (const char* fault = std::getenv("LEAGUE_TEST_FAULT")) std::istringstream(fault) >> kind >> game >> turn;
    for (std::size_t s = 0; s < 4; ++s) {
        TWalker& w = *Walkers[s];
        w.Name = bots[s].c_str();
        w.Faulty = bots[s] == "faulty";
        w.Kind = kind;
        w.Game = game;
        w.Turn = turn;
    }
    return "";
}

} // namespace

int main(int argc, char** argv)
{
    return LeagueMain(argc, argv,
                      TLeagueHooks{InitTestModules, ResolveBot, [] { return std::string("@walker-a, @walker-b, @walker-c, @faulty"); }, SeatBots,
                                   [](const std::string&) { return 0; }});
}
