// The server's sample cache. The server knows its samples by name only, so
// ids are slots of a small table here that remember each sample's name and
// the default volume it plays at.
//
// The server's names allow few characters, so a sample is cached under an
// encoded name (ServerSampleName); a playback carries the sample's own name.
//
// The server cannot loop a cached sample nor stop one by itself: a looped
// sample plays once, and stopping ends every playback of that sample that
// is still running on the server (found by its name).
#include "sound/ServerConnection.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr int MaxSamples = 64;

struct TSample {
    bool Used = false;
    std::string Name;       // the module's name: "Sample[<path>]"
    std::string ServerName; // its name in the server's cache
    int Left = 256;
    int Right = 256;
};

TSample Samples[MaxSamples + 1]; // ids 1..MaxSamples

TSample* SampleOf(int id)
{
    if (id < 1 || id > MaxSamples || !Samples[id].Used) return nullptr;
    return &Samples[id];
}

// A sample cached again under the same name keeps its id.
int FreeSlotFor(const char* name)
{
    for (int id = 1; id <= MaxSamples; ++id) {
        if (Samples[id].Used && Samples[id].Name == name) return id;
    }
    for (int id = 1; id <= MaxSamples; ++id) {
        if (!Samples[id].Used) return id;
    }
    return -1;
}

void DropUpload(TServerConnection& c)
{
    if (c.Upload != nullptr) {
        pa_stream_disconnect(c.Upload);
        pa_stream_unref(c.Upload);
        c.Upload = nullptr;
    }
    c.UploadId = -1;
    c.UploadLeft = 0;
    c.UploadCarried = 0;
}

bool WriteUpload(TServerConnection& c, const void* data, std::size_t count)
{
    return pa_stream_write(c.Upload, data, count, nullptr, 0, PA_SEEK_RELATIVE) >= 0;
}

void OnPlaying(pa_context*, uint32_t, void*) {}

constexpr std::size_t MaxServerName = 127;
constexpr std::size_t KeptBeforeHash = 110;

bool PlainNameChar(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

} // namespace

std::string ServerSampleName(const std::string& name)
{
    static const char Hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : name) {
        if (PlainNameChar(c)) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '_';
            encoded += Hex[c >> 4];
            encoded += Hex[c & 15];
        }
    }
    if (encoded.size() <= MaxServerName) return encoded;
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
    encoded.resize(KeptBeforeHash);
    encoded += '-';
    for (int shift = 60; shift >= 0; shift -= 4) encoded += Hex[(hash >> shift) & 15];
    return encoded;
}

int ServerSampleCache(TServerConnection* connection, int format, int rate, int size, const char* name)
{
    if (connection == nullptr || size <= 0) return -1;
    TServerConnection& c = *connection;
    DropUpload(c);
    pa_sample_spec spec = SampleSpecOf(format, rate);
    if (!pa_sample_spec_valid(&spec)) return -1;
    int id = FreeSlotFor(name);
    if (id < 0) return -1;
    // The server holds whole frames only: a trailing part frame is dropped.
    const std::size_t frame = pa_frame_size(&spec);
    const std::size_t length = static_cast<std::size_t>(size) - static_cast<std::size_t>(size) % frame;
    if (length == 0) return -1;
    const std::string serverName = ServerSampleName(name);
    c.Upload = pa_stream_new(c.Context, serverName.c_str(), &spec, nullptr);
    if (c.Upload == nullptr) return -1;
    pa_stream* stream = c.Upload;
    if (pa_stream_connect_upload(stream, length) < 0
        || !RunUntil(c, [stream] {
               pa_stream_state_t state = pa_stream_get_state(stream);
               return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
           })
        || pa_stream_get_state(stream) != PA_STREAM_READY) {
        DropUpload(c);
        return -1;
    }
    c.UploadId = id;
    c.UploadLeft = length;
    c.UploadFrame = frame;
    c.UploadCarried = 0;
    // Kept for the confirmation; the sample counts only once confirmed.
    Samples[id].Name = name;
    Samples[id].ServerName = serverName;
    return id;
}

int ServerSampleWrite(TServerConnection* connection, const void* data, std::size_t count)
{
    if (connection == nullptr || connection->Upload == nullptr) return -1;
    TServerConnection& c = *connection;
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Bytes past the announced size are dropped.
    const std::size_t room = c.UploadLeft - c.UploadCarried;
    if (count > room) count = room;
    // Writes must be whole frames; a piece that ends inside one waits here.
    while (count > 0 && c.UploadCarried > 0) {
        c.UploadCarry[c.UploadCarried++] = *bytes++;
        --count;
        if (c.UploadCarried == c.UploadFrame) {
            if (!WriteUpload(c, c.UploadCarry, c.UploadFrame)) return -1;
            c.UploadLeft -= c.UploadFrame;
            c.UploadCarried = 0;
        }
    }
    const std::size_t whole = count - count % c.UploadFrame;
    if (whole > 0) {
        if (!WriteUpload(c, bytes, whole)) return -1;
        c.UploadLeft -= whole;
    }
    std::memcpy(c.UploadCarry + c.UploadCarried, bytes + whole, count - whole);
    c.UploadCarried += count - whole;
    return 0;
}

int ServerConfirmSampleCache(TServerConnection* connection)
{
    if (connection == nullptr || connection->Upload == nullptr) return -1;
    TServerConnection& c = *connection;
    pa_stream* stream = c.Upload;
    const int id = c.UploadId;
    bool complete = c.UploadLeft == 0 && pa_stream_finish_upload(stream) >= 0
        && RunUntil(c, [stream] { return !PA_STREAM_IS_GOOD(pa_stream_get_state(stream)); })
        && pa_stream_get_state(stream) == PA_STREAM_TERMINATED;
    DropUpload(c);
    if (!complete) return -1;
    Samples[id].Used = true;
    Samples[id].Left = 256;
    Samples[id].Right = 256;
    return id;
}

int ServerSetDefaultSamplePan(TServerConnection*, int id, int left, int right)
{
    TSample* sample = SampleOf(id);
    if (sample == nullptr) return -1;
    sample->Left = left;
    sample->Right = right;
    return 0;
}

int ServerSamplePlay(TServerConnection* connection, int id)
{
    TSample* sample = SampleOf(id);
    if (connection == nullptr || sample == nullptr) return -1;
    // A cached sample plays at one volume on all channels: the louder side's.
    pa_volume_t volume = ServerVolume(sample->Left > sample->Right ? sample->Left : sample->Right);
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_MEDIA_NAME, sample->Name.c_str());
    bool played = Await(*connection, pa_context_play_sample_with_proplist(connection->Context, sample->ServerName.c_str(),
                                                                          nullptr, volume, properties, OnPlaying, nullptr));
    pa_proplist_free(properties);
    return played ? 0 : -1;
}

int ServerSampleLoop(TServerConnection* connection, int id)
{
    return ServerSamplePlay(connection, id);
}

int ServerSampleStop(TServerConnection* connection, int id)
{
    TSample* sample = SampleOf(id);
    if (connection == nullptr || sample == nullptr) return -1;
    std::vector<TServerStreamInfo> streams;
    if (!ServerGetAllInfo(connection, streams)) return -1;
    int result = 0;
    for (const TServerStreamInfo& s : streams) {
        if (s.Name != sample->Name) continue;
        if (!Await(*connection, pa_context_kill_sink_input(connection->Context, static_cast<uint32_t>(s.Id), nullptr, nullptr))) {
            result = -1;
        }
    }
    return result;
}

int ServerSampleFree(TServerConnection* connection, int id)
{
    TSample* sample = SampleOf(id);
    if (connection == nullptr || sample == nullptr) return -1;
    bool removed = Await(*connection, pa_context_remove_sample(connection->Context, sample->ServerName.c_str(), nullptr, nullptr));
    sample->Used = false;
    sample->Name.clear();
    sample->ServerName.clear();
    return removed ? 0 : -1;
}
