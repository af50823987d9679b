#pragma once
// Shards of one run put back together: records written by --shard K/N runs of the same
// bots and settings, each over its own part of the seeds, become the record of one run
// over all those seeds.
#include <optional>
#include <string>
#include <vector>

#include "eval/Json.h"

// The K-th (1..N) of N even parts of count series: the offset of its first series and how
// many it plays.
struct TShardPart {
    int Offset = 0;
    int Count = 0;
};
TShardPart ShardPart(int count, int index, int parts);

// names are the files the records came from, for the errors. Refused (nothing, error says
// why): records of an older arena-eval, of other seats or settings, seeds that overlap or
// leave a gap.
std::optional<TRunRecord> MergeRecords(const std::vector<TRunRecord>& records, const std::vector<std::string>& names,
                                       std::string& error);
