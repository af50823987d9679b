#pragma once
// Looks at the test server directly through the client library, apart from
// the code under test: which streams play at what volume, which samples are
// cached, and how loud the null sink's output is.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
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

// What the server remembers of a program's streams for later ones.
struct TRestoreEntry {
    std::string Name;
    std::vector<std::uint32_t> Volume; // empty: no volume remembered
    bool Muted;
};
std::vector<TRestoreEntry> RestoreEntries();
// Remembers a volume on both channels under `name`, as an earlier run would have.
bool WriteRestoreEntry(const std::string& name, std::uint32_t volume);

// Records the null sink's monitor in the background until Stop.
class TMonitorRecorder {
public:
    void Start();
    // 16-bit stereo samples recorded since Start.
    std::vector<std::int16_t> Stop();
    // What is recorded so far, while the recording goes on.
    std::vector<std::int16_t> Heard();

private:
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::int16_t> samples_;
};
// Seconds of 44100 Hz stereo audio that are audible: 10 ms pieces whose
// level is above a quiet hum.
double AudibleSeconds(const std::vector<std::int16_t>& samples);
// Level (as MonitorLevel) of the audible 10 ms pieces alone; 0 when none is.
double AudibleLevel(const std::vector<std::int16_t>& samples);
// Seconds of quiet (no piece above the hum) at the end of a recording.
double QuietSecondsAtEnd(const std::vector<std::int16_t>& samples);

// What a recording holds of one tone: the audible 10 ms pieces whose pitch, told by how
// often the wave crosses zero, lies from lowHz up to below highHz. Two tracks of different
// pitch are told apart so, however a busy machine splits them into pieces.
struct TToneHeard {
    double Seconds = 0; // audible, the gaps between pieces left out
    double First = -1;  // seconds into the recording where the first piece starts; -1: none
    double Last = -1;   // where the last piece ends
};
TToneHeard HeardTone(const std::vector<std::int16_t>& samples, double lowHz, double highHz);
