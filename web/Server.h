#pragma once
// The HTTP/1.1 server the contest site runs on: it listens on one address, reads requests
// within limits (header and body size, time), hands each to one handler and writes its
// answer with the headers every answer of the site carries. Keep-alive connections are
// served by a few threads; a handler runs on one of them, so handlers answer quickly and
// leave long work (builds, series) to other processes.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "web/Message.h"

struct TWebOptions {
    std::string Listen = "127.0.0.1:8080"; // HOST:PORT ("[::1]:8080" for IPv6); port 0 takes a free one
    int Threads = 1;
    std::uint64_t BodyLimit = 10 << 20;    // a longer body is refused with 413 before it is read
    // All bodies being read at once (each counted at its declared length, or at BodyLimit
    // when chunked): past it a request with a body is refused with 503 and Retry-After, so
    // many connections together cannot take more memory than this.
    std::uint64_t BodiesLimit = 64 << 20;
    std::uint32_t HeaderLimit = 16 << 10;  // request line and headers; longer is 431
    // Time for a request's headers to arrive, then again for its body, and for an answer to
    // be taken; a client slower than that is dropped. It also ends idle keep-alive connections.
    std::chrono::milliseconds Timeout{30000};
    std::size_t MaxConnections = 1024; // more are closed as soon as they are accepted
    bool StopOnSignals = false;        // SIGINT and SIGTERM stop the server (Wait returns)
    // Where faults of the server and exceptions of the handler are told, from any of the
    // server's threads, possibly at once; stderr when empty.
    std::function<void(const std::string&)> Log;
};

class TWebServer {
public:
    TWebServer(TWebOptions options, THandler handler);
    // Stops the server if it still runs.
    ~TWebServer();
    TWebServer(const TWebServer&) = delete;
    TWebServer& operator=(const TWebServer&) = delete;

    // Binds the address and starts the threads. False with error ("cannot listen on
    // 127.0.0.1:80: Permission denied") when the address cannot be had.
    bool Start(std::string& error);

    // The port listened on (the one taken when the options asked for port 0).
    std::uint16_t Port() const;

    // Closes the listening socket and every connection and waits for the threads to end.
    // Call it from outside the handler; a second call does nothing.
    void Stop();

    // Waits until the server has stopped: after Stop, or after a signal with StopOnSignals.
    void Wait();

    // Connections open now.
    std::size_t Connections() const;

private:
    struct TState;
    std::shared_ptr<TState> state_;
};
