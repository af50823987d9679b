#pragma once
// How sure the league is of its order. The stop rule of --until-confident looks at the
// ratings again and again as series are rated, and every look is one more chance to stop on
// a lucky streak. So it looks only at a fixed set of series counts, each about a quarter
// more than the last, and splits the 5 % of error evenly over those looks: its z is larger
// than the 1.96 of one look (docs/league.md says why this is sound).
#include <string>
#include <vector>

#include "league/Rating.h"

// The series counts after which the stop rule looks: 1, 2, 3, 4, 5, 7, 9, 12, ..., each
// the last times 1.25 rounded up, and maxSeries itself.
bool IsLook(int series, int maxSeries);
int LookCount(int maxSeries);

// The half-width, in deviations, of an interval that leaves the share outside it, half on
// either side: 1.96 for 0.05.
double IntervalZ(double share);

// The z of the stop rule (TopSeparated): each of its looks may spend 5 % / LookCount.
// A league of fixed length looks once, at its end, with Z95.
double StopRuleZ(int maxSeries);

// Per border between places i + 1 and i + 2 of order: whether the places above it are
// separated from those below (TopSeparated with that many places on top).
std::vector<bool> SettledBorders(const std::vector<TRating>& ratings, const std::vector<int>& order, double z);

// Per place: the run of places around it whose order is not settled, as "1–2" (places a
// to b with no settled border between them), or empty where it is settled on both sides.
std::vector<std::string> OpenRunOfPlace(const std::vector<bool>& settled);

// Those runs, each once, best places first.
std::vector<std::string> OpenRuns(const std::vector<bool>& settled);
