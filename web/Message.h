#pragma once
// What a handler sees of one request and what it answers. The server fills the request
// from the wire and turns the response into HTTP; handlers never touch sockets.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct TRequest {
    std::string Method; // "GET", "POST", ... as sent
    // Percent-decoded, starting with "/"; never holds a "." or ".." segment or a NUL.
    std::string Path;
    std::map<std::string, std::string> Query; // decoded; the first of repeated names counts
    std::string Authorization;
    std::string ContentType;
    std::optional<std::uint64_t> ContentLength;
    std::string IfNoneMatch; // for answering 304 to a browser's cached copy
    std::string Peer;        // the client's address, without the port
    std::string Body;
};

struct TResponse {
    int Status = 200;
    std::string ContentType; // none when empty
    std::string Body;
    // Empty: the server sends "no-store", so nothing is cached unless a handler says so.
    std::string CacheControl;
    // Further headers (Allow, Retry-After, ETag, ...). A name or value with a control
    // character is dropped rather than sent.
    std::vector<std::pair<std::string, std::string>> Headers;
};

using THandler = std::function<TResponse(const TRequest&)>;
