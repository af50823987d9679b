#include "batch/SeatCheck.h"

#include <cstdio>

bool CheckSeatPrograms(const std::string& program, TOutsideConfig& outside, bool programs, std::string& problem)
{
    if (!ReadSeatLimits(outside.Process, problem)) return false;
    // The check looks at the seats configured: a run whose programs change from series to
    // series (a league) is checked as if one of them sat in seat 1.
    TOutsideConfig check = outside;
    if (programs && !check.Any()) check.Command[1] = "true";
    std::string note;
    if (!CheckSandbox(check, "--no-sandbox", problem, note)) return false;
    if (!note.empty()) std::fprintf(stderr, "%s: %s\n", program.c_str(), note.c_str());
    if (programs && !outside.Sandboxed)
        std::fprintf(stderr, "%s: --no-sandbox: the seat programs run without a sandbox, with every right of this user\n",
                     program.c_str());
    return true;
}
