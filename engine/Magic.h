#pragma once
// The guard string of a run: 128 hexadecimal digits from the shared generator.
#include <string>

std::string MakeMagic();
