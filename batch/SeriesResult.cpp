/*
 * Writes and reads the line-based text in which a worker tells how its series went. Each builder
 * makes one line ending in a newline and puts free text, a name or an ending, last, so a reader
 * can take the numbers word by word and the rest whole. ParseReport accepts only a complete report
 * in the expected form, while PartialReport saves the seats and faults from one that broke off.
 * BotEnding tells a compiled bot's failure from a program's end, and FaultSentence words either
 * for people.
 */
#include "batch/SeriesResult.h"

#include <sstream>

std::string SeatLine(int seat, const std::string& name)
{
    std::string line = "seat " + std::to_string(seat) + " ";
    for (char c : name) line += (c == '\n' || c == '\r') ? ' ' : c; // one line per seat
    return line + "\n";
}

std::string GameLine(int game, const std::vector<std::int32_t>& totals)
{
    std::string line = "game " + std::to_string(game);
    for (std::int32_t p : totals) line += " " + std::to_string(p);
    return line + "\n";
}

std::string BadTurnsLine(const std::vector<int>& bad)
{
    std::string line = "bad";
    for (int b : bad) line += " " + std::to_string(b);
    return line + "\n";
}

std::string FaultLine(const TSeatFault& f)
{
    std::string line = "fault";
    for (int n : {f.Seat, f.FirstBadGame, f.FirstBadTurn, f.Ended ? 1 : 0, f.EndGame, f.EndTurn}) line += " " + std::to_string(n);
    line += " ";
    // A line break inside the ending would start a new line that ParseReport does not know, and
    // the whole report would be refused.
    for (char c : f.Ending) line += (c == '\n' || c == '\r') ? ' ' : c;
    return line + "\n";
}

bool BotEnding(const std::string& ending)
{
    // rfind from position 0 can match only at the very start. The bracket counts: "hung (" belongs
    // to a compiled bot, "hung: " to an outside program.
    for (const char* start : {"crashed with ", "threw ", "hung ("})
        if (ending.rfind(start, 0) == 0) return true;
    return false;
}

std::string FaultSentence(const TSeatFault& f, const std::string& name)
{
    std::string text = "seat " + std::to_string(f.Seat) + (name.empty() ? "" : " " + name);
    // The place of the ending is named even when bad turns came earlier; the first bad turn is
    // used only for a seat that did not end.
    int game = f.EndGame, turn = f.EndTurn;
    if (!f.Ended) {
        text += " gave no valid answer in time";
        game = f.FirstBadGame;
        turn = f.FirstBadTurn;
    } else if (BotEnding(f.Ending)) {
        text += " " + f.Ending;
    } else {
        text += ": the program ended (" + f.Ending + ")";
    }
    if (game == 0) return text + " before the first game";
    text += " in game " + std::to_string(game);
    // Game 12 with turn 0 reads "in game 12, before its first turn"; with turn 341 it reads "in
    // game 12, turn 341".
    return text + (turn == 0 ? ", before its first turn" : ", turn " + std::to_string(turn));
}

// Lines that do not fit are skipped rather than refused, since a dying worker may leave one half
// written. The caller gets no sign of what was skipped.
TSeriesResult PartialReport(const TSeriesJob& job, const std::string& report)
{
    TSeriesResult r;
    r.Index = job.Index;
    r.Seed = job.Seed;
    r.Detail = job.Detail;
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "seat") {
            std::size_t seat = 0;
            // Only the next seat in order is taken: after two names, a line for seat 3 counts and
            // one for seat 4 is dropped.
            if (!(words >> seat) || seat != r.Names.size() + 1) continue;
            std::string name;
            words.get();
            std::getline(words, name);
            r.Names.push_back(name);
        } else if (kind == "fault") {
            TSeatFault f;
            int ended = 0;
            if (!(words >> f.Seat >> f.FirstBadGame >> f.FirstBadTurn >> ended >> f.EndGame >> f.EndTurn)) continue;
            f.Ended = ended != 0;
            words.get();
            std::getline(words, f.Ending);
            r.Faults.push_back(f);
        }
    }
    return r;
}

int GamesReported(const std::string& report)
{
    int games = 0;
    // Only a match at the start of a line counts, so a seat name containing "game " does not. The
    // search resumes 5 characters on, the length of the word and its space. A line still being
    // written counts as soon as those characters are there.
    for (std::size_t at = 0; (at = report.find("game ", at)) != std::string::npos; at += 5)
        if (at == 0 || report[at - 1] == '\n') ++games;
    return games;
}

std::optional<TSeriesResult> ParseReport(const TSeriesJob& job, const std::string& report)
{
    TSeriesResult r;
    r.Index = job.Index;
    r.Seed = job.Seed;
    r.Detail = job.Detail;
    std::istringstream in(report);
    bool ended = false;
    for (std::string line; std::getline(in, line);) {
        if (ended) return std::nullopt;
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "seat") {
            std::size_t seat = 0;
            // Seats must come as 1, 2, 3 and before the first game, because the number of names
            // fixes how many values each "game" and "bad" line must hold.
            if (!(words >> seat) || seat != r.Names.size() + 1 || !r.Totals.empty()) return std::nullopt;
            std::string name;
            words.get(); // the one space before the name
            std::getline(words, name);
            r.Names.push_back(name);
        } else if (kind == "game") {
            std::size_t game = 0;
            if (!(words >> game) || game != r.Totals.size() + 1) return std::nullopt;
            std::vector<std::int32_t> totals;
            for (std::int32_t p; words >> p;) totals.push_back(p);
            // Reading stops at the end of the line or at a word that is no number, and eof tells
            // the two apart: with one seat "game 1 5" passes and "game 1 5 z" is refused.
            if (totals.size() != r.Names.size() || !words.eof()) return std::nullopt;
            r.Totals.push_back(totals);
        } else if (kind == "bad") {
            for (int b; words >> b;) r.BadTurns.push_back(b);
            if (r.BadTurns.size() != r.Names.size() || !words.eof()) return std::nullopt;
        } else if (kind == "fault") {
            TSeatFault f;
            int ended = 0;
            if (!(words >> f.Seat >> f.FirstBadGame >> f.FirstBadTurn >> ended >> f.EndGame >> f.EndTurn)) return std::nullopt;
            f.Ended = ended != 0;
            words.get(); // the one space before the text
            std::getline(words, f.Ending);
            r.Faults.push_back(f);
        } else if (kind == "stopped" && line == "stopped") {
            r.Stopped = true;
        } else if (kind == "end" && line == "end") {
            ended = true;
        } else {
            return std::nullopt;
        }
    }
    // Without "end" the worker stopped midway, and its totals would pass for final ones.
    if (!ended) return std::nullopt;
    // A "bad" line is written only when an outside program held a seat, so Ended stays empty for
    // compiled bots alone. With three seats and a program ended in seat 2 it becomes 0 1 0.
    if (!r.BadTurns.empty()) {
        r.Ended.assign(r.Names.size(), 0);
        for (const TSeatFault& f : r.Faults)
            if (f.Ended && f.Seat >= 1 && f.Seat <= static_cast<int>(r.Ended.size())) r.Ended[static_cast<std::size_t>(f.Seat - 1)] = 1;
    }
    return r;
}
