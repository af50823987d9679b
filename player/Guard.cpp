#include "player/Guard.h"

#include <cstdint>

#include "player/Reinitialise.h"
#include "player/ShortString.h"
#include "player/Types.h"

namespace {

// An odd address can never hold the block (it is 4-byte aligned) and is not nil.
TGameData* const Sentinel = reinterpret_cast<TGameData*>(std::uintptr_t{0xDEADBEEF});

ShortString Magic;
TGameData* Block = nullptr;
bool Initialised = false;

bool Matches(std::string_view s)
{
    ShortString candidate(s); // compared truncated to 255 characters
    return !Magic.Empty() && candidate == Magic;
}

} // namespace

TGameData* GameData = nullptr;

void InitGuard()
{
    if (Initialised) return;
    Initialised = true;
    Magic = "";
    if (Block == nullptr) Block = new TGameData{}; // lives until the process ends
    GameData = Sentinel;
}

void ReinitialiseGuard()
{
    Initialised = false;
    InitGuard();
}

bool SetMagic(std::string_view s)
{
    if (!Magic.Empty() || GameData != Sentinel) return false;
    Magic = s;
    return true;
}

bool Unlock(std::string_view s)
{
    if (!Matches(s)) return false;
    GameData = Block;
    return true;
}

bool Lock(std::string_view s)
{
    if (!Matches(s)) return false;
    GameData = nullptr;
    return true;
}

bool GuardSealed() { return GameData == Sentinel; }

void LockOrStop(std::string_view magic)
{
    if (!Lock(magic)) Fatal("Validate failed!");
}

void UnlockOrStop(std::string_view magic)
{
    if (!Unlock(magic)) Fatal("Validate failed!");
}
