/*
 * Prepares one fault line per seat before the series starts and hands them to the fault note with
 * the addresses of the current play position, so little is left to do when a bot fails.
 */
#include "batch/BotFaults.h"

#include <csignal>

#include "engine/PlayPoint.h"
#include "player/CellWord.h"
#include "system/FaultNote.h"

void ReportBotFaultsOn(int fd)
{
    TFaultNote note;
    note.Fd = fd;
    // Index 0 stays empty because seats count from 1.
    note.Lines.assign(MaxSeats + 1, "");
    for (int seat = 1; seat <= MaxSeats; ++seat)
        note.Lines[static_cast<std::size_t>(seat)] =
            "fault " + std::to_string(seat) + " 0 0 1 " + NoteGame + " " + NoteTurn + " " + NoteEnding + "\n";
    note.MoveSeconds = MoveSecondsSetting(WorkerMoveSeconds);
    note.HangSignal = SIGKILL; // the worker's end; its fault line says why
    InstallFaultNote(TFaultPlace{&PlayPoint.Seat, &PlayPoint.Game, &PlayPoint.Turn, &PlayPoint.Calls}, note);
}
