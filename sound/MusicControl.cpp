// Controlling a running track from the caller: it is found on the server by
// its stream name "MP3[<handle>]", and stopped by a signal to its feeder.
#include "sound/MusicState.h"
#include "sound/Sound.h"
#include "sound/SoundServer.h"
#include "system/SysCalls.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// How often an empty stream list is asked again: a stream just opened may
// not be listed yet.
constexpr int StreamQueries = 10;

struct TStreamName {
    char Text[32];
    explicit TStreamName(int handle) { std::snprintf(Text, sizeof Text, "MP3[%d]", handle); }
};

} // namespace

extern "C" int esd_get_stream_id(TServerConnection* connection, const char* name)
{
    if (connection == nullptr || name == nullptr) return -1;
    std::vector<TServerStreamInfo> streams;
    for (int query = 0; query < StreamQueries; ++query) {
        if (!ServerGetAllInfo(connection, streams)) return -1;
        if (!streams.empty()) break;
    }
    for (const TServerStreamInfo& stream : streams) {
        if (stream.Name == name) return stream.Id;
    }
    return -1;
}

extern "C" int MP3VolumeNow(int handle, int left, int right)
{
    const TStreamName name(handle);
    TServerConnection* connection = ServerOpen(esd_host);
    if (connection == nullptr) return 0;
    const int id = esd_get_stream_id(connection, name.Text);
    if (id != -1) ServerSetStreamPan(connection, id, left, right);
    ServerClose(connection);
    return 0;
}

extern "C" int MP3Volume(int handle, int left, int right)
{
    WaitOnChild();
    return MP3VolumeNow(handle, left, right);
}

extern "C" int MP3IsPlaying(int handle)
{
    WaitOnChild();
    const TStreamName name(handle);
    TServerConnection* connection = ServerOpen(esd_host);
    if (connection == nullptr) return 0;
    const int id = esd_get_stream_id(connection, name.Text);
    ServerClose(connection);
    return id != -1 ? 1 : 0;
}

extern "C" int MP3Stop(int handle)
{
    WaitOnChild();
    // A collected feeder's id may belong to another process by now.
    if (handle < 1 || WasCollected(handle)) return -1;
    return Sys.Kill(handle, SIGTERM) == 0 ? 0 : -1;
}

extern "C" int MP3WaitEnd(int handle, int ms)
{
    if (handle < 1 || WasCollected(handle)) return 1;
    timeval left{ms / 1000, (ms % 1000) * 1000};
    // The feeder's end interrupts the sleep; a signal that comes just before
    // it starts costs no more than the time asked for.
    Sys.Select(0, nullptr, nullptr, nullptr, &left);
    return WasCollected(handle) ? 1 : 0;
}
