#include "engine/Magic.h"

#include <chrono>
#include <cstdint>
#include <random>

#include "player/Random.h"

namespace {

// One byte from the operating system's random source. Should the source be missing, the
// steady clock's low bits stand in, so the run still starts.
class OsBytes {
public:
    unsigned Next()
    {
        if (left_ == 0) Refill();
        const unsigned b = word_ & 255u;
        word_ >>= 8;
        --left_;
        return b;
    }

private:
    void Refill()
    {
        try {
            std::random_device source;
            word_ = static_cast<std::uint32_t>(source());
        } catch (...) {
            word_ = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        }
        left_ = 4;
    }

    std::uint32_t word_ = 0;
    int left_ = 0;
};

} // namespace

std::string MakeMagic()
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    OsBytes os;
    std::string magic;
    magic.reserve(128);
    for (int i = 0; i < 64; ++i) {
        // The draw keeps every later draw of the series in its place; the byte from the
        // operating system keeps the magic out of reach of anyone who knows the seed.
        const unsigned b = static_cast<unsigned>(Random(256)) ^ os.Next();
        magic += Digits[b >> 4];
        magic += Digits[b & 15];
    }
    return magic;
}
