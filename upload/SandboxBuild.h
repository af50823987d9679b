#pragma once
// The build of a version in the sandbox a seat plays in (outside/Sandbox.h): no network,
// the system's programs and libraries, the unpacked upload read-only, and as the only
// writable places the version's folder (a private file system of a fixed size, copied out
// when the build has ended: folders and regular files only) and private /tmp, /dev/shm and
// /run that end with it. All its processes share one control group: CPU time and memory
// are for the build as a whole, and nothing it started outlives it. Standard output and
// error go together to the log file, cut at 1 MiB with a last line that says so.
#include <string>

#include "upload/Recipe.h"

struct TBuildLimits {
    long CpuSeconds = 60;                    // all the build's processes together
    unsigned long long Memory = 1ull << 30;  // its processes and its private file systems together
    unsigned long long Disk = 256ull << 20;  // what it may write in its folder
    // A build that waits instead of working (sleep, a read that never ends) is ended after
    // this many seconds of the clock.
    long WallSeconds = 600;
};

enum class TBuildEnd {
    Built,    // RunCommand runs the version
    Rejected, // the upload's fault: Reason says why, the log shows the rest
    Failed,   // this machine's fault (no sandbox, no process): the same upload may build later
};

struct TBuildResult {
    TBuildEnd End = TBuildEnd::Failed;
    std::string RunCommand;
    std::string Reason; // one sentence without a full stop
    std::string LogFile;
};

// Builds the upload unpacked in `unpacked` (ReadUpload) with the language's recipe in
// `folder`, which must exist, be empty and lie outside `unpacked`; both are absolute paths
// of letters, digits and "/._+-" only (a seat command names them). A rejected build leaves
// the folder empty. Run it where nothing else collects child processes: the build's
// supervisor is one, and it is waited for until it has copied the folder out.
TBuildResult BuildVersion(TLanguage language, const std::string& unpacked, const std::string& folder,
                          const std::string& logFile, const TBuildLimits& limits = {});
