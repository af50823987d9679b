#include "bots/Modules.h"
#include "bots/NamedSeats.h"
#include "eval/EvalMain.h"
#include "eval/SeatPrograms.h"

namespace {

// The seats named "@NAME", between taking them out of the options and seating them.
TNamedSeats Named;

std::string TakeNamed(TOutsideConfig& outside)
{
    std::string error;
    return TakeNamedSeats(outside.Command, Named, error) ? std::string() : error;
}

std::string SeatNamed()
{
    std::string error;
    return SeatNamedBots(Named, error) ? std::string() : error;
}

} // namespace

int main(int argc, char** argv)
{
    return EvalMain(argc, argv, TEvalHooks{InitModules, SetUpSeats, TakeNamed, SeatNamed});
}
