#pragma once
// The organiser's finals: an adaptive league among the current ranked versions, played by
// arena-league until the top K are separated. Its results stay in their own folder
// (DATA/finals/N) and never touch the ladder's ratings.
#include <string>
#include <vector>

// "arena-server admin DIR finals --top K [--games G] [--jobs J]": runs arena-league in the
// foreground, so the organiser sees its progress and its leaderboard; its exit status.
int FinalsMain(const std::string& data, const std::vector<std::string>& args);
