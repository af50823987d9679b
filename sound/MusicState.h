#pragma once
// Shared inside the sound module: limits and the track being started.
#include <csignal>

// Music stream format: play, stereo, 16-bit.
constexpr int MusicFormat = 0x1021;
// Audio is copied in pieces of this many bytes; silence comes in blocks of it.
constexpr int MusicBlockBytes = 4096;
// Longest wait for a track's ready notification, in 1-second passes. A feeder
// that dies first ends the wait at once; this bound covers everything else.
constexpr int ReadyWaitPasses = 5;

// Feeder process of the track whose ready notification is awaited; 0 when none.
extern volatile sig_atomic_t pendingFeeder;

// Feeders collected by the child-ended handler, remembered so that a stop
// long after a track ended never signals a process that took over its id.
// A new feeder with a remembered id is forgotten again when it starts.
void RememberCollected(int pid);
void ForgetCollected(int pid);
bool WasCollected(int pid);
