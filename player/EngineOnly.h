#pragma once
// Marks a header of the player folder that belongs to the engine and the tests alone: the
// guard, the registry's commit, the state block and the seams that set the seed or start a
// module over. Bot modules are compiled with ARENA_BOT_MODULE and reach the player interface
// only through player/Player.h, so none of these can be called from bot code by mistake.
#ifdef ARENA_BOT_MODULE
#error "a bot module compiles against player/Player.h only"
#endif
