/*
 * Passes every step of a series on to the hook sets in the order of the list; with an empty list
 * nothing happens and every turn goes on. The list holds plain pointers, so a hook set must
 * outlive the calls made here.
 */
#include "engine/HookList.h"

void THookList::SeriesSeeded(std::uint64_t seed)
{
    for (TSeriesHooks* h : hooks_) h->SeriesSeeded(seed);
}

void THookList::SeatPlayers()
{
    for (TSeriesHooks* h : hooks_) h->SeatPlayers();
}

void THookList::SeriesStarting(TGameData& game)
{
    for (TSeriesHooks* h : hooks_) h->SeriesStarting(game);
}

void THookList::GamesStarting(TGameData& game)
{
    for (TSeriesHooks* h : hooks_) h->GamesStarting(game);
}

void THookList::GameStarted(TGameData& game, int g)
{
    for (TSeriesHooks* h : hooks_) h->GameStarted(game, g);
}

bool THookList::TurnPlayed(TGameData& game, int g, int turn, const TTurnFlags& flags)
{
    // Every hook set sees the turn, also after one of them asked to end the game.
    bool goOn = true;
    // The call stands left of && so that it runs even when goOn is already false.
    for (TSeriesHooks* h : hooks_) goOn = h->TurnPlayed(game, g, turn, flags) && goOn;
    return goOn;
}

void THookList::GameEnded(TGameData& game, int g)
{
    for (TSeriesHooks* h : hooks_) h->GameEnded(game, g);
}

void THookList::SeriesEnded(TGameData& game)
{
    for (TSeriesHooks* h : hooks_) h->SeriesEnded(game);
}
