#pragma once
// Bystry Vorn: the bot type that hands the four player operations to pathbot's entry
// points. It adds no state; pathbot keeps everything at module level.
#include <cstdint>

#include "player/DefaultPlayer.h"
#include "player/View.h"

class TCPlayer : public TDefaultPlayer {
public:
    TCPlayer();

    void InitGame(std::int16_t n) override;
    void Born(TView view) override;
    void Eaten(TView view) override;
    void MakeMove(TView view, std::int16_t& move) override;
};
