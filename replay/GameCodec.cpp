/*
 * Turns the header, whole games and single turns of a replay into bytes and back. WriteStart and
 * WriteTurn have matching Read functions that take the same fields in the same order, because the
 * bytes carry no field names; a change to one side needs the same change in the other. The seat
 * count is not stored with a game or turn, so the caller has to pass the one from the header. The
 * decoders check the counts they read before using them as sizes or loop bounds, give a reason on
 * failure, and refuse input with bytes left over.
 */
#include "replay/GameCodec.h"

#include "replay/Bytes.h"

namespace {

constexpr int FrameCellCount = ReplayFrameWidth * ReplayFrameHeight;
constexpr std::uint32_t BeanKindBits = BeanMask >> 4;
// A game ends after 500 turns or earlier ("Q").
constexpr std::uint64_t MaxTurns = 500;

// Which optional parts a turn holds, in its first byte.
enum : std::uint32_t {
    HasAnswers = 1,
    HasKinds = 2, // format 1: the seats that answered late
    HasQuestions = 4,
    HasPlacements = 8,
};

// Seats (bit seat - 1) that did not answer.
std::uint32_t Missed(const TTurnRecord& t, int count)
{
    std::uint32_t seats = 0;
    for (int i = 1; i <= count; ++i)
        if (t.Kind[i] != TAnswerKind::Answer) seats |= 1u << (i - 1);
    return seats;
}

// Writes only the parts that hold something, and the first byte tells ReadTurn which ones follow.
void WriteTurn(TByteWriter& w, const TTurnRecord& t, int count)
{
    const std::uint32_t missed = Missed(t, count);
    std::uint32_t parts = 0;
    if (t.AnswerGiven) parts |= HasAnswers;
    if (missed) parts |= HasKinds;
    if (t.QuestionCount) parts |= HasQuestions;
    if (t.PlacementCount) parts |= HasPlacements;
    // The parts and the bean count share a byte: a turn rarely places more than 15 beans.
    const std::uint32_t beans = t.BeanCount < 15 ? t.BeanCount : 15;
    // The parts sit in the low four bits: answers and questions with 3 beans give 5 | 3 << 4 =
    // 0x35. With 15 beans or more the high half is 15 and the real count follows in its own byte.
    w.U8(parts | beans << 4);
    if (beans == 15) w.U8(t.BeanCount);
    // Two move codes a byte while both are 0..15, the common case; otherwise an escape.
    bool small = true;
    // 14 is the limit because two moves of 15 would pack to 0xff, the byte that announces the long
    // form.
    for (int i = 1; i <= count; ++i)
        if (t.Move[i] < 0 || t.Move[i] > 14) small = false;
    if (small) {
        // With three seats and moves 2, 5 and 7 this writes 0x52 and 0x07; an odd last seat leaves
        // the high half 0.
        for (int i = 1; i <= count; i += 2) w.U8(t.Move[i] | (i + 1 <= count ? t.Move[i + 1] : 0) << 4);
    } else {
        w.U8(0xff);
        for (int i = 1; i <= count; ++i) w.SignedVar(t.Move[i]);
    }
    // The counts are written as they are; a record never holds more than its arrays.
    for (int b = 0; b < t.BeanCount && b < MaxBeansPerTurn; ++b) {
        w.U16(t.Bean[b].Cell);
        w.U8(t.Bean[b].Kinds);
    }
    if (parts & HasAnswers) {
        // One bit a seat: 5 means that seats 1 and 3 gave an answer, and just those two answers
        // follow.
        w.U8(t.AnswerGiven);
        for (int i = 1; i <= count; ++i)
            if (t.AnswerGiven >> (i - 1) & 1) w.SignedVar(t.Answer[i]);
    }
    if (parts & HasKinds) {
        w.U8(missed);
        for (int i = 1; i <= count; ++i)
            if (missed >> (i - 1) & 1) w.U8(static_cast<std::uint32_t>(t.Kind[i]));
    }
    if (parts & HasQuestions) {
        w.U8(t.QuestionCount);
        for (int q = 0; q < t.QuestionCount && q < ContestantSeats; ++q) w.U8(t.Question[q]);
    }
    if (parts & HasPlacements) {
        w.U8(t.PlacementCount);
        for (int k = 0; k < t.PlacementCount && k < MaxSeats; ++k) w.U16(t.Placement[k]);
    }
}

bool Fail(std::string& problem, const std::string& why)
{
    problem = why;
    return false;
}

// The cell is unsigned, so this one comparison covers the lower bound too.
bool CellFits(std::uint32_t cell) { return cell < std::uint32_t(FrameCellCount); }

// Fills t afresh from the bytes WriteTurn produces. On failure t may be half filled, so callers
// have to go by the result.
bool ReadTurn(TByteReader& r, TTurnRecord& t, int count, std::string& problem, int format)
{
    t = TTurnRecord{};
    const std::uint32_t first = r.U8();
    const std::uint32_t parts = first & 15;
    std::uint32_t beans = first >> 4;
    if (beans == 15) beans = r.U8();
    // Refused before the count is used to index t.Bean.
    if (beans > std::uint32_t(MaxBeansPerTurn)) return Fail(problem, "too many new beans");
    t.BeanCount = static_cast<std::uint8_t>(beans);
    const std::uint32_t pair = r.U8();
    // Cannot be two packed moves, as WriteTurn packs none above 14.
    if (pair == 0xff) {
        for (int i = 1; i <= count; ++i) t.Move[i] = static_cast<std::int16_t>(r.SignedVar());
    } else {
        t.Move[1] = static_cast<std::int16_t>(pair & 15);
        if (count >= 2) t.Move[2] = static_cast<std::int16_t>(pair >> 4);
        for (int i = 3; i <= count; i += 2) {
            const std::uint32_t b = r.U8();
            t.Move[i] = static_cast<std::int16_t>(b & 15);
            if (i + 1 <= count) t.Move[i + 1] = static_cast<std::int16_t>(b >> 4);
        }
    }
    for (std::uint32_t b = 0; b < beans; ++b) {
        const std::uint32_t cell = r.U16(), kinds = r.U8();
        // Kinds must have at least one bit set and none outside BeanKindBits.
        if (!CellFits(cell) || (kinds & ~BeanKindBits) || kinds == 0) return Fail(problem, "a new bean off the board");
        t.Bean[b] = {static_cast<std::int16_t>(cell), static_cast<std::uint16_t>(kinds)};
    }
    if (parts & HasAnswers) {
        t.AnswerGiven = static_cast<std::uint8_t>(r.U8());
        // Goes up to MaxSeats rather than count, so that a bit set for a seat not in the game is
        // refused instead of passed over.
        for (int i = 1; i <= MaxSeats; ++i)
            if (t.AnswerGiven >> (i - 1) & 1) {
                if (i > count) return Fail(problem, "an answer of an empty seat");
                t.Answer[i] = static_cast<std::int16_t>(r.SignedVar());
            }
    }
    if (parts & HasKinds) {
        const std::uint32_t missed = r.U8();
        for (int i = 1; i <= MaxSeats; ++i) {
            if (!(missed >> (i - 1) & 1)) continue;
            if (i > count) return Fail(problem, "a missing answer of an empty seat");
            // Format 1 holds no kind byte here, so reading one would shift everything after it.
            const std::uint32_t kind = format < 2 ? static_cast<std::uint32_t>(TAnswerKind::Late) : r.U8();
            // Checked before the cast, so that t.Kind gets only values below AnswerKindCount.
            if (kind == 0 || kind >= AnswerKindCount) return Fail(problem, "an answer of no known kind");
            t.Kind[i] = static_cast<TAnswerKind>(kind);
        }
    }
    if (parts & HasQuestions) {
        t.QuestionCount = static_cast<std::uint8_t>(r.U8());
        if (t.QuestionCount > ContestantSeats) return Fail(problem, "too many question-mark beans");
        for (int q = 0; q < t.QuestionCount; ++q) {
            const std::uint32_t kind = r.U8();
            if (kind & ~BeanKindBits) return Fail(problem, "a question-mark bean of no kind");
            t.Question[q] = static_cast<std::uint16_t>(kind);
        }
    }
    if (parts & HasPlacements) {
        t.PlacementCount = static_cast<std::uint8_t>(r.U8());
        if (t.PlacementCount > MaxSeats) return Fail(problem, "too many new places");
        for (int k = 0; k < t.PlacementCount; ++k) {
            const std::uint32_t cell = r.U16();
            if (!CellFits(cell)) return Fail(problem, "a new place off the board");
            t.Placement[k] = static_cast<std::int16_t>(cell);
        }
    }
    // The reader is asked once, after the last field, and this relies on it remembering an earlier
    // failed read.
    if (r.Failed()) return Fail(problem, "a turn is cut short");
    return true;
}

} // namespace

std::vector<std::uint8_t> EncodeHeader(const TReplayHeader& header)
{
    TByteWriter w;
    w.U64(header.Seed);
    w.U8(header.Count);
    for (int i = 1; i <= header.Count; ++i) {
        const std::string& name = header.Names[i];
        // The length has to fit its one byte, so a name of 300 bytes keeps its first 255.
        const std::size_t n = name.size() < 255 ? name.size() : 255;
        w.U8(static_cast<std::uint32_t>(n));
        w.Bytes({reinterpret_cast<const std::uint8_t*>(name.data()), n});
    }
    return std::move(w.Data());
}

bool DecodeHeader(std::span<const std::uint8_t> bytes, TReplayHeader& header, std::string& problem)
{
    TByteReader r(bytes);
    header = TReplayHeader{};
    header.Seed = r.U64();
    header.Count = static_cast<int>(r.U8());
    // Must come before the loop, which uses the count to index Names.
    if (header.Count < 1 || header.Count > MaxSeats) return Fail(problem, "the header names no seats");
    for (int i = 1; i <= header.Count; ++i) {
        auto name = r.Bytes(r.U8());
        header.Names[i].assign(name.begin(), name.end());
    }
    if (r.Failed() || r.Left() != 0) return Fail(problem, "the header is damaged");
    return true;
}

namespace {

// The frame goes out without a length, as both sides run over the same fixed array.
void WriteStart(TByteWriter& w, const TGameRecord& game, int count)
{
    w.Var(static_cast<std::uint32_t>(game.Number));
    for (int i = 1; i <= count; ++i) {
        const TSeatStart& s = game.Seats[i];
        w.U8(s.X);
        w.U8(s.Y);
        // ReadStart lists these six fields in the same order; swapping two on one side would
        // exchange their values without an error.
        for (std::int16_t v : {s.Facing, s.Lives, s.Voracious, s.Confused, s.Invisible, s.Bricks}) w.SignedVar(v);
        w.SignedVar(s.Points);
    }
    // Cell words of the frame: most are 0 or a wall, the rest a bean or a figure and the
    // reachable mark; compression takes care of the runs.
    for (TCellWord c : game.Frame) w.Var(static_cast<std::uint32_t>(c));
}

bool ReadStart(TByteReader& r, int count, TGameRecord& game, std::string& problem)
{
    game = TGameRecord{};
    // Keeps the low 16 bits, so a damaged number cannot grow beyond 65535.
    game.Number = static_cast<int>(r.Var() & 0xffff);
    for (int i = 1; i <= count; ++i) {
        TSeatStart& s = game.Seats[i];
        s.X = static_cast<std::int16_t>(r.U8());
        s.Y = static_cast<std::int16_t>(r.U8());
        for (std::int16_t* v : {&s.Facing, &s.Lives, &s.Voracious, &s.Confused, &s.Invisible, &s.Bricks})
            *v = static_cast<std::int16_t>(r.SignedVar());
        s.Points = static_cast<std::int32_t>(r.SignedVar());
        if (s.X < FrameMinX || s.X > FrameMaxX || s.Y < FrameMinY || s.Y > FrameMaxY)
            return Fail(problem, "a seat starts off the board");
    }
    for (TCellWord& c : game.Frame) c = static_cast<TCellWord>(r.Var());
    if (r.Failed()) return Fail(problem, "the game's start is cut short");
    return true;
}

} // namespace

std::vector<std::uint8_t> EncodeGameStart(const TGameRecord& game, int count)
{
    TByteWriter w;
    WriteStart(w, game, count);
    return std::move(w.Data());
}

bool DecodeGameStart(std::span<const std::uint8_t> bytes, int count, TGameRecord& game, std::string& problem)
{
    TByteReader r(bytes);
    if (!ReadStart(r, count, game, problem)) return false;
    if (r.Left() != 0) return Fail(problem, "bytes after the game's start");
    return true;
}

std::vector<std::uint8_t> EncodeTurn(const TTurnRecord& turn, int count)
{
    TByteWriter w;
    WriteTurn(w, turn, count);
    return std::move(w.Data());
}

bool DecodeTurn(std::span<const std::uint8_t> bytes, int count, TTurnRecord& turn, std::string& problem)
{
    TByteReader r(bytes);
    // A single turn carries no format number and is taken to be in the newest format.
    if (!ReadTurn(r, turn, count, problem, ReplayFormatVersion)) return false;
    if (r.Left() != 0) return Fail(problem, "bytes after the turn");
    return true;
}

std::vector<std::uint8_t> EncodeGame(const TGameRecord& game, int count)
{
    TByteWriter w;
    WriteStart(w, game, count);
    w.Var(game.Turns.size());
    for (const TTurnRecord& t : game.Turns) WriteTurn(w, t, count);
    for (int i = 1; i <= count; ++i) w.SignedVar(game.FinalPoints[i]);
    w.U32(game.FinalBoardCrc);
    return std::move(w.Data());
}

bool DecodeGame(std::span<const std::uint8_t> bytes, int count, TGameRecord& game, std::string& problem, int format)
{
    TByteReader r(bytes);
    if (!ReadStart(r, count, game, problem)) return false;
    const std::uint64_t turns = r.Var();
    // A failed read gives no meaningful count, so this is tested before the count is judged.
    if (r.Failed()) return Fail(problem, "the game's start is cut short");
    // Tested before resize, so that a damaged count cannot ask for a huge amount of memory.
    if (turns > MaxTurns) return Fail(problem, "more than 500 turns");
    game.Turns.resize(turns);
    for (TTurnRecord& t : game.Turns)
        if (!ReadTurn(r, t, count, problem, format)) return false;
    for (int i = 1; i <= count; ++i) game.FinalPoints[i] = static_cast<std::int32_t>(r.SignedVar());
    // Read and stored without being compared with anything here.
    game.FinalBoardCrc = r.U32();
    if (r.Failed()) return Fail(problem, "the game's end is cut short");
    if (r.Left() != 0) return Fail(problem, "bytes after the game's end");
    return true;
}
