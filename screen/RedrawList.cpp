/*
 * Defines the single redraw list, Redraw, that the program shares.
 */
#include "screen/RedrawList.h"

TRedrawList Redraw;
