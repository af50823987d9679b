#pragma once
// The POV-Ray scene: fixed camera, light and background, then yellow spheres.

#include <cstdio>

#include "tools/mkscene/AaPicture.h"

namespace mkscene {

// Camera, light source and background blocks.
void WriteSceneHeader(std::FILE* out);

// Draws draws picture positions from the C library's random() after srand(7); every
// position whose byte, taken as signed, is below 'A' gets a sphere of radius 0.1.
void WriteSpheres(std::FILE* out, const TAaPicture& picture, int draws);

}  // namespace mkscene
