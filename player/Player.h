#pragma once
// Everything a bot module compiles against.
#include "player/CellWord.h"
#include "player/Console.h"
#include "player/DefaultPlayer.h"
#include "player/GameData.h"
#include "player/Guard.h"
#include "player/Random.h"
#include "player/Types.h"
#include "player/View.h"
