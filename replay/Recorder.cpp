/*
 * Follows a live series through the runner's hooks and writes it to a replay file, checking each
 * turn as it goes. TurnPlayed builds a record from the finished turn, plays it on mirror_, a
 * second game block, and compares board, seats and redraw list with the live ones. The mirror must
 * therefore stand exactly one turn behind when TurnPlayed is called, which GameStarted sets up. If
 * the file cannot be opened the checking still runs, and the writer calls are skipped. Report
 * keeps the first problem.
 */
#include "replay/Recorder.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include <fmt/format.h>

#include "engine/RedrawList.h"
#include "replay/PlayBack.h"

namespace {

// The bean flags that count as an effect (the question-mark bean itself does not).
constexpr TCellWord EffectBeans = GoldenBean | VoraciousBean | BrickBean | ConfusionBean | InvisibilityBean | StickBean;

// Bot and Name are left out: the mirror's Bot is null by design, so comparing it would fail.
bool SameSeat(const TPlayerRec& a, const TPlayerRec& b)
{
    return a.X == b.X && a.Y == b.Y && a.Lives == b.Lives && a.Move == b.Move && a.Facing == b.Facing &&
           a.Voracious == b.Voracious && a.Confused == b.Confused && a.Invisible == b.Invisible &&
           a.Bricks == b.Bricks && a.Points == b.Points;
}

// Cell words are plain integers: the whole board compares at once.
bool SameBoard(const TBoard& a, const TBoard& b) { return std::memcmp(a.Cells, b.Cells, sizeof a.Cells) == 0; }

bool SameList(const TRedrawList& a, const TRedrawList& b)
{
    if (a.Count != b.Count) return false;
    // The second bound keeps the reading inside Entries should Count exceed Capacity.
    for (int i = 0; i < a.Count && i < TRedrawList::Capacity; ++i)
        if (a.Entries[i].Kind != b.Entries[i].Kind || a.Entries[i].X != b.Entries[i].X || a.Entries[i].Y != b.Entries[i].Y)
            return false;
    return true;
}

void CopyState(const TGameData& from, TGameData& to)
{
    to = from;
    for (int i = 1; i <= MaxSeats; ++i) to.Player[i].Bot = nullptr; // a copy never calls a bot
}

} // namespace

std::string SeriesFileName(const TReplayHeader& header)
{
    std::string name = "seed-" + std::to_string(header.Seed);
    for (int i = 1; i <= header.Count && i <= ContestantSeats; ++i) {
        name += '-';
        // Cut to 40 bytes before replacing. A '/' becomes '_', so a name cannot add a folder to
        // the path; a letter of several bytes becomes several '_'.
        for (char c : header.Names[i].substr(0, 40)) {
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
            name += plain ? c : '_';
        }
    }
    return name + ".arp";
}

TReplayRecorder::TReplayRecorder(std::string path) : path_(std::move(path)), mirror_(std::make_unique<TGameData>()) {}

std::unique_ptr<TReplayRecorder> TReplayRecorder::InFolder(std::string folder)
{
    // The path stays empty until SeriesStarting knows the names.
    auto recorder = std::make_unique<TReplayRecorder>(std::string());
    recorder->folder_ = std::move(folder);
    return recorder;
}

TReplayRecorder::~TReplayRecorder() = default;

void TReplayRecorder::Report(const std::string& text)
{
    // Later problems are neither printed nor kept, so one broken disk does not fill the screen;
    // mismatches_ goes on counting.
    if (problem_.empty()) {
        problem_ = text;
        fmt::print(stderr, "arena: {}\n", text);
    }
}

void TReplayRecorder::SeriesStarting(TGameData& game)
{
    header_.Count = game.Count;
    for (int i = 1; i <= game.Count; ++i) header_.Names[i] = game.Player[i].Name.Str();
    // The name uses the seed, so SeriesSeeded must have come before.
    if (!folder_.empty()) path_ = folder_ + "/" + SeriesFileName(header_);
    std::string problem;
    if (!writer_.Open(path_, header_, problem)) Report(problem);
}

void TReplayRecorder::GameStarted(TGameData& game, int g)
{
    game_ = TGameRecord{};
    game_.Number = g;
    game_.Turns.reserve(TurnsPerGame);
    for (int i = 1; i <= game.Count; ++i) {
        const TPlayerRec& p = game.Player[i];
        game_.Seats[i] = {p.X, p.Y, p.Facing, p.Lives, p.Voracious, p.Confused, p.Invisible, p.Bricks, p.Points};
    }
    for (int y = FrameMinY; y <= FrameMaxY; ++y)
        for (int x = FrameMinX; x <= FrameMaxX; ++x) game_.Frame[FrameCellIndex(x, y)] = game.Board(x, y);
    CopyState(game, *mirror_);
    std::string problem;
    if (writer_.IsOpen() && !writer_.BeginGame(game_, problem)) Report(problem);
}

bool TReplayRecorder::TurnPlayed(TGameData& game, int g, int turn, const TTurnFlags& flags)
{
    // Needed as a copy, because playing the turn on the mirror clears and refills the same global
    // list.
    const TRedrawList live = Redraw; // what the screen is about to draw
    TTurnRecord t{};
    for (int i = 1; i <= game.Count; ++i) {
        const TPlayerRec& p = game.Player[i];
        t.Move[i] = p.Move;
        // Stored just where answer and move differ, to match how play-back reads it: seat 3
        // answering 4 but moving 1 sets bit 1 << 2 and Answer 4.
        if (flags.Asked[i] && flags.Answer[i] != p.Move) {
            t.AnswerGiven |= static_cast<std::uint8_t>(1 << (i - 1));
            t.Answer[i] = flags.Answer[i];
        }
        if (flags.Asked[i]) t.Kind[i] = flags.Kind[i];
        if (flags.QuestionKind[i]) t.Question[t.QuestionCount++] = static_cast<std::uint16_t>(flags.QuestionKind[i] >> 4);
        // The live turn has already moved the seat, so X and Y are its new cell. A seat that lost
        // its last life is not placed again and has no entry.
        if (flags.Eaten[i] && p.Lives > 0) t.Placement[t.PlacementCount++] = static_cast<std::int16_t>(FrameCellIndex(p.X, p.Y));
    }

    // The rules on the copy tell how many beans are new; they are the live list's last entries.
    TTurnFlags mirrorFlags{};
    bool fits = true;
    // This moves the mirror one turn on, all but the new beans: their number is its result, and t
    // holds none yet.
    const int beans = ResolveRecordedTurn(*mirror_, t, mirrorFlags, fits);
    int expected = 0;
    // A second count, from the live flags: a seat that ate a golden and a brick bean adds 2. It
    // must agree with what the rules gave on the mirror.
    for (int i = 1; i <= game.Count; ++i) expected += std::popcount(static_cast<std::uint32_t>(flags.BeansEaten[i] & EffectBeans));
    // Besides the agreement, the last two tests guard the loop below: beans must fit into t.Bean,
    // and the live list must be long enough to count back from its end.
    bool same = fits && beans == expected && beans <= MaxBeansPerTurn && live.Count >= beans;
    if (same) {
        t.BeanCount = static_cast<std::uint8_t>(beans);
        for (int b = 0; b < beans; ++b) {
            // With 12 live entries and 3 beans these are entries 9, 10 and 11, in the order they
            // were placed.
            const TRedrawEntry& e = live.Entries[live.Count - beans + b];
            // The mirror has not got this turn's beans yet, so what the live cell has beyond it is
            // new: golden and brick against golden leaves brick.
            TCellWord added = game.Board(e.X, e.Y) & BeanMask & ~mirror_->Board(e.X, e.Y);
            if (added == 0) added = game.Board(e.X, e.Y) & BeanMask; // forced onto a bean of its own kind
            t.Bean[b] = {static_cast<std::int16_t>(FrameCellIndex(e.X, e.Y)), static_cast<std::uint16_t>(added >> 4)};
        }
        DropRecordedBeans(*mirror_, t);
        // Valid only after the beans are dropped, as that completes both the mirror's board and
        // the list in Redraw.
        same = SameBoard(mirror_->Board, game.Board) && SameList(Redraw, live);
        for (int i = 1; i <= game.Count && same; ++i) same = SameSeat(mirror_->Player[i], game.Player[i]);
    }
    if (!same) {
        ++mismatches_;
        Report("replay of game " + std::to_string(g) + " does not play back from turn " + std::to_string(turn) +
               " on; the file will not show it as played");
        // Starts the mirror afresh from the live game, so that one bad turn does not make the
        // following ones count as mismatches too.
        CopyState(game, *mirror_);
    }
    Redraw = live; // the screen draws the live list
    // Kept in memory as well as written, since GameEnded hands the whole game to the writer.
    game_.Turns.push_back(t);
    std::string problem;
    if (writer_.IsOpen() && !writer_.AddTurn(t, problem)) Report(problem);
    return true;
}

void TReplayRecorder::GameEnded(TGameData& game, int)
{
    for (int i = 1; i <= game.Count; ++i) game_.FinalPoints[i] = game.Player[i].Points;
    // Taken from the live game, not the mirror, so a later play-back is checked against what was
    // really played.
    game_.FinalBoardCrc = FrameChecksum(game);
    std::string problem;
    if (writer_.IsOpen() && !writer_.AddGame(game_, problem)) Report(problem);
}

void TReplayRecorder::SeriesEnded(TGameData&)
{
    std::string problem;
    if (writer_.IsOpen() && !writer_.Finish(problem)) Report(problem);
}
