// Playback streams: raw audio written by the feeder process, played as a
// stream that the server lists under the stream's name.
#include "sound/ServerConnection.h"

#include <pulse/ext-stream-restore.h>

#include <cstring>

struct TServerStream {
    TServerConnection Connection;
    pa_stream* Stream = nullptr;
    std::size_t Frame = 4;
    // The server takes whole frames only (4 bytes for 16-bit stereo); a pipe
    // read may end inside one, so its start waits here for the next write.
    unsigned char Carry[8] = {};
    std::size_t Carried = 0;
    const volatile sig_atomic_t* Stop = nullptr;
};

namespace {

// Buffered audio ahead of the speaker, in microseconds: short, so the
// music ends soon after its stream is closed and volume changes are heard at once.
constexpr pa_usec_t StreamLatencyUs = 250000;

// The property that names the entry under which the server remembers a
// stream's volume.
constexpr const char* RestoreIdProperty = "module-stream-restore.id";

bool StreamGood(pa_stream* stream)
{
    return pa_stream_get_state(stream) == PA_STREAM_READY;
}

bool WriteFrames(TServerStream& s, const unsigned char* data, std::size_t count)
{
    while (count > 0) {
        pa_stream* stream = s.Stream;
        const volatile sig_atomic_t* stop = s.Stop;
        auto stopped = [stop] { return stop != nullptr && *stop != 0; };
        bool room = RunUntil(s.Connection, [stream, stopped] {
            return stopped() || !StreamGood(stream) || pa_stream_writable_size(stream) > 0;
        });
        if (!room || !StreamGood(stream) || stopped()) return false;
        std::size_t writable = pa_stream_writable_size(stream);
        if (writable == static_cast<std::size_t>(-1)) return false;
        std::size_t n = count < writable ? count : writable;
        n -= n % s.Frame;
        if (n == 0) n = s.Frame;
        if (pa_stream_write(stream, data, n, nullptr, 0, PA_SEEK_RELATIVE) < 0) return false;
        data += n;
        count -= n;
    }
    return true;
}

} // namespace

TServerStream* ServerPlayStream(int format, int rate, const char* host, const char* name, int left, int right)
{
    auto* s = new TServerStream;
    pa_sample_spec spec = SampleSpecOf(format, rate);
    if (!pa_sample_spec_valid(&spec) || !ConnectServer(s->Connection, host)) {
        ServerStreamClose(s, false);
        return nullptr;
    }
    s->Frame = pa_frame_size(&spec);
    pa_channel_map map;
    pa_channel_map_init_extend(&map, spec.channels, PA_CHANNEL_MAP_DEFAULT);
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, RestoreIdProperty, ServerRestoreName);
    s->Stream = pa_stream_new_with_proplist(s->Connection.Context, name, &spec, &map, properties);
    pa_proplist_free(properties);
    if (s->Stream == nullptr) {
        ServerStreamClose(s, false);
        return nullptr;
    }
    pa_buffer_attr attr;
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(pa_usec_to_bytes(StreamLatencyUs, &spec));
    attr.prebuf = static_cast<uint32_t>(-1);
    attr.minreq = static_cast<uint32_t>(-1);
    attr.fragsize = static_cast<uint32_t>(-1);
    // A volume given here is the stream's from its start; the server then
    // restores no volume remembered from an earlier stream.
    const pa_cvolume volume = ServerChannelVolume(map, left, right);
    pa_stream* stream = s->Stream;
    if (pa_stream_connect_playback(stream, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, &volume, nullptr) < 0
        || !RunUntil(s->Connection, [stream] {
               pa_stream_state_t state = pa_stream_get_state(stream);
               return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
           })
        || !StreamGood(stream)) {
        ServerStreamClose(s, false);
        return nullptr;
    }
    return s;
}

void ServerStreamStopWhen(TServerStream* s, const volatile sig_atomic_t* flag)
{
    if (s != nullptr) s->Stop = flag;
}

bool ServerStreamWrite(TServerStream* s, const void* data, std::size_t count)
{
    if (s == nullptr) return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (s->Carried > 0) {
        std::size_t take = s->Frame - s->Carried;
        if (take > count) take = count;
        std::memcpy(s->Carry + s->Carried, bytes, take);
        s->Carried += take;
        bytes += take;
        count -= take;
        if (s->Carried < s->Frame) return true;
        s->Carried = 0;
        if (!WriteFrames(*s, s->Carry, s->Frame)) return false;
    }
    std::size_t whole = count - count % s->Frame;
    if (whole > 0 && !WriteFrames(*s, bytes, whole)) return false;
    s->Carried = count - whole;
    std::memcpy(s->Carry, bytes + whole, s->Carried);
    return true;
}

void ServerStreamClose(TServerStream* s, bool drain)
{
    if (s == nullptr) return;
    if (s->Stream != nullptr) {
        if (drain && StreamGood(s->Stream)) {
            // A stream shorter than its start-up buffer has not started yet.
            Await(s->Connection, pa_stream_trigger(s->Stream, nullptr, nullptr));
            Await(s->Connection, pa_stream_drain(s->Stream, nullptr, nullptr));
        }
        pa_stream_disconnect(s->Stream);
        pa_stream_unref(s->Stream);
        s->Stream = nullptr;
        // The server handles requests in order: the stream is gone before
        // its remembered volume is forgotten. A server that remembers none
        // refuses this, which changes nothing.
        const char* const names[] = {ServerRestoreName, nullptr};
        Await(s->Connection, pa_ext_stream_restore_delete(s->Connection.Context, names, nullptr, nullptr));
    }
    DisconnectServer(s->Connection);
    delete s;
}
