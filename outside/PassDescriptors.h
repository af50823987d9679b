#pragma once
// Descriptors handed from process to process over a Unix socket, one byte carrying them:
// the program's input and output into its sandbox, the sandbox's folder back out. No
// allocation, so the supervisor can use it right after fork.
// Also part of arena-seat-init, which has none of the engine's platform code: these are the
// real calls, not the table of SysCalls.h.

// Sends `count` descriptors (at most 2); false when the socket is gone.
bool SendDescriptors(int socket, const int* fds, int count);

// Receives exactly `count` descriptors (at most 2), close-on-exec; false when anything else
// (or nothing) arrives.
bool ReceiveDescriptors(int socket, int* fds, int count);
