#include "sound/Sound.h"

#include <cstring>

extern "C" void MP3HostName(const unsigned char* host)
{
    if (host == nullptr || host[0] == 0) return;
    // The NUL-terminated copy lives on, like the module's own copy of it.
    static char text[256];
    std::memcpy(text, host + 1, host[0]);
    text[host[0]] = '\0';
    MP3Host(text);
}
