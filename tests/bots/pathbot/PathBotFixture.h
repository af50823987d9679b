#pragma once
// pathbot starts every test as at the start of a game, with nothing forbidden, no brick
// action due and its copy of rand at a known point.

#include <gtest/gtest.h>

#include "bots/pathbot/Bricking.h"
#include "bots/pathbot/Forbidden.h"
#include "bots/pathbot/PathBot.h"
#include "bots/pathbot/Rand.h"
#include "tests/bots/common/ViewPicture.h"

class PathBotTest : public ::testing::Test {
protected:
    static constexpr int Seat = 4;

    void SetUp() override
    {
        cplayer_InitGame(Seat);
        // These survive a game start on purpose; a test starts from a clean slate.
        pathbot::nForbiddenMove = 0;
        pathbot::isBricking = 0;
        pathbot::SeedRand(1);
    }

    static TView View(const std::vector<std::string>& picture, int x = 10, int y = 10, int bricks = 0, int voracious = 0)
    {
        TView v = ViewFromPicture(x, y, picture, Seat);
        v.Bricks = static_cast<std::int16_t>(bricks);
        v.Voracious = static_cast<std::int16_t>(voracious);
        return v;
    }
};
