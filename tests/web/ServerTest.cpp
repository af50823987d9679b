// The server on loopback, driven as browsers, upload scripts and hostile clients drive it.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <dirent.h>

#include <nlohmann/json.hpp>

#include "tests/web/TestServer.h"
#include "tests/web/WebClient.h"
#include "web/Json.h"
#include "web/Router.h"

namespace {

using namespace std::chrono_literals;

// The routes of a small site: what the request held, comes back as JSON.
THandler Site()
{
    // The returned handler holds the router through a shared pointer, so the routes live as long
    // as any copy of the handler does. All routes are added before it is returned.
    auto router = std::make_shared<TRouter>();
    router->Add("GET", "/api/echo/{id}", [](const TRequest& request, const TPathParams& params) {
        return JsonResponse({{"id", params.at("id")},
                             {"query", request.Query},
                             {"authorization", request.Authorization},
                             {"peer", request.Peer}});
    });
    router->Add("POST", "/api/upload", [](const TRequest& request, const TPathParams&) {
        return JsonResponse({{"size", request.Body.size()}, {"type", request.ContentType}}, 201);
    });
    router->Add("GET", "/page", [](const TRequest&, const TPathParams&) {
        return TResponse{200, "text/html; charset=utf-8", "<p>hi</p>", "", {}};
    });
    // 64 << 20 is 67108864 bytes, far more than socket buffers usually take in, so a client that
    // does not read leaves the server with an answer it cannot finish sending.
    router->Add("GET", "/big", [](const TRequest&, const TPathParams&) {
        return TResponse{200, "application/octet-stream", std::string(64 << 20, 'b'), "", {}};
    });
    // The return type is spelled out because a lambda that only throws would be deduced to return
    // void, which does not fit a route handler.
    router->Add("GET", "/throws", [](const TRequest&, const TPathParams&) -> TResponse {
        throw std::runtime_error("the database is gone");
    });
    router->Add("GET", "/splits", [](const TRequest&, const TPathParams&) {
        TResponse response = JsonResponse({});
        // Only X-Fine is fit to send. X-Evil carries a line break in its value, "Bad Name" has a
        // space in its name, and Content-Length contradicts the real body.
        response.Headers = {{"X-Fine", "yes"}, {"X-Evil", "a\r\nSet-Cookie: stolen=1"}, {"Bad Name", "x"},
                            {"Content-Length", "999"}};
        return response;
    });
    return [router](const TRequest& request) { return router->Handle(request); };
}

// Linux lists each thread of the process as a folder under /proc/self/task, named by its number.
// Entries that start with a dot are "." and "..", so they are not counted.
int ThreadsOfThisProcess()
{
    int count = 0;
    DIR* folder = opendir("/proc/self/task");
    while (dirent* entry = readdir(folder)) count += entry->d_name[0] != '.';
    closedir(folder);
    return count;
}

TEST(WebServer, AnswersRoutesWithTheSiteHeaders)
{
    TTestServer server(Site());
    TWebClient client(server.Port());

    const TWebAnswer echo = client.Request("GET", "/api/echo/a%20b?x=1&y=%C3%A9", "", "Bearer tok");
    EXPECT_EQ(echo.result_int(), 200);
    EXPECT_EQ(echo[boost::beast::http::field::content_type], "application/json");
    EXPECT_EQ(echo["X-Content-Type-Options"], "nosniff");
    EXPECT_EQ(echo[boost::beast::http::field::cache_control], "no-store");
    // A field that is absent reads as an empty string, so comparing with "" checks that a JSON
    // answer carries no such policy; the HTML page below must have one.
    EXPECT_EQ(echo["Content-Security-Policy"], "");
    const auto body = nlohmann::json::parse(echo.body());
    EXPECT_EQ(body["id"], "a b");
    EXPECT_EQ(body["query"]["y"], "\xC3\xA9");
    EXPECT_EQ(body["authorization"], "Bearer tok");
    EXPECT_EQ(body["peer"], "127.0.0.1");

    const TWebAnswer page = client.Request("GET", "/page");
    // A find result of 0 means the policy begins with this text; what follows it is free to
    // change, except that "unsafe-inline" must not appear.
    EXPECT_EQ(page["Content-Security-Policy"].find("default-src 'self'"), 0u);
    EXPECT_EQ(page["Content-Security-Policy"].find("unsafe-inline"), std::string::npos);

    const TWebAnswer head = client.Request("HEAD", "/page");
    EXPECT_EQ(head.result_int(), 200);
    // HEAD must announce the length GET would send, here the 9 bytes of "<p>hi</p>", while sending
    // no body at all.
    EXPECT_EQ(head[boost::beast::http::field::content_length], "9");
    EXPECT_TRUE(head.body().empty());

    const TWebAnswer upload = client.Request("POST", "/api/upload", std::string(100000, 'u'));
    EXPECT_EQ(upload.result_int(), 201);
    EXPECT_EQ(nlohmann::json::parse(upload.body())["size"], 100000);

    EXPECT_EQ(client.Request("GET", "/nothing").result_int(), 404);
    const TWebAnswer wrong = client.Request("DELETE", "/api/upload");
    EXPECT_EQ(wrong.result_int(), 405);
    EXPECT_EQ(wrong[boost::beast::http::field::allow], "POST");
    EXPECT_TRUE(nlohmann::json::parse(wrong.body())["error"].is_string());

    // A handler's header that would split the answer, or clash with the server's own, is dropped.
    const TWebAnswer split = client.Request("GET", "/splits");
    EXPECT_EQ(split["X-Fine"], "yes");
    EXPECT_EQ(split["X-Evil"], "");
    EXPECT_EQ(split["Set-Cookie"], "");
    // The handler asked for 999. If that number got through, the client would wait for bytes that
    // never come, or take the next answer for part of this one.
    EXPECT_EQ(split[boost::beast::http::field::content_length], std::to_string(split.body().size()));
}

TEST(WebServer, AThrowingHandlerGives500AndTheServerGoesOn)
{
    TTestServer server(Site());
    TWebClient client(server.Port());
    const TWebAnswer failed = client.Request("GET", "/throws");
    EXPECT_EQ(failed.result_int(), 500);
    EXPECT_TRUE(nlohmann::json::parse(failed.body())["error"].is_string());
    EXPECT_EQ(failed.body().find("database"), std::string::npos); // the fault is logged, not told
    EXPECT_EQ(client.Request("GET", "/api/echo/1").result_int(), 200);
    const auto logged = server.Logged();
    // One throw gives exactly one log entry, and the good request after it adds none. The
    // exception's text belongs in that entry and nowhere in the answer.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("the database is gone"), std::string::npos);
}

TEST(WebServer, KeepsOneConnectionForManyRequests)
{
    TTestServer server(Site());
    TWebClient client(server.Port());
    // Each answer must echo its own number, so a leftover or repeated answer on the kept
    // connection is caught at once. The count of 1 afterwards shows that the server did not see a
    // new connection per request.
    for (int i = 0; i < 500; ++i) {
        const TWebAnswer answer = client.Request("GET", "/api/echo/" + std::to_string(i));
        ASSERT_EQ(answer.result_int(), 200);
        ASSERT_TRUE(answer.keep_alive());
        ASSERT_EQ(nlohmann::json::parse(answer.body())["id"], std::to_string(i));
    }
    EXPECT_EQ(server.Server().Connections(), 1u);
    // Requests sent together come back in order.
    ASSERT_TRUE(client.Write("GET /api/echo/x HTTP/1.1\r\nHost: h\r\n\r\nGET /api/echo/y HTTP/1.1\r\nHost: h\r\n\r\n"));
    // Both requests go out in one write, so the server may read the second along with the first.
    // Bytes past the end of one request have to be kept for the next, or the second Read would
    // find no answer.
    EXPECT_EQ(nlohmann::json::parse(client.Read()->body())["id"], "x");
    EXPECT_EQ(nlohmann::json::parse(client.Read()->body())["id"], "y");
}

TEST(WebServer, RefusesGarbageWith400AndServesOthers)
{
    TTestServer server(Site());
    // The row with a zero byte gives its length, 19, since a plain literal would stop at the zero
    // and send only "GET /".
    const std::vector<std::string> garbage = {
        "GARBAGE\r\n\r\n",
        "GET / HTTP/1.1 extra\r\n\r\n",
        "GET / HTTP/1.1\r\nNo colon here\r\n\r\n",
        "POST /api/upload HTTP/1.1\r\nHost: h\r\nContent-Length: abc\r\n\r\n",
        "POST /api/upload HTTP/1.1\r\nHost: h\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd",
        "POST /api/upload HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
        // Two ways to find the body's end, or none that is certain: what request smuggling needs.
        "POST /api/upload HTTP/1.1\r\nHost: h\r\nContent-Length: 4\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
        "POST /api/upload HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\nContent-Length: 4\r\n\r\n0\r\n\r\n",
        "POST /api/upload HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: gzip\r\n\r\n",
        "POST /api/upload HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked, gzip\r\n\r\n",
        std::string("GET /\0 HTTP/1.1\r\n\r\n", 19),
        "GET /%zz HTTP/1.1\r\nHost: h\r\n\r\n",
        "GET /%2e%2e/x HTTP/1.1\r\nHost: h\r\n\r\n",
        "GET http://elsewhere/ HTTP/1.1\r\nHost: h\r\n\r\n",
        "\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n", // a TLS hello
    };
    for (const std::string& bytes : garbage) {
        // Each case needs its own connection, because the server closes it after a 400.
        TWebClient client(server.Port());
        ASSERT_TRUE(client.Write(bytes));
        const std::optional<TWebAnswer> answer = client.Read();
        ASSERT_TRUE(answer) << bytes;
        EXPECT_EQ(answer->result_int(), 400) << bytes;
        EXPECT_FALSE(answer->keep_alive()) << bytes;
        EXPECT_TRUE(nlohmann::json::parse(answer->body())["error"].is_string()) << bytes;
        // The 400 has been read by now, before the client ends its side, so the refusal does not
        // depend on seeing the end of the input.
        client.EndSending();
        EXPECT_TRUE(client.WaitClosed()) << bytes;
    }
    TWebClient honest(server.Port());
    EXPECT_EQ(honest.Request("GET", "/api/echo/1").result_int(), 200);
}

TEST(WebServer, RefusesABodyOverTheLimitBeforeReadingIt)
{
    TWebOptions options;
    // 1 << 20 is 1048576 bytes. The first block below declares 1073741824, which is 1024 times
    // that, and the last one sends exactly 1048576, so the limit itself is still accepted.
    options.BodyLimit = 1 << 20;
    TTestServer server(Site(), options);
    {
        // The declared length alone is refused: nothing of the body was sent.
        TWebClient client(server.Port());
        ASSERT_TRUE(client.Write("POST /api/upload HTTP/1.1\r\nHost: h\r\nContent-Length: 1073741824\r\n\r\n"));
        const std::optional<TWebAnswer> answer = client.Read();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->result_int(), 413);
        EXPECT_NE(nlohmann::json::parse(answer->body())["error"].get<std::string>().find("limit"), std::string::npos);
        client.EndSending();
        EXPECT_TRUE(client.WaitClosed());
    }
    {
        // A chunked body with no declared length is cut off at the limit: the server closes
        // long before a client trying to send 1 GiB is done.
        TWebClient client(server.Port());
        ASSERT_TRUE(client.Write("POST /api/upload HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n"));
        // Chunk sizes are written in hexadecimal: "10000" announces 0x10000, or 65536, bytes of
        // data, followed by the line break that ends the chunk.
        const std::string chunk = "10000\r\n" + std::string(0x10000, 'c') + "\r\n";
        std::size_t sent = 0;
        while (sent < (1u << 30) && client.Write(chunk)) sent += 0x10000;
        // The limit is 1 MiB, but writes go on succeeding while socket buffers on both sides have
        // room. The bound of 64 MiB leaves space for that and is still far below the 1 GiB the
        // loop would otherwise send.
        EXPECT_LT(sent, 64u << 20);
    }
    {
        // Within the limit is fine, also with "Expect: 100-continue" as curl sends it.
        TWebClient client(server.Port());
        ASSERT_TRUE(client.Write("POST /api/upload HTTP/1.1\r\nHost: h\r\nExpect: 100-continue\r\n"
                                 "Content-Length: 1048576\r\n\r\n"));
        // The interim 100 arrives as an answer of its own and has to be read first; the next Read
        // then gets the real one. The body is held back until the server has asked for it.
        const std::optional<TWebAnswer> proceed = client.Read();
        ASSERT_TRUE(proceed);
        EXPECT_EQ(proceed->result_int(), 100);
        ASSERT_TRUE(client.Write(std::string(1 << 20, 'b')));
        const std::optional<TWebAnswer> answer = client.Read();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->result_int(), 201);
        EXPECT_EQ(nlohmann::json::parse(answer->body())["size"], 1 << 20);
    }
}

TEST(WebServer, BodiesTogetherStayWithinTheServersShare)
{
    TWebOptions options;
    options.BodyLimit = 1 << 20;
    // 2 << 20 is room for two bodies of 1 MiB and not a byte more, so even the one-byte body of
    // the third client is turned away.
    options.BodiesLimit = 2 << 20;
    TTestServer server(Site(), options);
    const std::string header = "POST /api/upload HTTP/1.1\r\nHost: h\r\nExpect: 100-continue\r\nContent-Length: 1048576\r\n\r\n";
    // Two uploads of the most a body may be, begun and held: the share is taken.
    std::vector<std::unique_ptr<TWebClient>> holders;
    for (int i = 0; i < 2; ++i) {
        holders.push_back(std::make_unique<TWebClient>(server.Port()));
        ASSERT_TRUE(holders.back()->Write(header));
        // Reading the 100 proves that the server has handled this header and set the room aside
        // before the next client asks. No body byte has been sent yet, so the share is claimed by
        // the header and not by the data.
        ASSERT_EQ(holders.back()->Read()->result_int(), 100);
    }
    {
        TWebClient third(server.Port());
        const TWebAnswer busy = third.Request("POST", "/api/upload", "x");
        EXPECT_EQ(busy.result_int(), 503);
        EXPECT_EQ(busy[boost::beast::http::field::retry_after], "5");
    }
    EXPECT_EQ(TWebClient(server.Port()).Request("GET", "/api/echo/1").result_int(), 200); // no body, no share
    // A finished upload gives its share back, and so does one that is abandoned.
    const std::string body(1 << 20, 'b');
    ASSERT_TRUE(holders[0]->Write(body));
    EXPECT_EQ(holders[0]->Read()->result_int(), 201);
    // The same connection starts a second upload, which takes back the room its first one freed.
    // Once the other holder is gone, one place is held and one is free, so the last upload can
    // succeed only if the abandoned one was given back.
    ASSERT_TRUE(holders[0]->Write(header));
    ASSERT_EQ(holders[0]->Read()->result_int(), 100); // held again
    holders[1].reset();
    // Gives the final status of one whole upload, or 0 when no answer came. The body is sent only
    // after a 100; a 503 in its place is returned as it is, for the loop below to try again.
    auto upload = [&] {
        TWebClient client(server.Port());
        EXPECT_TRUE(client.Write(header));
        std::optional<TWebAnswer> answer = client.Read();
        if (answer && answer->result_int() == 100 && client.Write(body)) answer = client.Read();
        return answer ? answer->result_int() : 0;
    };
    int status = upload();
    // Only 503 is worth another try; any other status ends the loop and is judged below. 300
    // rounds of 10 ms give the server at least three seconds to notice the closed connection.
    for (int attempt = 0; attempt < 300 && status == 503; ++attempt) {
        std::this_thread::sleep_for(10ms); // until the server has seen the abandoned one go
        status = upload();
    }
    EXPECT_EQ(status, 201);
}

TEST(WebServer, RefusesHeadersOverTheLimit)
{
    TWebOptions options;
    options.HeaderLimit = 4096;
    TTestServer server(Site(), options);
    TWebClient client(server.Port());
    // The padding alone is 8000 bytes against a limit of 4096, so the header is too long wherever
    // the server stops counting.
    ASSERT_TRUE(client.Write("GET /api/echo/1 HTTP/1.1\r\nHost: h\r\nX-Pad: " + std::string(8000, 'p') + "\r\n\r\n"));
    const std::optional<TWebAnswer> answer = client.Read();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->result_int(), 431);
}

TEST(WebServer, DropsASlowClient)
{
    TWebOptions options;
    // Short enough to keep the test quick, since each of the blocks below waits for this time to
    // run out.
    options.Timeout = 300ms;
    TTestServer server(Site(), options);
    {
        // Half a request, then silence.
        TWebClient client(server.Port());
        ASSERT_TRUE(client.Write("GET /api/echo/1 HTTP/1.1\r\nHost: h\r\n"));
        EXPECT_TRUE(client.WaitClosed());
    }
    {
        // A byte at a time, each in time for a per-byte timer but never a whole request: the
        // time covers the whole header, so the trickle is dropped too.
        TWebClient client(server.Port());
        const std::string request = "GET /api/echo/1 HTTP/1.1\r\nHost: h\r\nX-Pad: " + std::string(400, 'p') + "\r\n\r\n";
        std::size_t sent = 0;
        // The request is 446 bytes, so at 20 ms each it would take almost nine seconds, about
        // thirty times the timeout. Each pause is well under 300 ms, so a timer restarted by every
        // byte would never fire and the loop would reach the end. A failed Write is how the client
        // learns that it was dropped.
        while (sent < request.size() && client.Write(request.substr(sent, 1))) {
            ++sent;
            std::this_thread::sleep_for(20ms);
        }
        EXPECT_LT(sent, request.size());
    }
    {
        // An idle keep-alive connection ends too.
        TWebClient client(server.Port());
        EXPECT_EQ(client.Request("GET", "/api/echo/1").result_int(), 200);
        EXPECT_TRUE(client.WaitClosed());
    }
    {
        // A client that asks for much and never reads is dropped too, rather than holding
        // its answer in the server's memory.
        TWebClient client(server.Port());
        ASSERT_TRUE(client.Write("GET /big HTTP/1.1\r\nHost: h\r\n\r\n"));
        // Looks at the server's own count, because reading on the client's side would take in the
        // answer and undo the stall. The loop allows at least 30 seconds and ends as soon as the
        // count is zero.
        for (int i = 0; i < 3000 && server.Server().Connections() > 0; ++i) std::this_thread::sleep_for(10ms);
        EXPECT_EQ(server.Server().Connections(), 0u);
    }
    EXPECT_EQ(TWebClient(server.Port()).Request("GET", "/api/echo/1").result_int(), 200);
}

TEST(WebServer, ServesManyClientsAtOnce)
{
    TWebOptions options;
    // Two threads for 200 clients: a server that tied up a thread for each open connection would
    // leave most of them waiting.
    options.Threads = 2;
    TTestServer server(Site(), options);
    constexpr int Clients = 200;
    std::atomic<int> served = 0;
    std::atomic<int> failed = 0;
    std::vector<std::thread> clients;
    for (int i = 0; i < Clients; ++i) {
        // The number is copied because the loop goes on changing it. The counters and the server
        // are used by reference, which holds because all threads are joined before the test ends.
        clients.emplace_back([&, i] {
            try {
                TWebClient client(server.Port());
                for (int j = 0; j < 5; ++j) {
                    const TWebAnswer answer = client.Request("GET", "/api/echo/" + std::to_string(i));
                    // Comparing the id as well as the status catches an answer that went to the
                    // wrong connection.
                    const bool right = answer.result_int() == 200 &&
                                       nlohmann::json::parse(answer.body())["id"] == std::to_string(i);
                    (right ? served : failed)++;
                }
            } catch (const std::exception&) {
                // An exception that left the thread's function would end the whole process, so it
                // is counted instead. It also cuts this client's requests short, and the served
                // total then misses 1000.
                failed++;
            }
        });
    }
    for (std::thread& client : clients) client.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(served, Clients * 5);
}

TEST(WebServer, HoldsNoMoreConnectionsThanAllowed)
{
    TWebOptions options;
    options.MaxConnections = 4;
    TTestServer server(Site(), options);
    std::vector<std::unique_ptr<TWebClient>> held;
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<TWebClient>(server.Port()));
        // A finished request shows that the server itself has taken the connection, not just the
        // kernel. Without it the extra client might come before all four places were filled.
        EXPECT_EQ(held.back()->Request("GET", "/api/echo/1").result_int(), 200);
    }
    TWebClient extra(server.Port()); // the kernel accepts it; the server closes it at once
    EXPECT_TRUE(extra.WaitClosed());
    held.pop_back();
    // The freed place is taken again (once the server has seen the close).
    bool served = false;
    // A try that comes too early is closed by the server and shows up as a runtime_error, which
    // means wait and connect anew. At 10 ms each, 100 failed tries take at least a second.
    for (int attempt = 0; attempt < 100 && !served; ++attempt) {
        try {
            served = TWebClient(server.Port()).Request("GET", "/api/echo/2").result_int() == 200;
        } catch (const std::runtime_error&) {
            std::this_thread::sleep_for(10ms);
        }
    }
    EXPECT_TRUE(served);
}

TEST(WebServer, StopEndsConnectionsAndThreads)
{
    // Counted before the server exists, so that the comparison after Stop covers every thread the
    // server started.
    const int before = ThreadsOfThisProcess();
    TWebOptions options;
    options.Threads = 2;
    auto server = std::make_unique<TTestServer>(Site(), options);
    std::vector<std::unique_ptr<TWebClient>> clients;
    for (int i = 0; i < 20; ++i) {
        clients.push_back(std::make_unique<TWebClient>(server->Port()));
        // Ten clients sit idle after an answer and ten have sent only a request line, so Stop has
        // to end connections in both states.
        if (i % 2 == 0) {
            EXPECT_EQ(clients.back()->Request("GET", "/api/echo/1").result_int(), 200); // idle after an answer
        } else {
            EXPECT_TRUE(clients.back()->Write("GET /api/echo/1 HTTP/1.1\r\n")); // in the middle of a request
        }
    }
    const std::uint16_t port = server->Port();
    server->Server().Stop();
    // Checked right after Stop with no waiting: the threads must be finished by the time it
    // returns, not some time later.
    EXPECT_EQ(ThreadsOfThisProcess(), before);
    for (const auto& client : clients) EXPECT_TRUE(client->WaitClosed());
    // The braces matter: with parentheses, the statement would declare a new variable named port
    // instead of connecting to the old one.
    EXPECT_THROW(TWebClient{port}, std::runtime_error);
    server->Server().Stop(); // a second time does nothing
}

TEST(WebServer, StopsOnSignalsWhenAsked)
{
    TWebOptions options;
    options.StopOnSignals = true;
    TTestServer server(Site(), options);
    TWebClient client(server.Port());
    EXPECT_EQ(client.Request("GET", "/api/echo/1").result_int(), 200);
    // SIGTERM ends a process that does not handle it, so reaching the next line already shows that
    // the server took the signal over.
    std::raise(SIGTERM);
    // Nothing here calls Stop, so Wait returns only if the signal itself brings the server down.
    server.Server().Wait();
    EXPECT_TRUE(client.WaitClosed());
}

TEST(WebServer, SaysWhyItCannotListen)
{
    TTestServer taken(Site());
    // In turn: a port already in use, a host that is not an address, no port at all, a port above
    // 65535, and a port with a letter after its digits.
    for (const std::string& listen : std::vector<std::string>{"127.0.0.1:" + std::to_string(taken.Port()), "nowhere:80", "127.0.0.1",
                                     "127.0.0.1:99999", "127.0.0.1:8x"}) {
        TWebOptions options;
        options.Listen = listen;
        TWebServer server(options, Site());
        std::string error;
        EXPECT_FALSE(server.Start(error)) << listen;
        // The message must begin with the address exactly as it was given; the reason after the
        // colon is left open.
        EXPECT_EQ(error.find("cannot listen on " + listen + ": "), 0u) << error;
    }
}

} // namespace
