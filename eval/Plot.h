#pragma once
// The table as a chart: one bar per seat in the seat's colour showing its mean points per
// series, with the 95 % interval as an error bar. Plain SVG, readable by any browser.
#include <string>

#include "eval/Summary.h"

std::string PlotSvg(const TSummary& summary);

// With an earlier run (--compare), each seat gets two bars side by side: the earlier mean,
// paler, on the left and this run's on the right. Without hunters, seats 5 to 8 are left out.
std::string PlotSvg(const TSummary& summary, const TSummary* before, bool hunters);
