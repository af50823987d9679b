#pragma once
// The ladder's pool as a file in the folder Slurm's nodes share: a task reads the versions
// its line-up names from it. The pool only grows, so the file is written again whole
// whenever it does, before a job that names a new version goes out.
#include <optional>
#include <string>
#include <vector>

#include "league/Entrants.h"

// Empty when written, else why not.
std::string WritePoolFile(const std::string& path, const std::vector<TEntrant>& pool);
std::optional<std::vector<TEntrant>> ReadPoolFile(const std::string& path);
