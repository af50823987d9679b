/*
 * Wraps Beast's asynchronous operations into blocking calls. Each call sets the stream's expiry to
 * the guard time, starts one operation and runs the context until the handler has stored the
 * outcome; the asynchronous form is needed because the expiry does not act on blocking operations.
 * Request sends a message and collects its answer through Read, while Write sends raw bytes and
 * leaves the reading to the caller. Bytes received beyond one answer stay in buffer_ for the next
 * Read.
 */
#include "tests/web/WebClient.h"

#include <stdexcept>

#include <boost/asio/connect.hpp>
#include <boost/asio/write.hpp>

namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace net = boost::asio;

namespace {

// Runs the one operation started on context to its end.
void RunOne(net::io_context& context)
{
    // A context whose run() has finished counts as stopped, and a further run() would return at
    // once. Without the restart the handler would not be called and error would still say success.
    context.restart();
    context.run();
}

} // namespace

TWebClient::TWebClient(std::uint16_t port, std::chrono::milliseconds guard) : stream_(context_), guard_(guard)
{
    beast::error_code error;
    stream_.expires_after(guard_);
    stream_.async_connect(net::ip::tcp::endpoint(net::ip::make_address("127.0.0.1"), port),
                          [&](beast::error_code e) { error = e; });
    RunOne(context_);
    if (error) throw std::runtime_error("cannot connect: " + error.message());
}

TWebAnswer TWebClient::Request(const std::string& method, const std::string& target, const std::string& body,
                               const std::string& authorization)
{
    http::request<http::string_body> request{http::string_to_verb(method), target, 11};
    // A method name Beast does not know becomes verb::unknown, so the text itself is set to be
    // sent as given.
    if (request.method() == http::verb::unknown) request.method_string(method);
    request.set(http::field::host, "127.0.0.1");
    if (!authorization.empty()) request.set(http::field::authorization, authorization);
    request.body() = body;
    // Sets Content-Length. An empty POST or PUT gets "Content-Length: 0", while a GET without a
    // body gets no such field.
    if (!body.empty() || method == "POST" || method == "PUT") request.prepare_payload();
    beast::error_code error;
    stream_.expires_after(guard_);
    http::async_write(stream_, request, [&](beast::error_code e, std::size_t) { error = e; });
    RunOne(context_);
    if (error) throw std::runtime_error("cannot send: " + error.message());
    // An answer to HEAD may announce a length with no body behind it; without the flag Read would
    // wait for those bytes.
    std::optional<TWebAnswer> answer = Read(method == "HEAD");
    if (!answer) throw std::runtime_error("no answer");
    return std::move(*answer);
}

bool TWebClient::Write(std::string_view bytes)
{
    beast::error_code error;
    stream_.expires_after(guard_);
    net::async_write(stream_, net::buffer(bytes.data(), bytes.size()), [&](beast::error_code e, std::size_t) { error = e; });
    RunOne(context_);
    return !error;
}

std::optional<TWebAnswer> TWebClient::Read(bool head)
{
    http::response_parser<http::string_body> parser;
    parser.skip(head);
    // 64 << 20 is 67108864 bytes, well above Beast's default limit for a response.
    parser.body_limit(64 << 20);
    beast::error_code error;
    stream_.expires_after(guard_);
    http::async_read(stream_, buffer_, parser, [&](beast::error_code e, std::size_t) { error = e; });
    RunOne(context_);
    if (error) return std::nullopt;
    return parser.release();
}

void TWebClient::EndSending()
{
    // The peer may have closed already, so a failure here is no concern.
    beast::error_code ignored;
    stream_.socket().shutdown(net::ip::tcp::socket::shutdown_send, ignored);
}

bool TWebClient::WaitClosed()
{
    char byte = 0;
    beast::error_code error;
    std::size_t got = 0;
    stream_.expires_after(guard_);
    stream_.async_read_some(net::buffer(&byte, 1), [&](beast::error_code e, std::size_t n) {
        error = e;
        got = n;
    });
    RunOne(context_);
    // A timeout is an error with no bytes too, so it must be ruled out first. After that, an error
    // with got == 0 means the connection ended, while an arriving byte sets got to 1 and gives
    // false.
    if (error == beast::error::timeout) return false;
    return got == 0 && error;
}
