#pragma once
// arena-server as an organiser starts it: a data folder, a free port on loopback, output in
// files. Requests go over real HTTP with curl, as an entrant's script sends them.
#include <filesystem>
#include <memory>
#include <string>
#include <sys/types.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

struct THttpAnswer {
    int Status = 0;
    std::string Body;
    nlohmann::json Json() const { return nlohmann::json::parse(Body, nullptr, false); }
};

class TServerProcess {
public:
    // folder holds the data folder ("data") and the server's output.
    explicit TServerProcess(fs::path folder) : folder_(std::move(folder)) {}
    ~TServerProcess() { Kill(); }

    // Starts the server and waits until it answers; false when it does not start.
    bool Start(const std::string& options = "--workers 2 --games 2");
    void Kill(int signal = 9);
    // Ends it with SIGTERM and waits; its exit status.
    int Stop();

    fs::path Data() const { return folder_ / "data"; }
    int Port() const { return port_; }
    std::string Err() const;

    // method and path; token for "Authorization: Bearer"; upload: a file sent as the body.
    THttpAnswer Http(const std::string& method, const std::string& path, const std::string& token = "",
                     const fs::path& upload = {}) const;
    // "arena-server admin DATA ARGS": its standard output.
    std::string Admin(const std::string& args) const;
    // A new entrant's token.
    std::string AddEntrant(const std::string& name) const;

private:
    void WaitForLadder() const;
    fs::path folder_;
    pid_t pid_ = -1;
    int port_ = 0;
    int starts_ = 0;
};

fs::path BuildDir();
// Runs command with the shell; its standard output.
std::string Shell(const std::string& command);

// A test with a started server of its own in a fresh folder, removed afterwards.
class TServerTest : public ::testing::Test {
protected:
    fs::path dir;
    std::unique_ptr<TServerProcess> server;

    // name: the folder's name in the temporary folder, made unique with the process id.
    void StartIn(const std::string& name, const std::string& options = "--workers 2 --games 2")
    {
        dir = fs::temp_directory_path() / (name + "-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        server = std::make_unique<TServerProcess>(dir);
        ASSERT_TRUE(server->Start(options)) << server->Err();
    }
    void TearDown() override
    {
        server.reset();
        fs::remove_all(dir);
    }
};
// A .tar.gz of the files given as name -> text, made with tar.
fs::path MakeUpload(const fs::path& folder, const std::string& name, const std::vector<std::pair<std::string, std::string>>& files);
