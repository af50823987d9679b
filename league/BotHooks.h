#pragma once
// The compiled bots of this build as the league sees them: their initialisation, their
// names and aliases, the seats they must sit in. Every program that plays line-ups of
// compiled bots and programs takes them from here.
#include "league/LeagueMain.h"

TLeagueHooks CompiledBotHooks();
