#pragma once
// The folder of the running program: its sibling programs and game files are built beside it.
#include <filesystem>

std::filesystem::path ProgramFolder();
