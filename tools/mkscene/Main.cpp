// mkscene: turns the character picture "t1.aa" into a POV-Ray scene of spheres.
//   mkscene [N]    N draws, 30000 when left out

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "front/ExitStatus.h"
#include "tools/mkscene/AaPicture.h"
#include "tools/mkscene/Scene.h"

int main(int argc, char** argv) {
    int draws = 30000;
    if (argc > 1 && std::sscanf(argv[1], "%d", &draws) != 1) {
        std::fprintf(stderr, "mkscene: \"%s\" is not a number of iterations\n", argv[1]);
        return ExitRefused;
    }
    std::FILE* file = std::fopen("t1.aa", "r");
    if (file == nullptr) {
        std::fprintf(stderr, "mkscene: cannot open t1.aa: %s\n", std::strerror(errno));
        return ExitRefused;
    }
    static mkscene::TAaPicture picture;
    mkscene::ReadAaPicture(file, picture);
    std::fclose(file);
    std::fputs("AA file loaded...\n", stderr);

    mkscene::WriteSceneHeader(stdout);
    std::fprintf(stderr, "Making %d iterations...\n", draws);
    mkscene::WriteSpheres(stdout, picture, draws);
    return ExitDone;
}
