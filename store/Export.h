#pragma once
// Everything about the contest that anyone may see, as one JSON document: the entrants'
// names, their versions and ratings, and every series with its seed, line-up and result.
// Nothing of a token (not even its id), no upload, folder, build log or rejection reason
// is in it; the export is built from named fields, never from whole rows, so a column
// added later stays out until someone adds it here.
#include <nlohmann/json.hpp>

#include "store/Database.h"

nlohmann::ordered_json ExportPublic(TDatabase& db);
