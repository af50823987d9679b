#pragma once
// The contest's switches, kept as text under a key. "frozen": the organiser has stopped
// uploads and the ladder (before the finals, or to look into something).
#include <optional>
#include <string>

#include "store/Database.h"

std::optional<std::string> GetSetting(TDatabase& db, const std::string& key);
void SetSetting(TDatabase& db, const std::string& key, const std::string& value);

bool IsFrozen(TDatabase& db);
void SetFrozen(TDatabase& db, bool frozen);
