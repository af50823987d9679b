#pragma once
// First-in first-out ring of cells for the breadth-first path search. 2049 slots are
// more than the 35 x 29 cells a search can put, each of them at most once.
#include <cstdint>

namespace brambloq {

struct TCellQueue {
    static constexpr int Slots = 2049;

    struct TCell { std::int16_t X, Y; };
    TCell Slot[Slots];
    std::int16_t GetPos = 0;
    std::int16_t PutPos = 0;

    void Reset() { GetPos = PutPos = 0; }
    void Put(int x, int y)
    {
        Slot[PutPos] = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
        PutPos = Advance(PutPos);
    }
    void Get(int& x, int& y)
    {
        x = Slot[GetPos].X;
        y = Slot[GetPos].Y;
        GetPos = Advance(GetPos);
    }
    bool IsEmpty() const { return GetPos == PutPos; }

private:
    static std::int16_t Advance(std::int16_t p) { return static_cast<std::int16_t>(p + 1 < Slots ? p + 1 : 0); }
};

} // namespace brambloq
