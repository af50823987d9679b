#include "engine/Magic.h"

#include "player/Random.h"

std::string MakeMagic()
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string magic;
    magic.reserve(128);
    for (int i = 0; i < 64; ++i) {
        int b = Random(256);
        magic += Digits[b >> 4];
        magic += Digits[b & 15];
    }
    return magic;
}
