#pragma once
// The last line of a process whose player code fails it: a crash signal inside that code,
// or a call into it that never returns. The line is made ready per seat beforehand; when
// the moment comes only numbers are filled in, which a signal handler may do.
#include <atomic>
#include <exception>
#include <string>
#include <vector>

// Where the code of a seat runs now: the seat (0: none), game, turn and a count of calls.
struct TFaultPlace {
    const std::atomic<int>* Seat;
    const std::atomic<int>* Game;
    const std::atomic<int>* Turn;
    const std::atomic<unsigned>* Calls;
};

// Marks in a line's pattern, replaced when it is written.
constexpr char NoteGame = '\x01';     // the game
constexpr char NoteTurn = '\x02';     // the turn
constexpr char NoteLastTurn = '\x03'; // the last whole turn: the turn minus one, at least 0
constexpr char NoteEnding = '\x04';   // how the seat's code failed: "crashed with SIGSEGV (...)"

struct TFaultNote {
    int Fd = 2;
    std::vector<std::string> Lines; // the pattern per seat, [0] unused; a seat without one writes nothing
    // A call that runs longer than this (and less than twice this) counts as hung; 0: no watch.
    int MoveSeconds = 0;
    // Sent to the process after a hang was noted: SIGKILL for a worker, a crash signal where
    // handlers must tidy up (the terminal of the show).
    int HangSignal = 0;
};

// Installs handlers of the crash signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) that
// write the seat's line when the crash comes from a seat's code, and then hand the signal
// to the handler there was before (or end the process by it). Starts the watch of hangs.
// Once per process.
void InstallFaultNote(const TFaultPlace& place, const TFaultNote& note);

// The seat is played by an outside program, which has limits and reports of its own: its
// calls are neither noted nor watched. Any time, before or after InstallFaultNote.
void QuietSeat(int seat);

// Writes the line of the seat whose code runs now with this ending ("threw ..."); false
// when no seat's code runs or a line was written already. Later crashes write nothing.
bool WriteFaultNote(const std::string& ending);

// "threw an exception: what" (what may be empty).
std::string ThrownEnding(const std::exception* e);

// "hung (no answer within 60 s)"
std::string HungEnding(int seconds);

// The seconds of ARENA_MOVE_SECONDS, else fallback; a bad value gives fallback too.
int MoveSecondsSetting(int fallback);
