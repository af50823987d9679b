#pragma once
// A handler's response as it goes on the wire, with the headers every answer of the site
// carries: no content sniffing, a cache rule, and for pages a policy that runs only the
// site's own scripts and styles, never inline ones.
#include <boost/beast/http.hpp>

#include "web/Message.h"

using TWireAnswer = boost::beast::http::response<boost::beast::http::string_body>;

// head: the request was HEAD (the length is sent, the body is not). A status outside
// 200..599 becomes 500; headers that the server sets itself or that hold a control character
// are dropped.
TWireAnswer MakeAnswer(TResponse response, bool head, unsigned version, bool keepAlive);
