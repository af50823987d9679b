#pragma once
// Inside of the server layer: a connection is a private main loop with one
// client context; every wait on the server runs that loop with a deadline.
#include "sound/SoundServer.h"

#include <functional>
#include <pulse/pulseaudio.h>

struct TServerConnection {
    pa_mainloop* Loop = nullptr;
    pa_context* Context = nullptr;
    // The sample being uploaded, between ServerSampleCache and its confirmation.
    pa_stream* Upload = nullptr;
    int UploadId = -1;
    std::size_t UploadLeft = 0;
    std::size_t UploadFrame = 1;
    unsigned char UploadCarry[8] = {};
    std::size_t UploadCarried = 0;
};

// Connects a fresh connection; false when the server cannot be reached in time.
bool ConnectServer(TServerConnection& connection, const char* host);
void DisconnectServer(TServerConnection& connection);
// Runs the main loop until `done` holds; false on timeout or a broken connection.
bool RunUntil(TServerConnection& connection, const std::function<bool()>& done,
              int timeoutMs = ServerTimeoutMs);
// Waits for a request to finish and releases it; false if it did not.
bool Await(TServerConnection& connection, pa_operation* operation);
// The server's sample format of a format word at `rate` Hz.
pa_sample_spec SampleSpecOf(int format, int rate);
// A 0..256 volume (256 normal) on the server's scale.
pa_volume_t ServerVolume(int volume);
// Left and right volume over a channel map; channels on neither side (mono,
// centre) take the louder of the two.
pa_cvolume ServerChannelVolume(const pa_channel_map& map, int left, int right);
