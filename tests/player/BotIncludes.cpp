// Compiled as a bot module by the BotModuleHeaders test, once per header named in
// ENGINE_HEADER: each must refuse a bot module.
#include ENGINE_HEADER
