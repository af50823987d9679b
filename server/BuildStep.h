#pragma once
// A version's build as the ladder's worker runs it: the kept upload unpacked beside the
// version's folder, then built there in the sandbox with the language's recipe.
#include <cstdint>
#include <string>

#include "ladder/Ladder.h"

// folder: DATA/versions/ID/bot; the sources go to DATA/versions/ID/src and the log to
// DATA/versions/ID/build.log.
TBuildOutcome BuildUpload(std::int64_t version, const std::string& language, const std::string& upload, const std::string& folder);
