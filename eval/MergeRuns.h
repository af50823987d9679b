#pragma once
// arena-eval --merge: the table and record of shards, as one run over all their seeds would
// give them. Nothing is played.
#include "eval/Options.h"

// Returns the exit status.
int MergeRuns(const TEvalOptions& options);
