// pcxscale: shrinks a two-colour PCX picture into grey shades.
//   pcxscale [--size N] [--invert] [-o FILE] INPUT

#include <iostream>

#include "tools/pcxscale/PcxScale.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    return pcxscale::RunPcxScale(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
