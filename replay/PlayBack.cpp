/*
 * Replays recorded turns through the engine's ResolveTurn, with TRecordedChance answering from the
 * turn record where the live game drew at random. StartPlayBack sets up the block, then
 * PlayBackTurn must take the turns in order, as each builds on the board the last one left. A turn
 * resolves the moves first and puts the new beans down after, and the global Redraw list collects
 * both. FrameChecksum sums up the resulting board for comparison.
 */
#include "replay/PlayBack.h"

#include <zlib.h>

#include "engine/RedrawList.h"

namespace {

bool InFrame(int x, int y) { return x >= FrameMinX && x <= FrameMaxX && y >= FrameMinY && y <= FrameMaxY; }

// The chance outcomes of one turn, taken from its record in the order the rules ask.
class TRecordedChance : public TTurnChance {
public:
    explicit TRecordedChance(const TTurnRecord& turn) : turn_(turn) {}

    TCellWord QuestionKind(int) override
    {
        // Running out is noted and answered with no bean flags, so the turn can still be resolved
        // to its end.
        if (questions_ >= turn_.QuestionCount) {
            short_ = true;
            return 0;
        }
        // The record keeps the flags shifted down by 4, so a stored 3 becomes 48; the mask then
        // drops bits that are not bean flags.
        return TCellWord(turn_.Question[questions_++]) << 4 & BeanMask;
    }

    void PlaceAgain(TGameData& game, int seat) override
    {
        TPlayerRec& p = game.Player[seat];
        int x = p.X, y = p.Y; // without a record the seat stays, so the board stays whole
        if (placements_ < turn_.PlacementCount) {
            // Cell 40 is column 40 % 33 = 7 and row 40 / 33 = 1 counted from 0, so x 8 and y 2.
            const int cell = turn_.Placement[placements_++];
            x = FrameCellX(cell);
            y = FrameCellY(cell);
        } else {
            short_ = true;
        }
        game.Board(x, y) |= SeatMark(seat);
        p.X = static_cast<std::int16_t>(x);
        p.Y = static_cast<std::int16_t>(y);
        p.Facing = 0;
    }

    // Every outcome the record holds was asked for, and no more.
    bool UsedUp() const { return !short_ && questions_ == turn_.QuestionCount && placements_ == turn_.PlacementCount; }

private:
    const TTurnRecord& turn_;
    int questions_ = 0;
    int placements_ = 0;
    // Set when the rules ask for more than was recorded. The counters cannot show this, as they
    // stop at the recorded counts.
    bool short_ = false;
};

} // namespace

// StartPlayBack copies positions unchecked, so this has to be asked before it.
bool SeatStartFits(const TSeatStart& seat) { return InFrame(seat.X, seat.Y); }

void StartPlayBack(const TReplayHeader& header, const TGameRecord& record, TGameData& game)
{
    game.Count = static_cast<std::int16_t>(header.Count);
    for (int i = 1; i <= MaxSeats; ++i) {
        TPlayerRec& p = game.Player[i];
        const TSeatStart& s = record.Seats[i];
        p.Bot = nullptr;
        p.Name = i <= header.Count ? std::string_view(header.Names[i]) : std::string_view();
        p.X = s.X;
        p.Y = s.Y;
        p.Facing = s.Facing;
        p.Lives = s.Lives;
        p.Move = 0;
        p.Voracious = s.Voracious;
        p.Confused = s.Confused;
        p.Invisible = s.Invisible;
        p.Bricks = s.Bricks;
        p.Points = s.Points;
    }
    // Cells outside the frame are not in the record; they become wall here, before the frame is
    // laid over the middle.
    for (int x = BoardMinX; x <= BoardMaxX; ++x)
        for (int y = BoardMinY; y <= BoardMaxY; ++y) game.Board(x, y) = WallFlag;
    for (int y = FrameMinY; y <= FrameMaxY; ++y)
        for (int x = FrameMinX; x <= FrameMaxX; ++x) game.Board(x, y) = record.Frame[FrameCellIndex(x, y)];
}

int ResolveRecordedTurn(TGameData& game, const TTurnRecord& turn, TTurnFlags& flags, bool& fits)
{
    // As the live turn: the list starts empty, hunters are refreshed, then every seat's move.
    Redraw.Clear();
    StartTurn(game);
    for (int i = 1; i <= MaxSeats; ++i) flags.Reset(i);
    for (int i = 1; i <= game.Count; ++i) {
        TPlayerRec& p = game.Player[i];
        // Lives must be read before ResolveTurn, which may take one: a seat caught this turn was
        // still asked.
        if (p.Lives > 0) {
            flags.Asked[i] = true;
            // An answer is stored just where it differs from the move. With AnswerGiven 5 (binary
            // 101), seats 1 and 3 take their stored answers and the others their moves.
            flags.Answer[i] = (turn.AnswerGiven >> (i - 1) & 1) ? turn.Answer[i] : turn.Move[i];
        }
        // This is the move as carried out, with confusion already in it, so no chance is needed
        // for that.
        p.Move = turn.Move[i];
        p.Facing = FacingOf(p.Move);
    }
    TRecordedChance chance(turn);
    const int eaten = ResolveTurn(game, flags, chance);
    fits = chance.UsedUp();
    return eaten;
}

void DropRecordedBeans(TGameData& game, const TTurnRecord& turn)
{
    for (int b = 0; b < turn.BeanCount; ++b) {
        const int x = FrameCellX(turn.Bean[b].Cell), y = FrameCellY(turn.Bean[b].Cell);
        game.Board(x, y) |= (TCellWord(turn.Bean[b].Kinds) << 4) & BeanMask;
        // Added after the entries of the moves, so the new beans end the list; the recorder relies
        // on that order.
        Redraw.Add(RedrawDraw, x, y);
    }
}

bool PlayBackTurn(TGameData& game, const TTurnRecord& turn, TTurnFlags& flags, std::string& problem)
{
    bool fits = true;
    const int eaten = ResolveRecordedTurn(game, turn, flags, fits);
    if (!fits) {
        problem = "its chance outcomes do not fit the rules";
        return false;
    }
    // Checked before any bean is put down: on a mismatch the moves are done but the beans are left
    // out.
    if (eaten != turn.BeanCount) {
        problem = "it places " + std::to_string(turn.BeanCount) + " new beans where the rules place " +
                  std::to_string(eaten);
        return false;
    }
    DropRecordedBeans(game, turn);
    return true;
}

std::uint32_t FrameChecksum(const TGameData& game)
{
    std::uint8_t bytes[4 * ReplayFrameWidth * ReplayFrameHeight];
    int at = 0;
    for (int y = FrameMinY; y <= FrameMaxY; ++y)
        for (int x = FrameMinX; x <= FrameMaxX; ++x) {
            const std::uint32_t w = static_cast<std::uint32_t>(game.Board(x, y));
            // Lowest byte first, whatever the machine's byte order, so the same board gives the
            // same checksum everywhere.
            for (int k = 0; k < 4; ++k) bytes[at++] = static_cast<std::uint8_t>(w >> (8 * k));
        }
    return static_cast<std::uint32_t>(crc32(0, bytes, sizeof bytes));
}
