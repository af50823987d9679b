#pragma once
// Contestant seats given to outside programs: the configuration from the environment or
// from command-line options, the start of the programs in place of the registered bots,
// and what they did at the end.
#include <cstdint>
#include <string>
#include <string_view>

#include "outside/OutsidePlayer.h"
#include "outside/Process.h"
#include "player/CellWord.h"

struct TOutsideConfig {
    std::string Command[ContestantSeats + 1]; // [1..4]; empty: the registered bot plays
    TAnswerLimits Limits;
    TProcessLimits Process;
    bool Sandboxed = true;
    std::string Folders; // seat n works in Folders/n (made when missing); empty: "seats"
    std::uint64_t Seed = 0; // the series seed, told to the programs in every "init" line
    // Seat n's standard error goes to ErrorFiles[n] when given, else to the engine's with
    // every line prefixed "[<Label>seat n] ".
    std::string ErrorFiles[ContestantSeats + 1];
    std::string Label;

    bool Any() const;
};

// ARENA_SEAT_1 .. ARENA_SEAT_4 (a command; empty counts as unset), ARENA_MOVE_MS,
// ARENA_START_MS, ARENA_HANG_MS, ARENA_END_MS, ARENA_SANDBOX ("on" or "off") and the seat
// limits (ReadSeatLimits). False with the reason
// for a malformed value and for ARENA_SEAT_5 .. ARENA_SEAT_8 (the hunters always stay).
bool ReadOutsideEnvironment(TOutsideConfig& config, std::string& error);

// Before anything starts: false with what to do when the configured seats need a sandbox
// and none can be made here. offSetting names the switch ("ARENA_SANDBOX=off"). `note` is
// one line to show when the sandbox works without a control group per seat.
bool CheckSandbox(const TOutsideConfig& config, const char* offSetting, std::string& error, std::string& note);

// The seat limits from ARENA_SEAT_CPU_S, ARENA_SEAT_MEMORY_MB, ARENA_SEAT_DISK_MB,
// ARENA_SEAT_FILES and ARENA_SEAT_PROCESSES; false with the reason for a malformed value.
bool ReadSeatLimits(TProcessLimits& limits, std::string& error);

// The text of an option "N=COMMAND" with N from 1 to 4.
bool ParseSeatAssignment(std::string_view text, TOutsideConfig& config, std::string& error);

// Milliseconds from 1 to 600000 in decimal.
bool ParseMilliseconds(std::string_view text, int& ms);

// Starts the program of every configured seat and puts its player in place of that seat's
// registration. Call after the bot units have registered and before the registrations are
// committed. False with the reason when a program could not be started.
bool SeatOutsidePrograms(const TOutsideConfig& config, std::string& error);

// The series seed for the "init" lines of the programs already seated.
void TellOutsideSeed(std::uint64_t seed);

// Starts every configured program once, in the folders of config, and ends it again after
// its name: false with the reason when one ends before sending a name (a command that is
// not found or not executable, a program that fails at once). A program slower than the
// start limit passes: it may be a loaded machine.
bool CheckOutsidePrograms(const TOutsideConfig& config, std::string& error);

// The player of seat n (1..4) when an outside program plays it, else null.
TOutsidePlayer* OutsideSeat(int n);

// One line (without line end) naming every outside seat with its count of turns answered
// 0 for want of a valid answer in time; empty when no seat is played from outside.
std::string OutsideReport();

// Ends every outside program now (they also end with the process).
void EndOutsidePrograms();

// The end of a series: every program gets "end" and end-of-file, and all of them together
// have the end time (ARENA_END_MS) to exit before they are ended.
void FinishOutsidePrograms();
