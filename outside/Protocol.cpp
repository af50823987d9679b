/*
 * Turns game events into text lines and text back into values. Views are written and parsed in the
 * same fixed order of numbers, so the two functions have to change together. Moves and names are
 * read from single lines, while the splitter cuts a raw byte stream into such lines, keeping an
 * unfinished one between calls.
 */
#include "outside/Protocol.h"

#include <charconv>
#include <cstring>
#include <vector>

#include "player/ShortString.h"

namespace {

// Two coordinates, 25 cells and five counters.
constexpr int ViewNumbers = 32;

void Append(std::string& text, long long value)
{
    // The longest long long takes 20 characters with its sign, so the conversion cannot run out of
    // room.
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.push_back(' ');
    text.append(digits, end);
}

bool Blank(char c) { return c == ' ' || c == '\t'; }

} // namespace

// Seat 2, game 1 and seed 7 give "init 2 1 7" and a newline.
std::string InitLine(int seat, int game, std::uint64_t seed)
{
    return "init " + std::to_string(seat) + " " + std::to_string(game) + " " + std::to_string(seed) + "\n";
}

std::string ViewLine(std::string_view word, const TView& view)
{
    std::string text(word);
    text.reserve(word.size() + ViewNumbers * 11);
    Append(text, view.X);
    Append(text, view.Y);
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) Append(text, view.At(dx, dy));
    Append(text, view.Points);
    Append(text, view.Voracious);
    Append(text, view.Confused);
    Append(text, view.Invisible);
    Append(text, view.Bricks);
    text.push_back('\n');
    return text;
}

std::optional<TViewMessage> ParseViewLine(std::string_view line)
{
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto space = line.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    TViewMessage m{std::string(line.substr(0, space)), TView{}};
    if (m.Word != "born" && m.Word != "eaten" && m.Word != "move") return std::nullopt;
    long long n[ViewNumbers];
    const char* p = line.data() + space;
    const char* end = line.data() + line.size();
    for (long long& value : n) {
        // Exactly one space stands before each number: from_chars skips no blanks itself, so a
        // doubled space fails the parse.
        if (p == end || *p != ' ') return std::nullopt;
        ++p;
        auto [next, error] = std::from_chars(p, end, value);
        if (error != std::errc() || next == p) return std::nullopt;
        p = next;
    }
    if (p != end) return std::nullopt;
    // Every field must fit its type, so a parsed view is exactly the one that was sent.
    auto fits16 = [](long long v) { return v >= INT16_MIN && v <= INT16_MAX; };
    auto fits32 = [](long long v) { return v >= INT32_MIN && v <= INT32_MAX; };
    TView& v = m.View;
    if (!fits16(n[0]) || !fits16(n[1])) return std::nullopt;
    v.X = static_cast<std::int16_t>(n[0]);
    v.Y = static_cast<std::int16_t>(n[1]);
    for (int i = 0; i < 25; ++i) {
        if (!fits32(n[2 + i])) return std::nullopt;
        // Undoes the row-by-row order of ViewLine: i = 7 gives dx = 7 % 5 - 2 = 0 and dy = 7 / 5 -
        // 2 = -1.
        v.At(i % 5 - 2, i / 5 - 2) = static_cast<TCellWord>(n[2 + i]);
    }
    if (!fits32(n[27])) return std::nullopt;
    v.Points = static_cast<std::int32_t>(n[27]);
    std::int16_t* counters[] = {&v.Voracious, &v.Confused, &v.Invisible, &v.Bricks};
    for (int i = 0; i < 4; ++i) {
        if (!fits16(n[28 + i])) return std::nullopt;
        *counters[i] = static_cast<std::int16_t>(n[28 + i]);
    }
    return m;
}

std::optional<std::int16_t> ParseMove(std::string_view line)
{
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    while (!line.empty() && Blank(line.front())) line.remove_prefix(1);
    while (!line.empty() && Blank(line.back())) line.remove_suffix(1);
    // One digit and nothing else: " 5\t" gives 5, while "05", "9" and an empty line give nothing.
    if (line.size() != 1 || line[0] < '0' || line[0] > '8') return std::nullopt;
    return static_cast<std::int16_t>(line[0] - '0');
}

std::string CleanName(std::string_view line)
{
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Long enough for any real name, short enough for one line of a log or a table.
    constexpr std::size_t MaxNameLength = 64;
    // The cut counts bytes and comes before the replacement, so a two-byte UTF-8 letter becomes
    // two question marks. An empty line gives an empty name.
    std::string name(line.substr(0, MaxNameLength));
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) c = '?';
    return name;
}

void TLineSplitter::Feed(const char* data, std::size_t size)
{
    for (std::size_t i = 0; i < size;) {
        const char* newline = static_cast<const char*>(std::memchr(data + i, '\n', size - i));
        const std::size_t stop = newline != nullptr ? static_cast<std::size_t>(newline - data) : size;
        if (!overlong_) {
            pending_.append(data + i, stop - i);
            // Checked on unfinished text too, so a stream without newlines cannot grow the buffer
            // from call to call. The rest of that line is skipped, and TooLong is queued only when
            // its newline comes.
            if (pending_.size() > MaxLineLength) {
                overlong_ = true;
                pending_.clear();
                pending_.shrink_to_fit();
            }
        }
        if (newline == nullptr) break;
        if (overlong_) ready_.emplace_back(TKind::TooLong, std::string());
        else ready_.emplace_back(TKind::Line, std::move(pending_));
        // A moved-from string has no promised content, so it is emptied before the next line
        // starts.
        pending_.clear();
        overlong_ = false;
        i = stop + 1;
    }
}

// Hands out lines in the order they arrived; when none is ready, line and kind stay as they were.
bool TLineSplitter::Next(std::string& line, TKind& kind)
{
    if (ready_.empty()) return false;
    kind = ready_.front().first;
    line = std::move(ready_.front().second);
    ready_.pop_front();
    return true;
}
