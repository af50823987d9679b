/*
 * Splits a run into shards and puts the records of played shards back together. ShardPart gives a
 * shard its slice of the series; MergeRecords first checks that the records fit one another, then
 * joins them in seed order into one record, or stops at the first mismatch with an error text.
 */
#include "eval/Merge.h"

#include <algorithm>
#include <numeric>

TShardPart ShardPart(int count, int index, int parts)
{
    // Bounds are rounded down, and a part ends where the next begins, so nothing is left out or
    // played twice: 10 series in 3 parts have the bounds 0, 3, 6, 10 and the sizes 3, 3, 4. The
    // index counts from 1, and long long keeps count * k from overflowing int.
    const auto at = [&](int k) { return static_cast<int>(static_cast<long long>(count) * k / parts); };
    return TShardPart{at(index - 1), at(index) - at(index - 1)};
}

namespace {

std::vector<std::string> Names(const TRunRecord& r)
{
    // Every series of a record carries the seat names; a record without series has none.
    return r.All.empty() ? std::vector<std::string>() : r.All.front().Names;
}

} // namespace

// The list names runs parallel to records and serves the error messages.
std::optional<TRunRecord> MergeRecords(const std::vector<TRunRecord>& records, const std::vector<std::string>& names,
                                       std::string& error)
{
    if (records.empty()) {
        error = "--merge needs the --json files of the shards";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < records.size(); ++i)
        if (!records[i].Header) {
            error = names[i] + " was written by an older arena-eval: it does not say its seeds and settings";
            return std::nullopt;
        }
    const TRunRecord& first = records.front();
    for (std::size_t i = 1; i < records.size(); ++i) {
        const TRunRecord& r = records[i];
        const std::string pair = names[0] + " and " + names[i];
        if (r.Header->Settings != first.Header->Settings || r.Games != first.Games) {
            error = pair + " were played with other settings: " + first.Header->Settings + " against " + r.Header->Settings;
            return std::nullopt;
        }
        if (Names(r) != Names(first) && !Names(r).empty() && !Names(first).empty()) {
            error = pair + " were played by other bots (the seats' names differ)";
            return std::nullopt;
        }
        if (r.Kinds != first.Kinds && !r.Kinds.empty() && !first.Kinds.empty()) {
            error = pair + " differ in which seats outside programs play";
            return std::nullopt;
        }
    }
    // The parts in seed order must make one range, each seed once.
    std::vector<std::size_t> order(records.size());
    // Indices are sorted, not the records, so that names[i] still belongs to records[i].
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return records[a].Header->FirstSeed < records[b].Header->FirstSeed; });
    TRunRecord merged;
    merged.Games = first.Games;
    // The copy is for Settings; the other header fields are set again from the parts.
    merged.Header = *first.Header;
    merged.Header->FirstSeed = records[order.front()].Header->FirstSeed;
    merged.Header->Planned = 0;
    merged.Header->Interrupted = merged.Header->Stopped = false;
    std::uint64_t next = merged.Header->FirstSeed;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const TRunRecord& r = records[order[k]];
        const TRunHeader& h = *r.Header;
        // Here next is the seed after the previous part: after seeds 100 to 102 it is 103, so a
        // part starting at 102 overlaps and one starting at 104 leaves a gap.
        if (k > 0 && h.FirstSeed != next) {
            const TRunHeader& previous = *records[order[k - 1]].Header;
            error = names[order[k - 1]] + " (seeds " + std::to_string(previous.FirstSeed) + " to " + std::to_string(next - 1) +
                    ") and " + names[order[k]] + " (from seed " + std::to_string(h.FirstSeed) + ") " +
                    (h.FirstSeed < next ? "overlap" : "leave a gap");
            return std::nullopt;
        }
        next = h.FirstSeed + static_cast<std::uint64_t>(h.Planned);
        merged.Header->Planned += h.Planned;
        merged.Header->Interrupted = merged.Header->Interrupted || h.Interrupted;
        merged.Header->Stopped = merged.Header->Stopped || h.Stopped;
        merged.All.insert(merged.All.end(), r.All.begin(), r.All.end());
        merged.Series.insert(merged.Series.end(), r.Series.begin(), r.Series.end());
        // A part may come without Kinds, so the first list that is not empty is taken.
        if (merged.Kinds.empty()) merged.Kinds = r.Kinds;
    }
    return merged;
}
