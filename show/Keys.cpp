/*
 * Maps a key to a new turn delay or to the end of the game.
 */
#include "show/Keys.h"

bool ApplyGameKey(char key, std::int16_t& turnDelay)
{
    // '7' gives 7 * 10 = 70 ms.
    if (key >= '0' && key <= '9') turnDelay = static_cast<std::int16_t>((key - '0') * 10);
    else if (key == '-') turnDelay = 125;
    else if (key == '=') turnDelay = 247;
    else if (key == 'Q') return true;
    return false;
}
