#pragma once
// Replay files (docs/replay.md): a header with the seats, then one compressed, checksummed
// block per game and an end mark after the last game. The game being played is on disk
// turn by turn: its start and every whole turn, each checksummed and flushed, replaced by
// the game's block when it ends. A process that dies mid-game leaves every whole turn.
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "replay/GameCodec.h"
#include "replay/Records.h"

// Writes a replay as the series goes; every turn played is on disk before the next begins.
class TReplayWriter {
public:
    TReplayWriter() = default;
    TReplayWriter(const TReplayWriter&) = delete;
    TReplayWriter& operator=(const TReplayWriter&) = delete;
    ~TReplayWriter();

    // Creates (or empties) the file and writes the header. False, with a reason, on failure.
    bool Open(const std::string& path, const TReplayHeader& header, std::string& problem);
    // The game being played: its start (the record's turns are not written), then every
    // turn as it is played.
    bool BeginGame(const TGameRecord& start, std::string& problem);
    bool AddTurn(const TTurnRecord& turn, std::string& problem);
    // The whole game, in place of its start and turns when it was begun.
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
    long liveAt_ = -1; // where the game being played begins in the file; -1: none
};

struct TReplay {
    TReplayHeader Header;
    // Every complete game in order, and last, in a file cut mid-game, the game in progress
    // (Ended false) with the turns written before the cut.
    std::vector<TGameRecord> Games;
    bool Finished = false;          // the end mark was found
};

enum class TReplayRead {
    Whole,   // every game and the end mark
    CutShort, // the file ends early (a series still running, or a crash): every whole turn is there
    Bad,     // not a replay, damaged, or of a newer format: nothing can be trusted
};

// Reads a replay held in memory; each game is played back once to check it against its
// recorded outcome. problem says what is wrong for CutShort and Bad.
TReplayRead ReadReplay(std::span<const std::uint8_t> bytes, TReplay& replay, std::string& problem);
// The same from a file; a file that cannot be read is Bad.
TReplayRead ReadReplayFile(const std::string& path, TReplay& replay, std::string& problem);
