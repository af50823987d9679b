#pragma once
// Before a run of many series seats outside programs: the seat limits from the environment,
// the sandbox checked once, and the same words about both from every program.
#include <string>

#include "outside/Seats.h"

// Reads the seat limits into outside.Process and checks that a sandbox can be made where
// one is needed; programs says whether any seat of the run is an outside program. Prints
// "PROGRAM: NOTE" when the sandbox works without a control group per seat, and a warning
// when the programs run without a sandbox. False with the reason when the run cannot go on.
bool CheckSeatPrograms(const std::string& program, TOutsideConfig& outside, bool programs, std::string& problem);
