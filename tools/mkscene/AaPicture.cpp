#include "tools/mkscene/AaPicture.h"

namespace mkscene {

void ReadAaPicture(std::FILE* file, TAaPicture& picture) {
    for (auto& column : picture) column.fill(0);
    char line[1000] = {};
    int y = 0;
    while (!std::feof(file) && y < PictureHeight) {
        // At the end of the file fgets reads nothing and leaves the buffer as it was.
        (void)std::fgets(line, sizeof line, file);
        for (int x = 0; x < PictureWidth; ++x) picture[x][y] = static_cast<unsigned char>(line[x]);
        ++y;
    }
}

}  // namespace mkscene
