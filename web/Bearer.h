#pragma once
// The entrant's token from "Authorization: Bearer TOKEN". Anything unusual is no token at
// all, so a malformed header can never match a stored token by accident.
#include <optional>
#include <string_view>
#include <string>

// The token, or nothing unless the header is "Bearer" (any case), one or more spaces, and
// 1 to 512 printable ASCII characters without spaces, with nothing after them.
std::optional<std::string> BearerToken(std::string_view authorization);
