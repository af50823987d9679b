#pragma once
// What the organiser's page lists: every entrant, revoked or not, with every version.
#include <nlohmann/json.hpp>

#include "store/Database.h"

// {"frozen", "entrants": [{name, revoked, created, versions: [{version, language, status,
// reason?, uploaded, mu?, sigma?}]}]}
nlohmann::json OrganiserJson(TDatabase& db);
