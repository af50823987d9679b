/*
 * Turns a line-up into entrant indexes separated by blanks and back, accepting only in-range
 * indexes.
 */
#include "league/LineUpDetail.h"

#include <sstream>

std::string LineUpDetail(const TLineUp& lineUp)
{
    std::string detail;
    for (const int e : lineUp) detail += (detail.empty() ? "" : " ") + std::to_string(e);
    return detail;
}

std::optional<TLineUp> LineUpOfDetail(const std::string& detail, int entrants)
{
    std::istringstream words(detail);
    TLineUp lineUp{};
    std::string more;
    for (int& e : lineUp)
        if (!(words >> e) || e < 0 || e >= entrants) return std::nullopt;
    // Anything left over, such as the 2 in "3 0 5 7 2", spoils the text.
    if (words >> more) return std::nullopt;
    return lineUp;
}
