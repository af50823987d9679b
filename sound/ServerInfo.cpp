// The server's list of playback streams and their per-channel volume.
#include "sound/ServerConnection.h"

namespace {

// Lives on the stack of ServerGetAllInfo and reaches OnSinkInput as userdata while Await runs the
// loop.
struct TListing {
    std::vector<TServerStreamInfo>* Streams;
    bool Failed = false;
};

void OnSinkInput(pa_context*, const pa_sink_input_info* info, int eol, void* userdata)
{
    auto* listing = static_cast<TListing*>(userdata);
    // The library passes eol 0 with each entry, a positive value after the last and a negative one
    // on error. An error also finishes the request, so it is recorded here for the caller to see.
    if (eol < 0) listing->Failed = true;
    if (eol != 0 || info == nullptr) return;
    listing->Streams->push_back({static_cast<int>(info->index), info->name != nullptr ? info->name : ""});
}

void OnChannelMap(pa_context*, const pa_sink_input_info* info, int eol, void* userdata)
{
    // The closing call of the reply carries no entry and must leave the map as it is.
    if (eol == 0 && info != nullptr) *static_cast<pa_channel_map*>(userdata) = info->channel_map;
}

} // namespace

bool ServerGetAllInfo(TServerConnection* connection, std::vector<TServerStreamInfo>& streams)
{
    // Emptied before any check, so entries of an earlier query never survive a failure.
    streams.clear();
    if (connection == nullptr) return false;
    TListing listing{&streams};
    bool done = Await(*connection, pa_context_get_sink_input_info_list(connection->Context, OnSinkInput, &listing));
    return done && !listing.Failed;
}

int ServerSetStreamPan(TServerConnection* connection, int id, int left, int right)
{
    if (connection == nullptr || id < 0) return -1;
    const auto index = static_cast<uint32_t>(id);
    // The volume must match the stream's own channels: a two-channel volume
    // on a mono stream is refused.
    pa_channel_map map;
    // Sets the channel count to 0, so a request that finishes without an entry, as for a stream
    // already gone, is caught below.
    pa_channel_map_init(&map);
    if (!Await(*connection, pa_context_get_sink_input_info(connection->Context, index, OnChannelMap, &map))
        || map.channels == 0) {
        return -1;
    }
    const pa_cvolume volume = ServerChannelVolume(map, left, right);
    return Await(*connection, pa_context_set_sink_input_volume(connection->Context, index, &volume, nullptr, nullptr))
        ? 0 : -1;
}
