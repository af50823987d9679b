/*
 * Judges one seat in two steps: whether its program gave a name of its own, then whether a fault
 * ended it.
 */
#include "ladder/Validation.h"

#include "outside/Protocol.h"

std::optional<std::string> ValidationFault(const TSeriesResult& series, int seat, const std::string& command)
{
    const std::size_t s = static_cast<std::size_t>(seat - 1);
    const std::string name = s < series.Names.size() ? series.Names[s] : "";
    if (name.empty() || name == CleanName(command)) {
        std::string why = "the program never sent its name";
        for (const TSeatFault& f : series.Faults)
            if (f.Seat == seat && f.Ended) why += " (" + FaultSentence(f, "") + ")";
        return why;
    }
    for (const TSeatFault& f : series.Faults)
        if (f.Seat == seat && f.Ended) return FaultSentence(f, name);
    return std::nullopt;
}
