#pragma once
// What the league shows: the leaderboard as a table, as JSON and as a chart, the progress
// line, and the command that plays the top four's final live.
#include <string>
#include <vector>

#include "league/Entrants.h"
#include "league/League.h"

std::string LeaderboardTable(const std::vector<TEntrant>& entrants, const std::vector<TStanding>& standings);

// "series 40/120, 1.3 series/s, top 4: A, B, C, D, 1:05 left", cut to width columns.
// planned is the most series still possible; exact says whether it is the plan or a limit.
std::string LeagueProgressLine(int done, int planned, bool exact, double seconds, const std::vector<std::string>& top, int width);

// The whole league as JSON, with the seconds of the run and of the league's own work
// (scheduling, rating, journal) in it.
std::string LeagueJson(const std::vector<TEntrant>& entrants, const TLeague& league, std::uint64_t seed, int games,
                       bool interrupted, double seconds, double leagueSeconds);

std::string LeaguePlotSvg(const std::vector<TEntrant>& entrants, const std::vector<TStanding>& standings, int k);

// "cd GAME && ARENA_SEAT_1=... ARENA_SEAT_4=... ARENA" for the first four of the leaderboard
// that can share a series, each in a seat it may take; game is the folder of the game files.
std::string FinalLine(const std::vector<TEntrant>& entrants, const std::vector<TStanding>& standings,
                      const TSeatNeeds& needs, const std::string& game, const std::string& arena);

// A word for /bin/sh: as it is when it is plain, else in single quotes.
std::string ShellQuoted(const std::string& text);
