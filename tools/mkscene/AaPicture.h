#pragma once
// The 320 x 240 character picture that mkscene reads from "t1.aa".

#include <array>
#include <cstdio>

namespace mkscene {

constexpr int PictureWidth = 320;
constexpr int PictureHeight = 240;

// Indexed [x][y]; every byte is 0 until a line fills its row.
using TAaPicture = std::array<std::array<unsigned char, PictureHeight>, PictureWidth>;

// Reads up to 240 lines through one 1000-byte line buffer. Each row takes buffer bytes
// 0..319 as they stand after the read, so a short line leaves the tail of a longer earlier
// line in place, and a read at the end of the file, which changes nothing, repeats the
// previous row. The buffer starts all zero.
void ReadAaPicture(std::FILE* file, TAaPicture& picture);

}  // namespace mkscene
