#pragma once
// What the league shows: the leaderboard as a table, as JSON and as a chart, the progress
// line, and the command that plays the top four's final live.
#include <string>
#include <vector>

#include "league/Entrants.h"
#include "league/League.h"
#include "league/Schedule.h"

// The leaderboard; its last column marks the runs of places that are not separated at z
// (TopSeparated: "1–2 not separated"), with a note under the table when there are any.
std::string LeaderboardTable(const std::vector<TEntrant>& entrants, const std::vector<TStanding>& standings, double z = Z95);

// "40 series rated, the top 3 separated from the rest with 95 % confidence; within them places
// 1–2 are not separated (...)." k is the K of --until-confident (0: none); settled the borders
// between places (Separation.h).
std::string RatedLine(int rated, int k, bool confident, bool interrupted, const std::vector<bool>& settled);

// One line per program that went wrong, in leaderboard order: in how many series, how often
// it ended, and where it first went wrong; a program that never sent its name says so.
std::string FaultLines(const std::vector<TEntrant>& entrants, const std::vector<TStanding>& standings);

// "series 40/120, 1.3 series/s, top 4: A, B, C, D, 1:05 left", cut to width columns.
// planned is the most series still possible; exact says whether it is the plan or a limit.
std::string LeagueProgressLine(int done, int planned, bool exact, double seconds, const std::vector<std::string>& top, int width);

// The whole league as JSON, with the seconds of the run and of the league's own work
// (scheduling, rating, journal) in it. replays: every series row names its replay file.
std::string LeagueJson(const std::vector<TEntrant>& entrants, const TLeague& league, std::uint64_t seed, int games,
                       bool interrupted, double seconds, double leagueSeconds, bool replays = false);

std::string LeaguePlotSvg(const std::vector<TEntrant>& entrants, const std::vector<TStanding>& standings, int k);

// "cd GAME && ARENA_SEAT_1=... ARENA_SEAT_4=... ARENA" for the first four of the leaderboard
// that can share a series, each in a seat it may take; game is the folder of the game files.
std::string FinalLine(const std::vector<TEntrant>& entrants, const std::vector<TStanding>& standings,
                      const TSeatNeeds& needs, const std::string& game, const std::string& arena);

