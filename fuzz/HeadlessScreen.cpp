/*
 * Sets the display and clock variables before OpenScreen; does nothing while a screen is open.
 */
#include "fuzz/HeadlessScreen.h"

#include <cstdlib>

#include "screen/Display.h"

void OpenHeadlessScreen()
{
    if (ScreenIsOpen()) return;
    setenv("ARENA_DISPLAY", "headless", 1);
    setenv("ARENA_CLOCK", "virtual", 1);
    UseStandardInputKeys(false);
    OpenScreen();
}
