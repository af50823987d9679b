#pragma once
// Looks at the test server directly through the client library, apart from
// the code under test: which streams play at what volume, which samples are
// cached, and how loud the null sink's output is.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TProbeStream {
    std::string Name;
    std::uint32_t Rate;
    int Channels;
    std::vector<std::uint32_t> Volume; // per channel, the server's scale
};

struct TProbeSample {
    std::string Name;
    std::string Format; // "s16le" or "u8"
    int Channels;
    std::uint32_t Rate;
    std::uint32_t Bytes;
};

// Null host: the default server (PULSE_SERVER).
bool ServerReachable(const char* host);
std::vector<TProbeStream> ProbeStreams();
std::vector<TProbeSample> ProbeSamples();
// The listed stream of that name, if any; a copy, so the list may be a temporary.
std::optional<TProbeStream> FindStream(const std::vector<TProbeStream>& streams, const std::string& name);
// Root mean square of 16-bit samples recorded from the null sink's monitor
// for the given time: 0 for silence, up to 32768.
double MonitorLevel(double seconds);
// Suspends and resumes the null sink, so it starts afresh with the latency
// its current streams ask for.
bool RestartSink();
// The server's volume for a 0..256 volume.
std::uint32_t ExpectedVolume(int volume);
