#pragma once
// Background music and sound samples through the sound server.
//
// Music: an MP3 file decoded by /usr/bin/mpg123 in a child process; a second
// child, the feeder, copies the decoded audio into a server stream named
// "MP3[<feeder pid>]". The feeder's process id is the music handle.
// Samples: WAV files in the server's sample cache, played by id.
//
// Plain unmangled names with plain int arguments; operations that can fail
// return -1. Volumes run 0..256, 256 being normal loudness.
#include <atomic>
#include <csignal>

struct TServerConnection;

extern "C" {

// Child-ended notifications not yet taken by MP3Finished (caller process).
extern std::atomic<int> finished;
// Caller process: the ready flag, 0 while a started track has not reported
// that its stream and decoder run. Feeder process: the stop request.
extern volatile sig_atomic_t signaled;
// Sample rate in Hz of music streams opened from now on.
extern int freq;
// Address of the sound server; null selects the default server.
extern char* esd_host;

void MP3Init();
void MP3Host(const char* host);
// Length-prefixed host name (byte 0 the length); an empty one changes nothing.
void MP3HostName(const unsigned char* host);
void MP3Frequency(int rate);
int MP3Finished();
// Starts the file once; returns the music handle, or -1.
int MP3Play(const char* file, int left, int right, int silenceBlocks);
// Starts the file in an endless loop; returns the music handle, or -1.
int MP3PlayLoop(const char* file, int left, int right, int silenceBlocks);
int MP3IsPlaying(int handle);
int MP3Volume(int handle, int left, int right);
int MP3VolumeNow(int handle, int left, int right);
int MP3Stop(int handle);
// Waits at most `ms` milliseconds of real time for the track to end, less
// when another signal comes first; 1 once its feeder has ended, else 0.
// The music plays in real time whatever clock its caller keeps.
int MP3WaitEnd(int handle, int ms);

int WAVLoad(const char* path, double speed);
int SamplePlay(int id, int left, int right);
int SampleLoop(int id, int left, int right);
int SampleStop(int id);
int SampleUnload(int id);

void WaitOnChild();
int esd_get_stream_id(TServerConnection* connection, const char* name);

// Termination signal: ready notification in the caller, stop request in a feeder.
void sighandle(int signal);
// Child-ended signal in the caller: collects one ended child, counts it.
void sighandle_zombies(int signal);

} // extern "C"
