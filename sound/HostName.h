#pragma once
// The main program's way to choose the sound server by a length-prefixed name.
#include "player/ShortString.h"
#include "sound/Sound.h"

// An empty name keeps the default server.
inline void MP3HostName(const ShortString& host)
{
    unsigned char text[ShortString::MaxLength + 1];
    text[0] = static_cast<unsigned char>(host.Length());
    for (std::size_t i = 0; i < host.Length(); ++i) text[i + 1] = static_cast<unsigned char>(host[i]);
    MP3HostName(text);
}
