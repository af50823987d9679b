#pragma once
// The text lines spoken with an outside program. Every message is one line ending in "\n".
//
// Engine to program:
//   "init S G SEED"     a game starts; S is the seat number (1..4), G the game (1..74) and
//                       SEED the series seed (ARENA_SEED=SEED plays the series again)
//   "born VIEW"         the player was put on the board
//   "eaten VIEW"        the player was eaten (kept for completeness; the rules never send it)
//   "move VIEW"         asks for a move; the program answers one line with a move code 0..8
//   "end"               the series is over; end-of-file follows, and the program has a
//                       moment (ARENA_END_MS) to save what it learned and exit
// Program to engine: its name as the very first line, then one answer per "move" line.
//
// VIEW is 32 decimal numbers separated by single spaces: X Y, the 25 cell words of the
// window row by row from the top (dy = -2..2), each row from the left (dx = -2..2), then
// Points Voracious Confused Invisible Bricks.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "player/View.h"

// Lines longer than this (without the line end) are never read as an answer or a name.
constexpr std::size_t MaxLineLength = 4096;

// Programs that read only the first number after "init" keep working.
std::string InitLine(int seat, int game, std::uint64_t seed);
inline const std::string EndOfSeriesLine = "end\n";
// word is "born", "eaten" or "move".
std::string ViewLine(std::string_view word, const TView& view);

// The word and the view of a "born", "eaten" or "move" line; nothing for anything else.
// For programs that serve a compiled player over the lines, and for tests.
struct TViewMessage {
    std::string Word;
    TView View;
};
std::optional<TViewMessage> ParseViewLine(std::string_view line);

// A move code 0..8 in decimal, with optional blanks around it and an optional "\r" at the
// end; nothing for any other line.
std::optional<std::int16_t> ParseMove(std::string_view line);

// The name line cut to 64 characters, every byte outside printable ASCII replaced by "?"
// so that the log and the screen only ever get plain text.
std::string CleanName(std::string_view line);

// Splits a byte stream into lines. A line longer than MaxLineLength is reported once, as
// too long, and its bytes are dropped up to its line end, so memory stays bounded whatever
// the program writes.
class TLineSplitter {
public:
    enum class TKind { Line, TooLong };

    void Feed(const char* data, std::size_t size);
    // The next whole line without its "\n"; false when none is complete yet.
    bool Next(std::string& line, TKind& kind);

    // Whether complete lines are waiting.
    bool HasLine() const { return !ready_.empty(); }

private:
    std::string pending_;   // bytes after the last complete line
    bool overlong_ = false; // the current line passed the limit: skipping to its end
    std::deque<std::pair<TKind, std::string>> ready_;
};
