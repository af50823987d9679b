#pragma once
// Reading the generated game files for the tests: the build's game folder and its pictures.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/pcxscale/PcxFile.h"

namespace gamefiles {

// Tests run in build/tests, so the build folder is the parent when the variable is unset.
inline std::filesystem::path GameDir() {
    const char* build = std::getenv("ARENA_BUILD_DIR");
    return std::filesystem::path(build ? build : std::filesystem::absolute("..").string()) / "game";
}

inline pcxscale::TReadStatus LoadPcx(const std::string& relative, pcxscale::TPcxFile& picture) {
    std::ifstream in(GameDir() / relative, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return pcxscale::ReadPcx(bytes, picture);
}

}  // namespace gamefiles
