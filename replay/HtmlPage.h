#pragma once
// The page that plays a replay in a browser: the data (as JSON) goes into its script.
#include <string>

std::string ReplayPage(const std::string& dataJson);
