#pragma once
// The table as a chart: one bar per seat in the seat's colour showing its mean points per
// series, with the 95 % interval as an error bar. Plain SVG, readable by any browser.
#include <string>

#include "eval/Summary.h"

std::string PlotSvg(const TSummary& summary);
