/*
 * Lets outside programs play the contestant seats, from reading the settings to ending the
 * programs. ReadOutsideEnvironment and ParseSeatAssignment fill a TOutsideConfig, CheckSandbox
 * tests whether this machine can confine the programs, and SeatOutsidePrograms starts them and
 * puts their players in the registry. Those players live in the shared Players array, which the
 * seed, report, finish and end functions walk, skipping empty slots. CheckOutsidePrograms is a
 * trial run with players of its own and leaves that array alone.
 */
#include "outside/Seats.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "outside/Sandbox.h"
#include "outside/SeatGroup.h"

#include "player/Registry.h"

namespace fs = std::filesystem;

namespace {

// Indexed by seat number, with slot 0 unused. The array owns the players while the registry is
// given a plain pointer, so a slot must not be reset while that pointer may still be used.
std::unique_ptr<TOutsidePlayer> Players[ContestantSeats + 1];

// Seats 5 to 8 are listed so that setting one of them is refused with a message instead of being
// ignored.
const char* const SeatVariables[MaxSeats + 1] = {nullptr, "ARENA_SEAT_1", "ARENA_SEAT_2", "ARENA_SEAT_3", "ARENA_SEAT_4",
                                                 "ARENA_SEAT_5", "ARENA_SEAT_6", "ARENA_SEAT_7", "ARENA_SEAT_8"};

bool ReadLimit(const char* variable, int& ms, std::string& error)
{
    // An unset variable keeps the value already in ms. One set to nothing is an error here, unlike
    // in ReadNumber.
    const char* text = std::getenv(variable);
    if (text == nullptr) return true;
    if (ParseMilliseconds(text, ms)) return true;
    error = std::string(variable) + " must be a number of milliseconds from 1 to 600000, not \"" + text + "\"";
    return false;
}

// Absolute, so the program finds it from wherever it runs.
std::string SeatFolder(const TOutsideConfig& config, int n)
{
    // The default is relative to the current folder: started in /srv/run, seat 2 gets
    // /srv/run/seats/2.
    const fs::path base = config.Folders.empty() ? fs::path("seats") : fs::path(config.Folders);
    return fs::absolute(base / std::to_string(n)).lexically_normal().string();
}

// Every run starts in an empty folder: nothing an earlier program left (a FIFO named like
// a file, a link to /dev/full) waits for the next. Removing never follows a link.
bool FreshFolder(const std::string& folder, std::error_code& error)
{
    // A folder that does not exist yet is no error for remove_all, so the first run passes here
    // too.
    fs::remove_all(folder, error);
    if (error) return false;
    fs::create_directories(folder, error);
    return !error;
}

// A whole number from min to max, from the environment when set.
template <typename T>
bool ReadNumber(const char* variable, T& value, long long min, long long max, long long unit, std::string& error)
{
    const char* text = std::getenv(variable);
    if (text == nullptr || *text == '\0') return true;
    char* end = nullptr;
    // strtoll sets errno only on failure, so an old value left there would make a good number look
    // out of range.
    errno = 0;
    const long long number = std::strtoll(text, &end, 10);
    // The test of *end refuses trailing text such as "12x" and text without digits, where end
    // stays at the start.
    if (errno != 0 || *end != '\0' || number < min || number > max) {
        error = std::string(variable) + " must be a whole number from " + std::to_string(min) + " to " +
                std::to_string(max) + ", not \"" + text + "\"";
        return false;
    }
    // The range is checked before the multiplication; the largest product asked for is 2^20 times
    // 2^20, which fits long long.
    value = static_cast<T>(number * unit);
    return true;
}

} // namespace

bool ReadSeatLimits(TProcessLimits& limits, std::string& error)
{
    // The megabyte settings are stored in bytes: ARENA_SEAT_MEMORY_MB=512 becomes 536870912.
    // Reading stops at the first bad variable, with the limits before it already changed.
    return ReadNumber("ARENA_SEAT_CPU_S", limits.CpuSeconds, 1, 86400, 1, error) &&
           ReadNumber("ARENA_SEAT_MEMORY_MB", limits.Memory, 16, 1 << 20, 1 << 20, error) &&
           ReadNumber("ARENA_SEAT_DISK_MB", limits.Writable, 1, 1 << 20, 1 << 20, error) &&
           ReadNumber("ARENA_SEAT_FILES", limits.Files, 1, 10000000, 1, error) &&
           ReadNumber("ARENA_SEAT_PROCESSES", limits.Processes, 1, 100000, 1, error);
}

bool TOutsideConfig::Any() const
{
    for (int n = 1; n <= ContestantSeats; ++n)
        if (!Command[n].empty()) return true;
    return false;
}

bool ParseMilliseconds(std::string_view text, int& ms)
{
    // Six digits give at most 999999, so the sum below cannot overflow. The price is that zeros in
    // front count: "000500" is 500 but "0000500" is refused.
    if (text.empty() || text.size() > 6) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 600000) return false;
    // Written only on success, so the caller's default survives a bad text.
    ms = value;
    return true;
}

bool ReadOutsideEnvironment(TOutsideConfig& config, std::string& error)
{
    for (int n = 1; n <= MaxSeats; ++n) {
        const char* command = std::getenv(SeatVariables[n]);
        // Unset or empty leaves any command the config already holds for this seat.
        if (command == nullptr || *command == '\0') continue;
        if (IsHunterSeat(n)) {
            error = std::string(SeatVariables[n]) + ": only the contestant seats 1 to 4 can be played from outside";
            return false;
        }
        config.Command[n] = command;
    }
    if (const char* sandbox = std::getenv("ARENA_SANDBOX"); sandbox != nullptr && *sandbox != '\0') {
        const std::string_view value = sandbox;
        if (value != "on" && value != "off") {
            error = "ARENA_SANDBOX must be \"on\" or \"off\", not \"" + std::string(value) + "\"";
            return false;
        }
        config.Sandboxed = value == "on";
    }
    return ReadSeatLimits(config.Process, error) && ReadLimit("ARENA_MOVE_MS", config.Limits.MoveMs, error) &&
           ReadLimit("ARENA_START_MS", config.Limits.StartMs, error) &&
           ReadLimit("ARENA_HANG_MS", config.Limits.HangMs, error) &&
           ReadLimit("ARENA_END_MS", config.Limits.EndMs, error);
}

bool CheckSandbox(const TOutsideConfig& config, const char* offSetting, std::string& error, std::string& note)
{
    note.clear();
    // Without an outside program or with the sandbox off there is nothing to test, and the machine
    // needs no bubblewrap.
    if (!config.Any() || !config.Sandboxed) return true;
    std::string why;
    if (!SandboxWorks(why)) {
        error = SandboxRemedy(why, offSetting);
        return false;
    }
    std::string missing;
    // A trial: the group is made only to learn what is missing and removed at once, before any
    // process could join it. A missing group is no failure, so it ends up in note and the result
    // stays true.
    RemoveSeatGroup(MakeSeatGroup(config.Process, missing));
    if (!missing.empty())
        note = "no control group for the seat programs (" + missing +
               "): their limits of memory, CPU time and processes hold per process, not per seat";
    return true;
}

bool ParseSeatAssignment(std::string_view text, TOutsideConfig& config, std::string& error)
{
    // Only the first "=" splits: "2=./bot --x=1" gives seat 2 the command "./bot --x=1". Without
    // any "=" the whole text becomes the seat, and the npos test refuses it.
    const auto equals = text.find('=');
    const std::string_view seat = text.substr(0, equals);
    if (equals == std::string_view::npos || seat.size() != 1 || seat[0] < '1' || seat[0] > '4' ||
        equals + 1 == text.size()) {
        error = "a seat is given as N=COMMAND with N from 1 to 4, not \"" + std::string(text) + "\"";
        return false;
    }
    config.Command[seat[0] - '0'] = std::string(text.substr(equals + 1));
    return true;
}

bool SeatOutsidePrograms(const TOutsideConfig& config, std::string& error)
{
    // All programs start first, so their names are awaited at the same time.
    std::unique_ptr<TBotLink> links[ContestantSeats + 1];
    for (int n = 1; n <= ContestantSeats; ++n) {
        if (config.Command[n].empty()) continue;
        TSeatPlace place{config.Sandboxed, SeatFolder(config, n), config.ErrorFiles[n], config.Label};
        std::error_code made;
        if (!FreshFolder(place.Folder, made)) {
            error = "seat " + std::to_string(n) + ": cannot make the folder " + place.Folder + ": " + made.message();
            return false;
        }
        // The links stay in the local array until all programs have started, so an early return
        // destroys those made so far and registers no player.
        links[n] = StartProgram(n, config.Command[n], config.Process, place, error);
        if (!links[n]) {
            error = "seat " + std::to_string(n) + ": " + error;
            return false;
        }
    }
    for (int n = 1; n <= ContestantSeats; ++n) {
        if (!links[n]) continue;
        Players[n] = std::make_unique<TOutsidePlayer>(std::move(links[n]), config.Limits, config.Command[n]);
        // The seed is set before the player is registered; TellOutsideSeed can replace it later.
        Players[n]->SetSeed(config.Seed);
        if (!ReplaceRegisteredPlayer(n, Players[n].get())) {
            error = "seat " + std::to_string(n) + " has no registered player to replace";
            return false;
        }
    }
    return true;
}

bool CheckOutsidePrograms(const TOutsideConfig& config, std::string& error)
{
    // Local, so the players go away on return and neither Players nor the registry is touched.
    std::unique_ptr<TOutsidePlayer> players[ContestantSeats + 1];
    for (int n = 1; n <= ContestantSeats; ++n) {
        if (config.Command[n].empty()) continue;
        TSeatPlace place{config.Sandboxed, SeatFolder(config, n), "", config.Label};
        std::error_code made;
        FreshFolder(place.Folder, made);
        // The result of FreshFolder is not needed: a set error code already tells that it failed,
        // and then no program is started.
        auto link = made ? nullptr : StartProgram(n, config.Command[n], config.Process, place, error);
        if (!link) {
            error = "seat " + std::to_string(n) + ": " + (made ? "cannot make the folder " + place.Folder : error);
            return false;
        }
        players[n] = std::make_unique<TOutsidePlayer>(std::move(link), config.Limits, config.Command[n]);
        // A program that has already ended at this point fails the check, and its ending goes into
        // the message.
        if (players[n]->EndedAt()) {
            error = "seat " + std::to_string(n) + " (" + config.Command[n] + "): the program ended before it sent its name: " +
                    players[n]->Ending();
            return false;
        }
    }
    for (auto& p : players)
        if (p) p->BeginFinish();
    for (auto& p : players)
        if (p) p->Finish();
    return true;
}

void TellOutsideSeed(std::uint64_t seed)
{
    for (auto& p : Players)
        if (p) p->SetSeed(seed);
}

// The range is checked before the array is indexed. Null also stands for a contestant seat without
// an outside program; the pointer is borrowed from Players.
TOutsidePlayer* OutsideSeat(int n) { return n >= 1 && n <= ContestantSeats ? Players[n].get() : nullptr; }

std::string OutsideReport()
{
    std::string text;
    for (int n = 1; n <= ContestantSeats; ++n) {
        const TOutsidePlayer* p = Players[n].get();
        if (p == nullptr) continue;
        // The heading comes only before the first seat, so the text reads like "turns without a
        // valid answer in time: seat 1 (A) 3, seat 3 (B) 0" and stays empty when no outside
        // program plays.
        text += text.empty() ? "turns without a valid answer in time: " : ", ";
        text += "seat " + std::to_string(n) + " (" + p->Name.Str() + ") " + std::to_string(p->BadTurns());
        // Programs ended after "end" are no news; an end during the series is.
        if (p->Hung()) text += " (program hung and was ended)";
        else if (const auto at = p->EndedAt())
            text += " (program ended in game " + std::to_string(at->Game) + ", turn " + std::to_string(at->Turn) + ": " +
                    p->Ending() + ")";
    }
    return text;
}

void FinishOutsidePrograms()
{
    // All are told first, so their end times run side by side.
    for (auto& p : Players)
        if (p) p->BeginFinish();
    for (auto& p : Players)
        if (p) p->Finish();
}

void EndOutsidePrograms()
{
    // The slots keep their players after this, as after FinishOutsidePrograms, so OutsideSeat and
    // OutsideReport still find them.
    for (auto& p : Players)
        if (p) p->End();
}
