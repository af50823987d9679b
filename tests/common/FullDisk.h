#pragma once
// A disk that fills in the middle of a write: the first write puts down half of its bytes,
// every later one fails with ENOSPC. Put back with Sys = RealSysCalls.
#include <cerrno>

#include "system/SysCalls.h"

inline void DiskFillsHalfWayThroughAWrite()
{
    static int writes;
    writes = 0;
    Sys.Write = [](int fd, const void* data, size_t count) -> ssize_t {
        if (writes++ == 0) return RealSysCalls.Write(fd, data, count / 2);
        errno = ENOSPC;
        return -1;
    };
}
