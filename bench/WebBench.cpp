// Requests per second and latency of a small JSON route on the HTTP server, over one
// keep-alive connection per benchmark thread (1 and many), and with a new connection per
// request. The server runs in this process on loopback with two threads, as the site does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "web/Json.h"
#include "web/Router.h"
#include "web/Server.h"

namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace net = boost::asio;

namespace {

TWebServer& Server()
{
    static TRouter router = [] {
        TRouter r;
        r.Add("GET", "/api/ladder/{id}", [](const TRequest&, const TPathParams& params) {
            return JsonResponse({{"id", params.at("id")}, {"rating", 1512.5}, {"games", 240}});
        });
        return r;
    }();
    static TWebServer server = [] {
        TWebOptions options;
        options.Listen = "127.0.0.1:0";
        options.Threads = 2;
        return TWebServer(options, [](const TRequest& request) { return router.Handle(request); });
    }();
    static const bool started = [] {
        std::string error;
        if (!server.Start(error)) throw std::runtime_error(error);
        return true;
    }();
    (void)started;
    return server;
}

// One blocking keep-alive connection.
class TBenchClient {
public:
    explicit TBenchClient(std::uint16_t port) : socket_(context_)
    {
        socket_.connect(net::ip::tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
        request_.set(http::field::host, "127.0.0.1");
    }

    void Get()
    {
        http::write(socket_, request_);
        http::response<http::string_body> answer;
        http::read(socket_, buffer_, answer);
        if (answer.result_int() != 200) throw std::runtime_error("not 200");
    }

private:
    net::io_context context_;
    net::ip::tcp::socket socket_;
    beast::flat_buffer buffer_;
    http::request<http::empty_body> request_{http::verb::get, "/api/ladder/42", 11};
};

// With many threads the time column is the wall time per request of them all (the inverse of
// the rate); latency_us is how long one request took its client, on average.
void Report(benchmark::State& state, std::chrono::steady_clock::time_point start)
{
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    state.SetItemsProcessed(state.iterations());
    state.counters["latency_us"] =
        benchmark::Counter(spent.count() / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1)),
                           benchmark::Counter::kAvgThreads);
}

void BM_JsonRouteKeepAlive(benchmark::State& state)
{
    const std::uint16_t port = Server().Port();
    TBenchClient client(port);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) client.Get();
    Report(state, start);
}
BENCHMARK(BM_JsonRouteKeepAlive)->Threads(1)->Threads(16)->Threads(64)->UseRealTime();

void BM_JsonRouteNewConnection(benchmark::State& state)
{
    const std::uint16_t port = Server().Port();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) TBenchClient(port).Get();
    Report(state, start);
}
BENCHMARK(BM_JsonRouteNewConnection)->Threads(1)->Threads(16)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
