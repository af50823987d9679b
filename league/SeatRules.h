#pragma once
// What the compiled bots need of their seat in a line-up.
#include <string>

// The seat a compiled bot must sit in, 0 when any seat will do. Zentrax reads the presence
// flags of seats 1, 3 and 4 as its rivals, so it plays only from seat 2.
inline int FixedSeat(const std::string& bot) { return bot == "zentrax" ? 2 : 0; }

// Two entrants of one compiled bot never share a series: a bot may keep its state outside
// its object (pathbot does), and a bot bound to a seat cannot sit twice in it.
