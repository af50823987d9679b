#pragma once
// The journal on disk as a league starts: a new league must not overwrite one, a resumed
// league reads what it holds and drops a record cut short when the last run was killed.
#include <string>

#include "league/Journal.h"

// Looks at path for the league of identity: with resume, reads it into journal; without,
// checks that it holds no league. Empty, or why the league cannot start ("--resume: ...").
std::string OpenJournal(const std::string& program, const std::string& path, bool resume, const std::string& identity,
                        TJournal& journal);

// The first line of a new league's journal, once nothing else can stop it from starting.
std::string StartJournal(const std::string& path, const std::string& identity);
