/*
 * Prepares one message per seat before the series begins, so that little is left to do when a bot
 * fails. Ending, game and turn stay as marks in the text, to be filled in from the point of play.
 * The seed must have arrived through SeriesSeeded first.
 */
#include "show/BotFaultNote.h"

#include <csignal>
#include <cstdlib>
#include <string>

#include "engine/PlayPoint.h"
#include "system/FaultNote.h"

void TBotFaultNote::SeriesStarting(TGameData& game)
{
    // An empty variable counts as unset. The command then first plays the series again from its
    // seed to record it.
    const char* recorded = std::getenv("ARENA_REPLAY");
    const bool kept = recorded != nullptr && *recorded != '\0';
    const std::string file = kept ? recorded : "arena-crash.arp";
    // The bot saw the board of the last whole turn.
    std::string show = "arena-replay " + file + " --game " + NoteGame + " --turn " + NoteLastTurn;
    if (!kept) show = "ARENA_SEED=" + std::to_string(seed_) + " ARENA_REPLAY=" + file + " arena; " + show;
    TFaultNote note;
    note.Fd = 2;
    note.Lines.assign(static_cast<std::size_t>(game.Count) + 1, "");
    for (int seat = 1; seat <= game.Count; ++seat)
        note.Lines[static_cast<std::size_t>(seat)] = "arena: seat " + std::to_string(seat) + " " + game.Player[seat].Name.Str() + " " +
                                                      NoteEnding + " in game " + NoteGame + ", turn " + NoteTurn + " (seed " +
                                                      std::to_string(seed_) + "); to see it: " + show + "\n";
    note.MoveSeconds = MoveSecondsSetting(0);
    note.HangSignal = SIGABRT; // the show's handler gives the terminal back
    // Addresses, not values: the note must read where play stands at the moment of the fault.
    InstallFaultNote(TFaultPlace{&PlayPoint.Seat, &PlayPoint.Game, &PlayPoint.Turn, &PlayPoint.Calls}, note);
}
