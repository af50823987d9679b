/*
 * Writes one prepared line about the seat in play when the process crashes, hangs or reports an
 * ending itself. InstallFaultNote copies the lines and endings into fixed storage, then sets the
 * signal handlers and starts the watching thread. Handler, watcher and WriteFaultNote all go
 * through Note, which fills in the current game and turn. They share the Written flag, so at most
 * one of them writes.
 */
#include "system/FaultNote.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>
#include <unistd.h>

#include "system/AlternateStack.h"
#include "system/Ending.h"

namespace {

constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t LineSize = 1024;
constexpr std::size_t EndingSize = 160;

TFaultPlace Place{};
int Fd = 2;
int HangSignal = 0;
int Seats = 0;
// Fixed storage: a handler must not allocate.
char Lines[16][LineSize];
char SignalEndings[65][EndingSize];
char Hung[EndingSize];
std::atomic<bool> Written{false};
std::atomic<bool> Quiet[16];
struct sigaction Before[65];

// Cuts text that is too long and always ends it with a NUL: a size of 1024 keeps at most 1023
// characters.
void Copy(char* to, std::size_t size, const std::string& text)
{
    const std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(to, text.data(), n);
    to[n] = '\0';
}

std::size_t Put(char* out, std::size_t at, const char* text)
{
    while (*text != '\0' && at < LineSize) out[at++] = *text++;
    return at;
}

// Digits come out lowest first and are then copied backwards: 120 is stored as 0, 2, 1. The do
// loop runs at least once, so 0 still prints a digit; a negative number prints as 0.
std::size_t PutNumber(char* out, std::size_t at, int n)
{
    char digits[16];
    int k = 0;
    if (n < 0) n = 0;
    do digits[k++] = static_cast<char>('0' + n % 10), n /= 10;
    while (n > 0 && k < 16);
    while (k > 0 && at < LineSize) out[at++] = digits[--k];
    return at;
}

// Async-signal-safe: fills in the numbers and writes the seat's line once.
bool Note(const char* ending)
{
    const int seat = Place.Seat ? Place.Seat->load(std::memory_order_relaxed) : 0;
    // These tests come before Written is claimed, so a refused note, such as one for a quiet seat,
    // does not use up the single write. Seat 0 means no seat.
    if (seat <= 0 || seat > Seats || Lines[seat][0] == '\0' || Quiet[seat].load()) return false;
    if (Written.exchange(true)) return false;
    const int game = Place.Game->load(std::memory_order_relaxed);
    const int turn = Place.Turn->load(std::memory_order_relaxed);
    char out[LineSize];
    std::size_t at = 0;
    for (const char* c = Lines[seat]; *c != '\0' && at < LineSize; ++c) {
        // The marker characters in the prepared line are replaced here; the last turn is one less
        // than the current, so turn 7 gives 6, and turn 0 stays 0.
        if (*c == NoteGame) at = PutNumber(out, at, game);
        else if (*c == NoteTurn) at = PutNumber(out, at, turn);
        else if (*c == NoteLastTurn) at = PutNumber(out, at, turn > 0 ? turn - 1 : 0);
        else if (*c == NoteEnding) at = Put(out, at, ending);
        else out[at++] = *c;
    }
    // write may take only part of the line, so the rest is sent until it is all out or a write
    // fails.
    for (std::size_t done = 0; done < at;) {
        const ssize_t n = write(Fd, out + done, at - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void OnCrash(int sig)
{
    Note(SignalEndings[sig]);
    // The handler there was before gets the signal once this one returns (it is held
    // back until then); the default one ends the process by it.
    sigaction(sig, &Before[sig], nullptr);
    raise(sig);
}

// Looks every MoveSeconds: the same call still running at two looks in a row has run at
// least that long.
void Watch(int seconds)
{
    unsigned lastCalls = 0;
    int lastSeat = 0;
    for (;;) {
        timespec pause{seconds, 0};
        // A signal can cut the sleep short; nanosleep then leaves the remaining time in pause, and
        // the loop sleeps that out.
        while (nanosleep(&pause, &pause) != 0) {}
        const int seat = Place.Seat->load(std::memory_order_relaxed);
        const unsigned calls = Place.Calls->load(std::memory_order_relaxed);
        // A call is noted one to two intervals after it began: with 10 seconds, one begun at
        // second 1 is seen at 10 and noted at 20.
        if (seat > 0 && seat < 16 && !Quiet[seat].load() && seat == lastSeat && calls == lastCalls) {
            if (Note(Hung) && HangSignal != 0) kill(getpid(), HangSignal);
            return;
        }
        lastSeat = seat;
        lastCalls = calls;
    }
}

} // namespace

void InstallFaultNote(const TFaultPlace& place, const TFaultNote& note)
{
    Place = place;
    Fd = note.Fd;
    HangSignal = note.HangSignal;
    Seats = 0;
    for (std::size_t i = 0; i < note.Lines.size() && i < 16; ++i) {
        Copy(Lines[i], LineSize, note.Lines[i]);
        Seats = static_cast<int>(i);
    }
    Copy(Hung, EndingSize, HungEnding(note.MoveSeconds));
    UseAlternateStack();
    // Comes after Place and the lines are set, because a handler may run as soon as it is
    // installed. Before keeps the earlier handler for OnCrash to put back.
    for (int sig : CrashSignals) {
        Copy(SignalEndings[sig], EndingSize, "crashed with " + SignalText(sig));
        struct sigaction action{};
        action.sa_handler = OnCrash;
        action.sa_flags = SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        sigaction(sig, &action, &Before[sig]);
    }
    if (note.MoveSeconds > 0) std::thread(Watch, note.MoveSeconds).detach();
}

void QuietSeat(int seat)
{
    if (seat > 0 && seat < 16) Quiet[seat].store(true);
}

bool WriteFaultNote(const std::string& ending)
{
    char text[EndingSize];
    Copy(text, EndingSize, ending);
    // False when another note was already written or the seat has none to write.
    return Note(text);
}

std::string ThrownEnding(const std::exception* e)
{
    std::string ending = "threw an exception";
    if (e != nullptr && e->what() != nullptr && *e->what() != '\0') ending += std::string(": ") + e->what();
    return ending;
}

std::string HungEnding(int seconds) { return "hung (no answer within " + std::to_string(seconds) + " s)"; }

int MoveSecondsSetting(int fallback)
{
    const char* text = std::getenv("ARENA_MOVE_SECONDS");
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    // The whole text must be a number: "20s" stops at the "s" and gives the fallback, as does a
    // value out of range. 0 is accepted, and as MoveSeconds it starts no watch.
    return *end == '\0' && n >= 0 && n <= 86400 ? static_cast<int>(n) : fallback;
}
