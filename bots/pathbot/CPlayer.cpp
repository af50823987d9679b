/*
 * Passes each player operation to pathbot's functions; the code cplayer_MakeMove returns goes back
 * through the move reference, narrowed to 16 bits.
 */
#include "bots/pathbot/CPlayer.h"

#include "bots/pathbot/PathBot.h"

TCPlayer::TCPlayer()
{
    Name = "Bystry Vorn";
    Message = "";
}

void TCPlayer::InitGame(std::int16_t n) { cplayer_InitGame(n); }

void TCPlayer::Born(TView view) { cplayer_Born(view); }

void TCPlayer::Eaten(TView view) { cplayer_Eaten(view); }

void TCPlayer::MakeMove(TView view, std::int16_t& move) { move = static_cast<std::int16_t>(cplayer_MakeMove(view)); }
