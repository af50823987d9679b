#pragma once
// Whole text files in and out, for the programs that play many series.
#include <string>

// False when the file cannot be read.
bool ReadTextFile(const std::string& path, std::string& text);

// Writes (or appends) a whole file; on failure says so on standard error as "PROGRAM: cannot
// write PATH" and answers false.
bool WriteTextFile(const std::string& program, const std::string& path, const std::string& text, bool append = false);
