#include "tests/sound/ServerProbe.h"

#include <cmath>
#include <functional>
#include <pulse/ext-stream-restore.h>
#include <pulse/pulseaudio.h>
#include <pulse/simple.h>

namespace {

class TProbe {
public:
    explicit TProbe(const char* host)
    {
        loop_ = pa_mainloop_new();
        context_ = pa_context_new(pa_mainloop_get_api(loop_), "probe");
        if (pa_context_connect(context_, host, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return;
        Run([this] {
            auto state = pa_context_get_state(context_);
            return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
        });
    }
    ~TProbe()
    {
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        pa_mainloop_free(loop_);
    }
    bool Ready() const { return pa_context_get_state(context_) == PA_CONTEXT_READY; }
    pa_context* Context() const { return context_; }

    void Run(const std::function<bool()>& done)
    {
        while (!done()) {
            if (pa_mainloop_iterate(loop_, 1, nullptr) < 0) return;
        }
    }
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
        if (eol != 0 || info == nullptr) return;
        TProbeStream s{info->name != nullptr ? info->name : "", info->sample_spec.rate, info->sample_spec.channels, {}};
        for (int i = 0; i < info->volume.channels; ++i) s.Volume.push_back(info->volume.values[i]);
        static_cast<std::vector<TProbeStream>*>(userdata)->push_back(s);
    };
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
    pa_ext_stream_restore_info info{};
    info.name = name.c_str();
    pa_channel_map_init_stereo(&info.channel_map);
    pa_cvolume_set(&info.volume, 2, volume);
    bool done = false;
    auto onDone = [](pa_context*, int success, void* userdata) { *static_cast<bool*>(userdata) = success != 0; };
    probe.Await(pa_ext_stream_restore_write(probe.Context(), PA_UPDATE_REPLACE, &info, 1, 1, onDone, &done));
    return done;
}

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
        while (!stop_ && pa_simple_read(recorder, piece, sizeof piece, &error) >= 0) {
            samples_.insert(samples_.end(), piece, piece + 441 * 2);
        }
        pa_simple_free(recorder);
    });
}

std::vector<std::int16_t> TMonitorRecorder::Stop()
{
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return samples_;
}

double AudibleSeconds(const std::vector<std::int16_t>& samples)
{
    constexpr std::size_t Piece = 441 * 2;
    int audible = 0;
    for (std::size_t start = 0; start + Piece <= samples.size(); start += Piece) {
        double sum = 0;
        for (std::size_t i = start; i < start + Piece; ++i) sum += static_cast<double>(samples[i]) * samples[i];
        if (std::sqrt(sum / Piece) > 1000) ++audible;
    }
    return audible * 0.01;
}
