#!/usr/bin/env python3
"""Splits the instructions of whole games in a callgrind profile of game_bench into bots,
rules, drawing, game start and the rest, per turn.

    callgrind_split.py PROFILE TURNS

Prints one line per part: name, instructions per turn, share of the game's total.
"""
import re
import sys
from collections import defaultdict

# Helpers of the game loop whose calls are split like the loop's own (None), or count
# wholly to one part; the compiler may or may not keep them as functions of their own.
# The screen's share is reached through the series runner's hooks.
LOOP_HELPERS = {"PlayTurn(": None, "AskForMoves(": None, "StartGame(": "game start", "PrepareGame(": "game start",
                "TGamesOnScreen::TurnPlayed(": None, "TGamesOnScreen::GameStarted(": "game start"}
# The first part whose pattern a callee's name holds takes its cost. Views built for the
# screen are drawing (ShowViews); views built for the bots are the bots' share.
PARTS = [
    ("game start", ("GenerateMaze(", "PlacePlayer(", "InitGame(", "Born(", "ShowGameTitle(", "DrawBoard(",
                    "DrawStatus(")),
    ("bots", ("MakeMove(", "BuildView(", "Lock(", "Unlock(", "LockOrStop(", "UnlockOrStop(")),
    ("rules", ("StartTurn(", "ResolveTurn(", "PlaceBeans(", "FacingOf(", "Random(")),
    ("drawing", ("DrawChanges(", "UpdateStatus(", "ShowViews(", "ShowView(")),
]


def parse(path):
    names = {}
    self_cost = defaultdict(int)
    calls = defaultdict(lambda: defaultdict(int))
    current = None
    callee = None
    pending_call = False

    def name_of(text):
        m = re.match(r"\((\d+)\)(?: (.*))?", text)
        if not m:
            return text
        if m.group(2) is not None:
            names[m.group(1)] = m.group(2)
        return names.get(m.group(1), text)

    with open(path, errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("fn="):
                current = name_of(line[3:])
            elif line.startswith("cfn="):
                callee = name_of(line[4:])
            elif line.startswith("calls="):
                pending_call = True
            elif line and (line[0].isdigit() or line[0] in "+-*"):
                fields = line.split()
                cost = int(fields[1]) if len(fields) > 1 else 0
                if pending_call:
                    calls[current][callee] += cost
                    pending_call = False
                else:
                    self_cost[current] += cost
    return self_cost, calls


def main():
    path, turns = sys.argv[1], int(sys.argv[2])
    self_cost, calls = parse(path)
    roots = [n for n in calls if n.startswith("PlaySeededSeries(")]
    if not roots:
        sys.exit("no PlaySeededSeries in the profile")
    totals = defaultdict(int)

    def walk(fn, seen, forced=None):
        totals[forced or "rest of the loop"] += self_cost.get(fn, 0)
        for callee, cost in calls[fn].items():
            bare = callee.replace("(anonymous namespace)::", "")
            helper = next((h for h in LOOP_HELPERS if bare.startswith(h)), None)
            if helper is not None and callee not in seen:
                walk(callee, seen | {callee}, forced or LOOP_HELPERS[helper])
                continue
            if forced is not None:
                totals[forced] += cost
                continue
            for part, patterns in PARTS:
                if any(p in bare for p in patterns):
                    totals[part] += cost
                    break
            else:
                totals["rest of the loop"] += cost

    for root in roots:
        walk(root, {root})
    whole = sum(totals.values())
    for part in ["bots", "rules", "drawing", "game start", "rest of the loop"]:
        print(f"{part}\t{totals[part] / turns:.0f}\t{100.0 * totals[part] / whole:.1f}")
    print(f"whole game\t{whole / turns:.0f}\t100.0")


if __name__ == "__main__":
    main()
