#pragma once
// Records a series into a replay file as it is played: a hook set on the series runner.
// Each turn is written (and flushed) the moment it is played, so a process that dies
// mid-game leaves the game up to its last whole turn; each game's block replaces its turns
// when it ends. Add it before any hook set that draws the turn (it reads the turn's redraw
// list before the screen empties it). What kind each answer was comes with the turn's flags.
//
// Every turn is played back at once on a copy of the block and compared with the live
// one, so a replay that would not show what was played is noticed while recording.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/SeriesRunner.h"
#include "replay/ReplayFile.h"

// "seed-2002-The_Brambloq-Zentrax-biflak-Bystry_Vorn.arp": the seed and the contestants'
// names, with every character but letters, digits, '-' and '.' made '_'.
std::string SeriesFileName(const TReplayHeader& header);

class TReplayRecorder : public TSeriesHooks {
public:
    explicit TReplayRecorder(std::string path);
    // A recorder that names its file in `folder` by the seed and the line-up
    // (SeriesFileName), once the seats are known; for programs that play many series.
    static std::unique_ptr<TReplayRecorder> InFolder(std::string folder);
    ~TReplayRecorder() override;

    void SeriesSeeded(std::uint64_t seed) override { header_.Seed = seed; }
    void SeriesStarting(TGameData& game) override;
    void GameStarted(TGameData& game, int g) override;
    bool TurnPlayed(TGameData& game, int g, int turn, const TTurnFlags& flags) override;
    void GameEnded(TGameData& game, int g) override;
    void SeriesEnded(TGameData& game) override;

    // Turns whose play-back did not match the live game (0 in a sound build).
    int Mismatches() const { return mismatches_; }
    // The first failure to write, or empty.
    const std::string& Problem() const { return problem_; }

private:
    void Report(const std::string& text);

    std::string path_;
    std::string folder_; // with InFolder: the file is named when the series starts
    TReplayHeader header_;
    TReplayWriter writer_;
    TGameRecord game_;
    std::unique_ptr<TGameData> mirror_; // the game played back from what is recorded
    int mismatches_ = 0;
    std::string problem_;
};
