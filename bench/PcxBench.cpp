// pcx_bench FILE...: decoding each PCX file into a picture in memory, as the game loads its
// pictures (whole file already read). scripts/proof/bench.sh sets the same files against
// ImageMagick.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "screen/Picture.h"

namespace {

void DecodeFile(benchmark::State& state, const std::vector<std::uint8_t>& bytes)
{
    TPicture picture;
    for (auto _ : state) {
        if (DecodePicture(bytes, 256, 0, picture, -1, false) != TPcxError::None) {
            state.SkipWithError("not a picture the game reads");
            break;
        }
        benchmark::DoNotOptimize(picture.Pixels.data());
    }
    state.counters["pixels"] = double(picture.Width) * picture.Height;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    static std::vector<std::vector<std::uint8_t>> files;
    files.reserve(argc);
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        benchmark::RegisterBenchmark(argv[i], [i](benchmark::State& s) { DecodeFile(s, files[i - 1]); })
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
