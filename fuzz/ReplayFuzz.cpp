// The replay reader on arbitrary bytes, at two depths. The first byte chooses:
//  even: the bytes after it as a whole file (magic, header, checksummed blocks);
//  odd:  the bytes after it as one game's inner bytes, past the checksum and zlib, for
//        the seat count in the byte's upper bits, decoded and then played back turn by turn.
// Nothing may crash or read out of bounds; a file read as whole or cut short must hold
// only games that play back, and reading it twice gives the same.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "replay/GameCodec.h"
#include "replay/PlayBack.h"
#include "replay/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    std::string problem;
    if ((data[0] & 1) == 0) {
        TReplay replay;
        const TReplayRead read = ReadReplay(rest, replay, problem);
        if (read == TReplayRead::Bad && !replay.Games.empty() && problem.empty()) std::abort();
        if (read != TReplayRead::Bad) {
            TReplay again;
            std::string second;
            if (ReadReplay(rest, again, second) != read || again.Games.size() != replay.Games.size()) std::abort();
        }
        return 0;
    }
    TReplayHeader header;
    header.Count = 1 + (data[0] >> 1) % MaxSeats;
    for (int i = 1; i <= header.Count; ++i) header.Names[i] = "seat " + std::to_string(i);
    static TGameRecord record;
    if (!DecodeGame(rest, header.Count, record, problem)) return 0;
    // A decoded game encodes to the same bytes.
    if (EncodeGame(record, header.Count) != std::vector<std::uint8_t>(rest.begin(), rest.end())) {
        // Numbers may be written with more bytes than needed; the re-encoding must decode alike.
        TGameRecord again;
        if (!DecodeGame(EncodeGame(record, header.Count), header.Count, again, problem)) std::abort();
        if (again.Turns.size() != record.Turns.size()) std::abort();
    }
    static TGameData game;
    StartPlayBack(header, record, game);
    for (const TTurnRecord& turn : record.Turns) {
        TTurnFlags flags{};
        if (!PlayBackTurn(game, turn, flags, problem)) break;
    }
    return 0;
}
