#pragma once
// The main program: title, guard, seats, the series of games and the results.
int RunDriver();
