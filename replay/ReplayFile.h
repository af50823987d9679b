#pragma once
// Replay files (docs/replay.md): a header with the seats, then one compressed, checksummed
// block per game, appended as soon as the game ends, and an end mark after the last game.
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "replay/Records.h"

constexpr std::uint16_t ReplayFormatVersion = 1;

// Writes a replay as the series goes; every finished game is on disk before the next begins.
class TReplayWriter {
public:
    TReplayWriter() = default;
    TReplayWriter(const TReplayWriter&) = delete;
    TReplayWriter& operator=(const TReplayWriter&) = delete;
    ~TReplayWriter();

    // Creates (or empties) the file and writes the header. False, with a reason, on failure.
    bool Open(const std::string& path, const TReplayHeader& header, std::string& problem);
    bool AddGame(const TGameRecord& game, std::string& problem);
    // The end mark: the series is complete.
    bool Finish(std::string& problem);
    bool IsOpen() const { return file_ != nullptr; }

private:
    bool Write(const std::vector<std::uint8_t>& bytes, std::string& problem);

    std::FILE* file_ = nullptr;
    std::string path_;
    int count_ = 0;
    int games_ = 0;
};

struct TReplay {
    TReplayHeader Header;
    std::vector<TGameRecord> Games; // every complete game, in order
    bool Finished = false;          // the end mark was found
};

enum class TReplayRead {
    Whole,   // every game and the end mark
    CutShort, // the file ends early (a series still running, or a crash): the complete games are there
    Bad,     // not a replay, damaged, or of a newer format: nothing can be trusted
};

// Reads a replay held in memory; each game is played back once to check it against its
// recorded outcome. problem says what is wrong for CutShort and Bad.
TReplayRead ReadReplay(std::span<const std::uint8_t> bytes, TReplay& replay, std::string& problem);
// The same from a file; a file that cannot be read is Bad.
TReplayRead ReadReplayFile(const std::string& path, TReplay& replay, std::string& problem);
