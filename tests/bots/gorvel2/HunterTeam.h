#pragma once
// Four hunters in seats 5 to 8, started as the engine starts a game, with a seeded generator.
#include <cstdint>

#include <gtest/gtest.h>

#include "bots/gorvel2/HuntMemory.h"
#include "bots/gorvel2/MyPlayer.h"
#include "player/Random.h"
#include "player/RandomSeed.h"
#include "player/View.h"

class HunterTeam : public ::testing::Test {
protected:
    gorvel2::TMyPlayer Members[4];

    void SetUp() override
    {
        SeedRandom(2024);
        for (int n = 5; n <= 8; ++n) Seat(n).InitGame(static_cast<std::int16_t>(n));
    }

    gorvel2::TMyPlayer& Seat(int n) { return Members[n - 5]; }

    std::int16_t Move(int seat, const TView& view)
    {
        std::int16_t move = 0;
        Seat(seat).MakeMove(view, move);
        return move;
    }
};
