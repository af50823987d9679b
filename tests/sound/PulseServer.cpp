#include "tests/sound/PulseServer.h"
#include "tests/sound/ServerProbe.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {
const char* const Program = "/usr/bin/pulseaudio";
}

bool TPulseServer::Installed()
{
    return access(Program, X_OK) == 0;
}

bool TPulseServer::Start()
{
    char pattern[] = "/tmp/arena-pulse-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        problem_ = "cannot make a temporary folder";
        return false;
    }
    folder_ = pattern;
    const std::string socket = folder_ + "/native";
    const std::string protocol = "module-native-protocol-unix socket=" + socket + " auth-anonymous=1";
    pid_ = fork();
    if (pid_ < 0) {
        problem_ = "cannot fork";
        return false;
    }
    if (pid_ == 0) {
        // The server goes with the test program, however that ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        setenv("HOME", folder_.c_str(), 1);
        setenv("PULSE_RUNTIME_PATH", folder_.c_str(), 1);
        setenv("PULSE_STATE_PATH", folder_.c_str(), 1);
        setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        execl(Program, Program, "-n", "--daemonize=no", "--exit-idle-time=-1", "--system=false",
              "--use-pid-file=false", "--realtime=false", "--high-priority=false", "--log-level=error",
              "-L", "module-null-sink sink_name=null", "-L", protocol.c_str(),
              // As on a desktop: volume changes are remembered for the program's next streams.
              "-L", "module-stream-restore", static_cast<char*>(nullptr));
        _exit(127);
    }
    const std::string address = "unix:" + socket;
    setenv("PULSE_SERVER", address.c_str(), 1);
    // The server needs a moment to open its socket; it is a real process, so
    // this waits on the real clock, in short steps, for at most 10 s.
    for (int attempt = 0; attempt < 500; ++attempt) {
        if (ServerReachable(nullptr)) {
            StartKeepAwake();
            return true;
        }
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    problem_ = "pulseaudio did not start";
    Stop();
    return false;
}

// The null sink renders in blocks as long as the lowest latency its streams
// ask for, 2 s without any, and a stream joining it waits for the current
// block to end. A steady low-latency stream of silence, and a sink restarted
// once it plays, keep the blocks short, as a sound card's would be.
void TPulseServer::StartKeepAwake()
{
    keepAwake_ = fork();
    if (keepAwake_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        execl("/usr/bin/pacat", "pacat", "--playback", "--raw", "--latency-msec=20", "--stream-name=keep-awake",
              "/dev/zero", static_cast<char*>(nullptr));
        _exit(127);
    }
    for (int attempt = 0; attempt < 250; ++attempt) {
        if (FindStream(ProbeStreams(), "keep-awake")) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    RestartSink();
}

void TPulseServer::Stop()
{
    if (keepAwake_ > 0) {
        kill(keepAwake_, SIGKILL);
        waitpid(keepAwake_, nullptr, 0);
        keepAwake_ = -1;
    }
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0); // may already be collected by the module's handler
        pid_ = -1;
    }
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        folder_.clear();
    }
}
