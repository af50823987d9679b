/*
 * The one list that the rules fill and its readers share.
 */
#include "engine/RedrawList.h"

TRedrawList Redraw;
