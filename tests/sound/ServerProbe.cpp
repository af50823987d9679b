/*
 * Queries and adjusts the test server over short-lived connections, and measures what its null
 * sink plays. Each query function opens its own TProbe, which turns the client library's
 * asynchronous calls into blocking ones, and gives an empty or false result when the server cannot
 * be reached. Sound is taken from the sink's monitor, either for a fixed time in the calling
 * thread or by TMonitorRecorder in a thread of its own. The functions at the end work on such a
 * recording alone, cutting it into 10 ms pieces and judging each by its level and pitch.
 */
#include "tests/sound/ServerProbe.h"

#include <cmath>
#include <functional>
#include <pulse/ext-stream-restore.h>
#include <pulse/pulseaudio.h>
#include <pulse/simple.h>

namespace {

// One blocking connection to the server. The main loop turns only inside Run, on the caller's
// thread, so callbacks run there too and can fill the caller's local variables without a lock.
class TProbe {
public:
    explicit TProbe(const char* host)
    {
        loop_ = pa_mainloop_new();
        context_ = pa_context_new(pa_mainloop_get_api(loop_), "probe");
        // NOAUTOSPAWN keeps the library from starting a server of its own, which would make an
        // absent one look reachable. On failure the context never becomes ready, so Ready() is
        // false.
        if (pa_context_connect(context_, host, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return;
        // Waits for either outcome: ready, or a state that is no longer good (failed or
        // terminated). Waiting for ready alone would hang on a refused connection.
        Run([this] {
            auto state = pa_context_get_state(context_);
            return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
        });
    }
    // The context works through the loop's API, so it is disconnected and released before the loop
    // is freed.
    ~TProbe()
    {
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        pa_mainloop_free(loop_);
    }
    bool Ready() const { return pa_context_get_state(context_) == PA_CONTEXT_READY; }
    pa_context* Context() const { return context_; }

    // Each turn blocks until there is something to handle, so waiting costs no processor time. It
    // also returns when the loop fails, so the condition may still be false afterwards.
    void Run(const std::function<bool()>& done)
    {
        while (!done()) {
            if (pa_mainloop_iterate(loop_, 1, nullptr) < 0) return;
        }
    }
    // Takes over the caller's reference to the operation and releases it. A null operation, which
    // the library returns when a request could not be issued, is passed over and leaves the
    // caller's result as it was.
    void Await(pa_operation* operation)
    {
        if (operation == nullptr) return;
        Run([operation] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; });
        pa_operation_unref(operation);
    }

private:
    pa_mainloop* loop_;
    pa_context* context_;
};

} // namespace

bool ServerReachable(const char* host)
{
    return TProbe(host).Ready();
}

std::vector<TProbeStream> ProbeStreams()
{
    std::vector<TProbeStream> streams;
    TProbe probe(nullptr);
    if (!probe.Ready()) return streams;
    auto onInput = [](pa_context*, const pa_sink_input_info* info, int eol, void* userdata) {
        // The library calls once per stream and once more with eol set and no info, to end the
        // list or report an error.
        if (eol != 0 || info == nullptr) return;
        TProbeStream s{info->name != nullptr ? info->name : "", info->sample_spec.rate, info->sample_spec.channels, {}};
        for (int i = 0; i < info->volume.channels; ++i) s.Volume.push_back(info->volume.values[i]);
        static_cast<std::vector<TProbeStream>*>(userdata)->push_back(s);
    };
    // The streams vector must outlive the callbacks; Await returns only when no more of them are
    // due.
    probe.Await(pa_context_get_sink_input_info_list(probe.Context(), onInput, &streams));
    return streams;
}

std::vector<TProbeSample> ProbeSamples()
{
    std::vector<TProbeSample> samples;
    TProbe probe(nullptr);
    if (!probe.Ready()) return samples;
    auto onSample = [](pa_context*, const pa_sample_info* info, int eol, void* userdata) {
        if (eol != 0 || info == nullptr) return;
        static_cast<std::vector<TProbeSample>*>(userdata)->push_back(
            {info->name, pa_sample_format_to_string(info->sample_spec.format), info->sample_spec.channels,
             info->sample_spec.rate, info->bytes});
    };
    probe.Await(pa_context_get_sample_info_list(probe.Context(), onSample, &samples));
    return samples;
}

std::optional<TProbeStream> FindStream(const std::vector<TProbeStream>& streams, const std::string& name)
{
    for (const TProbeStream& s : streams) {
        if (s.Name == name) return s;
    }
    return std::nullopt;
}

// Blocks for about the time asked: 0.5 s is 22050 frames, or 44100 values over both channels. A
// failure gives -1, which cannot be mistaken for the 0 of silence.
double MonitorLevel(double seconds)
{
    pa_sample_spec spec{PA_SAMPLE_S16LE, 44100, 2};
    int error = 0;
    pa_simple* recorder = pa_simple_new(nullptr, "probe", PA_STREAM_RECORD, "null.monitor", "level", &spec,
                                        nullptr, nullptr, &error);
    if (recorder == nullptr) return -1;
    const std::size_t frames = static_cast<std::size_t>(seconds * spec.rate);
    std::vector<std::int16_t> samples(frames * spec.channels);
    const bool read = pa_simple_read(recorder, samples.data(), samples.size() * sizeof(std::int16_t), &error) >= 0;
    pa_simple_free(recorder);
    if (!read) return -1;
    double sum = 0;
    for (std::int16_t v : samples) sum += static_cast<double>(v) * v;
    return std::sqrt(sum / samples.size());
}

// Each step is awaited, so the sink is suspended before it is resumed. True means that the server
// was reached; without callbacks the outcome of the two steps is not reported.
bool RestartSink()
{
    TProbe probe(nullptr);
    if (!probe.Ready()) return false;
    probe.Await(pa_context_suspend_sink_by_name(probe.Context(), "null", 1, nullptr, nullptr));
    probe.Await(pa_context_suspend_sink_by_name(probe.Context(), "null", 0, nullptr, nullptr));
    return true;
}

std::uint32_t ExpectedVolume(int volume)
{
    // The server's scale is cubic: 256 gives 65536, its normal volume, while 128, half the
    // amplitude, gives about 52016 and not 32768.
    return pa_sw_volume_from_linear(volume / 256.0);
}

std::vector<TRestoreEntry> RestoreEntries()
{
    std::vector<TRestoreEntry> entries;
    TProbe probe(nullptr);
    if (!probe.Ready()) return entries;
    auto onEntry = [](pa_context*, const pa_ext_stream_restore_info* info, int eol, void* userdata) {
        if (eol != 0 || info == nullptr) return;
        TRestoreEntry e{info->name, {}, info->mute != 0};
        for (int i = 0; i < info->volume.channels; ++i) e.Volume.push_back(info->volume.values[i]);
        static_cast<std::vector<TRestoreEntry>*>(userdata)->push_back(e);
    };
    probe.Await(pa_ext_stream_restore_read(probe.Context(), onEntry, &entries));
    return entries;
}

bool WriteRestoreEntry(const std::string& name, std::uint32_t volume)
{
    TProbe probe(nullptr);
    if (!probe.Ready()) return false;
    // Zeroed first, so the entry names no device and is not muted.
    pa_ext_stream_restore_info info{};
    info.name = name.c_str();
    pa_channel_map_init_stereo(&info.channel_map);
    pa_cvolume_set(&info.volume, 2, volume);
    // Stays false unless the server confirms the write.
    bool done = false;
    auto onDone = [](pa_context*, int success, void* userdata) { *static_cast<bool*>(userdata) = success != 0; };
    probe.Await(pa_ext_stream_restore_write(probe.Context(), PA_UPDATE_REPLACE, &info, 1, 1, onDone, &done));
    return done;
}

// Stop must come between two Starts, since assigning to a thread that is still joinable ends the
// program. If the monitor cannot be opened no thread runs, and Stop returns an empty recording.
void TMonitorRecorder::Start()
{
    stop_ = false;
    samples_.clear();
    // The recording starts before Start returns, so nothing played after it is missed.
    pa_sample_spec spec{PA_SAMPLE_S16LE, 44100, 2};
    int error = 0;
    pa_simple* recorder = pa_simple_new(nullptr, "probe", PA_STREAM_RECORD, "null.monitor", "recording", &spec,
                                        nullptr, nullptr, &error);
    if (recorder == nullptr) return;
    thread_ = std::thread([this, recorder] {
        std::int16_t piece[441 * 2]; // 10 ms
        int error = 0;
        // The flag is looked at between pieces, so Stop waits for the read under way. Reading
        // happens outside the lock, which is held only to append, so Heard is not kept waiting for
        // sound.
        while (!stop_ && pa_simple_read(recorder, piece, sizeof piece, &error) >= 0) {
            std::lock_guard<std::mutex> lock(mutex_);
            samples_.insert(samples_.end(), piece, piece + 441 * 2);
        }
        pa_simple_free(recorder);
    });
}

std::vector<std::int16_t> TMonitorRecorder::Stop()
{
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    // The thread has been joined, so no lock is needed.
    return samples_;
}

std::vector<std::int16_t> TMonitorRecorder::Heard()
{
    // Appending may move the vector's storage, so the copy is made under the lock.
    std::lock_guard<std::mutex> lock(mutex_);
    return samples_;
}

namespace {

// 10 ms of 44100 Hz stereo.
constexpr std::size_t Piece = 441 * 2;
constexpr double PieceSeconds = 0.01;
// Level of a quiet hum; a tone at half loudness is about 11600.
constexpr double Hum = 1000;

// The caller ensures that start + Piece does not pass the end.
double PieceLevel(const std::vector<std::int16_t>& samples, std::size_t start)
{
    double sum = 0;
    for (std::size_t i = start; i < start + Piece; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / Piece);
}

// A tone of f Hz crosses zero 2 f times a second; the left channel alone is counted, over
// the part of the piece that sounds: a stream running dry is mixed as exact zeros, so a
// piece where a tone stops or starts again keeps its pitch.
double PiecePitch(const std::vector<std::int16_t>& samples, std::size_t start)
{
    int crossings = 0;
    int sounding = 0;
    for (std::size_t i = start; i < start + Piece; i += 2) {
        if (samples[i] != 0) ++sounding;
        // Zero counts as positive here, so a run of zeros adds no crossings of its own.
        if (i > start && (samples[i - 2] < 0) != (samples[i] < 0)) ++crossings;
    }
    // A 1000 Hz tone crosses 20 times in a full piece: 20 * 44100 / (2 * 441) = 1000. One crossing
    // more or less shifts the result by 50 Hz.
    return sounding > 0 ? crossings * 44100.0 / (2.0 * sounding) : 0;
}

} // namespace

double AudibleSeconds(const std::vector<std::int16_t>& samples)
{
    int audible = 0;
    // Only whole pieces count: of 2000 values, two pieces of 882 are judged and the last 236 left
    // out.
    for (std::size_t start = 0; start + Piece <= samples.size(); start += Piece) {
        if (PieceLevel(samples, start) > Hum) ++audible;
    }
    return audible * PieceSeconds;
}

double AudibleLevel(const std::vector<std::int16_t>& samples)
{
    double sum = 0;
    int audible = 0;
    for (std::size_t start = 0; start + Piece <= samples.size(); start += Piece) {
        const double level = PieceLevel(samples, start);
        if (level <= Hum) continue;
        // Squares are averaged, not levels; as all pieces are equally long, this is the root mean
        // square over the audible ones together.
        sum += level * level;
        ++audible;
    }
    return audible > 0 ? std::sqrt(sum / audible) : 0;
}

double QuietSecondsAtEnd(const std::vector<std::int16_t>& samples)
{
    int quiet = 0;
    // Starts at the last whole piece's end, 1764 for 2000 values, and stops before the unsigned
    // end could fall below zero.
    for (std::size_t end = samples.size() - samples.size() % Piece; end >= Piece; end -= Piece) {
        if (PieceLevel(samples, end - Piece) > Hum) break;
        ++quiet;
    }
    return quiet * PieceSeconds;
}

TToneHeard HeardTone(const std::vector<std::int16_t>& samples, double lowHz, double highHz)
{
    TToneHeard heard;
    int pieces = 0;
    for (std::size_t start = 0; start + Piece <= samples.size(); start += Piece) {
        if (PieceLevel(samples, start) <= Hum) continue;
        const double pitch = PiecePitch(samples, start);
        // The upper bound is excluded, so adjoining ranges never claim the same piece.
        if (pitch < lowHz || pitch >= highHz) continue;
        const double at = static_cast<double>(start / Piece) * PieceSeconds;
        if (heard.First < 0) heard.First = at;
        heard.Last = at + PieceSeconds;
        ++pieces;
    }
    // If only pieces 3 and 7 match, First is 0.03, Last 0.08 and Seconds 0.02.
    heard.Seconds = pieces * PieceSeconds;
    return heard;
}
