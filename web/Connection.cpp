/*
 * Serves one client as a chain of asynchronous steps: ReadHeader, OnHeader, ReadBody, OnBody,
 * Answer, Write, and ReadHeader again while the connection is kept. The pending operation's
 * handler holds a shared pointer to the connection, so the object lives until a step starts no
 * further one. Faults leave the chain through OnReadFault, which ends in Refuse or Shut, and an
 * answer that closes goes on to Drain. The shared BodyBytes counter limits the bodies of the whole
 * server: Claim runs before a body is read, Release once it is handled or has failed.
 */
#include "web/Connection.h"

#include <algorithm>
#include <cstdio>

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <fmt/format.h>

#include "web/Answer.h"
#include "web/Json.h"
#include "web/Target.h"

namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace net = boost::asio;

namespace {

// How much of a refused request's remaining bytes is read and dropped before closing: an
// upload somewhat over the limit is read through (into a small scratch buffer), so a
// client that sends before it reads still sees the 413; a far bigger one is cut off.
constexpr std::uint64_t DrainFactor = 4;
constexpr std::uint64_t DrainLeast = 1 << 20;
constexpr std::chrono::milliseconds DrainTime{5000};

std::string PeerOf(const net::ip::tcp::socket& socket)
{
    beast::error_code error;
    const auto endpoint = socket.remote_endpoint(error);
    if (error) return "";
    auto address = endpoint.address();
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        // An IPv4 client on an IPv6 socket shows a mapped address; unwrapped, its text is the same
        // as on an IPv4 socket.
        address = net::ip::make_address_v4(net::ip::v4_mapped, address.to_v6());
    }
    return address.to_string();
}

// "10 MiB" where the limit is a whole number of them, else bytes.
std::string SizeInWords(std::uint64_t bytes)
{
    // 10485760 gives "10 MiB", while 1572864 (one and a half) gives "1572864 bytes".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return fmt::format("{} MiB", bytes >> 20);
    return fmt::format("{} bytes", bytes);
}

bool IsHundredContinue(const http::request_parser<http::string_body>& parser)
{
    const auto expect = parser.get()[http::field::expect];
    return beast::iequals(expect, "100-continue");
}

} // namespace

void TConnectionShared::Log(const std::string& text) const
{
    if (Options.Log) {
        Options.Log(text);
    } else {
        std::fprintf(stderr, "web: %s\n", text.c_str());
    }
}

// Members are initialised in the order of their declaration, so stream_ already holds the socket
// when peer_ is read from it.
TConnection::TConnection(net::ip::tcp::socket socket, std::shared_ptr<TConnectionShared> shared)
    : stream_(std::move(socket)), shared_(std::move(shared)), peer_(PeerOf(stream_.socket()))
{
}

TConnection::~TConnection()
{
    // Gives back a claim still held, as after a body whose target was refused or a failed write of
    // the 100 answer.
    Release();
    std::lock_guard lock(shared_->Mutex);
    shared_->Open.erase(this);
}

void TConnection::Start()
{
    {
        // weak_from_this needs a shared pointer that already owns the object, so this cannot move
        // into the constructor. The lock ends before the dispatch, which may run its function at
        // once on this thread.
        std::lock_guard lock(shared_->Mutex);
        shared_->Open.emplace(this, weak_from_this());
    }
    net::dispatch(stream_.get_executor(), [self = shared_from_this()] {
        if (self->shared_->Stopping) return; // the server stopped before this one was served
        self->ReadHeader();
    });
}

void TConnection::Close()
{
    net::post(stream_.get_executor(), [self = shared_from_this()] { self->Shut(); });
}

void TConnection::Shut()
{
    beast::error_code ignored;
    stream_.socket().shutdown(net::ip::tcp::socket::shutdown_both, ignored);
    // Cancels a pending operation; its handler then runs with an error and lets go of the
    // connection.
    stream_.close();
}

void TConnection::ReadHeader()
{
    // A parser reads one message only, so each request gets a new one. buffer_ stays, as it may
    // already hold the start of the next request. The timeout set here also bounds the idle wait
    // between requests.
    parser_.emplace();
    parser_->header_limit(shared_->Options.HeaderLimit);
    parser_->body_limit(shared_->Options.BodyLimit);
    stream_.expires_after(shared_->Options.Timeout);
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnHeader(error); });
}

void TConnection::OnHeader(beast::error_code error)
{
    if (error) return OnReadFault(error);
    // A transfer coding other than chunked leaves the body's end to guesswork, which a proxy
    // in front may guess otherwise: a request smuggled past it.
    if (parser_->get().count(http::field::transfer_encoding) != 0 && !parser_->chunked()) {
        return Refuse(400, "the request is not valid HTTP/1.1");
    }
    // The parser refuses a declared length over the limit already; this keeps the rule
    // in one sight.
    const auto length = parser_->content_length();
    if (length && *length > shared_->Options.BodyLimit) return OnReadFault(http::error::body_limit);
    // A request without a body is complete here and needs no claim.
    if (parser_->is_done()) return Answer();
    // A chunked body has no length in advance, so it claims the most it may grow to.
    if (!Claim(length ? *length : shared_->Options.BodyLimit)) {
        return Refuse(503, "the server is busy receiving other uploads: try again in a few seconds", 5);
    }
    if (!IsHundredContinue(*parser_)) return ReadBody();
    // The client waits for leave to send its body, given only now that its headers passed.
    auto proceed = std::make_shared<http::response<http::empty_body>>(http::status::continue_, parser_->get().version());
    stream_.expires_after(shared_->Options.Timeout);
    http::async_write(stream_, *proceed, [self = shared_from_this(), proceed](beast::error_code error, std::size_t) {
        if (error) return self->Shut();
        self->ReadBody();
    });
}

void TConnection::ReadBody()
{
    // One deadline for the whole body, not for each piece that arrives.
    stream_.expires_after(shared_->Options.Timeout);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnBody(error); });
}

void TConnection::OnBody(beast::error_code error)
{
    if (error) return OnReadFault(error);
    Answer();
}

void TConnection::OnReadFault(beast::error_code error)
{
    Release(); // the body will not be read (further)
    if (error == http::error::body_limit) {
        return Refuse(413, fmt::format("the request's body is over the limit of {}", SizeInWords(shared_->Options.BodyLimit)));
    }
    if (error == http::error::header_limit) return Refuse(431, "the request's headers are too long");
    // Any of Beast's HTTP errors would do here: only its category is used, to tell broken syntax
    // from socket errors and timeouts. end_of_stream and partial_message belong to it too, but
    // mean that the client closed between requests or within one.
    const beast::error_code anyHttp = http::error::end_of_stream;
    if (error.category() == anyHttp.category() && error != http::error::end_of_stream &&
        error != http::error::partial_message && error != http::error::need_buffer) {
        return Refuse(400, "the request is not valid HTTP/1.1");
    }
    // The client closed, reset or was too slow, or the server stops: nothing to tell.
    Shut();
}

void TConnection::Answer()
{
    // wire must outlive the handler: target is a view into it, and its method, version and
    // keep-alive are read afterwards.
    http::request<http::string_body> wire = parser_->release();
    TRequest request;
    request.Method = std::string(wire.method_string());
    const auto target = wire.target();
    if (!ParseTarget(std::string_view(target.data(), target.size()), request.Path, request.Query)) {
        return Refuse(400, "the address is not one this server answers");
    }
    request.Authorization = std::string(wire[http::field::authorization]);
    request.ContentType = std::string(wire[http::field::content_type]);
    request.IfNoneMatch = std::string(wire[http::field::if_none_match]);
    // The body has been read to its end, so its size is the declared length. A chunked request
    // leaves the field empty.
    if (wire.has_content_length()) request.ContentLength = wire.body().size();
    request.Peer = peer_;
    request.Body = std::move(wire.body());

    TResponse response;
    try {
        // An exception let out of here would leave through the thread that runs the connection's
        // handlers. The log gets its text, the client only a general sentence.
        response = shared_->Handler(request);
    } catch (const std::exception& fault) {
        shared_->Log(fmt::format("{} {}: {}", request.Method, request.Path, fault.what()));
        response = JsonError(500, "the server failed to answer this request");
    } catch (...) {
        shared_->Log(fmt::format("{} {}: an exception of unknown type", request.Method, request.Path));
        response = JsonError(500, "the server failed to answer this request");
    }
    // Not earlier, because the body takes up memory while the handler works on it.
    Release();
    // Stopping is read after the handler, so a stop during a long call still closes the
    // connection.
    const bool keepAlive = wire.keep_alive() && !shared_->Stopping;
    Write(MakeAnswer(std::move(response), wire.method() == http::verb::head, wire.version(), keepAlive), !keepAlive);
}

// Both callers pass close as the opposite of the answer's keep-alive, so the client is told what
// the socket then does.
void TConnection::Write(TAnswer answer, bool close)
{
    answer_ = std::make_shared<TAnswer>(std::move(answer));
    stream_.expires_after(shared_->Options.Timeout);
    http::async_write(stream_, *answer_, [self = shared_from_this(), close](beast::error_code error, std::size_t) {
        self->answer_.reset();
        if (error) return self->Shut();
        if (close) return self->Drain();
        self->ReadHeader();
    });
}

void TConnection::Refuse(int status, const std::string& sentence, int retryAfter)
{
    TResponse response = JsonError(status, sentence);
    if (retryAfter > 0) response.Headers.emplace_back("Retry-After", std::to_string(retryAfter));
    // 11 is HTTP/1.1, fixed because the request's own version may not have been read.
    Write(MakeAnswer(std::move(response), false, 11, false), true);
}

bool TConnection::Claim(std::uint64_t bytes)
{
    const std::uint64_t limit = shared_->Options.BodiesLimit;
    std::uint64_t now = shared_->BodyBytes.load();
    do {
        // Subtracting avoids an overflow of now + bytes, and the first test keeps limit - bytes
        // from wrapping. With a limit of 100 and 70 in use, 30 fits and 40 does not. When another
        // thread changed the counter, the exchange loads its new value into now and the test is
        // repeated.
        if (bytes > limit || now > limit - bytes) return false;
    } while (!shared_->BodyBytes.compare_exchange_weak(now, now + bytes));
    claimed_ = bytes;
    return true;
}

void TConnection::Release()
{
    shared_->BodyBytes -= claimed_;
    // Makes a second call harmless: the destructor releases again after Answer or OnReadFault did.
    claimed_ = 0;
}

void TConnection::Drain()
{
    beast::error_code ignored;
    // Closes only the sending side: the client sees the answer end while its own bytes can still
    // be read.
    stream_.socket().shutdown(net::ip::tcp::socket::shutdown_send, ignored);
    // Once for the whole drain, so a trickle cannot keep the connection.
    stream_.expires_after(std::min<std::chrono::milliseconds>(DrainTime, shared_->Options.Timeout));
    DrainSome();
}

void TConnection::DrainSome()
{
    stream_.async_read_some(net::buffer(scratch_), [self = shared_from_this()](beast::error_code error, std::size_t n) {
        self->drained_ += n;
        // A BodyLimit of 10 MiB allows 40 MiB; one of 100 KiB would give 400 KiB, so the least of
        // 1 MiB counts.
        const std::uint64_t limit = std::max(DrainLeast, self->shared_->Options.BodyLimit * DrainFactor);
        if (error || self->drained_ > limit) return self->Shut();
        self->DrainSome();
    });
}
