#pragma once
// What a league on Slurm and its tasks tell each other, as files in one folder every node
// sees: a batch file lists the series of one job array (task i plays line i), and each task
// leaves its series' report in a file of its own. Every file names its league by a key, so
// a report left by another league in the same folder is never taken for one of this league.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "league/Schedule.h"

struct TSlurmSeries {
    int Index = 0;
    std::uint64_t Seed = 0;
    TLineUp LineUp{};
};

// A short key of the league: its identity and the folder it runs in.
std::string LeagueKey(const std::string& identity, const std::string& folder);

// "league KEY" and a line "INDEX SEED A B C D" per series.
std::string BatchText(const std::string& key, const std::vector<TSlurmSeries>& series);

struct TSlurmBatch {
    std::string Key;
    std::vector<TSlurmSeries> Series;
    std::string Error; // empty when the text is a batch
};
TSlurmBatch ParseBatch(const std::string& text);

// "series-12-0.3.5.7.report": a report is for one series and one line-up.
std::string ReportFileName(const TSlurmSeries& series);

// A report file holds "league KEY" and the series' report lines.
std::string ReportFileText(const std::string& key, const std::string& report);
// The report, when the file is whole and of the league of key.
std::optional<std::string> ReportOfFile(const std::string& key, const std::string& text);
