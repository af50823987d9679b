#pragma once
// A server for one test on 127.0.0.1 (or another loopback address) and a port of its own (port 0), so tests never clash;
// what the server logs is kept for the test to look at.
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "web/Server.h"

class TTestServer {
public:
    explicit TTestServer(THandler handler, TWebOptions options = {}, const std::string& listen = "127.0.0.1:0")
    {
        options.Listen = listen;
        options.Log = [this](const std::string& text) {
            std::lock_guard lock(mutex_);
            logged_.push_back(text);
        };
        server_ = std::make_unique<TWebServer>(std::move(options), std::move(handler));
        std::string error;
        if (!server_->Start(error)) throw std::runtime_error(error);
    }

    TWebServer& Server() { return *server_; }
    std::uint16_t Port() const { return server_->Port(); }
    std::vector<std::string> Logged()
    {
        std::lock_guard lock(mutex_);
        return logged_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> logged_;
    std::unique_ptr<TWebServer> server_; // last, so it stops before the log goes
};
