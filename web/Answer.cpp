/*
 * Turns a handler's response into the message that goes to the socket. MakeAnswer writes the
 * server's own fields first, then lets the handler's further headers through if they pass the
 * checks above it, and settles length and body last.
 */
#include "web/Answer.h"

#include <algorithm>
#include <cctype>

#include "web/Json.h"

namespace http = boost::beast::http;

namespace {

constexpr const char* PagePolicy = "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self'; "
                                   "object-src 'none'; base-uri 'none'; form-action 'self'; frame-ancestors 'none'";

bool StartsWith(const std::string& text, const char* start)
{
    return text.rfind(start, 0) == 0;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The characters HTTP allows in a field name. A colon, a space or a line break in a name would
// change where the field ends.
bool IsToken(const std::string& name)
{
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
    });
}

// Refusing CR and LF keeps a value from starting a header line of its own. Tab and bytes from 0x80
// up pass.
bool IsFieldValue(const std::string& value)
{
    return std::none_of(value.begin(), value.end(), [](unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7f; });
}

// Set by the server alone: a handler's copy would contradict the one the server sends.
bool IsServerField(const std::string& name)
{
    const std::string lower = Lower(name);
    return lower == "content-length" || lower == "transfer-encoding" || lower == "connection" ||
           lower == "content-type" || lower == "cache-control" || lower == "x-content-type-options" ||
           lower == "content-security-policy";
}

} // namespace

TWireAnswer MakeAnswer(TResponse response, bool head, unsigned version, bool keepAlive)
{
    // Comes first, so the replacement takes the same path as any response and the handler's other
    // headers go with the bad status. A 1xx is refused too, being no final answer.
    if (response.Status < 200 || response.Status > 599) response = JsonError(500, "the server gave no valid answer");
    TWireAnswer answer{static_cast<http::status>(response.Status), version};
    if (!response.ContentType.empty() && IsFieldValue(response.ContentType)) {
        answer.set(http::field::content_type, response.ContentType);
    }
    answer.set("X-Content-Type-Options", "nosniff");
    answer.set("Referrer-Policy", "no-referrer");
    const bool cacheValid = !response.CacheControl.empty() && IsFieldValue(response.CacheControl);
    answer.set(http::field::cache_control, cacheValid ? response.CacheControl : "no-store");
    // An SVG opened on its own runs scripts like a page does.
    if (StartsWith(response.ContentType, "text/html") || StartsWith(response.ContentType, "image/svg+xml")) {
        answer.set("Content-Security-Policy", PagePolicy);
    }
    for (const auto& [name, value] : response.Headers) {
        // insert adds a field where set would replace it, so a handler can send one name several
        // times.
        if (IsToken(name) && IsFieldValue(value) && !IsServerField(name)) answer.insert(name, value);
    }
    // 204 and 304 have no body by definition, so they get no length either.
    if (response.Status != 204 && response.Status != 304) {
        answer.content_length(response.Body.size());
        if (!head) answer.body() = std::move(response.Body);
    }
    answer.keep_alive(keepAlive);
    return answer;
}
