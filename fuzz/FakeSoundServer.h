#pragma once
// A sound server layer that records instead of talking to a server: what one WAVLoad
// asked of it.
#include <cstddef>
#include <string>

struct TFakeServerLog {
    int Opened = 0;
    int Closed = 0;
    int CacheRequests = 0;
    int Format = 0;
    int Rate = 0;
    long long DeclaredSize = 0;
    long long WrittenBytes = 0;
    std::string Name;
};

extern TFakeServerLog FakeServer;
void ResetFakeServer();
