#pragma once
// A private PulseAudio server for one test program: a null sink (its monitor
// is "null.monitor"), a native socket in a temporary folder, reached by the
// code under test through PULSE_SERVER, and the stream-restore module that
// remembers volumes in that folder, as a desktop's server does.
#include <string>
#include <sys/types.h>

class TPulseServer {
public:
    // False, with Problem() saying why, when no server could be started.
    bool Start();
    void Stop();
    // The server program is not installed: tests skip.
    static bool Installed();
    const std::string& Problem() const { return problem_; }
    const std::string& Folder() const { return folder_; }

private:
    void StartKeepAwake();
    pid_t pid_ = -1;
    pid_t keepAwake_ = -1;
    std::string folder_;
    std::string problem_;
};
