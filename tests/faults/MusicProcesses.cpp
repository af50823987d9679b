/*
 * Picks the music processes out of arena's descendants by program name, and waits for a track by
 * polling until a feeder pid turns up that the caller did not know.
 */
#include "tests/faults/MusicProcesses.h"

#include <thread>

std::set<pid_t> Feeders(const TArenaProcess& arena)
{
    std::set<pid_t> feeders;
    for (pid_t p : arena.Descendants())
        if (Names({p}) == std::set<std::string>{"arena-feeder"}) feeders.insert(p);
    return feeders;
}

std::set<pid_t> WaitForNewTrack(const TArenaProcess& arena, const std::set<pid_t>& known, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        const std::set<pid_t> below = arena.Descendants();
        bool newFeeder = false;
        // With known {12} and feeders {12, 15}, 15 makes this true; with known empty, one feeder
        // is enough.
        for (pid_t p : Feeders(arena)) newFeeder = newFeeder || known.count(p) == 0;
        if (newFeeder && Names(below).count("mpg123") != 0) return below;
        // Real processes starting: real time, in short steps.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
}
