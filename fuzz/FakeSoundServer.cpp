/*
 * Answers the sound server calls without a server and notes in the global FakeServer what was
 * asked. Every call succeeds, with one shared connection and one fixed sample id. Counts and
 * written bytes add up until ResetFakeServer, so a caller resets before the load it wants to
 * measure.
 */
#include "fuzz/FakeSoundServer.h"

#include "sound/Sound.h"
#include "sound/SoundServer.h"

TFakeServerLog FakeServer;

void ResetFakeServer() { FakeServer = TFakeServerLog{}; }

struct TServerConnection {
    int Unused = 0;
};

namespace {
TServerConnection TheConnection;
constexpr int SampleId = 7;
} // namespace

extern "C" {
char* esd_host = nullptr;
}

TServerConnection* ServerOpen(const char*)
{
    ++FakeServer.Opened;
    return &TheConnection;
}

void ServerClose(TServerConnection*) { ++FakeServer.Closed; }

int ServerSampleCache(TServerConnection*, int format, int rate, int size, const char* name)
{
    ++FakeServer.CacheRequests;
    // These fields hold the latest request only; CacheRequests tells whether there were more.
    FakeServer.Format = format;
    FakeServer.Rate = rate;
    FakeServer.DeclaredSize = size;
    FakeServer.Name = name;
    return SampleId;
}

int ServerSampleWrite(TServerConnection*, const void*, std::size_t count)
{
    FakeServer.WrittenBytes += static_cast<long long>(count);
    return 0;
}

// The same id as ServerSampleCache gives, so a caller comparing the two finds them equal.
int ServerConfirmSampleCache(TServerConnection*) { return SampleId; }
int ServerSetDefaultSamplePan(TServerConnection*, int, int, int) { return 0; }
int ServerSamplePlay(TServerConnection*, int) { return 0; }
int ServerSampleLoop(TServerConnection*, int) { return 0; }
int ServerSampleStop(TServerConnection*, int) { return 0; }
int ServerSampleFree(TServerConnection*, int) { return 0; }
