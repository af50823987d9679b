#pragma once
// The shell command that plays one MP3 file again and again without end.

// Size of the command buffer: 127 characters and the terminating NUL.
constexpr int LoopCommandSize = 128;

// Writes the command for `file` into `command`. The file name is quoted so
// that it reaches the player as one argument whatever characters it holds.
// False, with nothing usable written, when the command would not fit.
bool BuildLoopCommand(const char* file, char (&command)[LoopCommandSize]);
