/*
 * Runs arena-server as a child process and talks to it through curl and its own admin command.
 * Start must succeed before Http, because it reads the port from the server's output. Kill and
 * Stop both reap the child and then wait for the data folder's lock, so that a restart or an
 * export finds the folder released.
 */
#include "tests/server/ServerProcess.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <thread>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/common/TextFile.h"

fs::path BuildDir() { return std::getenv("ARENA_BUILD_DIR"); }

std::string Shell(const std::string& command)
{
    // Collects output until end of file; the command's exit status is dropped, and a failed popen
    // gives an empty string.
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        pclose(p);
    }
    return out;
}

bool TServerProcess::Start(const std::string& options)
{
    // A new output file for each start keeps the previous run's port from being read again; errors
    // are appended to one file.
    const std::string out = (folder_ / ("server-" + std::to_string(++starts_) + ".out")).string();
    const std::string err = (folder_ / "server.err").string();
    pid_ = fork();
    if (pid_ == 0) {
        // With exec the shell becomes the server, so pid_ is the server's own and signals reach it
        // directly.
        const std::string line = "exec '" + (BuildDir() / "arena-server").string() + "' --data '" + Data().string() +
                                 "' --listen 127.0.0.1:0 " + options + " > '" + out + "' 2>> '" + err + "' < /dev/null";
        execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails; _exit keeps the child from running the test program's
        // exit handlers.
        _exit(127);
    }
    // The first line names the port; a loaded machine may take its time.
    static const std::regex answers("answers on http://127\\.0\\.0\\.1:([0-9]+)/");
    // 6000 tries 20 ms apart: at least two minutes before giving up.
    for (int i = 0; i < 6000; ++i) {
        std::smatch m;
        const std::string text = ReadTextFile(out);
        if (std::regex_search(text, m, answers)) {
            port_ = std::stoi(m[1]);
            return true;
        }
        // The child has ended and is reaped here, so pid_ is cleared to keep Kill from signalling
        // a reused number. After a timeout pid_ stays set, and Kill still ends the child.
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void TServerProcess::Kill(int signal)
{
    // Also guards against kill(-1), which would signal every process the user may signal.
    if (pid_ <= 0) return;
    kill(pid_, signal);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    WaitForLadder();
}

void TServerProcess::WaitForLadder() const
{
    // The ladder holds the data folder's lock until it has ended.
    const int fd = open((Data() / "server.lock").c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return;
    // Tries for about a minute; closing the descriptor releases the lock again.
    for (int i = 0; i < 6000 && flock(fd, LOCK_EX | LOCK_NB) != 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    close(fd);
}

int TServerProcess::Stop()
{
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    WaitForLadder();
    // Death by a signal is reported as the shell does: SIGKILL, 9, gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string TServerProcess::Err() const { return ReadTextFile(folder_ / "server.err"); }

THttpAnswer TServerProcess::Http(const std::string& method, const std::string& path, const std::string& token,
                                 const fs::path& upload) const
{
    const fs::path body = folder_ / "answer.body";
    std::string line = "curl -s -o '" + body.string() + "' -w '%{http_code}' -X " + method;
    if (!token.empty()) line += " -H 'Authorization: Bearer " + token + "'";
    if (!upload.empty()) line += " --data-binary @'" + upload.string() + "'";
    line += " 'http://127.0.0.1:" + std::to_string(port_) + path + "'";
    THttpAnswer answer;
    // curl prints only the status code here, since the body goes to the file; without an answer it
    // prints 000, so Status is 0.
    answer.Status = std::atoi(Shell(line).c_str());
    answer.Body = ReadTextFile(body);
    return answer;
}

std::string TServerProcess::Admin(const std::string& args) const
{
    return Shell("'" + (BuildDir() / "arena-server").string() + "' admin '" + Data().string() + "' " + args + " 2>&1");
}

std::string TServerProcess::AddEntrant(const std::string& name) const
{
    const std::string out = Admin("add-entrant '" + name + "'");
    return out.substr(0, out.find('\n'));
}

fs::path MakeUpload(const fs::path& folder, const std::string& name, const std::vector<std::pair<std::string, std::string>>& files)
{
    const fs::path tree = folder / (name + ".tree");
    fs::remove_all(tree);
    fs::create_directories(tree);
    for (const auto& [file, text] : files) {
        fs::create_directories((tree / file).parent_path());
        // The temporary stream closes at the end of the statement, so tar finds the whole text on
        // disk.
        std::ofstream(tree / file) << text;
    }
    const fs::path archive = folder / (name + ".tar.gz");
    Shell("tar czf '" + archive.string() + "' -C '" + tree.string() + "' .");
    return archive;
}
