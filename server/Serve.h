#pragma once
// arena-server --data DIR: the contest site. The ladder (builds and series) runs in a
// process of its own, started before the web server's threads so its workers are plain
// copies; the web server answers the API and the pages. Both end with the server.
#include <string>
#include <vector>

#include "league/LeagueMain.h"

int ServeMain(const std::vector<std::string>& args, const TLeagueHooks& hooks);
