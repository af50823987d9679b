// Sound samples: WAV files uploaded into the server's sample cache.
#include "sound/Sound.h"
#include "sound/SoundServer.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <sys/stat.h>

namespace {

// "Sample[<path>]" with its NUL: paths of up to 91 characters fit.
constexpr int SampleNameSize = 100;
// Longest format chunk body accepted, in bytes.
constexpr std::uint32_t MaxFormatChunk = 1000;
// The RIFF header (12 bytes) and the first chunk's header (8 bytes).
constexpr long WavHeaderBytes = 20;
constexpr int CopyBytes = 4096;

std::uint32_t Le32(const unsigned char* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

unsigned Le16(const unsigned char* p)
{
    return p[0] | (p[1] << 8);
}

struct TFile {
    std::FILE* File;
    ~TFile() { if (File != nullptr) std::fclose(File); }
};

// Format word and rate of a format chunk body, or false if unplayable.
bool ReadFormat(const unsigned char* body, double speed, int& format, int& rate)
{
    if (Le16(body) != 1) return false; // PCM only
    const unsigned channels = Le16(body + 2);
    int channelFlag;
    if (channels == 1) channelFlag = SoundFormatMono;
    else if (channels == 2) channelFlag = SoundFormatStereo;
    else return false;
    // Bits per sample come from the block alignment, not the file's own field.
    const unsigned bits = Le16(body + 12) * 8 / channels;
    int bitsFlag;
    if (bits == 8) bitsFlag = 0;
    else if (bits == 16) bitsFlag = SoundFormatBits16;
    else return false;
    const double scaled = static_cast<double>(Le32(body + 4)) * speed;
    if (!(scaled >= 0.0 && scaled <= INT_MAX)) return false;
    format = SoundFormatPlay | channelFlag | bitsFlag;
    rate = static_cast<int>(scaled);
    return true;
}

// One control connection per sample request.
template <typename Request>
int WithServer(Request request)
{
    TServerConnection* connection = ServerOpen(esd_host);
    if (connection == nullptr) return 0;
    request(connection);
    ServerClose(connection);
    return 0;
}

} // namespace

extern "C" int WAVLoad(const char* path, double speed)
{
    if (path == nullptr) return -1;
    char name[SampleNameSize];
    const int nameLength = std::snprintf(name, sizeof name, "Sample[%s]", path);
    if (nameLength < 0 || nameLength >= SampleNameSize) return -1; // a longer path is refused, never cut
    TFile file{std::fopen(path, "rb")};
    if (file.File == nullptr) return -1;
    struct stat info;
    if (fstat(fileno(file.File), &info) != 0) return -1;

    unsigned char header[WavHeaderBytes];
    if (std::fread(header, 1, sizeof header, file.File) != sizeof header) return -1;
    const std::uint32_t formatLength = Le32(header + 16);
    if (formatLength > MaxFormatChunk) return -1;
    unsigned char body[MaxFormatChunk] = {};
    if (std::fread(body, 1, formatLength, file.File) != formatLength) return -1;
    int format = 0;
    int rate = 0;
    if (!ReadFormat(body, speed, format, rate)) return -1;

    // Everything after the format chunk counts as sample data, the data
    // chunk's own 8-byte header included.
    const long long size = static_cast<long long>(info.st_size) - WavHeaderBytes - formatLength;
    if (size <= 0 || size > INT_MAX) return -1;

    TServerConnection* connection = ServerOpen(esd_host);
    if (connection == nullptr) return -1;
    const int id = ServerSampleCache(connection, format, rate, static_cast<int>(size), name);
    int confirmed = -1;
    if (id != -1) {
        unsigned char buffer[CopyBytes];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file.File)) > 0) ServerSampleWrite(connection, buffer, n);
        confirmed = ServerConfirmSampleCache(connection);
    }
    ServerClose(connection);
    return id != -1 && confirmed == id ? id : -1;
}

extern "C" int SamplePlay(int id, int left, int right)
{
    return WithServer([=](TServerConnection* c) {
        ServerSetDefaultSamplePan(c, id, left, right);
        ServerSamplePlay(c, id);
    });
}

extern "C" int SampleLoop(int id, int left, int right)
{
    return WithServer([=](TServerConnection* c) {
        ServerSetDefaultSamplePan(c, id, left, right);
        ServerSampleLoop(c, id);
    });
}

extern "C" int SampleStop(int id)
{
    return WithServer([=](TServerConnection* c) { ServerSampleStop(c, id); });
}

extern "C" int SampleUnload(int id)
{
    return WithServer([=](TServerConnection* c) { ServerSampleFree(c, id); });
}
