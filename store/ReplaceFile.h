#pragma once
// A file written whole: into a temporary file beside it, synced to the disk, then renamed
// over the old one. A reader finds the old file or the new one, never half of one, also
// when the writer is killed or the disk fills.
#include <string>

// Empty when written; else "cannot write PATH: REASON", with the old file as it was and
// no temporary file left behind.
std::string ReplaceFile(const std::string& path, const std::string& text);
