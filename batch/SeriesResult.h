#pragma once
// What one series leaves behind, and the text in which a worker process reports it to
// the program that started it. The one form of a series' result, from the worker to the
// table of a run and the leaderboard of a league.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "batch/SeriesJob.h"

// What went wrong for one seat in one series: for an outside seat: where it first answered 0, and where
// and how its program ended (game 0: it did not); for a compiled bot, where it crashed,
// threw or hung (Ending "crashed with SIGSEGV (...)", "threw an exception: ...", "hung (...)").
struct TSeatFault {
    int Seat = 0;
    int FirstBadGame = 0; // 0: no bad turn
    int FirstBadTurn = 0;
    bool Ended = false; // the program ended during the series
    int EndGame = 0;    // 0: before the first game (at its start)
    int EndTurn = 0;
    std::string Ending; // "exit status 1", "SIGSEGV (Segmentation fault)", "hung: ...", or a compiled bot's

    bool operator==(const TSeatFault&) const = default;
};

struct TSeriesResult {
    int Index = 0; // the job's place in its run
    std::uint64_t Seed = 0;
    std::string Detail; // the job's detail: who played it, for a league
    std::vector<std::string> Names;              // seat 1 first
    std::vector<std::vector<std::int32_t>> Totals; // per game: every seat's points so far
    bool Failed = false;
    std::string Failure; // why, for a failed series: "SIGSEGV", "exit status 3", ...
    // Per seat: turns an outside program answered 0 for want of a valid answer in time;
    // -1 for a compiled bot. Empty when no seat was played from outside.
    std::vector<int> BadTurns;
    std::vector<TSeatFault> Faults; // outside seats with bad turns or an ended program
    bool Stopped = false;           // --strict stopped the series at its first fault
    // Per seat: 1 when its outside program ended (or was ended) before the series did, from
    // the fault lines. Empty when no seat was played from outside.
    std::vector<int> Ended;

    // Points at the end of the series (the last game's totals).
    std::vector<std::int32_t> Points() const { return Totals.empty() ? std::vector<std::int32_t>(Names.size(), 0) : Totals.back(); }
};

// The report lines: "seat <i> <name>" per seat, "game <g> <p1> ... <pn>" after every game
// (a worker writes these as it goes, so progress can be followed), "end" at the end.
std::string SeatLine(int seat, const std::string& name);
std::string GameLine(int game, const std::vector<std::int32_t>& totals);
inline const std::string EndLine = "end\n";
// "bad <b1> ... <bn>" before "end" when a seat was played by an outside program.
std::string BadTurnsLine(const std::vector<int>& bad);

// "fault <seat> <first bad game> <turn> <ended 0/1> <end game> <turn> <ending>" per seat with faults,
// before "end"; "stopped" when the series was cut short at its first fault.
std::string FaultLine(const TSeatFault& fault);
inline const std::string StoppedLine = "stopped\n";

// True for the ending of a compiled bot (it crashed, threw or hung), not of a program.
bool BotEnding(const std::string& ending);

// "seat 2 Zentrax crashed with SIGSEGV (Segmentation fault) in game 12, turn 341"; name may
// be empty.
std::string FaultSentence(const TSeatFault& fault, const std::string& name);

// The names and faults a worker reported before it died; nothing else is looked at.
TSeriesResult PartialReport(const TSeriesJob& job, const std::string& report);

// Games reported so far in the text of a running worker.
int GamesReported(const std::string& report);

// The whole report of a worker that ended; nothing when it is not complete or malformed.
std::optional<TSeriesResult> ParseReport(const TSeriesJob& job, const std::string& report);
