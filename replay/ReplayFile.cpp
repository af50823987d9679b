/*
 * Writes a replay block by block and reads one back, checking it on the way. TReplayWriter expects
 * Open, then BeginGame, AddTurn for each turn and AddGame for each game, and Finish last; these
 * build a block in memory and hand it to Write. ReadReplayFile loads the bytes and ReadReplay
 * walks the blocks by their tags, giving an unfinished last game to ReadLiveGame. A decoded game
 * must pass CheckGame before it joins replay.Games. A tail missing after the header gives CutShort
 * and keeps the games read; contradictory bytes give Bad.
 */
#include "replay/ReplayFile.h"

#include <zlib.h>

#include <cstring>
#include <filesystem>

#include "engine/RedrawList.h"
#include "replay/Bytes.h"
#include "replay/GameCodec.h"
#include "replay/PlayBack.h"

namespace {

constexpr char Magic[8] = {'A', 'R', 'E', 'N', 'A', 'R', 'P', 'L'};
constexpr std::uint8_t GameTag = 'G';
constexpr std::uint8_t EndTag = 'E';
constexpr std::uint8_t LiveTag = 'L'; // the start of the game being played
constexpr std::uint8_t TurnTag = 'T'; // one whole turn of it
// A game of 500 turns takes about 12 kB before compression; anything far larger is damage.
constexpr std::uint32_t MaxGameBytes = 1u << 22;

std::uint32_t Checksum(std::span<const std::uint8_t> bytes)
{
    return static_cast<std::uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}

// Plays the game back and compares the outcome with the one recorded; a game cut short
// has none, its turns must only fit the rules.
bool CheckGame(const TReplayHeader& header, const TGameRecord& record, std::string& problem)
{
    static TGameData game; // large; one at a time
    StartPlayBack(header, record, game);
    const TRedrawList saved = Redraw; // the screen's list is not ours to change
    for (std::size_t t = 0; t < record.Turns.size(); ++t) {
        TTurnFlags flags{};
        std::string why;
        if (!PlayBackTurn(game, record.Turns[t], flags, why)) {
            problem = "turn " + std::to_string(t + 1) + " does not fit the rules: " + why;
            // Playing turns changes Redraw, so both ways out of the loop put the saved list back;
            // a return added inside it must do so too.
            Redraw = saved;
            return false;
        }
    }
    Redraw = saved;
    if (!record.Ended) return true;
    for (int i = 1; i <= header.Count; ++i)
        if (game.Player[i].Points != record.FinalPoints[i]) {
            problem = "played back, seat " + std::to_string(i) + " ends with " + std::to_string(game.Player[i].Points) +
                      " points instead of " + std::to_string(record.FinalPoints[i]);
            return false;
        }
    if (FrameChecksum(game) != record.FinalBoardCrc) {
        problem = "played back, the board ends differently";
        return false;
    }
    return true;
}

// The game being played when the file was cut: its start and the whole turns after it,
// the last thing in the file. Always CutShort unless it is damaged.
TReplayRead ReadLiveGame(TByteReader& r, int next, int lastNumber, TReplay& replay, std::string& problem)
{
    const std::string before = "; the " + std::to_string(replay.Games.size()) + " games before it are complete";
    const std::uint32_t size = r.U32();
    const std::uint32_t sum = r.U32();
    // A complete but impossible size is damage; tested after the read, it would run past the end
    // and pass for a cut file.
    if (!r.Failed() && size > MaxGameBytes) {
        problem = "the start of game " + std::to_string(next) + " is damaged (impossible size)";
        return TReplayRead::Bad;
    }
    auto start = r.Bytes(size);
    if (r.Failed()) {
        problem = "cut short as game " + std::to_string(next) + " began" + before;
        return TReplayRead::CutShort;
    }
    TGameRecord game;
    std::string why;
    // The checksum comes first, so DecodeGameStart sees only bytes that match it. When the
    // checksum is what failed, why stays empty and the message ends without a reason.
    if (Checksum(start) != sum || !DecodeGameStart(start, replay.Header.Count, game, why)) {
        problem = "the start of game " + std::to_string(next) + " is damaged" + (why.empty() ? "" : ": " + why);
        return TReplayRead::Bad;
    }
    // lastNumber is 0 when no game came before, so the first number must be at least 1. Gaps are
    // accepted: 3 may be followed by 7, but not by 3 again.
    if (game.Number <= lastNumber) {
        problem = "game " + std::to_string(game.Number) + " comes after game " + std::to_string(lastNumber);
        return TReplayRead::Bad;
    }
    game.Ended = false;
    // A turn is whole when its size, checksum and bytes are all there; a turn cut in its
    // writing is where the file ends.
    while (r.Left() > 0) {
        const std::size_t at = r.At();
        const std::uint32_t tag = r.U8();
        const std::uint32_t turnSize = r.U16();
        const std::uint32_t turnSum = r.U32();
        auto bytes = r.Bytes(turnSize);
        // The torn turn is dropped and the ones before it are kept. A file that ends 5 bytes into
        // the record of turn 41 leaves 40 turns, and the problem says "after turn 40".
        if (r.Failed()) break;
        TTurnRecord turn;
        if (tag != TurnTag || Checksum(bytes) != turnSum || !DecodeTurn(bytes, replay.Header.Count, turn, why) ||
            game.Turns.size() >= std::size_t(TurnsPerGame)) {
            problem = "game " + std::to_string(game.Number) + " is damaged after turn " + std::to_string(game.Turns.size()) +
                      " (byte " + std::to_string(at) + ")";
            return TReplayRead::Bad;
        }
        game.Turns.push_back(turn);
    }
    if (!CheckGame(replay.Header, game, why)) {
        problem = "game " + std::to_string(game.Number) + " is damaged: " + why;
        return TReplayRead::Bad;
    }
    problem = "cut short in game " + std::to_string(game.Number) + " after turn " + std::to_string(game.Turns.size()) + before;
    replay.Games.push_back(std::move(game));
    return TReplayRead::CutShort;
}

} // namespace

TReplayWriter::~TReplayWriter()
{
    // Closing without Finish writes no end mark, so the file later reads as CutShort.
    if (file_) std::fclose(file_);
}

bool TReplayWriter::Write(const std::vector<std::uint8_t>& bytes, std::string& problem)
{
    if (!file_) {
        problem = "the replay file is not open";
        return false;
    }
    // Flushed at once: a crash later in the series keeps what was written.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() || std::fflush(file_) != 0) {
        problem = "cannot write the replay file \"" + path_ + "\": " + std::strerror(errno);
        std::fclose(file_);
        // With file_ null every later Write is refused as not open, so nothing is appended behind
        // a half-written block.
        file_ = nullptr;
        return false;
    }
    return true;
}

bool TReplayWriter::Open(const std::string& path, const TReplayHeader& header, std::string& problem)
{
    // path_ is kept because AddGame cuts the file by name, count_ because the encoders of games
    // and turns need the number of seats.
    path_ = path;
    count_ = header.Count;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        problem = "cannot create the replay file \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    // The version stands outside the checksummed part, so ReadReplay can turn down a newer format
    // before decoding its header. With 100 header bytes the first block starts at 8 + 2 + 4 + 100
    // + 4 = 118.
    const std::vector<std::uint8_t> head = EncodeHeader(header);
    TByteWriter w;
    w.Bytes({reinterpret_cast<const std::uint8_t*>(Magic), sizeof Magic});
    w.U16(ReplayFormatVersion);
    w.U32(static_cast<std::uint32_t>(head.size()));
    w.Bytes(head);
    w.U32(Checksum(head));
    return Write(w.Data(), problem);
}

bool TReplayWriter::BeginGame(const TGameRecord& start, std::string& problem)
{
    if (!file_) {
        problem = "the replay file is not open";
        return false;
    }
    // Write flushes each block, so this position is the end of the finished blocks, and AddGame
    // can later cut the file back to it.
    liveAt_ = std::ftell(file_);
    const std::vector<std::uint8_t> bytes = EncodeGameStart(start, count_);
    TByteWriter w;
    w.U8(LiveTag);
    w.U32(static_cast<std::uint32_t>(bytes.size()));
    w.U32(Checksum(bytes));
    w.Bytes(bytes);
    return Write(w.Data(), problem);
}

// Needs BeginGame first: ReadReplay accepts a turn record only behind a live start and calls it
// damage anywhere else. The size and checksum in front let the reader tell a torn record from a
// damaged one.
bool TReplayWriter::AddTurn(const TTurnRecord& turn, std::string& problem)
{
    const std::vector<std::uint8_t> bytes = EncodeTurn(turn, count_);
    TByteWriter w;
    w.U8(TurnTag);
    w.U16(static_cast<std::uint32_t>(bytes.size()));
    w.U32(Checksum(bytes));
    w.Bytes(bytes);
    return Write(w.Data(), problem);
}

bool TReplayWriter::AddGame(const TGameRecord& game, std::string& problem)
{
    // The turns written one by one give way to the game's block. Cut first, then written:
    // a process stopped in between loses that game's turns but leaves a file that reads.
    if (file_ && liveAt_ >= 0) {
        std::error_code error;
        // Buffered bytes must reach the file before the cut; flushed after it, they would bring
        // back part of what was removed.
        bool cut = std::fflush(file_) == 0;
        if (cut) std::filesystem::resize_file(path_, static_cast<std::uintmax_t>(liveAt_), error);
        // Cutting the file does not move the stream. If the live game began at byte 5000 and its
        // turns ran to 9000, the next write would otherwise land at 9000 and leave a gap of zeros
        // behind 5000.
        cut = cut && !error && std::fseek(file_, liveAt_, SEEK_SET) == 0;
        if (!cut) {
            problem = "cannot write the replay file \"" + path_ + "\": " + (error ? error.message() : std::strerror(errno));
            std::fclose(file_);
            file_ = nullptr;
            return false;
        }
        // Clearing the mark keeps a later AddGame without BeginGame from cutting off this game;
        // such a call just appends.
        liveAt_ = -1;
    }
    const std::vector<std::uint8_t> raw = EncodeGame(game, count_);
    // compressBound gives the worst case, so the buffer cannot be too small. compress2 then
    // overwrites packedSize with the real length, to which packed is shrunk.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    // zlib's default level packs a game within a percent of its best at little more than half the time.
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION) != Z_OK) {
        problem = "cannot compress game " + std::to_string(game.Number);
        return false;
    }
    packed.resize(packedSize);
    TByteWriter w;
    w.U8(GameTag);
    // The reader needs the raw size to make room for its output and the packed size to find the
    // next block. The checksum is of the raw bytes, so it also covers the unpacking.
    w.U32(static_cast<std::uint32_t>(raw.size()));
    w.U32(static_cast<std::uint32_t>(packed.size()));
    w.U32(Checksum(raw));
    w.Bytes(packed);
    ++games_;
    return Write(w.Data(), problem);
}

bool TReplayWriter::Finish(std::string& problem)
{
    TByteWriter w;
    w.U8(EndTag);
    w.U16(static_cast<std::uint32_t>(games_));
    if (!Write(w.Data(), problem)) return false;
    std::fclose(file_);
    // A finished writer refuses further blocks, which would stand behind the end mark and make the
    // file Bad.
    file_ = nullptr;
    return true;
}

TReplayRead ReadReplay(std::span<const std::uint8_t> bytes, TReplay& replay, std::string& problem)
{
    replay = TReplay{};
    TByteReader r(bytes);
    auto magic = r.Bytes(sizeof Magic);
    if (r.Failed() || std::memcmp(magic.data(), Magic, sizeof Magic) != 0) {
        problem = "not a replay file (it does not begin with ARENARPL)";
        return TReplayRead::Bad;
    }
    const std::uint32_t version = r.U16();
    if (r.Failed()) {
        problem = "cut short inside its header";
        return TReplayRead::Bad;
    }
    if (version > ReplayFormatVersion) {
        problem = "written in replay format " + std::to_string(version) + " by a newer arena; this program reads format " +
                  std::to_string(ReplayFormatVersion) + " and older";
        return TReplayRead::Bad;
    }
    if (version == 0) {
        problem = "replay format 0 does not exist: the file is damaged";
        return TReplayRead::Bad;
    }
    const std::uint32_t headSize = r.U32();
    auto head = r.Bytes(headSize);
    const std::uint32_t headSum = r.U32();
    if (r.Failed()) {
        problem = "cut short inside its header";
        return TReplayRead::Bad;
    }
    if (Checksum(head) != headSum || !DecodeHeader(head, replay.Header, problem)) {
        problem = "its header is damaged (checksum)";
        return TReplayRead::Bad;
    }

    std::vector<std::uint8_t> raw;
    int lastNumber = 0;
    // The loop returns on an end mark, a live game, damage or a torn block. Running out of bytes
    // between blocks, or inside the end mark, leads to the CutShort result after it.
    while (r.Left() > 0) {
        const std::size_t start = r.At();
        const std::uint32_t tag = r.U8();
        const int next = static_cast<int>(replay.Games.size()) + 1;
        if (tag == EndTag) {
            const std::uint32_t games = r.U16();
            if (r.Failed()) break; // cut inside the end mark
            if (games != replay.Games.size() || r.Left() != 0) {
                problem = "its end mark does not match its games";
                return TReplayRead::Bad;
            }
            replay.Finished = true;
            return TReplayRead::Whole;
        }
        if (tag == LiveTag) return ReadLiveGame(r, next, lastNumber, replay, problem);
        if (tag != GameTag) {
            problem = "damaged after game " + std::to_string(lastNumber) + " (byte " + std::to_string(start) + ")";
            return TReplayRead::Bad;
        }
        const std::uint32_t rawSize = r.U32();
        const std::uint32_t packedSize = r.U32();
        const std::uint32_t sum = r.U32();
        // Checked before raw is allocated, so a damaged size cannot ask for up to 4 GB. The limit
        // is 1 << 22, or 4194304 bytes.
        if (!r.Failed() && (rawSize > MaxGameBytes || packedSize > MaxGameBytes)) {
            problem = "the block of game " + std::to_string(next) + " is damaged (impossible size)";
            return TReplayRead::Bad;
        }
        auto packed = r.Bytes(packedSize);
        if (r.Failed()) {
            problem = "cut short inside game " + std::to_string(next) + "; the " + std::to_string(replay.Games.size()) +
                      " games before it are complete";
            return TReplayRead::CutShort;
        }
        raw.assign(rawSize, 0);
        // got goes in as the room in raw and comes out as the length produced. A stream that
        // unpacks to more makes uncompress fail, and one that unpacks to less is caught by got !=
        // rawSize.
        uLongf got = rawSize;
        if (uncompress(raw.data(), &got, packed.data(), packedSize) != Z_OK || got != rawSize || Checksum(raw) != sum) {
            problem = "game " + std::to_string(next) + " is damaged (its checksum does not match)";
            return TReplayRead::Bad;
        }
        TGameRecord game;
        std::string why;
        if (!DecodeGame(raw, replay.Header.Count, game, why, static_cast<int>(version))) {
            problem = "game " + std::to_string(next) + " is damaged: " + why;
            return TReplayRead::Bad;
        }
        if (game.Number <= lastNumber) {
            problem = "game " + std::to_string(game.Number) + " comes after game " + std::to_string(lastNumber);
            return TReplayRead::Bad;
        }
        if (!CheckGame(replay.Header, game, why)) {
            problem = "game " + std::to_string(game.Number) + " is damaged: " + why;
            return TReplayRead::Bad;
        }
        lastNumber = game.Number;
        replay.Games.push_back(std::move(game));
    }
    problem = "cut short after game " + std::to_string(lastNumber) + " (no end mark); the " +
              std::to_string(replay.Games.size()) + " games in it are complete";
    return TReplayRead::CutShort;
}

TReplayRead ReadReplayFile(const std::string& path, TReplay& replay, std::string& problem)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        problem = "cannot open \"" + path + "\": " + std::strerror(errno);
        return TReplayRead::Bad;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
    // fread returns 0 at the end and on an error alike; only ferror, asked before the close, tells
    // them apart.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        problem = "cannot read \"" + path + "\"";
        return TReplayRead::Bad;
    }
    return ReadReplay(bytes, replay, problem);
}
