#pragma once
// One client's connection: reads its requests one after another (keep-alive), refuses what
// breaks the limits, and writes the handler's answers. Used by the server only; it keeps
// Boost.Beast out of the server's own header.
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "web/Message.h"
#include "web/Server.h"

class TConnection;

// What every connection of one server shares.
struct TConnectionShared {
    TWebOptions Options;
    THandler Handler;
    std::atomic<bool> Stopping{false};
    std::atomic<std::uint64_t> BodyBytes{0}; // claimed by the bodies being read now
    std::mutex Mutex;
    std::unordered_map<TConnection*, std::weak_ptr<TConnection>> Open; // under Mutex

    void Log(const std::string& text) const;
};

class TConnection : public std::enable_shared_from_this<TConnection> {
public:
    TConnection(boost::asio::ip::tcp::socket socket, std::shared_ptr<TConnectionShared> shared);
    ~TConnection();

    // Joins the open connections and reads the first request.
    void Start();
    // Ends the connection at once (the server stops); safe from any thread.
    void Close();

private:
    using TParser = boost::beast::http::request_parser<boost::beast::http::string_body>;
    using TAnswer = boost::beast::http::response<boost::beast::http::string_body>;

    void ReadHeader();
    void OnHeader(boost::beast::error_code error);
    void ReadBody();
    void OnBody(boost::beast::error_code error);
    // A read that failed: the client went away or was too slow (closed without a word), or
    // sent what cannot be served (an answer, then closed).
    void OnReadFault(boost::beast::error_code error);
    void Answer();
    // close: the connection ends after this answer.
    void Write(TAnswer answer, bool close);
    // An answer that ends the connection, for a request that cannot be read through.
    void Refuse(int status, const std::string& sentence, int retryAfter = 0);
    // Counts bytes of a body about to be read against the server's BodiesLimit; false when
    // they would pass it. Release gives them back.
    bool Claim(std::uint64_t bytes);
    void Release();
    // After a refusal: reads and drops what the client is still sending for a moment, so
    // it sees the answer rather than a reset, then closes.
    void Drain();
    void DrainSome();
    void Shut();

    boost::beast::tcp_stream stream_;
    std::shared_ptr<TConnectionShared> shared_;
    std::string peer_;
    boost::beast::flat_buffer buffer_;
    std::optional<TParser> parser_;
    std::shared_ptr<TAnswer> answer_; // kept until written
    std::uint64_t drained_ = 0;
    std::uint64_t claimed_ = 0;
    char scratch_[16 << 10];
};
