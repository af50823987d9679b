#include "player/Types.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "player/GameData.h"
#include "player/Guard.h"
#include "player/Registry.h"
#include "player/Reinitialise.h"

namespace {

PDefaultPlayer Registered[MaxSeats];
int RegCount = 0;
bool Busy = false; // re-entry flag shared by RegisterPlayer and CommitPlayers
bool Committed = false;
bool Initialised = false;
std::vector<PDefaultPlayer>* Collecting = nullptr; // set while CollectRegistrations runs a unit

} // namespace

void InitTypes()
{
    if (Initialised) return;
    Initialised = true;
    RegCount = 0;
    Busy = false;
    Committed = false;
    std::printf("sizeof(tview) = %zu\n", sizeof(TView));
    std::fflush(stdout);
}

void ReinitialiseTypes()
{
    Initialised = false;
    InitTypes();
}

void RegisterPlayer(PDefaultPlayer p)
{
    if (Collecting != nullptr) {
        Collecting->push_back(p);
        return;
    }
    if (Busy) return;
    Busy = true;
    RegCount = RegCount + 1;
    if (RegCount > MaxSeats)
        Fatal("Cannot register more than " + std::to_string(MaxSeats) + " players!");
    Registered[RegCount - 1] = p;
    Busy = false;
}

void CommitPlayers(std::string_view magic)
{
    if (Busy) return;
    Busy = true;
    if (!Lock(magic)) Fatal("Cannot re-register players!");
    UnlockOrStop(magic);
    TGameData& game = *GameData;
    for (int i = 1; i <= RegCount && i <= MaxSeats; ++i) {
        TPlayerRec& seat = game.Player[i];
        seat.Bot = Registered[i - 1];
        seat.Name = seat.Bot->Name;
        seat.Points = 0;
        seat.Voracious = seat.Confused = seat.Invisible = seat.Bricks = 0;
        seat.X = seat.Y = seat.Facing = seat.Lives = 0;
    }
    game.Count = static_cast<std::int16_t>(RegCount);
    Committed = true;
    Busy = false;
}

void Fatal(std::string_view message)
{
    std::fwrite(message.data(), 1, message.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    std::exit(0); // runs the normal shutdown (atexit handlers close the screen)
}

int RegisteredCount() { return RegCount; }

bool ReplaceRegisteredPlayer(int seat, PDefaultPlayer p)
{
    if (Busy || Committed || p == nullptr || seat < 1 || seat > RegCount || seat > MaxSeats) return false;
    // A replaced player lives on until the process ends, as every registered player does.
    // The list itself is never destroyed, so it still holds them when the process ends.
    static auto* replaced = new std::vector<PDefaultPlayer>();
    replaced->push_back(Registered[seat - 1]);
    Registered[seat - 1] = p;
    return true;
}

std::vector<PDefaultPlayer> CollectRegistrations(void (*unit)())
{
    std::vector<PDefaultPlayer> players;
    Collecting = &players;
    unit();
    Collecting = nullptr;
    // Every player lives until the process ends, also one that never takes a seat: the list
    // is never destroyed, so it still holds them then.
    static auto* collected = new std::vector<PDefaultPlayer>();
    collected->insert(collected->end(), players.begin(), players.end());
    return players;
}
