/*
 * Runs one asynchronous accept loop and a few threads that all serve the same io_context. Start
 * parses the address, opens the acceptor and queues the first accept; from then on OnAccept hands
 * each admitted socket to a TConnection and calls Accept again. BeginStop, reached from Stop or
 * from a signal, raises the shared Stopping flag and cancels what is pending, so the context can
 * run out of work and the threads that Wait joins can return.
 */
#include "web/Server.h"

#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <fmt/format.h>

#include "web/Connection.h"

namespace net = boost::asio;
using net::ip::tcp;

struct TWebServer::TState : std::enable_shared_from_this<TWebServer::TState> {
    explicit TState(int threads) : Context(std::max(threads, 1)) {}

    void Accept();
    void OnAccept(boost::system::error_code error, tcp::socket socket);
    // Closes the listening socket and every connection; the threads end when nothing is left.
    void BeginStop();

    net::io_context Context;
    std::shared_ptr<TConnectionShared> Shared = std::make_shared<TConnectionShared>();
    // Callbacks of the acceptor, the signals and the pause run through this strand, so they do not
    // overlap even with several threads.
    net::strand<net::io_context::executor_type> Strand{Context.get_executor()};
    tcp::acceptor Acceptor{Strand};
    net::signal_set Signals{Strand};
    net::steady_timer Pause{Strand}; // after a failed accept (out of descriptors)
    std::uint16_t Port = 0;
    std::mutex ThreadsMutex;
    std::vector<std::thread> Threads;
};

void TWebServer::TState::Accept()
{
    // One accept is pending at a time. The new socket gets a strand of its own, so separate
    // connections can run in parallel; self keeps the state alive until the callback has run.
    Acceptor.async_accept(net::make_strand(Context), [self = shared_from_this()](boost::system::error_code error,
                                                                                 tcp::socket socket) {
        self->OnAccept(error, std::move(socket));
    });
}

void TWebServer::TState::OnAccept(boost::system::error_code error, tcp::socket socket)
{
    if (Shared->Stopping || error == net::error::operation_aborted) return;
    if (error) {
        // Most likely no descriptor is left: try again a little later rather than spin.
        Shared->Log(fmt::format("accepting a connection failed: {}", error.message()));
        Pause.expires_after(std::chrono::milliseconds(100));
        Pause.async_wait([self = shared_from_this()](boost::system::error_code waited) {
            if (!waited && !self->Shared->Stopping) self->Accept();
        });
        return;
    }
    std::size_t open = 0;
    {
        std::lock_guard lock(Shared->Mutex);
        open = Shared->Open.size();
    }
    // With a limit of 1024, a socket that arrives while 1024 are open is not handed on and closes
    // when this function returns; accepting goes on either way.
    if (open < Shared->Options.MaxConnections) {
        std::make_shared<TConnection>(std::move(socket), Shared)->Start();
    }
    Accept();
}

void TWebServer::TState::BeginStop()
{
    if (Shared->Stopping.exchange(true)) return;
    // An acceptor or timer must not be used from two threads at once, and BeginStop may be called
    // from outside the strand, so the closing is queued on it.
    net::post(Strand, [self = shared_from_this()] {
        boost::system::error_code ignored;
        self->Acceptor.close(ignored);
        self->Signals.cancel(ignored);
        self->Pause.cancel();
    });
    // Strong pointers are gathered under the lock and used after it is released, so no Close call
    // here runs with Mutex held.
    std::vector<std::shared_ptr<TConnection>> open;
    {
        std::lock_guard lock(Shared->Mutex);
        for (const auto& [connection, weak] : Shared->Open) {
            if (auto strong = weak.lock()) open.push_back(std::move(strong));
        }
    }
    for (const auto& connection : open) connection->Close();
}

TWebServer::TWebServer(TWebOptions options, THandler handler)
    : state_(std::make_shared<TState>(options.Threads))
{
    state_->Shared->Options = std::move(options);
    state_->Shared->Handler = std::move(handler);
}

TWebServer::~TWebServer() { Stop(); }

bool TWebServer::Start(std::string& error)
{
    const std::string& listen = state_->Shared->Options.Listen;
    const std::size_t colon = listen.rfind(':');
    std::string host = colon == std::string::npos ? "" : listen.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    unsigned long port = 0;
    try {
        std::size_t used = 0;
        // Without a colon, npos + 1 wraps to 0 and the whole text is tried as the number; "8080"
        // passes here and is refused by the colon test below.
        const std::string digits = listen.substr(colon + 1);
        port = std::stoul(digits, &used);
        // For "80x" stoul stops after 2 of 3 characters, so it is refused, as is 65536.
        if (used != digits.size() || port > 65535) throw std::out_of_range("port");
    } catch (const std::exception&) {
        error = fmt::format("cannot listen on {}: give the address as HOST:PORT", listen);
        return false;
    }
    boost::system::error_code fault;
    const auto address = net::ip::make_address(host, fault);
    if (fault || colon == std::string::npos) {
        error = fmt::format("cannot listen on {}: {} is not an IP address", listen, host);
        return false;
    }
    tcp::acceptor& acceptor = state_->Acceptor;
    const tcp::endpoint endpoint(address, static_cast<std::uint16_t>(port));
    acceptor.open(endpoint.protocol(), fault);
    if (!fault) acceptor.set_option(net::socket_base::reuse_address(true), fault);
    if (!fault) acceptor.bind(endpoint, fault);
    if (!fault) acceptor.listen(net::socket_base::max_listen_connections, fault);
    if (fault) {
        error = fmt::format("cannot listen on {}: {}", listen, fault.message());
        return false;
    }
    state_->Port = acceptor.local_endpoint().port();

    if (state_->Shared->Options.StopOnSignals) {
        state_->Signals.add(SIGINT);
        state_->Signals.add(SIGTERM);
        state_->Signals.async_wait([state = state_](boost::system::error_code waited, int) {
            if (!waited) state->BeginStop();
        });
    }
    // Queued before the threads start, since run() returns at once when the context has no work.
    state_->Accept();
    std::lock_guard lock(state_->ThreadsMutex);
    for (int i = 0; i < std::max(state_->Shared->Options.Threads, 1); ++i) {
        state_->Threads.emplace_back([state = state_.get()] {
            // An exception leaves run() without stopping the context, so the thread logs it and
            // enters again; a normal return means no work is left.
            for (;;) {
                try {
                    state->Context.run();
                    return;
                } catch (const std::exception& fault) {
                    state->Shared->Log(fmt::format("a server thread caught: {}", fault.what()));
                }
            }
        });
    }
    return true;
}

std::uint16_t TWebServer::Port() const { return state_->Port; }

void TWebServer::Stop()
{
    // Does not take ThreadsMutex, so it can end a Wait that holds it in another thread.
    state_->BeginStop();
    Wait();
    // A server that never started has the closing work still queued; it holds the state.
    state_->Context.restart();
    // After run() has run out of work the context counts as stopped, and poll would do nothing
    // without the restart.
    state_->Context.poll();
}

void TWebServer::Wait()
{
    // Held through the joins: a second caller blocks here until they are done, then finds no
    // threads left to join.
    std::lock_guard lock(state_->ThreadsMutex);
    for (std::thread& thread : state_->Threads) thread.join();
    state_->Threads.clear();
}

std::size_t TWebServer::Connections() const
{
    std::lock_guard lock(state_->Shared->Mutex);
    return state_->Shared->Open.size();
}
