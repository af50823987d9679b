#include "player/Guard.h"

#include <cstdint>

#include "player/ShortString.h"

namespace {

// An odd address can never hold the block (it is 4-byte aligned) and is not nil.
TGameData* const Sentinel = reinterpret_cast<TGameData*>(std::uintptr_t{0xDEADBEEF});

ShortString Magic;
TGameData* Block = nullptr;

bool Matches(std::string_view s)
{
    ShortString candidate(s); // compared truncated to 255 characters
    return !Magic.Empty() && candidate == Magic;
}

} // namespace

TGameData* GameData = nullptr;

void InitGuard()
{
    Magic = "";
    if (Block == nullptr) Block = new TGameData{}; // lives until the process ends
    GameData = Sentinel;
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
