#include "eval/Seats.h"

void SetUpSeats(const TEvalOptions&, std::uint64_t) {}
