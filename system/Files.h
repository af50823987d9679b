#pragma once
// Whole files in and out. The result log, the journals and the reports are written through
// here: an entry is appended whole or not at all.
#include <string>

// Writes text to the end of the file at path, whole or not at all, opened write-only in append mode: no read
// permission is needed, and bytes another writer appended meanwhile are never overwritten.
// With create a missing file is made; without, a missing file is an error. Returns 0, or
// the error number with *step naming what failed ("open", "write" or "close").
int AppendToFile(const std::string& path, const std::string& text, bool create, const char** step);

// A file-size limit then fails the write with an error, like a full disk, instead of
// killing the program without a word.
void IgnoreFileSizeSignal();

// False when the file cannot be read.
bool ReadTextFile(const std::string& path, std::string& text);

// Whether path can be written, found before the work that makes its text rather than after:
// a file that exists is opened for appending (nothing changes), a new one is made and
// removed. False with "cannot write PATH: REASON".
bool CanWrite(const std::string& path, std::string& error);

// Writes (or appends) a whole file; on failure says so on standard error as "PROGRAM: cannot
// write PATH" and answers false.
bool WriteTextFile(const std::string& program, const std::string& path, const std::string& text, bool append = false);
