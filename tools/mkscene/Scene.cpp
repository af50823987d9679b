#include "tools/mkscene/Scene.h"

#include <cstdlib>

namespace mkscene {

namespace {

// random() yields 0..2147483647; its very top value would land one past the last cell.
int DrawCell(int cells) {
    const long r = random();
    const int cell = static_cast<int>(static_cast<double>(r) / 2147483647.0 * cells);
    return cell < cells ? cell : cells - 1;
}

}  // namespace

void WriteSceneHeader(std::FILE* out) {
    std::fputs("camera {\n   location <0,0,-12.3>\n   look_at <0,0,0>\n}\n\n", out);
    std::fputs("light_source {\n   <2,2,-1>\n   color <2,2,2>\n}\n\n", out);
    std::fputs("background {\n   color <0.0,0.0,0.0>\n}\n\n", out);
}

void WriteSpheres(std::FILE* out, const TAaPicture& picture, int draws) {
    srand(7);  // glibc's srand seeds the generator that random() draws from
    for (int i = 0; i < draws; ++i) {
        const int x = DrawCell(PictureWidth);
        const int y = DrawCell(PictureHeight);
        if (static_cast<signed char>(picture[x][y]) < 65) {
            std::fprintf(out, "sphere {\n  <%.2lf,%.2lf,0>,%.2lf\n  pigment {\n    color <1,1,0.4>\n  }\n}\n",
                         (x - 160) / 20.0, (120 - y) / 20.0, 0.1);
        }
    }
}

}  // namespace mkscene
