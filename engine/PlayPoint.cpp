/*
 * The one instance the whole program shares, starting at zero.
 */
#include "engine/PlayPoint.h"

TPlayPoint PlayPoint;
