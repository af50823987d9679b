#pragma once
// A small HTTP client for the server's tests: one connection to 127.0.0.1, blocking calls
// that each give up after a guard time, so a server that hangs fails the test instead of
// stalling it. Raw bytes can be sent too, for requests no honest client makes.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <boost/asio/io_context.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

using TWebAnswer = boost::beast::http::response<boost::beast::http::string_body>;

class TWebClient {
public:
    // Connects; throws when it cannot.
    explicit TWebClient(std::uint16_t port, std::chrono::milliseconds guard = std::chrono::seconds(30));

    // One request and its answer; throws on a connection fault.
    TWebAnswer Request(const std::string& method, const std::string& target, const std::string& body = "",
                       const std::string& authorization = "");
    // Sends bytes as they are; false when the connection refused them.
    bool Write(std::string_view bytes);
    // Reads one answer (to a HEAD request: without a body); nothing when the connection ended
    // (closed, reset, guard time) first.
    std::optional<TWebAnswer> Read(bool head = false);
    // Tells the server nothing more will be sent (shuts the sending side).
    void EndSending();
    // Waits for the server to end the connection: true when it did (end of stream or reset),
    // false when bytes arrived instead or the guard time passed.
    bool WaitClosed();

private:
    boost::asio::io_context context_;
    boost::beast::tcp_stream stream_;
    boost::beast::flat_buffer buffer_;
    std::chrono::milliseconds guard_;
};
