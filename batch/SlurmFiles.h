#pragma once
// What a program on Slurm and its tasks tell each other, as files in one folder every node
// sees: a batch file lists the series of one job array (task i plays line i), and each task
// leaves its series' report in a file of its own. Every file names its run by a key, so a
// report left by another run in the same folder is never taken for one of this run.
#include <optional>
#include <string>
#include <vector>

#include "batch/SeriesJob.h"

// A short key of a run: its identity and the folder it runs in.
std::string RunKey(const std::string& identity, const std::string& folder);

// "batch KEY" and a line "INDEX SEED DETAIL" per series.
std::string BatchText(const std::string& key, const std::vector<TSeriesJob>& jobs);

struct TSlurmBatch {
    std::string Key;
    std::vector<TSeriesJob> Jobs;
    std::string Error; // empty when the text is a batch
};

TSlurmBatch ParseBatch(const std::string& text);

// "series-12-0.3.5.7.report" for the job of index 12 and detail "0 3 5 7": a report is for
// one series and one detail (a league's line-up).
std::string ReportFileName(const TSeriesJob& job);

// A report file holds "batch KEY" and the series' report lines.
std::string ReportFileText(const std::string& key, const std::string& report);

// The report, when the file is whole and of the run of key.
std::optional<std::string> ReportOfFile(const std::string& key, const std::string& text);
