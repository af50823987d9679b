/*
 * Passes the command line and the compiled bots' hooks to LeagueMain.
 */
#include "league/BotHooks.h"
#include "league/LeagueMain.h"

int main(int argc, char** argv) { return LeagueMain(argc, argv, CompiledBotHooks()); }
