/*
 * Checks the record of an earlier run against the options of the run about to start. Another
 * number of games per series fills Refusal, which the caller may override, while a changed kind of
 * player only adds a note, so both can come back together.
 */
#include "eval/Compare.h"

#include <fmt/format.h>

namespace {

std::string Kind(const std::string& kind) { return kind == "outside" ? "an outside program" : "a compiled bot"; }

} // namespace

TComparable CheckComparable(const TRunRecord& before, const TEvalOptions& options)
{
    TComparable result;
    if (before.Games != options.Games)
        result.Refusal = fmt::format("--compare: {} played {} games per series, this run {}: the change would mostly be that "
                                     "(--force compares anyway)",
                                     options.Compare, before.Games, options.Games);
    for (std::size_t i = 0; i < before.Kinds.size(); ++i) {
        // Command is indexed by seat number from 1, so Kinds[0] belongs to seat 1; a record
        // without Kinds gives no notes.
        const int seat = static_cast<int>(i) + 1;
        const std::string kind = seat <= ContestantSeats && !options.Outside.Command[seat].empty() ? "outside" : "compiled";
        if (kind != before.Kinds[i])
            result.Notes.push_back(fmt::format("seat {} was played by {} in {}, now by {}: compared as one bot in two forms, "
                                               "as a port is meant to be",
                                               seat, Kind(before.Kinds[i]), options.Compare, Kind(kind)));
    }
    return result;
}
