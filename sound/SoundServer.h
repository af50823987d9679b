#pragma once
// The sound server as the sound module sees it: playback streams found by
// their names, short-lived control connections, per-channel stream volume and
// a cache of named samples. A thin layer over the PulseAudio client library.
//
// Format words: play 0x1000, mono 0x0010, stereo 0x0020, 16-bit 0x0001
// (without it 8-bit unsigned). Volumes run 0..256, 256 being normal loudness;
// they map linearly onto the server's scale.
#include <csignal>
#include <cstddef>
#include <string>
#include <vector>

constexpr int SoundFormatPlay = 0x1000;
constexpr int SoundFormatMono = 0x0010;
constexpr int SoundFormatStereo = 0x0020;
constexpr int SoundFormatBits16 = 0x0001;

// Longest a connection or a single server request may take before it counts
// as failed, in milliseconds: a hung or unreachable server never hangs arena.
constexpr int ServerTimeoutMs = 3000;

struct TServerConnection;
struct TServerStream;

struct TServerStreamInfo {
    int Id;
    std::string Name;
};

// Playback stream of the given format and rate, listed on the server under
// `name`, playing at the left and right volume from its first sample; null
// when the server cannot be reached. A null or empty host selects the default
// server (PULSE_SERVER or the user's own).
// The server may remember a stream's volume changes for later streams of the
// same program; these streams keep theirs under a name of their own
// (ServerRestoreName), which is forgotten when a stream closes, so no fade or
// mute outlasts the stream.
TServerStream* ServerPlayStream(int format, int rate, const char* host, const char* name, int left = 256,
                                int right = 256);
constexpr const char* ServerRestoreName = "sink-input-by-media-name:arena-music";
// A write waiting for room on the server gives up (returns false) as soon
// as `*flag` is set: a stop request need not wait for the server.
void ServerStreamStopWhen(TServerStream* stream, const volatile sig_atomic_t* flag);
// Writes raw audio; pieces need not be whole frames. False once the stream failed.
bool ServerStreamWrite(TServerStream* stream, const void* data, std::size_t count);
// Closes the stream; with `drain` the audio already written is played first.
void ServerStreamClose(TServerStream* stream, bool drain);

// Control connection; null when the server cannot be reached.
TServerConnection* ServerOpen(const char* host);
void ServerClose(TServerConnection* connection);

// The server's current playback streams in the server's order; false when
// the query failed.
bool ServerGetAllInfo(TServerConnection* connection, std::vector<TServerStreamInfo>& streams);
// Sets a stream's volume per channel; 0 on success, -1 otherwise.
int ServerSetStreamPan(TServerConnection* connection, int id, int left, int right);

// Starts caching a sample of `size` bytes under `name`; the bytes follow
// with ServerSampleWrite and ServerConfirmSampleCache completes the upload.
// Returns the new sample's id, or -1.
// The server names its samples with letters, digits, '.', '-' and '_' only,
// in at most 127 characters. Every other byte (and '_') of a sample's name
// becomes '_' and two hex digits; a name that comes out too long keeps its
// first 110 characters and ends in '-' and a 64-bit hash of the whole name.
std::string ServerSampleName(const std::string& name);
int ServerSampleCache(TServerConnection* connection, int format, int rate, int size, const char* name);
int ServerSampleWrite(TServerConnection* connection, const void* data, std::size_t count);
// Id of the completed sample, or -1 when the upload failed.
int ServerConfirmSampleCache(TServerConnection* connection);
int ServerSetDefaultSamplePan(TServerConnection* connection, int id, int left, int right);
int ServerSamplePlay(TServerConnection* connection, int id);
int ServerSampleLoop(TServerConnection* connection, int id);
int ServerSampleStop(TServerConnection* connection, int id);
int ServerSampleFree(TServerConnection* connection, int id);
