#pragma once
// Command-line options of arena-league: the entrants file and the options, declared once
// (front/CommandLine.h), from which both the parser and --help are made.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "outside/Seats.h"

struct TLeagueOptions {
    std::string Entrants;              // the entrants file
    std::optional<std::uint64_t> Seed; // nothing: from the clock
    int Jobs = 0;                      // 0: one per core
    int Games = 74;
    int Rounds = 3;
    int Confident = 0;  // --until-confident K; 0: play whole rounds
    bool Uniform = false; // round-robin line-ups even with --until-confident
    int MaxSeries = 0;  // 0: the default of the schedule
    std::string Journal;
    bool Resume = false;
    std::string Json;
    std::string Plot;
    std::string PlotHistory; // every entrant's rating over the series, as a chart
    std::string Replays;     // one replay file per series goes here; empty: none
    TOutsideConfig Outside; // time limits and sandbox of the programs
    std::string SeatDirs;
    bool Slurm = false;      // series as Slurm job arrays
    std::string Partition;   // with Slurm: the partition; empty: the cluster's default
    std::string SlurmTask;   // a batch file: play one series of it as a Slurm task
    bool Help = false;
};

struct TLeagueParsed {
    TLeagueOptions Options;
    // Empty when the arguments are fine; else what arena-league says after its name: the
    // fault in one line and the usage line under it.
    std::string Error;
};

TLeagueParsed ParseLeagueOptions(const std::vector<std::string>& args);

std::string LeagueHelpText();
