#pragma once
// The guard string of a run: 128 hexadecimal digits. It takes 64 draws of Random(256) from
// the shared generator, each mixed with a byte of the operating system's random source, so
// the seed of a series fixes every later draw but does not give the magic away.
#include <string>

std::string MakeMagic();
