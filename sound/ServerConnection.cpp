/*
 * Opens and closes connections to a PulseAudio server and turns the module's formats and volumes
 * into the library's types. No thread runs the library: its main loop advances only inside
 * RunUntil, on which both connecting and Await rely. ServerOpen hands out a connection only once
 * its context is ready, and ServerClose releases it.
 */
#include "sound/ServerConnection.h"

#include <chrono>

// On failure, what was already created stays in `connection`; the caller must still release it, as
// ServerOpen does through ServerClose.
bool ConnectServer(TServerConnection& connection, const char* host)
{
    connection.Loop = pa_mainloop_new();
    if (connection.Loop == nullptr) return false;
    connection.Context = pa_context_new(pa_mainloop_get_api(connection.Loop), "arena");
    if (connection.Context == nullptr) return false;
    if (host != nullptr && host[0] == '\0') host = nullptr;
    // Never start a server of our own: without one the music is simply absent.
    if (pa_context_connect(connection.Context, host, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return false;
    pa_context* context = connection.Context;
    bool settled = RunUntil(connection, [context] {
        pa_context_state_t state = pa_context_get_state(context);
        return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
    });
    // Settled also covers a context that failed, so the state is asked once more.
    return settled && pa_context_get_state(context) == PA_CONTEXT_READY;
}

// Releases in reverse order of dependence: stream, context, then the loop they run on. The null
// checks let it clean up a half-made connection.
void DisconnectServer(TServerConnection& connection)
{
    if (connection.Upload != nullptr) {
        pa_stream_disconnect(connection.Upload);
        pa_stream_unref(connection.Upload);
        connection.Upload = nullptr;
    }
    if (connection.Context != nullptr) {
        pa_context_disconnect(connection.Context);
        pa_context_unref(connection.Context);
        connection.Context = nullptr;
    }
    if (connection.Loop != nullptr) {
        pa_mainloop_free(connection.Loop);
        connection.Loop = nullptr;
    }
}

// Runs the loop until `done` holds; false on timeout, a lost context or a loop error. The deadline
// is fixed once, so many short passes can't stretch the wait.
bool RunUntil(TServerConnection& connection, const std::function<bool()>& done, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // `done` is tested before the context state, so a condition already met counts even if the
    // context has just failed.
    while (!done()) {
        if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(connection.Context))) return false;
        auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        // A signal interrupting the poll only ends this pass early.
        if (pa_mainloop_prepare(connection.Loop, static_cast<int>(left)) < 0) return false;
        if (pa_mainloop_poll(connection.Loop) < 0) return false;
        if (pa_mainloop_dispatch(connection.Loop) < 0) return false;
    }
    return true;
}

// Takes over the caller's reference to `operation` and drops it on every path; a null one counts
// as failed.
bool Await(TServerConnection& connection, pa_operation* operation)
{
    if (operation == nullptr) return false;
    bool done = RunUntil(connection, [operation] {
        return pa_operation_get_state(operation) != PA_OPERATION_RUNNING;
    });
    // Cancelled so that its callback can't run later, when the data it was given may be gone.
    if (!done) pa_operation_cancel(operation);
    bool ok = done && pa_operation_get_state(operation) == PA_OPERATION_DONE;
    pa_operation_unref(operation);
    return ok;
}

pa_sample_spec SampleSpecOf(int format, int rate)
{
    pa_sample_spec spec{};
    spec.format = (format & SoundFormatBits16) != 0 ? PA_SAMPLE_S16LE : PA_SAMPLE_U8;
    spec.channels = (format & SoundFormatStereo) != 0 ? 2 : 1;
    // A rate of 0 or less becomes 0, which the library rejects as an invalid spec.
    spec.rate = rate > 0 ? static_cast<uint32_t>(rate) : 0;
    return spec;
}

// Maps 256 to full volume: 128 gives the linear factor 0.5, and more than 256 amplifies up to the
// library's maximum.
pa_volume_t ServerVolume(int volume)
{
    if (volume < 0) volume = 0;
    pa_volume_t v = pa_sw_volume_from_linear(volume / 256.0);
    return v > PA_VOLUME_MAX ? PA_VOLUME_MAX : v;
}

namespace {

bool IsLeft(pa_channel_position_t p)
{
    return p == PA_CHANNEL_POSITION_FRONT_LEFT || p == PA_CHANNEL_POSITION_REAR_LEFT
        || p == PA_CHANNEL_POSITION_SIDE_LEFT || p == PA_CHANNEL_POSITION_FRONT_LEFT_OF_CENTER
        || p == PA_CHANNEL_POSITION_TOP_FRONT_LEFT || p == PA_CHANNEL_POSITION_TOP_REAR_LEFT;
}

bool IsRight(pa_channel_position_t p)
{
    return p == PA_CHANNEL_POSITION_FRONT_RIGHT || p == PA_CHANNEL_POSITION_REAR_RIGHT
        || p == PA_CHANNEL_POSITION_SIDE_RIGHT || p == PA_CHANNEL_POSITION_FRONT_RIGHT_OF_CENTER
        || p == PA_CHANNEL_POSITION_TOP_FRONT_RIGHT || p == PA_CHANNEL_POSITION_TOP_REAR_RIGHT;
}

} // namespace

pa_cvolume ServerChannelVolume(const pa_channel_map& map, int left, int right)
{
    const pa_volume_t l = ServerVolume(left);
    const pa_volume_t r = ServerVolume(right);
    pa_cvolume volume;
    pa_cvolume_init(&volume);
    volume.channels = map.channels;
    for (unsigned i = 0; i < map.channels; ++i) {
        // A channel on neither side, such as mono or centre, takes the louder value: left 200 and
        // right 50 give it 200.
        volume.values[i] = IsLeft(map.map[i]) ? l : IsRight(map.map[i]) ? r : (l > r ? l : r);
    }
    return volume;
}

// The caller owns the result and must pass it to ServerClose; null means no server could be
// reached.
TServerConnection* ServerOpen(const char* host)
{
    auto* connection = new TServerConnection;
    if (!ConnectServer(*connection, host)) {
        ServerClose(connection);
        return nullptr;
    }
    return connection;
}

void ServerClose(TServerConnection* connection)
{
    if (connection == nullptr) return;
    DisconnectServer(*connection);
    delete connection;
}
