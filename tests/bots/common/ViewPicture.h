#pragma once
// Builds a TView from a 5 x 5 picture of characters, so bot tests read like the board.
// Rows top to bottom (dy -2..2), characters left to right (dx -2..2):
//   '#' wall   '.' empty   'H' hunter
//   'g' golden  'v' voracious  'b' brick  'c' confusion  'i' invisibility  's' stick  '?' question
//   '1'..'4' contestant of that seat
// The bot itself stands in the middle; its own presence flag is set there when seat is 1..4.
#include <stdexcept>
#include <string>
#include <vector>

#include "player/CellWord.h"
#include "player/View.h"

inline TCellWord CellFromChar(char c)
{
    switch (c) {
    case '#': return WallFlag;
    case '.': case ' ': return 0;
    case 'H': return HunterMark;
    case 'g': return GoldenBean;
    case 'v': return VoraciousBean;
    case 'b': return BrickBean;
    case 'c': return ConfusionBean;
    case 'i': return InvisibilityBean;
    case 's': return StickBean;
    case '?': return QuestionBean;
    case '1': case '2': case '3': case '4': return PresenceFlag(c - '0');
    default: throw std::invalid_argument(std::string("unknown view character ") + c);
    }
}

inline TView ViewFromPicture(int x, int y, const std::vector<std::string>& rows, int seat = 0)
{
    if (rows.size() != 5) throw std::invalid_argument("a view picture has 5 rows");
    TView v{};
    v.X = static_cast<std::int16_t>(x);
    v.Y = static_cast<std::int16_t>(y);
    for (int dy = -2; dy <= 2; ++dy) {
        const std::string& row = rows[dy + 2];
        if (row.size() != 5) throw std::invalid_argument("a view row has 5 characters");
        for (int dx = -2; dx <= 2; ++dx) v.At(dx, dy) = CellFromChar(row[dx + 2]);
    }
    if (seat >= 1 && seat <= 4) v.At(0, 0) |= PresenceFlag(seat);
    return v;
}
