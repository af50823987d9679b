// WAVLoad's parser on arbitrary files. The server layer is a recording fake, so every
// accepted file must upload exactly the size it declared, in a format the server knows,
// and every connection opened must be closed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "fuzz/FakeSoundServer.h"
#include "sound/Sound.h"
#include "sound/SoundServer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string file = "/tmp/wav-fuzz-" + std::to_string(getpid()) + ".wav";
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    ResetFakeServer();
    // Speeds the game uses and a few it does not.
    const double speeds[] = {1.0, 0.5, 2.0, 1e9};
    const double speed = speeds[size % 4];
    const int id = WAVLoad(file.c_str(), speed);

    if (FakeServer.Opened != FakeServer.Closed) std::abort();
    if (id == -1) return 0;
    if (FakeServer.CacheRequests != 1 || FakeServer.DeclaredSize <= 0) std::abort();
    if (FakeServer.WrittenBytes != FakeServer.DeclaredSize) std::abort();
    if (FakeServer.Rate < 0) std::abort();
    const int kind = FakeServer.Format & ~SoundFormatBits16;
    if (kind != (SoundFormatPlay | SoundFormatMono) && kind != (SoundFormatPlay | SoundFormatStereo)) std::abort();
    if (FakeServer.Name != "Sample[" + file + "]") std::abort();
    return 0;
}
